#pragma once
// The pieces every settings pane is made of, in the grouped form style: a section (a header, its rows and
// an optional footer), a labelled row, a two-line toggle, an explanation text and a warning label. Main
// thread only; each piece belongs to the widget it is added to.

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

class QBoxLayout;
class QFrame;
class QVBoxLayout;

namespace velto {

class FormRows {
public:
    // A vertical form inside a scroll area, for a pane's sections.
    static QVBoxLayout* form(QWidget* pane);

    // A section with its header; rows go into the returned layout. The footer, when given, stands under the
    // section's frame in the explanation style.
    struct Section {
        QFrame* frame = nullptr;
        QVBoxLayout* rows = nullptr;
        QWidget* footer = nullptr;
    };
    static Section section(QVBoxLayout* form, const QString& header, QWidget* footer = nullptr);

    // A row with a label on the leading side and its content on the trailing side.
    static QWidget* labelledRow(const QString& label, QWidget* content);
    // The callout font in the secondary colour.
    static QLabel* explanation(const QString& text);
    static void styleAsExplanation(QWidget* widget);
    // The orange of warnings, as a style sheet (the frames' palettes would override a palette colour).
    static QString warningStyle();
};

// A toggle whose label has a title and a smaller secondary line beneath it.
class DescribedToggle final : public QWidget {
public:
    DescribedToggle(const QString& title, const QString& description, QWidget* parent = nullptr);
    QCheckBox* box() const { return box_; }
    bool isChecked() const { return box_->isChecked(); }

private:
    QCheckBox* box_;
};

// A text with the warning symbol before it, in the callout font, orange.
class WarningLabel final : public QWidget {
public:
    explicit WarningLabel(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_->text(); }

private:
    QLabel* text_;
};

} // namespace velto
