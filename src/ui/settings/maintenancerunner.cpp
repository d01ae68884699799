#include "ui/settings/maintenancerunner.h"

#include "repository/maintenance.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <memory>

namespace quorvo {

namespace {

constexpr int RefreshMs = 100;

} // namespace

void RunWithProgress(QWidget *parent, const QString &title, const QString &cancelText,
                     MaintenanceProgress &progress, const std::function<void()> &work)
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QProgressDialog window(title, cancelText, 0, 0, parent);
    window.setObjectName(QStringLiteral("frmMaintenanceProgress"));
    window.setWindowTitle(QStringLiteral("Quorvo"));
    window.setWindowModality(Qt::WindowModal);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setMinimumDuration(0);
    QObject::connect(&window, &QProgressDialog::canceled, &window,
                     [&progress] { progress.cancel(); });

    const auto refresh = [&] {
        const MaintenanceProgress::State s = progress.state();
        window.setMaximum(s.total);
        window.setValue(std::min(s.done, s.total));
        window.setLabelText(title + QStringLiteral("\n") + s.item);
    };
    QTimer timer;
    timer.setInterval(RefreshMs);
    QObject::connect(&timer, &QTimer::timeout, &window, refresh);

    QEventLoop loop;
    const std::unique_ptr<QThread> worker(QThread::create(work));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    timer.start();
    window.show();
    loop.exec();
    worker->wait();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace quorvo
