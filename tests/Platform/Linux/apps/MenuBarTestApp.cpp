// A small application with a menu bar for the tests of reading other applications' menus: it shows one
// main window whose menus hold plain, disabled, checkable and nested items with and without shortcuts, and
// writes the text of every item triggered, one line each, to the descriptor given as its first argument.

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <string>

#include <unistd.h>

namespace {

int reportDescriptor = -1;

void report(const QString& text) {
    if (reportDescriptor < 0) {
        return;
    }
    const auto line = text.toStdString() + "\n";
    [[maybe_unused]] auto written = ::write(reportDescriptor, line.data(), line.size());
}

QAction* add(QMenu* menu, const QString& title, const QKeySequence& shortcut = {}, bool enabled = true) {
    auto* action = menu->addAction(title);
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, [title] { report(title); });
    return action;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1) {
        reportDescriptor = std::stoi(argv[1]);
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Menu test"));

    auto* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    add(file, QStringLiteral("Export"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    file->addSeparator();
    add(file, QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), false);
    auto* recent = file->addMenu(QStringLiteral("Recent"));
    add(recent, QStringLiteral("Notes"));
    add(recent, QStringLiteral("Letters"), QKeySequence(Qt::Key_F5));

    auto* edit = window.menuBar()->addMenu(QStringLiteral("Edit"));
    add(edit, QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto* wrap = add(edit, QStringLiteral("Wrap Lines"));
    wrap->setCheckable(true);
    auto* locked = edit->addMenu(QStringLiteral("Transform"));
    locked->menuAction()->setEnabled(false);
    add(locked, QStringLiteral("Upper Case"), QKeySequence(Qt::META | Qt::Key_U));

    window.resize(400, 200);
    window.show();
    return app.exec();
}
