#include "UI/ResultListView.hpp"

#include "App/VeltoController.hpp"
#include "Launcher/ResultRows.hpp"
#include "Launcher/SymbolGlyphs.hpp"
#include "UI/IconCache.hpp"
#include "UI/LauncherFonts.hpp"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace velto {

namespace {

constexpr int rowGap = 2;

QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

ResultListView::ResultListView(VeltoController& controller, IconCache& icons, QWidget* parent)
    : QWidget(parent), controller_(controller), icons_(icons) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    pointerPosition = [] { return QCursor::pos(); };
}

void ResultListView::setMetrics(const LauncherMetrics& metrics) {
    metrics_ = metrics;
    reload();
}

int ResultListView::contentHeight() const {
    const int n = int(controller_.results().get().size());
    const double h = metrics_.rowHeight();
    return int(std::lround(n * h + rowGap * std::max(n - 1, 0) + 2 * metrics_.spacing()));
}

void ResultListView::reload() {
    const int n = int(controller_.results().get().size());
    setFixedHeight(int(std::lround(ResultRows::listHeight(metrics_, n))));
    scrollTo(offset_);
    hoveredRow_ = -1;
    update();
}

QRect ResultListView::rowRect(int index) const {
    const int side = int(metrics_.spacing());
    const int h = int(metrics_.rowHeight());
    return {side, side + index * (h + rowGap) - offset_, width() - 2 * side, h};
}

int ResultListView::rowAt(QPoint local) const {
    const int n = int(controller_.results().get().size());
    for (int i = 0; i < n; ++i) {
        if (rowRect(i).contains(local)) {
            return i;
        }
    }
    return -1;
}

void ResultListView::scrollTo(int offset) {
    const int maximum = std::max(0, contentHeight() - height());
    offset_ = std::clamp(offset, 0, maximum);
    update();
}

void ResultListView::selectionChanged() {
    const int s = controller_.selection().get();
    const int n = int(controller_.results().get().size());
    if (!selectingByPointer_ && s >= 0 && s < n) {
        // The selected row towards the middle, as far as the list scrolls.
        QRect row = rowRect(s).translated(0, offset_);
        scrollTo(row.center().y() - height() / 2);
    }
    update();
}

void ResultListView::pointerEntered(int row) {
    if (row < 0) {
        return;
    }
    if (pointerAnchor) {
        if (auto anchor = pointerAnchor()) {
            QPoint now = pointerPosition();
            if (std::abs(now.x() - anchor->x()) <= 1 && std::abs(now.y() - anchor->y()) <= 1) {
                return;
            }
        }
    }
    if (clearPointerAnchor) {
        clearPointerAnchor();
    }
    selectingByPointer_ = true;
    controller_.select(row);
    selectingByPointer_ = false;
}

void ResultListView::mouseMoveEvent(QMouseEvent* event) {
    int row = rowAt(event->position().toPoint());
    if (row != hoveredRow_) {
        hoveredRow_ = row;
        pointerEntered(row);
    }
}

void ResultListView::leaveEvent(QEvent*) {
    hoveredRow_ = -1;
}

void ResultListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    int row = rowAt(event->position().toPoint());
    const auto& results = controller_.results().get();
    if (row >= 0 && row < int(results.size())) {
        controller_.run(results[std::size_t(row)].item);
    }
}

void ResultListView::wheelEvent(QWheelEvent* event) {
    scrollTo(offset_ - event->angleDelta().y() / 3);
    event->accept();
}

void ResultListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto& results = controller_.results().get();
    for (int i = 0; i < int(results.size()); ++i) {
        QRect rect = rowRect(i);
        if (rect.bottom() < 0) {
            continue;
        }
        if (rect.top() > height()) {
            break;
        }
        paintRow(painter, results[std::size_t(i)], i, rect);
    }
}

