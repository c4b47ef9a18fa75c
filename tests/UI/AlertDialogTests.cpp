#include "UI/AlertDialog.hpp"

#include <gtest/gtest.h>

#include "QtApplication.hpp"
#include <QAbstractButton>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace velto;

namespace {

void ensureWidgetsApplication() {
    qtApplication();
}

AlertRequest emptyTrashRequest() {
    AlertRequest request;
    request.title = "Empty the Trash?";
    request.message = "Items in the Trash will be deleted permanently.";
    request.style = AlertStyle::warning;
    request.buttons = {"Empty Trash", "Cancel"};
    return request;
}

QStringList buttonTitles(QMessageBox* box) {
    QStringList titles;
    for (auto* button : box->buttons()) {
        titles << button->text();
    }
    titles.sort();
    return titles;
}

// Runs posted events (the deferred delete among them) so nothing of one case reaches the next.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST(AlertDialogTest, ShowsTheTextsAndButtonsWithTheFirstAsDefaultAndAnswersLater) {
    ensureWidgetsApplication();
    std::optional<int> answer;
    QMessageBox* box = AlertDialog::present(emptyTrashRequest(), [&](int index) { answer = index; });
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->text(), QString("Empty the Trash?"));
    EXPECT_EQ(box->informativeText(), QString("Items in the Trash will be deleted permanently."));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(buttonTitles(box), (QStringList{"Cancel", "Empty Trash"}));
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QString("Empty Trash"));
    ASSERT_NE(box->escapeButton(), nullptr);
    EXPECT_EQ(box->escapeButton()->text(), QString("Cancel"));
    // Presenting does not wait for the user.
    EXPECT_FALSE(answer);

    const QString shot = QDir(QString::fromUtf8(VELTO_UI_SCREENSHOTS)).filePath("alert-dialog.png");
    QDir().mkpath(QString::fromUtf8(VELTO_UI_SCREENSHOTS));
    EXPECT_TRUE(box->grab().save(shot));

    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(answer, std::optional<int>(0));
    settle();
}

TEST(AlertDialogTest, EscapeAndCancelDeclineAndClosingOtherwiseIsDismissal) {
    ensureWidgetsApplication();
    struct Case {
        const char* how;
        std::function<void(QMessageBox*)> close;
        int expected;
    };
    const Case cases[] = {
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, 1},
        {"Cancel clicked",
         [](QMessageBox* box) {
             for (auto* button : box->buttons()) {
                 if (button->text() == "Cancel") {
                     button->click();
                 }
             }
         },
         1},
        {"confirm clicked", [](QMessageBox* box) { box->defaultButton()->click(); }, 0},
        {"closed by the window manager", [](QMessageBox* box) { box->done(QDialog::Rejected); }, -1},
    };
    for (const auto& c : cases) {
        int answers = 0;
        int answer = -2;
        QMessageBox* box = AlertDialog::present(emptyTrashRequest(), [&](int index) {
            ++answers;
            answer = index;
        });
        c.close(box);
        settle();
        EXPECT_EQ(answers, 1) << c.how;
        EXPECT_EQ(answer, c.expected) << c.how;
    }
    // Nothing is left open: the launcher goes on as before.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
