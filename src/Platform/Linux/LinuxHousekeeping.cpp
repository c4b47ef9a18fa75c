#include "Platform/Linux/LinuxHousekeeping.hpp"

#include "Platform/Linux/DBusCall.hpp"
#include "Platform/Linux/TrashFolders.hpp"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>

#include <set>

#include <unistd.h>

namespace velto {

namespace {

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

constexpr const char* udisks = "org.freedesktop.UDisks2";
constexpr const char* fileManager = "org.gnome.Nautilus";

// One drive to eject, with the mounted file systems on it.
struct Drive {
    QString path;
    bool ejectable = false;
    bool canPowerOff = false;
    std::vector<QString> filesystems;
};

bool flag(const QVariantMap& properties, const char* name) {
    return properties.value(QString::fromLatin1(name)).toBool();
}

// The removable drives with something mounted, from UDisks2's objects; system disks are left out.
std::vector<Drive> removableDrives(const ManagedObjects& objects) {
    std::map<QString, Drive> drives;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const InterfaceMap& interfaces = it.value();
        const auto filesystem = interfaces.find("org.freedesktop.UDisks2.Filesystem");
        const auto block = interfaces.find("org.freedesktop.UDisks2.Block");
        if (filesystem == interfaces.end() || block == interfaces.end()) {
            continue;
        }
        const QVariant points = filesystem->value("MountPoints");
        QList<QByteArray> mountPoints;
        if (points.canConvert<QDBusArgument>()) {
            points.value<QDBusArgument>() >> mountPoints;
        } else {
            mountPoints = points.value<QList<QByteArray>>();
        }
        if (mountPoints.isEmpty() || flag(*block, "HintSystem") || flag(*block, "HintIgnore")) {
            continue;
        }
        const QString drivePath = block->value("Drive").value<QDBusObjectPath>().path();
        const auto driveObject = objects.find(QDBusObjectPath(drivePath));
        if (drivePath.isEmpty() || drivePath == "/" || driveObject == objects.end()) {
            continue;
        }
        const QVariantMap drive = driveObject->value("org.freedesktop.UDisks2.Drive");
        if (!flag(drive, "Removable") && !flag(drive, "MediaRemovable") && !flag(drive, "Ejectable")) {
            continue;
        }
        Drive& entry = drives[drivePath];
        entry.path = drivePath;
        entry.ejectable = flag(drive, "Ejectable");
        entry.canPowerOff = flag(drive, "CanPowerOff");
        entry.filesystems.push_back(it.key().path());
    }
    std::vector<Drive> list;
    for (auto& [path, drive] : drives) {
        list.push_back(std::move(drive));
    }
    return list;
}

// Counts the answers of a batch of calls and reports once the last has come.
struct Batch {
    std::size_t waiting = 0;
    bool failed = false;
    std::function<void(bool)> done;
    void answered(bool ok) {
        failed = failed || !ok;
        if (--waiting == 0 && done) {
            done(!failed);
        }
    }
};

} // namespace

LinuxHousekeeping::LinuxHousekeeping(QDBusConnection systemBus, QDBusConnection sessionBus, TrashPlaces trash,
                                     TaskRunner& files, Executor& mainThread)
    : systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)), trash_(std::move(trash)),
      files_(files), mainThread_(mainThread), context_(std::make_unique<QObject>()) {
    qDBusRegisterMetaType<QList<QByteArray>>();
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ManagedObjects>();
}

LinuxHousekeeping::~LinuxHousekeeping() = default;

std::unique_ptr<LinuxHousekeeping> LinuxHousekeeping::create(const std::string& dataHome, TaskRunner& files,
                                                             Executor& mainThread) {
    TrashPlaces trash{dataHome + "/Trash", TrashFolders::mountedVolumeTops,
                      static_cast<unsigned>(::getuid())};
    return std::make_unique<LinuxHousekeeping>(QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
                                               std::move(trash), files, mainThread);
}

void LinuxHousekeeping::emptyTrash(ServiceCompletion completion) {
    postTaskAndReply(
        files_, mainThread_,
        [trash = trash_] {
            return TrashFolders::empty(
                TrashFolders::existing(trash.homeTrash, trash.volumeTops(), trash.uid));
        },
        [completion = std::move(completion)](bool emptied) {
            complete(completion, emptied ? ServiceOutcome::done : ServiceOutcome::failed);
        });
}

