#pragma once
// Starting the program at login. Main thread only.

#include <optional>
#include <string>

namespace velto {

enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

class LoginItems {
public:
    virtual ~LoginItems() = default;
    virtual LoginItemStatus status() const = 0;
    // The error text when it failed, none on success.
    virtual std::optional<std::string> registerItem() = 0;
    virtual std::optional<std::string> unregisterItem() = 0;
};

} // namespace velto
