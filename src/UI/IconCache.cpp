#include "UI/IconCache.hpp"

#include "Platform/Linux/DesktopEntry.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QPointer>
#include <QThreadPool>

namespace velto {

namespace {

constexpr qint64 largestEntry = 1 << 20;

// What names the icon of a file: the desktop entry's Icon= value, or the file itself for an image, or
// the theme name of its type. Runs off the main thread: only files are read here.
QString iconValueFor(const QString& path) {
    if (path.endsWith(QStringLiteral(".desktop"))) {
        QFile file(path);
        if (file.size() <= largestEntry && file.open(QIODevice::ReadOnly)) {
            QByteArray bytes = file.read(largestEntry);
            if (auto entry =
                    DesktopEntry::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
                entry && entry->icon) {
                return QString::fromStdString(*entry->icon);
            }
        }
        return {};
    }
    QMimeDatabase types;
    QMimeType type = types.mimeTypeForFile(path);
    if (type.name().startsWith(QStringLiteral("image/"))) {
        return path;
    }
    return type.iconName();
}

} // namespace

IconCache::IconCache(QObject* parent)
    : QObject(parent), placeholder_(QIcon::fromTheme(QStringLiteral("application-x-executable"))) {}

QIcon IconCache::themeIcon(const QString& iconValue) {
    if (iconValue.isEmpty()) {
        return QIcon::fromTheme(QStringLiteral("application-x-executable"));
    }
    if (QFileInfo(iconValue).isAbsolute()) {
        return QIcon(iconValue);
    }
    QIcon icon = QIcon::fromTheme(iconValue);
    if (icon.isNull()) {
        icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    }
    return icon;
}

QIcon IconCache::icon(const QString& path) {
    if (auto found = icons_.constFind(path); found != icons_.constEnd()) {
        return *found;
    }
    if (!pending_.contains(path)) {
        pending_.insert(path);
        QPointer<IconCache> self(this);
        QThreadPool::globalInstance()->start([self, path] {
            QString value = iconValueFor(path);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, path, value] {
                    if (self) {
                        self->loaded(path, value);
                    }
                },
                Qt::QueuedConnection);
        });
    }
    return placeholder_;
}

void IconCache::loaded(const QString& path, const QString& iconValue) {
    pending_.remove(path);
    icons_.insert(path, themeIcon(iconValue));
    if (onReady) {
        onReady(path);
    }
}

} // namespace velto
