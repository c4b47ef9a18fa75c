#include "UI/Settings/FormRows.hpp"

#include "Launcher/SymbolGlyphs.hpp"
#include "UI/LauncherFonts.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velto {

namespace {

QFont callout(const QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    return font;
}

} // namespace

QString FormRows::warningStyle() {
    return QStringLiteral("color: #e67e00;");
}

QVBoxLayout* FormRows::form(QWidget* pane) {
    auto* outer = new QVBoxLayout(pane);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(pane);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName("formContent");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(6);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return layout;
}

FormRows::Section FormRows::section(QVBoxLayout* form, const QString& header, QWidget* footer) {
    auto* title = new QLabel(header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setContentsMargins(4, 8, 0, 0);
    form->addWidget(title);

    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->setBackgroundRole(QPalette::Base);
    auto* rows = new QVBoxLayout(frame);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(8);
    form->addWidget(frame);
    if (footer) {
        footer->setContentsMargins(4, 0, 4, 0);
        form->addWidget(footer);
    }
    return {frame, rows, footer};
}

QWidget* FormRows::labelledRow(const QString& label, QWidget* content) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(label, row);
    layout->addWidget(text);
    layout->addStretch(1);
    layout->addWidget(content);
    return row;
}

void FormRows::styleAsExplanation(QWidget* widget) {
    widget->setFont(callout(widget));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    palette.setColor(QPalette::Text, palette.color(QPalette::PlaceholderText));
    widget->setPalette(palette);
}

QLabel* FormRows::explanation(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    styleAsExplanation(label);
    return label;
}

DescribedToggle::DescribedToggle(const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent), box_(new QCheckBox(title, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(box_);
    auto* line = FormRows::explanation(description);
    // Under the title, past the box.
    line->setContentsMargins(box_->iconSize().width() + 10, 0, 0, 0);
    layout->addWidget(line);
}

WarningLabel::WarningLabel(QWidget* parent) : QWidget(parent), text_(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* symbol =
        new QLabel(QString::fromStdString(SymbolGlyphs::text("exclamationmark.triangle.fill")), this);
    symbol->setFont(LauncherFonts::symbols(callout(this).pointSizeF() * 1.4));
    symbol->setAlignment(Qt::AlignTop);
    text_->setWordWrap(true);
    text_->setFont(callout(this));
    // A style sheet, not the palette: the form's frames hand their palette down and would turn it back.
    for (QLabel* label : {symbol, text_}) {
        label->setStyleSheet(FormRows::warningStyle());
    }
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addWidget(text_, 1);
}

void WarningLabel::setText(const QString& text) {
    text_->setText(text);
}

} // namespace velto
