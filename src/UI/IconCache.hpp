#pragma once
// The file icons of the launcher's rows, keyed by their source path: a desktop entry's Icon= through the
// icon theme (hicolor behind it), an image file as itself, anything else by its type's theme icon. The
// entry is read off the main thread, so a keystroke never waits for an icon: until it is ready the row
// draws the generic application icon, and `onReady` tells the rows to repaint. Entries are kept for the
// life of the cache. Main thread only.

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace velto {

class IconCache final : public QObject {
public:
    explicit IconCache(QObject* parent = nullptr);

    // The icon for this path when it is known; the placeholder while it loads.
    QIcon icon(const QString& path);
    bool isLoaded(const QString& path) const { return icons_.contains(path); }
    // The icon a desktop entry's Icon= value names.
    static QIcon themeIcon(const QString& iconValue);

    // Told of each icon that has become ready.
    std::function<void(const QString& path)> onReady;

private:
    void loaded(const QString& path, const QString& iconValue);

    QHash<QString, QIcon> icons_;
    QSet<QString> pending_;
    QIcon placeholder_;
};

} // namespace velto