void ResultListView::paintRow(QPainter& painter, const SearchResult& result, int index, const QRect& rect) {
    const LaunchItem& item = result.item;
    const bool selected = index == controller_.selection().get();
    const QColor text = palette().color(QPalette::WindowText);
    const QColor tint = palette().color(QPalette::Highlight);
    if (selected) {
        QPainterPath shape;
        const double radius = metrics_.halfCornerRadius();
        shape.addRoundedRect(QRectF(rect), radius, radius);
        painter.fillPath(shape, faded(tint, 0.22));
    }
    const int padding = int(metrics_.spacing()) + 2;
    const int gap = int(metrics_.itemSpacing());
    const int side = int(metrics_.iconSide());
    int x = rect.left() + padding;
    int right = rect.right() - padding;
    const int midY = rect.center().y();

    // The icon.
    QRect iconRect(x, midY - side / 2, side, side);
    switch (item.icon.type) {
    case LaunchItem::Icon::Type::file: {
        QIcon icon = icons_.icon(QString::fromStdString(item.icon.value));
        if (!icon.isNull()) {
            icon.paint(&painter, iconRect);
            break;
        }
        // No theme has an icon for it: the generic application symbol.
        painter.setFont(LauncherFonts::symbols(metrics_.symbolSize()));
        painter.setPen(faded(text, 0.55));
        painter.drawText(iconRect, Qt::AlignCenter, QString::fromStdString(SymbolGlyphs::text("app.dashed")));
        break;
    }
    case LaunchItem::Icon::Type::symbol: {
        painter.setFont(LauncherFonts::symbols(metrics_.symbolSize()));
        painter.setPen(tint);
        painter.drawText(iconRect, Qt::AlignCenter,
                         QString::fromStdString(SymbolGlyphs::text(item.icon.value)));
        break;
    }
    case LaunchItem::Icon::Type::text:
        painter.setFont(LauncherFonts::text(metrics_.textIconSize()));
        painter.setPen(text);
        painter.drawText(iconRect, Qt::AlignCenter, QString::fromStdString(item.icon.value));
        break;
    }
    x += side + gap;

    // From the trailing end: the hint, then the accessory.
    if (auto hint = ResultRows::commandHint(index)) {
        QFont font = LauncherFonts::text(metrics_.accessorySize(), QFont::Medium);
        QString label = QString::fromStdString(*hint);
        painter.setFont(font);
        painter.setPen(faded(text, selected ? 0.55 : 0.22));
        int w = QFontMetrics(font).horizontalAdvance(label);
        painter.drawText(QRect(right - w, rect.top(), w, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         label);
        right -= w + gap;
    }
    if (item.accessory) {
        QFont font = LauncherFonts::text(metrics_.accessorySize(), QFont::Medium);
        QString label = QString::fromStdString(*item.accessory);
        painter.setFont(font);
        painter.setPen(faded(text, 0.35));
        int w = QFontMetrics(font).horizontalAdvance(label);
        painter.drawText(QRect(right - w, rect.top(), w, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         label);
        right -= w;
    }
    right -= gap;

    // The title and the subtitle.
    const int textWidth = std::max(0, right - x);
    const QFont regular = LauncherFonts::text(metrics_.titleSize());
    const QFont bold = LauncherFonts::text(metrics_.titleSize(), QFont::Bold);
    const QFontMetrics regularMetrics(regular);
    const QFontMetrics boldMetrics(bold);
    const bool hasSubtitle = item.subtitle && !item.subtitle->empty();
    const QFont subtitleFont = LauncherFonts::text(metrics_.subtitleSize());
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int titleHeight = regularMetrics.height();
    const int blockHeight = titleHeight + (hasSubtitle ? 1 + subtitleMetrics.height() : 0);
    int y = midY - blockHeight / 2;
    auto runs = ResultRows::elideMiddle(
        ResultRows::titleRuns(item.title, result.titleMatches), textWidth,
        [&](const std::string& piece, bool isBold) {
            return double(
                (isBold ? boldMetrics : regularMetrics).horizontalAdvance(QString::fromStdString(piece)));
        });
    painter.setPen(text);
    int runX = x;
    for (const auto& run : runs) {
        QString piece = QString::fromStdString(run.text);
        painter.setFont(run.bold ? bold : regular);
        const QFontMetrics& m = run.bold ? boldMetrics : regularMetrics;
        painter.drawText(QPoint(runX, y + m.ascent()), piece);
        runX += m.horizontalAdvance(piece);
    }
    if (hasSubtitle) {
        painter.setFont(subtitleFont);
        painter.setPen(faded(text, 0.55));
        QString subtitle =
            subtitleMetrics.elidedText(QString::fromStdString(*item.subtitle), Qt::ElideMiddle, textWidth);
        painter.drawText(QPoint(x, y + titleHeight + 1 + subtitleMetrics.ascent()), subtitle);
    }
}

} // namespace velto
