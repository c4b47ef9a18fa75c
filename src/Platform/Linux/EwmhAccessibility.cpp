#include "Platform/Linux/EwmhAccessibility.hpp"

namespace velto {

namespace {

AXError readEach(AccessibilityElement& element, const std::vector<std::string>& names,
                 std::vector<AXValue>& values) {
    values.clear();
    for (const auto& name : names) {
        AXValue value;
        element.copyAttributeValue(name, value);
        values.push_back(std::move(value));
    }
    return AXError::success;
}

class WindowElement final : public AccessibilityElement {
public:
    WindowElement(std::shared_ptr<EwmhConnection> x, std::shared_ptr<RaiseRequests> raises,
                  std::uint32_t window, int pid)
        : x_(std::move(x)), raises_(std::move(raises)), window_(window), pid_(pid) {}

    AXError copyAttributeValues(const std::vector<std::string>& names,
                                std::vector<AXValue>& values) override {
        auto described = x_->describe({window_});
        if (described.empty()) {
            return AXError::invalidElement;
        }
        values.clear();
        for (const auto& name : names) {
            values.push_back(valueOf(described.front(), name));
        }
        return AXError::success;
    }

    AXError copyAttributeValue(const std::string& name, AXValue& value) override {
        std::vector<AXValue> values;
        if (auto error = copyAttributeValues({name}, values); error != AXError::success) {
            return error;
        }
        value = std::move(values.front());
        return value.isNone() ? AXError::noValue : AXError::success;
    }

    AXError setAttributeValue(const std::string& name, const AXValue& value) override {
        auto described = x_->describe({window_});
        if (described.empty()) {
            return AXError::invalidElement;
        }
        if (name == AXName::minimized) {
            auto minimized = value.asBool();
            if (!minimized) {
                return AXError::illegalArgument;
            }
            if (*minimized) {
                return x_->iconify(window_) ? AXError::success : AXError::failure;
            }
            // Making an iconified window active maps it again.
            return !described.front().hidden || raise(described.front()) ? AXError::success
                                                                         : AXError::failure;
        }
        if (name == AXName::main || name == AXName::focused) {
            // Being the main window is being the active one, which raising makes it.
            return AXError::success;
        }
        return AXError::attributeUnsupported;
    }

    AXError performAction(const std::string& action) override {
        if (action != AXName::raise) {
            return AXError::actionUnsupported;
        }
        auto described = x_->describe({window_});
        if (described.empty()) {
            return AXError::invalidElement;
        }
        return raise(described.front()) ? AXError::success : AXError::failure;
    }

    void setMessagingTimeout(double) override {}
    int processIdentifier() const override { return pid_; }

private:
    bool raise(const X11Window& window) {
        const auto desktop = x_->currentDesktop();
        if (window.desktop && desktop && *window.desktop != *desktop &&
            *window.desktop != EwmhConnection::allDesktops) {
            x_->switchToDesktop(*window.desktop);
        }
        raises_->requested(pid_, window_);
        return x_->activate(window_);
    }

    static AXValue valueOf(const X11Window& window, const std::string& name) {
        if (name == AXName::title) {
            return {window.title};
        }
        if (name == AXName::role) {
            return {std::string(AXName::roleWindow)};
        }
        if (name == AXName::subrole) {
            const bool ordinary = window.type == X11WindowType::normal && !window.skipsTaskbar;
            return {std::string(ordinary                               ? AXName::subroleStandardWindow
                                : window.type == X11WindowType::dialog ? "AXDialog"
                                                                       : "AXFloatingWindow")};
        }
        if (name == AXName::minimized) {
            return {window.hidden};
        }
        if (name == AXName::position) {
            return {window.bounds.origin};
        }
        if (name == AXName::size) {
            return {window.bounds.size};
        }
        return {};
    }

    std::shared_ptr<EwmhConnection> x_;
    std::shared_ptr<RaiseRequests> raises_;
    std::uint32_t window_;
    int pid_;
};

class ApplicationElement final : public AccessibilityElement {
public:
    ApplicationElement(std::shared_ptr<EwmhConnection> x, std::shared_ptr<RaiseRequests> raises, int pid,
                       AXElement menus)
        : x_(std::move(x)), raises_(std::move(raises)), pid_(pid), menus_(std::move(menus)) {}

    AXError copyAttributeValues(const std::vector<std::string>& names,
                                std::vector<AXValue>& values) override {
        return readEach(*this, names, values);
    }

    AXError copyAttributeValue(const std::string& name, AXValue& value) override {
        if (name == AXName::windows) {
            std::vector<AXElement> windows;
            for (const auto& window : x_->describe(x_->stackingFrontToBack())) {
                if (window.pid == pid_) {
                    windows.push_back(std::make_shared<WindowElement>(x_, raises_, window.id, pid_));
                }
            }
            value = {std::move(windows)};
            return AXError::success;
        }
        if (menus_) {
            return menus_->copyAttributeValue(name, value);
        }
        value = {};
        return AXError::attributeUnsupported;
    }

    AXError setAttributeValue(const std::string& name, const AXValue& value) override {
        return menus_ ? menus_->setAttributeValue(name, value) : AXError::attributeUnsupported;
    }
    AXError performAction(const std::string& action) override {
        return menus_ ? menus_->performAction(action) : AXError::actionUnsupported;
    }
    void setMessagingTimeout(double seconds) override {
        if (menus_) {
            menus_->setMessagingTimeout(seconds);
        }
    }
    int processIdentifier() const override { return pid_; }

private:
    std::shared_ptr<EwmhConnection> x_;
    std::shared_ptr<RaiseRequests> raises_;
    int pid_;
    AXElement menus_;
};

} // namespace

std::unique_ptr<EwmhAccessibility> EwmhAccessibility::create(std::shared_ptr<RaiseRequests> raises,
                                                             std::unique_ptr<Accessibility> menus,
                                                             const std::string& display) {
    auto connection = EwmhConnection::open(display);
    if (!connection) {
        return nullptr;
    }
    return std::make_unique<EwmhAccessibility>(std::move(connection), std::move(raises), std::move(menus));
}

EwmhAccessibility::EwmhAccessibility(std::unique_ptr<EwmhConnection> connection,
                                     std::shared_ptr<RaiseRequests> raises,
                                     std::unique_ptr<Accessibility> menus)
    : x_(std::move(connection)), raises_(std::move(raises)), menus_(std::move(menus)) {}

AXElement EwmhAccessibility::applicationElement(int processIdentifier) {
    if (processIdentifier <= 0) {
        return nullptr;
    }
    AXElement menus = menus_ ? menus_->applicationElement(processIdentifier) : nullptr;
    return std::make_shared<ApplicationElement>(x_, raises_, processIdentifier, std::move(menus));
}

} // namespace velto
