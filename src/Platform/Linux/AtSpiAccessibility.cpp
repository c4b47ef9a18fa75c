#include "Platform/Linux/AtSpiAccessibility.hpp"

#include "Platform/Linux/AtSpiKeyBinding.hpp"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

namespace velto {

namespace {

constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
constexpr const char* actionInterface = "org.a11y.atspi.Action";
constexpr const char* registryService = "org.a11y.atspi.Registry";
constexpr const char* rootPath = "/org/a11y/atspi/accessible/root";

// AT-SPI's roles and states, as its interface numbers them.
constexpr unsigned roleMenu = 33;
constexpr unsigned roleMenuBar = 34;
constexpr unsigned stateActive = 1;
constexpr unsigned stateEnabled = 8;

constexpr double defaultTimeout = 1.0;

using SteadyClock = std::chrono::steady_clock;

class Deadline {
public:
    explicit Deadline(double seconds)
        : at_(SteadyClock::now() +
              std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds))) {}
    bool passed() const { return SteadyClock::now() >= at_; }
    int remainingMilliseconds() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at_ - SteadyClock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, left.count()));
    }

private:
    SteadyClock::time_point at_;
};

// An element of another application: the connection that owns it and its object.
struct Ref {
    QString service;
    QString path;
};

QDBusMessage method(const QString& service, const QString& path, const char* interface, const char* name,
                    const QVariantList& arguments = {}) {
    auto call = QDBusMessage::createMethodCall(service, path, QString::fromLatin1(interface),
                                               QString::fromLatin1(name));
    call.setArguments(arguments);
    return call;
}

QDBusMessage nameOf(const Ref& ref) {
    return method(ref.service, ref.path, "org.freedesktop.DBus.Properties", "Get",
                  {QString::fromLatin1(accessibleInterface), QStringLiteral("Name")});
}
QDBusMessage childrenOf(const Ref& ref) {
    return method(ref.service, ref.path, accessibleInterface, "GetChildren");
}
QDBusMessage roleOf(const Ref& ref) {
    return method(ref.service, ref.path, accessibleInterface, "GetRole");
}
QDBusMessage stateOf(const Ref& ref) {
    return method(ref.service, ref.path, accessibleInterface, "GetState");
}

// Sends every call at once and waits for all their answers, none past the deadline: one round trip for
// the lot. A call the deadline left no time for answers an invalid message.
std::vector<QDBusMessage> exchange(const QDBusConnection& connection, const std::vector<QDBusMessage>& calls,
                                   const Deadline& deadline) {
    std::vector<QDBusMessage> replies(calls.size());
    if (deadline.passed()) {
        return replies;
    }
    std::vector<QDBusPendingCall> pending;
    pending.reserve(calls.size());
    for (const auto& call : calls) {
        pending.push_back(connection.asyncCall(call, deadline.remainingMilliseconds()));
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        pending[i].waitForFinished();
        replies[i] = pending[i].reply();
    }
    return replies;
}

QDBusMessage exchangeOne(const QDBusConnection& connection, const QDBusMessage& call,
                         const Deadline& deadline) {
    return exchange(connection, {call}, deadline).front();
}

bool answered(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

QVariant firstValue(const QDBusMessage& reply) {
    QVariant value = reply.arguments().first();
    if (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

// The answer when it is of the expected type.
template <class T> std::optional<T> valueIn(const QDBusMessage& reply) {
    if (!answered(reply)) {
        return std::nullopt;
    }
    const auto value = firstValue(reply);
    if (value.metaType() != QMetaType::fromType<T>()) {
        return std::nullopt;
    }
    return value.value<T>();
}

// a(so), no more than the limit. A reply of another shape is no children.
std::vector<Ref> refsIn(const QDBusMessage& reply) {
    std::vector<Ref> refs;
    if (!answered(reply) || reply.signature() != QLatin1String("a(so)")) {
        return refs;
    }
    const auto argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd() && refs.size() < static_cast<std::size_t>(AtSpiAccessibility::maximumChildren)) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        refs.push_back({service, path.path()});
    }
    // Also when the limit left children unread: it frees what reading the array took.
    argument.endArray();
    return refs;
}

// au: the state bits, the first word holding states 0 to 31.
std::optional<unsigned> stateWordIn(const QDBusMessage& reply) {
    if (!answered(reply) || reply.signature() != QLatin1String("au")) {
        return std::nullopt;
    }
    const auto words = qdbus_cast<QList<uint>>(reply.arguments().first());
    if (words.isEmpty()) {
        return std::nullopt;
    }
    return words.first();
}

bool hasState(unsigned word, unsigned state) {
    return (word >> state) & 1U;
}

} // namespace

