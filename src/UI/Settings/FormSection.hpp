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
    void setFooter(const QString& text);

    QLabel* header() const { return header_; }
    QLabel* footer() const { return footer_; }

private:
    QLabel* header_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QLabel* footer_ = nullptr;
};

} // namespace velto
