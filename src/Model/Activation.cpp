#include "Model/Activation.hpp"

namespace velto {

std::string_view rawValue(Activation activation) {
    switch (activation) {
    case Activation::rightCommand:
        return "rightCommand";
    case Activation::rightOption:
        return "rightOption";
    case Activation::rightControl:
        return "rightControl";
    case Activation::capsLock:
        return "capsLock";
    case Activation::keyCombo:
        return "keyCombo";
    }
    return "rightCommand";
}

// A PC keyboard's names for the keys: Command is Super there and Option is Alt, as in its key-cap names.
std::string_view title(Activation activation) {
    switch (activation) {
    case Activation::rightCommand:
        return "Right Super";
    case Activation::rightOption:
        return "Right Alt";
    case Activation::rightControl:
        return "Right Control";
    case Activation::capsLock:
        return "Caps Lock";
    case Activation::keyCombo:
        return "Keyboard Shortcut";
    }
    return "Right Super";
}

std::optional<Activation> activationFromRawValue(std::string_view text) {
    for (const Activation activation : activationCases) {
        if (rawValue(activation) == text) {
            return activation;
        }
    }
    return std::nullopt;
}

} // namespace velto