struct AtSpiAccessibility::Bus {
    explicit Bus(std::string sessionAddress) : sessionAddress(std::move(sessionAddress)) {}
    ~Bus() {
        if (accessibility) {
            QDBusConnection::disconnectFromBus(accessibilityName);
        }
        if (!sessionAddress.empty()) {
            QDBusConnection::disconnectFromBus(sessionName());
        }
    }

    QString sessionName() const {
        return QStringLiteral("velto-atspi-session %1").arg(reinterpret_cast<quintptr>(this));
    }

    // The connection to the accessibility bus, made when there is none or the last one broke (the bus
    // restarts when AT-SPI is turned off and on again); none when the session bus names no accessibility
    // bus or it does not take the connection.
    std::optional<QDBusConnection> connection(double timeout) {
        std::lock_guard lock(mutex);
        if (accessibility && accessibility->isConnected()) {
            return accessibility;
        }
        if (accessibility) {
            QDBusConnection::disconnectFromBus(accessibilityName);
            accessibility.reset();
        }
        QDBusConnection session =
            sessionAddress.empty()
                ? QDBusConnection::sessionBus()
                : QDBusConnection::connectToBus(QString::fromStdString(sessionAddress), sessionName());
        if (!session.isConnected()) {
            return std::nullopt;
        }
        // The bus is the desktop's to start (or an application's that wants it): reading menus does not
        // bring up the accessibility stack where nobody turned it on.
        auto getAddress = method(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                 "org.a11y.Bus", "GetAddress");
        getAddress.setAutoStartService(false);
        const auto address = valueIn<QString>(
            session.call(getAddress, QDBus::Block, Deadline(timeout).remainingMilliseconds()));
        if (!address || address->isEmpty()) {
            return std::nullopt;
        }
        accessibilityName =
            QStringLiteral("velto-atspi %1 %2").arg(reinterpret_cast<quintptr>(this)).arg(++connectionsMade);
        auto made = QDBusConnection::connectToBus(*address, accessibilityName);
        if (!made.isConnected()) {
            QDBusConnection::disconnectFromBus(accessibilityName);
            return std::nullopt;
        }
        accessibility = made;
        return accessibility;
    }

    const std::string sessionAddress;
    std::mutex mutex;
    std::optional<QDBusConnection> accessibility;
    QString accessibilityName;
    int connectionsMade = 0;
};

namespace {

using Bus = AtSpiAccessibility::Bus;

// One element of another application's menus, shaped as the menu source reads a menu bar.
class MenuElement final : public AccessibilityElement {
public:
    enum class Shape {
        node,        // an element of the application's own
        menuBar,     // the menu bar: its menus behind the stand-in for the leftmost
        leftmost,    // the stand-in for the leftmost menu, which has nothing
        standInMenu, // the menu between a GTK menu and the items it holds itself
    };

    MenuElement(std::shared_ptr<Bus> bus, QDBusConnection connection, Ref ref, Shape shape, int pid,
                double timeout)
        : bus_(std::move(bus)), connection_(std::move(connection)), ref_(std::move(ref)), shape_(shape),
          pid_(pid), timeout_(timeout) {}

