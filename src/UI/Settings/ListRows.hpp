#pragma once
// The rows of a list edited in place (the bangs, the URL aliases), under a header of column titles: a text
// field per column and a remove button per row, each row standing for one element by its id. Shown again
// after every change of the list, it keeps the rows it already has (and the field being typed into) and
// sets only texts that differ; only what the person types or clicks is passed on. Main thread only; owned
// by its parent.

#include "Settings/ListEditor.hpp"

#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace velto {

class ListRows final : public QWidget {
public:
    struct Column {
        QString title;
        int width = 0; // 0: the rest of the row
        QString prompt;
        bool monospaced = false;
        bool callout = false;
    };
    struct Row {
        std::string id;
        std::vector<std::string> fields; // one per column
    };

    ListRows(std::vector<Column> columns, int removeWidth, int spacing, const QString& removeHelp,
             QWidget* parent = nullptr);

    void setRows(const std::vector<Row>& rows);

    // The rows of a list setting, one field per member in column order.
    template <class Element, std::size_t N> using Fields = std::array<std::string Element::*, N>;
    template <class Element, std::size_t N>
    void setRows(const std::vector<Element>& list, const Fields<Element, N>& fields) {
        std::vector<Row> rows;
        for (const auto& element : list) {
            Row row{element.id(), {}};
            for (auto field : fields) {
                row.fields.push_back(element.*field);
            }
            rows.push_back(std::move(row));
        }
        setRows(rows);
    }
    // Passes what the person types and removes on to the list's editor.
    template <class Element, std::size_t N>
    void editWith(ListEditor<Element>& editor, const Fields<Element, N>& fields) {
        onEdit = [&editor, fields](const std::string& id, std::size_t column, const std::string& text) {
            if (column < fields.size()) {
                editor.edit(id, fields[column], text);
            }
        };
        onRemove = [&editor](const std::string& id) { editor.remove(id); };
    }

    // The person typed into a field, or clicked a row's remove button.
    std::function<void(const std::string& id, std::size_t column, const std::string& text)> onEdit;
    std::function<void(const std::string& id)> onRemove;

    std::size_t rowCount() const { return rows_.size(); }
    QLineEdit* field(std::size_t row, std::size_t column) const { return rows_.at(row).fields.at(column); }
    QToolButton* removeButton(std::size_t row) const { return rows_.at(row).remove; }

private:
    struct RowWidgets {
        std::string id;
        QWidget* widget = nullptr;
        std::vector<QLineEdit*> fields;
        QToolButton* remove = nullptr;
    };
    RowWidgets makeRow(const std::string& id);

    std::vector<Column> columns_;
    int removeWidth_;
    int spacing_;
    QString removeHelp_;
    QVBoxLayout* layout_ = nullptr;
    std::vector<RowWidgets> rows_;
};

} // namespace velto
