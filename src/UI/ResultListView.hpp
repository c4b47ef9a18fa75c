#pragma once
// The launcher's result rows, drawn from the central controller's results and selection: icon, title with
// its matched characters in bold (cut in the middle when too long), subtitle, accessory and the
// Command-number hint of the first nine rows. The pointer selects the row it enters (unless it rests where
// the launcher last anchored it) and a click runs a row. Only a selection made with the keyboard scrolls
// the list towards it: a row that the pointer entered is already in view, and scrolling for it would slide
// the next row under the resting pointer and select that one in turn. Main thread only.

#include "Launcher/LauncherMetrics.hpp"
#include "Model/LaunchItem.hpp"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace velto {

class IconCache;
class VeltoController;

class ResultListView final : public QWidget {
public:
    ResultListView(VeltoController& controller, IconCache& icons, QWidget* parent = nullptr);

    // The pointer position the hover ignores while the pointer stays within a point of it.
    std::function<std::optional<QPoint>()> pointerAnchor;
    std::function<void()> clearPointerAnchor;
    // Where the pointer is, in global coordinates (the tests give their own).
    std::function<QPoint()> pointerPosition;

    void setMetrics(const LauncherMetrics& metrics);
    // The controller's rows or selection changed.
    void reload();
    void selectionChanged();

    int scrollOffset() const { return offset_; }
    int rowAt(QPoint local) const;
    QRect rowRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int contentHeight() const;
    void scrollTo(int offset);
    void paintRow(QPainter& painter, const SearchResult& result, int index, const QRect& rect);
    void pointerEntered(int row);

    VeltoController& controller_;
    IconCache& icons_;
    LauncherMetrics metrics_;
    int offset_ = 0;
    int hoveredRow_ = -1;
    bool selectingByPointer_ = false;
};

} // namespace velto