    AXError copyAttributeValues(const std::vector<std::string>& names,
                                std::vector<AXValue>& values) override {
        values.assign(names.size(), AXValue{});
        if (shape_ == Shape::leftmost) {
            return AXError::success;
        }
        const auto wants = [&](const char* name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        const bool title = wants(AXName::title) && shape_ != Shape::standInMenu;
        const bool enabled = wants(AXName::enabled) && shape_ == Shape::node;
        const bool children = wants(AXName::children);
        const bool key =
            shape_ == Shape::node && (wants(AXName::menuItemCmdChar) || wants(AXName::menuItemCmdModifiers));

        std::vector<QDBusMessage> calls;
        auto ask = [&](bool wanted, QDBusMessage call) -> std::optional<std::size_t> {
            if (!wanted) {
                return std::nullopt;
            }
            calls.push_back(std::move(call));
            return calls.size() - 1;
        };
        const auto nameAt = ask(title, nameOf(ref_));
        const auto stateAt = ask(enabled, stateOf(ref_));
        const auto childrenAt = ask(children, childrenOf(ref_));
        // Whether a node's children are items of its own (GTK's menus) or its menu.
        const auto roleAt = ask(children && shape_ == Shape::node, roleOf(ref_));
        const auto keyAt = ask(key, method(ref_.service, ref_.path, actionInterface, "GetKeyBinding", {0}));
        const auto replies = exchange(connection_, calls, Deadline(timeout_));
        if (std::none_of(replies.begin(), replies.end(), answered)) {
            return calls.empty() ? AXError::success : AXError::cannotComplete;
        }

        std::optional<AtSpiKeyBinding::Shortcut> shortcut;
        if (keyAt) {
            if (auto binding = valueIn<QString>(replies[*keyAt])) {
                shortcut = AtSpiKeyBinding::parse(binding->toStdString());
            }
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto& name = names[i];
            if (name == AXName::title && nameAt) {
                if (auto text = valueIn<QString>(replies[*nameAt])) {
                    values[i] = {text->toStdString()};
                }
            } else if (name == AXName::enabled && stateAt) {
                if (auto word = stateWordIn(replies[*stateAt])) {
                    values[i] = {hasState(*word, stateEnabled)};
                }
            } else if (name == AXName::children && childrenAt) {
                const auto role = roleAt ? valueIn<uint>(replies[*roleAt]) : std::nullopt;
                values[i] = {childElements(refsIn(replies[*childrenAt]), role)};
            } else if (name == AXName::menuItemCmdChar && shortcut) {
                values[i] = {shortcut->key};
            } else if (name == AXName::menuItemCmdModifiers && shortcut) {
                values[i] = {shortcut->modifiers};
            }
        }
        return AXError::success;
    }

    AXError copyAttributeValue(const std::string& name, AXValue& value) override {
        std::vector<AXValue> values;
        if (auto error = copyAttributeValues({name}, values); error != AXError::success) {
            value = {};
            return error;
        }
        value = std::move(values.front());
        return value.isNone() ? AXError::noValue : AXError::success;
    }

    AXError setAttributeValue(const std::string&, const AXValue&) override {
        return AXError::attributeUnsupported;
    }

    AXError performAction(const std::string& action) override {
        if (action != AXName::press || shape_ != Shape::node) {
            return AXError::actionUnsupported;
        }
        const auto reply =
            exchangeOne(connection_, method(ref_.service, ref_.path, actionInterface, "DoAction", {0}),
                        Deadline(timeout_));
        if (!answered(reply)) {
            return AXError::cannotComplete;
        }
        return firstValue(reply).toBool() ? AXError::success : AXError::failure;
    }

    void setMessagingTimeout(double seconds) override { timeout_ = seconds > 0 ? seconds : defaultTimeout; }
    int processIdentifier() const override { return pid_; }

private:
    AXElement make(Ref ref, Shape shape) const {
        return std::make_shared<MenuElement>(bus_, connection_, std::move(ref), shape, pid_, timeout_);
    }

    std::vector<AXElement> childElements(const std::vector<Ref>& refs, std::optional<uint> role) const {
        std::vector<AXElement> elements;
        if (shape_ == Shape::node && role == roleMenu) {
            elements.push_back(make(ref_, Shape::standInMenu));
            return elements;
        }
        if (shape_ == Shape::menuBar) {
            elements.push_back(make(ref_, Shape::leftmost));
        }
        for (const auto& ref : refs) {
            elements.push_back(make(ref, Shape::node));
        }
        return elements;
    }

    std::shared_ptr<Bus> bus_;
    QDBusConnection connection_;
    Ref ref_;
    Shape shape_;
    int pid_;
    double timeout_;
};

// The registry's child whose connection belongs to the process.
std::optional<Ref> applicationOf(const QDBusConnection& connection, int pid, const Deadline& deadline) {
    const auto applications = refsIn(exchangeOne(
        connection, childrenOf({QString::fromLatin1(registryService), QString::fromLatin1(rootPath)}),
        deadline));
    std::vector<QDBusMessage> calls;
    for (const auto& application : applications) {
        calls.push_back(method(QStringLiteral("org.freedesktop.DBus"),
                               QStringLiteral("/org/freedesktop/DBus"), "org.freedesktop.DBus",
                               "GetConnectionUnixProcessID", {application.service}));
    }
    const auto replies = exchange(connection, calls, deadline);
    for (std::size_t i = 0; i < replies.size(); ++i) {
        if (valueIn<uint>(replies[i]) == static_cast<uint>(pid)) {
            return applications[i];
        }
    }
    return std::nullopt;
}

// The first menu bar, breadth first, in the application's windows, the active window first.
std::optional<Ref> menuBarOf(const QDBusConnection& connection, const Ref& application,
                             const Deadline& deadline) {
    auto windows = refsIn(exchangeOne(connection, childrenOf(application), deadline));
    std::vector<QDBusMessage> calls;
    for (const auto& window : windows) {
        calls.push_back(stateOf(window));
    }
    const auto states = exchange(connection, calls, deadline);
    std::vector<std::pair<Ref, bool>> ordered;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto word = stateWordIn(states[i]);
        ordered.emplace_back(windows[i], word && hasState(*word, stateActive));
    }
    std::stable_partition(ordered.begin(), ordered.end(), [](const auto& entry) { return entry.second; });

