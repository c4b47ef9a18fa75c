// Velto as the entry point builds it (the shared application builder on the real Linux platform), with the
// launcher panel built once: shown through the controller and hidden again. Once idle it writes its process
// id to the file named by its argument and waits to be terminated, so that bench/idle-memory.sh can read
// its resident memory from the outside.

#include "UI/VeltoApp.hpp"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    QString pidFile = QString::fromLocal8Bit(argv[1]);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velto");
    QApplication::setQuitOnLastWindowClosed(false);
    std::signal(SIGTERM, [](int) { _exit(0); });

    velto::VeltoApp velto;
    velto.start(app);
    QTimer::singleShot(1000, &app, [&velto] { velto.controller().show(""); });
    QTimer::singleShot(1500, &app, [&velto] { velto.controller().hide(); });
    QTimer::singleShot(4000, &app, [pidFile] {
        QFile file(pidFile + ".part");
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray::number(qint64(::getpid())));
            file.close();
            file.rename(pidFile);
        }
    });
    return QApplication::exec();
}
