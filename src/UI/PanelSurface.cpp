#include "UI/PanelSurface.hpp"

#include "Platform/Linux/WidgetPanelContent.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace velto {

PanelSurface::PanelSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelSurface::setAppearance(double cornerRadius, bool usesGlass) {
    if (cornerRadius == cornerRadius_ && usesGlass == usesGlass_) {
        return;
    }
    cornerRadius_ = cornerRadius;
    usesGlass_ = usesGlass;
    askForBlur();
    update();
}

double PanelSurface::drawnRadius() const {
    QWindow* handle = window()->windowHandle();
    bool hasAlpha =
        handle ? handle->format().hasAlpha() : window()->testAttribute(Qt::WA_TranslucentBackground);
    return hasAlpha ? cornerRadius_ : 0;
}

void PanelSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    askForBlur();
}

void PanelSurface::askForBlur() {
    // The panel window that hosts this surface reads the property off its own top-level widget.
    window()->setProperty(WidgetPanelContent::blurBehindProperty, usesGlass_);
}

namespace {

// A 1-point line whose outer edge follows the shape's edge exactly.
void strokeInside(QPainter& painter, const QRectF& bounds, double radius, const QColor& colour) {
    double inset = std::max(0.0, radius - 0.5);
    QPainterPath inner;
    inner.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), inset, inset);
    painter.strokePath(inner, QPen(colour, 1));
}

} // namespace

void PanelSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF bounds = rect();
    double radius = drawnRadius();
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    const QPalette& colours = palette();
    QColor fill = colours.color(usesGlass_ ? QPalette::Window : QPalette::Base);
    QColor edge = colours.color(usesGlass_ ? QPalette::WindowText : QPalette::Text);
    if (usesGlass_) {
        // The material: the window colour, translucent, over the compositor's blur where it has one.
        fill.setAlphaF(0.78);
        edge.setAlphaF(0.12);
    } else {
        // The quaternary label colour: the text colour at a fifth of its strength.
        edge.setAlphaF(0.18);
    }
    painter.fillPath(shape, fill);
    strokeInside(painter, bounds, radius, edge);
}

} // namespace velto