    int budget = AtSpiAccessibility::maximumSearchedElements;
    for (const auto& [window, active] : ordered) {
        std::vector<Ref> level{window};
        for (int depth = 0; depth <= AtSpiAccessibility::maximumSearchDepth && !level.empty(); ++depth) {
            if (deadline.passed() || budget <= 0) {
                return std::nullopt;
            }
            if (static_cast<int>(level.size()) > budget) {
                level.resize(static_cast<std::size_t>(budget));
            }
            budget -= static_cast<int>(level.size());
            calls.clear();
            for (const auto& ref : level) {
                calls.push_back(roleOf(ref));
                calls.push_back(childrenOf(ref));
            }
            const auto replies = exchange(connection, calls, deadline);
            std::vector<Ref> next;
            for (std::size_t i = 0; i < level.size(); ++i) {
                if (valueIn<uint>(replies[2 * i]) == roleMenuBar) {
                    return level[i];
                }
                for (auto& child : refsIn(replies[2 * i + 1])) {
                    next.push_back(std::move(child));
                }
            }
            level = std::move(next);
        }
    }
    return std::nullopt;
}

// An application: its menu bar, found when asked for.
class ApplicationElement final : public AccessibilityElement {
public:
    ApplicationElement(std::shared_ptr<Bus> bus, int pid) : bus_(std::move(bus)), pid_(pid) {}

    AXError copyAttributeValues(const std::vector<std::string>& names,
                                std::vector<AXValue>& values) override {
        values.clear();
        for (const auto& name : names) {
            AXValue value;
            copyAttributeValue(name, value);
            values.push_back(std::move(value));
        }
        return AXError::success;
    }

    AXError copyAttributeValue(const std::string& name, AXValue& value) override {
        value = {};
        if (name != AXName::menuBar) {
            return AXError::attributeUnsupported;
        }
        // Reaching the bus and finding the menu bar share one time-out.
        const Deadline deadline(timeout_);
        auto connection = bus_->connection(timeout_);
        if (!connection) {
            return AXError::apiDisabled;
        }
        auto application = applicationOf(*connection, pid_, deadline);
        if (!application) {
            return deadline.passed() ? AXError::cannotComplete : AXError::noValue;
        }
        auto menuBar = menuBarOf(*connection, *application, deadline);
        if (!menuBar) {
            return deadline.passed() ? AXError::cannotComplete : AXError::noValue;
        }
        value = {AXElement(std::make_shared<MenuElement>(bus_, *connection, std::move(*menuBar),
                                                         MenuElement::Shape::menuBar, pid_, timeout_))};
        return AXError::success;
    }

    AXError setAttributeValue(const std::string&, const AXValue&) override {
        return AXError::attributeUnsupported;
    }
    AXError performAction(const std::string&) override { return AXError::actionUnsupported; }
    void setMessagingTimeout(double seconds) override { timeout_ = seconds > 0 ? seconds : defaultTimeout; }
    int processIdentifier() const override { return pid_; }

private:
    std::shared_ptr<Bus> bus_;
    int pid_;
    double timeout_ = defaultTimeout;
};

} // namespace

AtSpiAccessibility::AtSpiAccessibility(std::string sessionBusAddress)
    : bus_(std::make_shared<Bus>(std::move(sessionBusAddress))) {}

AtSpiAccessibility::~AtSpiAccessibility() = default;

bool AtSpiAccessibility::isProcessTrusted() const {
    return bus_->connection(defaultTimeout).has_value();
}

AXElement AtSpiAccessibility::applicationElement(int processIdentifier) {
    if (processIdentifier <= 0) {
        return nullptr;
    }
    return std::make_shared<ApplicationElement>(bus_, processIdentifier);
}

} // namespace velto
