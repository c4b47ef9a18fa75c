#pragma once
// One section of a settings pane's grouped form: its header, its rows on a framed surface, and an optional
// footer in the explanation style beneath. Main thread only; owned by its parent.

#include <QString>
#include <QWidget>

class QLabel;
class QLayout;
class QVBoxLayout;

namespace velto {

class FormSection final : public QWidget {
public:
    explicit FormSection(const QString& header, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    void addRow(QLayout* row);
    // A row with its label on the leading side and the control on the trailing side; answers the row, to
    // be hidden with its control.
    QWidget* addLabelledRow(const QString& label, QWidget* control);
    // The footer under the frame: a text in the explanation style, set again as it changes, or a widget
    // of its own (a text with a button).
    void setFooter(const QString& text);
    void setFooter(QWidget* footer);

    QLabel* header() const { return header_; }
    QLabel* footer() const { return footer_; }

private:
    QLabel* header_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QLabel* footer_ = nullptr;
};

} // namespace velto
