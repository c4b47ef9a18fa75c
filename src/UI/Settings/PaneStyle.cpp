#include "UI/Settings/PaneStyle.hpp"

#include "Launcher/SymbolGlyphs.hpp"
#include "UI/LauncherFonts.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velto::PaneStyle {

namespace {

QFont scaled(const QWidget& widget, double factor) {
    QFont font = widget.font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else {
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    }
    return font;
}

} // namespace

QFont callout(const QWidget& widget) {
    return scaled(widget, 0.92);
}

QFont caption(const QWidget& widget) {
    return scaled(widget, 0.85);
}

QFont monospaced(const QFont& like) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (like.pointSizeF() > 0) {
        font.setPointSizeF(like.pointSizeF());
    } else {
        font.setPixelSize(like.pixelSize());
    }
    return font;
}

QColor secondaryColor(const QWidget& widget) {
    return widget.palette().color(QPalette::PlaceholderText);
}

void makeSecondary(QWidget& widget) {
    setTextColor(widget, secondaryColor(widget));
}

void setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

QLabel* explanation(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(callout(*label));
    makeSecondary(*label);
    return label;
}

QIcon symbolIcon(std::string_view name, int side, const QColor& color) {
    const qreal ratio = 2; // sharp on a doubled display too
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(LauncherFonts::symbols(side));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, qt(SymbolGlyphs::text(name)));
    painter.end();
    return QIcon(pixmap);
}

QLabel* symbolLabel(std::string_view name, int side, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(symbolIcon(name, side, color).pixmap(side, side));
    label->setFixedSize(side, side);
    return label;
}

QPushButton* button(const QString& title, std::string_view symbol, QWidget* parent) {
    auto* made = new QPushButton(title, parent);
    made->setIcon(symbolIcon(symbol, 16, made->palette().color(QPalette::ButtonText)));
    return made;
}

QColor warningColor() {
    return QColor(0xE0, 0x78, 0x00);
}

QWidget* warningLine(const QString& text, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(text, line);
    label->setFont(callout(*label));
    label->setWordWrap(true);
    setTextColor(*label, warningColor());
    const int side = QFontMetrics(label->font()).height();
    layout->addWidget(symbolLabel("exclamationmark.triangle.fill", side, warningColor(), line), 0,
                      Qt::AlignTop);
    layout->addWidget(label, 1);
    return line;
}

} // namespace velto::PaneStyle
