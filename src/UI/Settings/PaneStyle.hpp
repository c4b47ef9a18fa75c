#pragma once
// The text styles and symbols the settings panes share: the explanation style (the callout font, dimmed as
// the desktop dims secondary text), the caption and monospaced fonts, symbol icons drawn from the icon
// font, and the orange warning line. Main thread only.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <string_view>

class QLabel;
class QPushButton;
class QWidget;

namespace velto::PaneStyle {

// The callout and caption sizes, relative to the body font.
QFont callout(const QWidget& widget);
QFont caption(const QWidget& widget);
// The desktop's fixed-width font at the size of the given one.
QFont monospaced(const QFont& like);

// The dimmed text colour of the widget's palette.
QColor secondaryColor(const QWidget& widget);
void makeSecondary(QWidget& widget);
// The colour of the widget's text, a label's or a field's.
void setTextColor(QWidget& widget, const QColor& color);
// Wrapping, dimmed text in the callout font.
QLabel* explanation(const QString& text, QWidget* parent = nullptr);

// A symbol of the shared table as an icon of this side in pixels and colour.
QIcon symbolIcon(std::string_view name, int side, const QColor& color);
// The symbol alone, as a label.
QLabel* symbolLabel(std::string_view name, int side, const QColor& color, QWidget* parent = nullptr);

// A push button with a symbol before its title.
QPushButton* button(const QString& title, std::string_view symbol, QWidget* parent = nullptr);

// The warning line: the warning symbol and the text in the callout font, orange.
QColor warningColor();
QWidget* warningLine(const QString& text, QWidget* parent = nullptr);

inline QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace velto::PaneStyle