void LinuxHousekeeping::ejectAllDisks(ServiceCompletion completion) {
    DBusCall::send(
        context_.get(), systemBus_,
        DBusCall::method(udisks, "/org/freedesktop/UDisks2", "org.freedesktop.DBus.ObjectManager",
                         "GetManagedObjects"),
        [this, completion = std::move(completion)](const QDBusMessage& reply) mutable {
            if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) {
                complete(completion, DBusCall::outcomeOf(reply));
                return;
            }
            ManagedObjects objects;
            reply.arguments().first().value<QDBusArgument>() >> objects;
            const auto drives = removableDrives(objects);
            if (drives.empty()) {
                complete(completion, ServiceOutcome::done);
                return;
            }
            auto all = std::make_shared<Batch>();
            all->waiting = drives.size();
            all->done = [completion = std::move(completion)](bool ok) {
                complete(completion, ok ? ServiceOutcome::done : ServiceOutcome::failed);
            };
            for (const auto& drive : drives) {
                // Every file system of the drive is unmounted before the drive is ejected or powered off.
                auto unmounted = std::make_shared<Batch>();
                unmounted->waiting = drive.filesystems.size();
                unmounted->done = [this, drive, all](bool ok) {
                    if (!ok || (!drive.ejectable && !drive.canPowerOff)) {
                        all->answered(ok);
                        return;
                    }
                    DBusCall::send(context_.get(), systemBus_,
                                   DBusCall::method(udisks, drive.path, "org.freedesktop.UDisks2.Drive",
                                                    drive.ejectable ? "Eject" : "PowerOff", {QVariantMap()}),
                                   [all](const QDBusMessage& answer) {
                                       all->answered(answer.type() != QDBusMessage::ErrorMessage);
                                   });
                };
                for (const auto& filesystem : drive.filesystems) {
                    DBusCall::send(context_.get(), systemBus_,
                                   DBusCall::method(udisks, filesystem, "org.freedesktop.UDisks2.Filesystem",
                                                    "Unmount", {QVariantMap()}),
                                   [unmounted](const QDBusMessage& answer) {
                                       unmounted->answered(answer.type() != QDBusMessage::ErrorMessage);
                                   });
                }
            }
        });
}

void LinuxHousekeeping::restartFileManager(ServiceCompletion completion) {
    // Asked to quit, the file manager saves its state; it is then started again by its bus name.
    DBusCall::send(context_.get(), sessionBus_,
                   DBusCall::method(fileManager, "/org/gnome/Nautilus", "org.freedesktop.Application",
                                    "ActivateAction", {QString("quit"), QVariantList(), QVariantMap()}),
                   [this, completion = std::move(completion)](const QDBusMessage& quit) mutable {
                       if (quit.type() == QDBusMessage::ErrorMessage) {
                           complete(completion, DBusCall::outcomeOf(quit));
                           return;
                       }
                       DBusCall::send(context_.get(), sessionBus_,
                                      DBusCall::method("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "StartServiceByName",
                                                       {QString(fileManager), 0u}),
                                      [completion = std::move(completion)](const QDBusMessage& start) {
                                          complete(completion, start.type() == QDBusMessage::ErrorMessage
                                                                   ? ServiceOutcome::failed
                                                                   : ServiceOutcome::done);
                                      });
                   });
}

void LinuxHousekeeping::restartDock(ServiceCompletion completion) {
    answerLater(mainThread_, ServiceOutcome::unavailable, std::move(completion));
}

void LinuxHousekeeping::flushDNS(ServiceCompletion completion) {
    DBusCall::send(context_.get(), systemBus_,
                   DBusCall::method("org.freedesktop.resolve1", "/org/freedesktop/resolve1",
                                    "org.freedesktop.resolve1.Manager", "FlushCaches"),
                   [completion = std::move(completion)](const QDBusMessage& reply) {
                       complete(completion, DBusCall::outcomeOf(reply));
                   });
}

} // namespace velto
