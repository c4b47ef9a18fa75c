#include "UI/AlertDialog.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <vector>

namespace velto {

namespace {

constexpr const char* cancelTitle = "Cancel";

QMessageBox::Icon iconFor(AlertStyle style) {
    switch (style) {
    case AlertStyle::informational:
        return QMessageBox::Information;
    case AlertStyle::critical:
        return QMessageBox::Critical;
    case AlertStyle::warning:
        break;
    }
    return QMessageBox::Warning;
}

} // namespace

QMessageBox* AlertDialog::present(const AlertRequest& request, std::function<void(int)> answer) {
    auto* box = new QMessageBox();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowTitle(QStringLiteral("Velto"));
    box->setIcon(iconFor(request.style));
    box->setText(QString::fromStdString(request.title));
    box->setInformativeText(QString::fromStdString(request.message));
    box->setTextFormat(Qt::PlainText);

    auto buttons = std::make_shared<std::vector<QAbstractButton*>>();
    for (const auto& title : request.buttons) {
        const bool isCancel = title == cancelTitle;
        QPushButton* button =
            box->addButton(QString::fromStdString(title), isCancel           ? QMessageBox::RejectRole
                                                          : buttons->empty() ? QMessageBox::AcceptRole
                                                                             : QMessageBox::ActionRole);
        if (isCancel) {
            box->setEscapeButton(button);
        }
        buttons->push_back(button);
    }
    if (!buttons->empty()) {
        box->setDefaultButton(static_cast<QPushButton*>(buttons->front()));
    }

    // Exactly one answer, when the dialog closes, whichever way it closes.
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answer = std::move(answer)](int) {
        int index = -1;
        QAbstractButton* clicked = box->clickedButton();
        for (std::size_t i = 0; i < buttons->size(); ++i) {
            if ((*buttons)[i] == clicked) {
                index = static_cast<int>(i);
            }
        }
        if (answer) {
            answer(index);
        }
    });
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

} // namespace velto
