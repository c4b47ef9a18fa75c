#pragma once
// Which trigger summons the launcher. Stored as its raw value, the case name.

#include <array>
#include <optional>
#include <string_view>

namespace velto {

enum class Activation { rightCommand, rightOption, rightControl, capsLock, keyCombo };

// Every case in declaration order: the order the settings offer them.
inline constexpr std::array<Activation, 5> activationCases{Activation::rightCommand, Activation::rightOption,
                                                           Activation::rightControl, Activation::capsLock,
                                                           Activation::keyCombo};

std::string_view rawValue(Activation activation);
// The trigger's name as the settings and the set-up window show it, in a PC keyboard's key names: "Right
// Super" for rightCommand, "Right Alt" for rightOption, "Keyboard Shortcut".
std::string_view title(Activation activation);
// The case whose raw value is exactly this text (case-sensitive); none for any other text.
std::optional<Activation> activationFromRawValue(std::string_view text);

} // namespace velto
