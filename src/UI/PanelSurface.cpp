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

void PanelSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF bounds = rect();
    double radius = drawnRadius();
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    const QPalette& colours = palette();
    if (usesGlass_) {
        QColor tint = colours.color(QPalette::Window);
        tint.setAlphaF(0.78);
        painter.fillPath(shape, tint);
        QColor rim = colours.color(QPalette::WindowText);
        rim.setAlphaF(0.12);
        QPainterPath inner;
        inner.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius - 0.5),
                             std::max(0.0, radius - 0.5));
        painter.strokePath(inner, QPen(rim, 1));
        return;
    }
    painter.fillPath(shape, colours.color(QPalette::Base));
    // The quaternary label colour: the text colour at a fifth of its strength, drawn inside the edge.
    QColor hairline = colours.color(QPalette::Text);
    hairline.setAlphaF(0.18);
    QPainterPath inner;
    inner.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius - 0.5),
                         std::max(0.0, radius - 0.5));
    painter.strokePath(inner, QPen(hairline, 1));
}

} // namespace velto
