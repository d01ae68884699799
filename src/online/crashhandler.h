#pragma once

#include <QString>
#include <exception>
#include <functional>

class QEvent;
class QObject;

namespace quorvo {

// Catches what no code of the program handles. Fatal signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) and std::terminate write a report into the settings folder, from where
// the next start offers it, and the process then ends as the signal would have ended it.
// Exceptions escaping an event handler and a frozen main thread are reported while the
// program goes on.
class CrashHandler final
{
public:
    // Installs the signal handlers (on an alternate stack for the calling thread, which
    // should be the main thread) and the terminate handler.
    static void Install(const QString &settingsFolder);

    // Who hears of errors the program survives; called on the main thread with the
    // complete report. Reports identical to an earlier one of the same run are dropped.
    static void SetReporter(std::function<void(const QString &report)> reporter);

    // From a catch block: the exception in flight escaped the handler of `event` sent to
    // `receiver`.
    static void EventHandlerException(QObject *receiver, QEvent *event);

    // Hands a report to the reporter on the main thread, unless `signature` was reported
    // already (an empty one is always delivered). `savedFile`, when given, is the report's
    // copy in the settings folder, removed when the report is delivered.
    static void Deliver(const QString &signature, const QString &report,
                        const QString &savedFile = {});
};

// The application class with exceptions escaping event handlers caught and reported, where
// Qt would otherwise end the program. Base: QCoreApplication, QGuiApplication or
// QApplication.
template <class Base> class GuardedApplication : public Base
{
public:
    using Base::Base;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return Base::notify(receiver, event);
        } catch (...) {
            CrashHandler::EventHandlerException(receiver, event);
            return false;
        }
    }
};

} // namespace quorvo
