#include "UI/Settings/ListRows.hpp"

#include "UI/Settings/PaneStyle.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace velto {

using PaneStyle::qt;

ListRows::ListRows(std::vector<Column> columns, int removeWidth, int spacing, const QString& removeHelp,
                   QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)), removeWidth_(removeWidth), spacing_(spacing),
      removeHelp_(removeHelp) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);

    auto* header = new QWidget(this);
    auto* titles = new QHBoxLayout(header);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(spacing_);
    for (const auto& column : columns_) {
        auto* title = new QLabel(column.title, header);
        title->setFont(PaneStyle::caption(*title));
        PaneStyle::makeSecondary(*title);
        if (column.width > 0) {
            title->setFixedWidth(column.width);
            titles->addWidget(title);
        } else {
            titles->addWidget(title, 1);
        }
    }
    titles->addSpacing(removeWidth_); // above the remove buttons
    layout_->addWidget(header);
}

ListRows::RowWidgets ListRows::makeRow(const std::string& id) {
    RowWidgets row;
    row.id = id;
    row.widget = new QWidget(this);
    auto* line = new QHBoxLayout(row.widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing_);
    for (std::size_t index = 0; index < columns_.size(); ++index) {
        const auto& column = columns_[index];
        auto* field = new QLineEdit(row.widget);
        field->setPlaceholderText(column.prompt);
        QFont font = column.callout ? PaneStyle::callout(*field) : field->font();
        field->setFont(column.monospaced ? PaneStyle::monospaced(font) : font);
        if (column.width > 0) {
            field->setFixedWidth(column.width);
            line->addWidget(field);
        } else {
            line->addWidget(field, 1);
        }
        // textEdited, not textChanged: texts set from the list are not typed and go nowhere.
        QObject::connect(field, &QLineEdit::textEdited, this, [this, id, index](const QString& text) {
            if (onEdit) {
                onEdit(id, index, text.toStdString());
            }
        });
        row.fields.push_back(field);
    }
    row.remove = new QToolButton(row.widget);
    row.remove->setAutoRaise(true);
    row.remove->setFixedWidth(removeWidth_);
    row.remove->setIconSize(QSize(removeWidth_ - 2, removeWidth_ - 2));
    row.remove->setIcon(
        PaneStyle::symbolIcon("minus.circle.fill", removeWidth_, PaneStyle::secondaryColor(*row.remove)));
    row.remove->setToolTip(removeHelp_);
    row.remove->setAccessibleName(removeHelp_);
    QObject::connect(row.remove, &QToolButton::clicked, this, [this, id] {
        if (onRemove) {
            onRemove(id);
        }
    });
    line->addWidget(row.remove);
    return row;
}

void ListRows::setRows(const std::vector<Row>& rows) {
    const bool sameRows =
        std::equal(rows.begin(), rows.end(), rows_.begin(), rows_.end(),
                   [](const Row& row, const RowWidgets& shown) { return row.id == shown.id; });
    if (!sameRows) {
        std::map<std::string, RowWidgets> kept;
        for (auto& shown : rows_) {
            layout_->removeWidget(shown.widget);
            kept.emplace(shown.id, std::move(shown));
        }
        rows_.clear();
        for (const auto& row : rows) {
            auto found = kept.find(row.id);
            if (found != kept.end()) {
                rows_.push_back(std::move(found->second));
                kept.erase(found);
            } else {
                rows_.push_back(makeRow(row.id));
            }
            layout_->addWidget(rows_.back().widget);
        }
        for (auto& [id, gone] : kept) {
            // Out of sight at once, deleted later: the click that removed it came from its own button.
            gone.widget->hide();
            gone.widget->deleteLater();
        }
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        auto& shown = rows_[index];
        for (std::size_t column = 0; column < shown.fields.size() && column < rows[index].fields.size();
             ++column) {
            const QString text = qt(rows[index].fields[column]);
            QLineEdit* field = shown.fields[column];
            if (field->text() != text) {
                field->setText(text);
                if (!field->hasFocus()) {
                    field->setCursorPosition(0); // a long address shows its start, where it differs
                }
            }
        }
        shown.widget->show();
    }
}

} // namespace velto
