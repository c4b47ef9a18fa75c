#pragma once
// Other applications' user-interface elements, read and acted on through the accessibility service.
// Elements may be used from any thread (walks run on the userInitiated runner); every call is one message
// to the target application and waits at most the element's messaging time-out.

#include "Platform/Geometry.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velto {

enum class AXError {
    success,
    failure,
    illegalArgument,
    invalidElement,
    cannotComplete, // the application did not answer in time
    attributeUnsupported,
    actionUnsupported,
    noValue,
    apiDisabled, // the process is not trusted
    notImplemented,
};

class AccessibilityElement;
using AXElement = std::shared_ptr<AccessibilityElement>;

struct AXValue {
    std::variant<std::monostate, bool, std::int64_t, double, std::string, AXElement, std::vector<AXElement>,
                 Point, Size>
        value;

    bool isNone() const { return std::holds_alternative<std::monostate>(value); }
    const std::string* asString() const { return std::get_if<std::string>(&value); }
    std::optional<bool> asBool() const {
        if (auto* b = std::get_if<bool>(&value)) {
            return *b;
        }
        return std::nullopt;
    }
    std::optional<std::int64_t> asInteger() const {
        if (auto* i = std::get_if<std::int64_t>(&value)) {
            return *i;
        }
        return std::nullopt;
    }
    const AXElement* asElement() const { return std::get_if<AXElement>(&value); }
    const std::vector<AXElement>* asElements() const { return std::get_if<std::vector<AXElement>>(&value); }
    const Point* asPoint() const { return std::get_if<Point>(&value); }
    const Size* asSize() const { return std::get_if<Size>(&value); }
};

class AccessibilityElement {
public:
    virtual ~AccessibilityElement() = default;
    // Reads several attributes in one message; values has one entry per name (none for a missing one).
    virtual AXError copyAttributeValues(const std::vector<std::string>& names,
                                        std::vector<AXValue>& values) = 0;
    virtual AXError copyAttributeValue(const std::string& name, AXValue& value) = 0;
    virtual AXError setAttributeValue(const std::string& name, const AXValue& value) = 0;
    virtual AXError performAction(const std::string& action) = 0;
    virtual void setMessagingTimeout(double seconds) = 0;
    virtual int processIdentifier() const = 0;
};

class Accessibility {
public:
    virtual ~Accessibility() = default;
    // Whether this process may read and act on other applications.
    virtual bool isProcessTrusted() const = 0;
    // The same check, asking the system to prompt the user when not trusted.
    virtual bool requestTrust() = 0;
    // The element of a running application; none when the service is unavailable.
    virtual AXElement applicationElement(int processIdentifier) = 0;
};

// The attribute and action names the program uses.
namespace AXName {
inline constexpr const char* menuBar = "AXMenuBar";
inline constexpr const char* children = "AXChildren";
inline constexpr const char* title = "AXTitle";
inline constexpr const char* role = "AXRole";
inline constexpr const char* subrole = "AXSubrole";
inline constexpr const char* enabled = "AXEnabled";
inline constexpr const char* windows = "AXWindows";
inline constexpr const char* minimized = "AXMinimized";
inline constexpr const char* main = "AXMain";
inline constexpr const char* focused = "AXFocused";
inline constexpr const char* position = "AXPosition";
inline constexpr const char* size = "AXSize";
inline constexpr const char* menuItemCmdChar = "AXMenuItemCmdChar";
inline constexpr const char* menuItemCmdModifiers = "AXMenuItemCmdModifiers";
inline constexpr const char* menuItemCmdVirtualKey = "AXMenuItemCmdVirtualKey";
inline constexpr const char* menuItemCmdGlyph = "AXMenuItemCmdGlyph";
inline constexpr const char* press = "AXPress";
inline constexpr const char* raise = "AXRaise";
inline constexpr const char* roleMenuItem = "AXMenuItem";
inline constexpr const char* roleMenuBarItem = "AXMenuBarItem";
inline constexpr const char* roleMenu = "AXMenu";
inline constexpr const char* roleWindow = "AXWindow";
inline constexpr const char* subroleStandardWindow = "AXStandardWindow";
} // namespace AXName

} // namespace velto
