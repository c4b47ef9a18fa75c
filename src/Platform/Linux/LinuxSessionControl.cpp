#include "Platform/Linux/LinuxSessionControl.hpp"

#include "Platform/Linux/DBusCall.hpp"
#include "Platform/Linux/XcbDisplayPower.hpp"
#include "Platform/Platform.hpp"

#include <QObject>

#include <cstdlib>

namespace velto {

namespace {

constexpr const char* logind = "org.freedesktop.login1";
constexpr const char* logindPath = "/org/freedesktop/login1";
constexpr const char* logindManager = "org.freedesktop.login1.Manager";

// This process's login session as logind names it; "" asks logind for the caller's own.
QString currentSession() {
    const char* id = std::getenv("XDG_SESSION_ID");
    return QString::fromUtf8(id ? id : "");
}

} // namespace

LinuxSessionControl::LinuxSessionControl(QDBusConnection systemBus, QDBusConnection sessionBus,
                                         std::unique_ptr<DisplayPower> displayPower)
    : systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)),
      displayPower_(std::move(displayPower)), context_(std::make_unique<QObject>()) {}

LinuxSessionControl::~LinuxSessionControl() = default;

std::unique_ptr<LinuxSessionControl> LinuxSessionControl::create() {
    auto system = QDBusConnection::systemBus();
    auto session = QDBusConnection::sessionBus();
    if (!system.isConnected() && !session.isConnected()) {
        return nullptr;
    }
    return std::make_unique<LinuxSessionControl>(system, session, std::make_unique<XcbDisplayPower>());
}

void LinuxSessionControl::sleepDisplay(ServiceCompletion completion) {
    const ServiceOutcome outcome = displayPower_ ? displayPower_->turnOff() : ServiceOutcome::unavailable;
    answerLater(platform().executor(), outcome, std::move(completion));
}

void LinuxSessionControl::askThenCall(const char* question, const char* action,
                                      ServiceCompletion completion) {
    const QString actionName = QString::fromLatin1(action);
    DBusCall::send(
        context_.get(), systemBus_, DBusCall::method(logind, logindPath, logindManager, question),
        [this, actionName, completion = std::move(completion)](const QDBusMessage& answer) mutable {
            // "challenge": allowed once the user authorizes it, which logind asks for itself.
            const QString can = DBusCall::firstArgument(answer).toString();
            if (can != QLatin1String("yes") && can != QLatin1String("challenge")) {
                complete(completion,
                         answer.type() == QDBusMessage::ErrorMessage && !DBusCall::isMissing(answer)
                             ? ServiceOutcome::failed
                             : ServiceOutcome::unavailable);
                return;
            }
            const bool interactive = can == QLatin1String("challenge");
            auto call = QDBusMessage::createMethodCall(logind, logindPath, logindManager, actionName);
            call << interactive;
            DBusCall::send(context_.get(), systemBus_, call,
                           [completion = std::move(completion)](const QDBusMessage& reply) {
                               complete(completion, DBusCall::outcomeOf(reply));
                           });
        });
}

void LinuxSessionControl::sleepSystem(ServiceCompletion completion) {
    askThenCall("CanSuspend", "Suspend", std::move(completion));
}

void LinuxSessionControl::restart(ServiceCompletion completion) {
    askThenCall("CanReboot", "Reboot", std::move(completion));
}

void LinuxSessionControl::shutDown(ServiceCompletion completion) {
    askThenCall("CanPowerOff", "PowerOff", std::move(completion));
}

void LinuxSessionControl::startScreenSaver(ServiceCompletion completion) {
    DBusCall::send(context_.get(), sessionBus_,
                   DBusCall::method("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                    "org.freedesktop.ScreenSaver", "SetActive", {true}),
                   [this, completion = std::move(completion)](const QDBusMessage& reply) mutable {
                       if (!DBusCall::isMissing(reply)) {
                           complete(completion, DBusCall::outcomeOf(reply));
                           return;
                       }
                       DBusCall::send(context_.get(), sessionBus_,
                                      DBusCall::method("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
                                                       "org.gnome.ScreenSaver", "SetActive", {true}),
                                      [completion = std::move(completion)](const QDBusMessage& gnome) {
                                          complete(completion, DBusCall::outcomeOf(gnome));
                                      });
                   });
}

void LinuxSessionControl::logOut(ServiceCompletion completion) {
    // Mode 1: no second confirmation (the user has just confirmed); applications may still ask to save.
    DBusCall::send(context_.get(), sessionBus_,
                   DBusCall::method("org.gnome.SessionManager", "/org/gnome/SessionManager",
                                    "org.gnome.SessionManager", "Logout", {QVariant::fromValue(1u)}),
                   [this, completion = std::move(completion)](const QDBusMessage& gnome) mutable {
                       if (!DBusCall::isMissing(gnome)) {
                           complete(completion, DBusCall::outcomeOf(gnome));
                           return;
                       }
                       // confirm 0 (no dialog), type 0 (log out), mode 0 (when ready).
                       DBusCall::send(
                           context_.get(), sessionBus_,
                           DBusCall::method("org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface",
                                            "logout", {0, 0, 0}),
                           [this, completion = std::move(completion)](const QDBusMessage& kde) mutable {
                               if (!DBusCall::isMissing(kde)) {
                                   complete(completion, DBusCall::outcomeOf(kde));
                                   return;
                               }
                               logOutThroughLogind(std::move(completion));
                           });
                   });
}

void LinuxSessionControl::logOutThroughLogind(ServiceCompletion completion) {
    const QString session = currentSession();
    // Ending a session by guess could end the wrong one: only the one this process belongs to.
    if (session.isEmpty()) {
        answerLater(platform().executor(), ServiceOutcome::unavailable, std::move(completion));
        return;
    }
    DBusCall::send(context_.get(), systemBus_,
                   DBusCall::method(logind, logindPath, logindManager, "TerminateSession", {session}),
                   [completion = std::move(completion)](const QDBusMessage& reply) {
                       complete(completion, DBusCall::outcomeOf(reply));
                   });
}

} // namespace velto
