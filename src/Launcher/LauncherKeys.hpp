#pragma once
// What a key press in the launcher's search field asks of the central controller. Decided on the program's
// own key codes and modifier flags (the platform translates at its edge), the first matching rule winning,
// so the widget only forwards. Any thread: a pure table.

#include <cstdint>
#include <string>

namespace velto {

class LauncherKeys {
public:
    // Virtual key codes of the keys the launcher reads.
    static constexpr std::uint16_t returnKey = 36;
    static constexpr std::uint16_t tab = 48;
    static constexpr std::uint16_t escape = 53;
    static constexpr std::uint16_t leftArrow = 123;
    static constexpr std::uint16_t rightArrow = 124;
    static constexpr std::uint16_t downArrow = 125;
    static constexpr std::uint16_t upArrow = 126;

    struct Press {
        std::uint16_t keyCode = 0;
        std::uint64_t modifiers = 0;
        bool isRepeat = false;
        // What the key types in the current layout without modifiers (the Command-digit rule reads it).
        std::string characters;
    };

    struct Context {
        bool hasCompletion = false;
        bool queryIsEmpty = true;
        int resultCount = 0;
    };

    enum class Action {
        none,
        recallOlder,
        recallNewer,
        moveDown,
        moveUp,
        acceptCompletion,
        revealSelection,
        runSelection,
        hide,
        clearQuery,
        runNumbered, // select `index`, then run the selection
    };

    struct Decision {
        Action action = Action::none;
        // An ignored press goes on to the text field's own handling.
        bool handled = false;
        // Re-anchor the pointer first, so the rows moving under a resting pointer keep the keyboard's pick.
        bool anchorsPointer = false;
        int index = -1;
        bool operator==(const Decision&) const = default;
    };

    static Decision decide(const Press& press, const Context& context);
};

} // namespace velto
