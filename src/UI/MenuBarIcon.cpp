#include "UI/MenuBarIcon.hpp"

#include "Launcher/SymbolGlyphs.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace velto::MenuBarIcon {

namespace {

// The badge stands past the glyph's corner, so the canvas leaves room for it.
constexpr qreal canvasWidth = 22;
constexpr qreal canvasHeight = 20;
constexpr qreal badgeSize = 8;

void drawGlyph(QPainter& painter, const QColor& colour) {
    // A lens (the launcher's search) with its handle, and a four-pointed spark inside it: Velto finds.
    QPen ring(colour, 2.2);
    ring.setCapStyle(Qt::RoundCap);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(7.5, 8);
    painter.drawEllipse(centre, 6, 6);
    painter.drawLine(QPointF(12, 12.5), QPointF(16.5, 17));
    QPainterPath spark;
    spark.moveTo(centre.x(), centre.y() - 3.6);
    spark.quadTo(centre, QPointF(centre.x() + 3.6, centre.y()));
    spark.quadTo(centre, QPointF(centre.x(), centre.y() + 3.6));
    spark.quadTo(centre, QPointF(centre.x() - 3.6, centre.y()));
    spark.quadTo(centre, QPointF(centre.x(), centre.y() - 3.6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(spark);
}

void drawBadge(QPainter& painter, const QColor& colour, const std::string& symbol) {
    QFont font(QString::fromLatin1(SymbolGlyphs::fontFamily));
    font.setPixelSize(int(badgeSize + 2));
    font.setBold(true);
    // Bottom-trailing corner of the 18-point glyph, moved 2 right and 1 down.
    const QRectF box(18 - badgeSize + 2, 18 - badgeSize + 1, badgeSize + 2, badgeSize + 2);
    // A cut-out ring keeps the badge legible over the glyph's stroke.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(box.adjusted(-1, -1, 1, 1));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(colour);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, QString::fromStdString(SymbolGlyphs::text(symbol)));
}

} // namespace

QImage render(const QColor& colour, qreal scale, const std::optional<std::string>& badgeSymbol) {
    QImage image(QSize(int(canvasWidth * scale), int(canvasHeight * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawGlyph(painter, colour);
    if (badgeSymbol) {
        drawBadge(painter, colour, *badgeSymbol);
    }
    return image;
}

QIcon icon(const std::optional<std::string>& badgeSymbol) {
    const QColor colour = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon result;
    for (qreal scale : {1.0, 2.0}) {
        result.addPixmap(QPixmap::fromImage(render(colour, scale, badgeSymbol)));
    }
    result.setIsMask(true);
    return result;
}

} // namespace velto::MenuBarIcon
