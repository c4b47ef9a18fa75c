#include "UI/SwitcherStrip.hpp"

#include "Commands/AppSwitcher.hpp"
#include "Launcher/SymbolGlyphs.hpp"
#include "UI/IconCache.hpp"
#include "UI/LauncherFonts.hpp"
#include "UI/PanelSurface.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace velto {

SwitcherStrip::SwitcherStrip(IconCache& icons, QWidget* parent)
    : QWidget(parent), icons_(icons), surface_(new PanelSurface(this)) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    surface_->lower();
    surface_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setState({});
}

SwitcherStripLayout SwitcherStrip::layout() const {
    return SwitcherStripLayout(state_.iconSide, state_.baseCornerRadius);
}

bool SwitcherStrip::isScrolling() const {
    return !layout().fits(int(state_.apps.size()), state_.width);
}

void SwitcherStrip::setState(State state) {
    const std::optional<int> previous = state_.highlighted;
    state_ = std::move(state);
    const SwitcherStripLayout sizes = layout();
    const int count = int(state_.apps.size());
    setFixedSize(int(std::lround(state_.width)), int(std::ceil(sizes.rowHeight())));
    if (!isScrolling()) {
        offset_ = 0;
    } else if (state_.highlighted != previous && state_.highlighted) {
        if (auto offset = sizes.scrollOffset(*state_.highlighted, count, state_.width)) {
            offset_ = *offset;
        }
    }
    offset_ = std::clamp(offset_, 0.0, std::max(0.0, sizes.rowWidth(count) - state_.width));
    surface_->setAppearance(sizes.cornerRadius(), state_.usesGlass);
    surface_->setGeometry(rowRect().toAlignedRect());
    surface_->setVisible(state_.showsBackground);
    update();
}

QRectF SwitcherStrip::rowRect() const {
    const SwitcherStripLayout sizes = layout();
    const double w = isScrolling() ? state_.width : sizes.rowWidth(int(state_.apps.size()));
    return {(state_.width - w) / 2, 0, w, sizes.rowHeight()};
}

QRectF SwitcherStrip::iconRect(int index) const {
    const SwitcherStripLayout sizes = layout();
    const double side = sizes.iconSide + 2 * sizes.iconPadding();
    return {rowRect().left() + sizes.iconLeft(index) - offset_, sizes.verticalPadding(), side, side};
}

std::optional<int> SwitcherStrip::badgeNumber(int index) const {
    return AppSwitcher::number(std::size_t(index), state_.apps, state_.current);
}

QRectF SwitcherStrip::badgeRect(int index) const {
    if (!badgeNumber(index)) {
        return {};
    }
    const SwitcherStripLayout sizes = layout();
    const double d = sizes.badgeSide();
    // Centred on the icon's top-trailing corner, then moved out by the offset.
    const QRectF icon = iconRect(index).marginsRemoved(
        QMarginsF(sizes.iconPadding(), sizes.iconPadding(), sizes.iconPadding(), sizes.iconPadding()));
    const QPointF corner = icon.topRight() + QPointF(sizes.badgeOffset(), -sizes.badgeOffset());
    return {corner.x() - d / 2, corner.y() - d / 2, d, d};
}

void SwitcherStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SwitcherStripLayout sizes = layout();
    if (isScrolling()) {
        QPainterPath clip;
        clip.addRoundedRect(rowRect(), sizes.cornerRadius(), sizes.cornerRadius());
        painter.setClipPath(clip);
    }
    const QColor tint = palette().color(QPalette::Highlight);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55f);
    for (int i = 0; i < int(state_.apps.size()); ++i) {
        const RunningApp& app = state_.apps[std::size_t(i)];
        const QRectF square = iconRect(i);
        if (square.right() < 0 || square.left() > width()) {
            continue;
        }
        const bool isCurrent = state_.current && app && *state_.current == *app;
        const bool isHighlighted = state_.highlighted == i;
        if (isHighlighted) {
            QPainterPath shape;
            shape.addRoundedRect(square, sizes.highlightRadius(), sizes.highlightRadius());
            QColor fill = tint;
            fill.setAlphaF(0.22f);
            painter.fillPath(shape, fill);
        }
        const QRectF icon = square.marginsRemoved(
            QMarginsF(sizes.iconPadding(), sizes.iconPadding(), sizes.iconPadding(), sizes.iconPadding()));
        painter.setOpacity(SwitcherStripLayout::opacity(isCurrent, isHighlighted));
        std::optional<std::string> source =
            app ? (app->iconPath ? app->iconPath : app->bundlePath) : std::nullopt;
        if (source) {
            icons_.icon(QString::fromStdString(*source)).paint(&painter, icon.toAlignedRect());
        } else {
            painter.setFont(LauncherFonts::symbols(sizes.iconSide));
            painter.setPen(secondary);
            painter.drawText(icon, Qt::AlignCenter, QString::fromStdString(SymbolGlyphs::text("app.dashed")));
        }
        painter.setOpacity(1);
        if (auto number = badgeNumber(i)) {
            const QRectF badge = badgeRect(i);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, int(0.7 * 255)));
            painter.drawEllipse(badge);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(255, 255, 255, int(0.35 * 255)), 0.5));
            painter.drawEllipse(badge.adjusted(0.25, 0.25, -0.25, -0.25));
            painter.setFont(LauncherFonts::text(sizes.badgeFontSize(), QFont::Bold));
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, QString::number(*number));
        }
    }
}

void SwitcherStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !onSelect) {
        return;
    }
    for (int i = 0; i < int(state_.apps.size()); ++i) {
        if (iconRect(i).contains(event->position())) {
            onSelect(state_.apps[std::size_t(i)]);
            return;
        }
    }
}

void SwitcherStrip::wheelEvent(QWheelEvent* event) {
    if (!isScrolling()) {
        return;
    }
    const double maximum = layout().rowWidth(int(state_.apps.size())) - state_.width;
    const int delta = event->angleDelta().x() != 0 ? event->angleDelta().x() : event->angleDelta().y();
    offset_ = std::clamp(offset_ - delta / 3.0, 0.0, maximum);
    update();
    event->accept();
}

} // namespace velto
