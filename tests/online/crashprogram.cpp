// A program that fails on purpose, in the way its first argument names, with the crash
// handler installed over the settings folder given as second argument. Reports it hears of
// while running are printed on standard output.
#include "online/crashhandler.h"
#include "online/freezewatchdog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

using namespace quorvo;

__attribute__((noinline)) void throwFromEventHandler()
{
    throw std::runtime_error("broken handler");
}

__attribute__((noinline)) void callTerminate()
{
    std::terminate();
}

// A real invalid write, made in this function's own frame (a raise() here would be a tail
// call in an optimised build, leaving no frame of this function on the stack). The
// sanitizers would stop at the null pointer before the fault the handler is to see.
__attribute__((noinline, no_sanitize("address", "undefined"))) void crashWithSegv()
{
    volatile int *volatile nowhere = nullptr;
    *nowhere = 1;
}

__attribute__((noinline)) void freezeMainThread()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
}

class Thrower final : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throwFromEventHandler();
        return QObject::event(e);
    }
};

int main(int argc, char *argv[])
{
    // The test reads the report, not a core file.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    GuardedApplication<QCoreApplication> app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    CrashHandler::Install(QString::fromLocal8Bit(argv[2]));
    int reports = 0;
    CrashHandler::SetReporter([&reports](const QString &report) {
        ++reports;
        std::printf("=== report\n%s=== end\n", qPrintable(report));
        std::fflush(stdout);
    });
    std::unique_ptr<FreezeWatchdog> watchdog;
    if (mode == "event") {
        Thrower thrower;
        thrower.setObjectName(QStringLiteral("thrower"));
        // The same failure twice: reported once, and the program goes on after both.
        for (int i = 0; i < 2; ++i)
            QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTimer::singleShot(500, &app, &QCoreApplication::quit);
        app.exec();
        std::printf("still running after %d report(s)\n", reports);
        return 0;
    }
    if (mode == "terminate")
        callTerminate();
    if (mode == "segv")
        crashWithSegv();
    if (mode == "freeze") {
        watchdog = std::make_unique<FreezeWatchdog>(std::chrono::milliseconds(300),
                                                    QString::fromLocal8Bit(argv[2]));
        QTimer::singleShot(100, &app, freezeMainThread);
        QTimer::singleShot(4000, &app, &QCoreApplication::quit);
        app.exec();
        std::printf("still running after %d report(s)\n", reports);
        return 0;
    }
    return 2;
}
