#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quorvo {

class MaintenanceProgress;

// Runs the disk part of a maintenance run on a worker thread while a window-modal progress
// window shows how far it has come and the item being worked on. Its Cancel asks the run to
// stop after the item in hand. Returns when the work has ended; the window's events, and
// the program's (clipboard changes), run meanwhile.
void RunWithProgress(QWidget *parent, const QString &title, const QString &cancelText,
                     MaintenanceProgress &progress, const std::function<void()> &work);

} // namespace quorvo
