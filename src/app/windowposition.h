#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace quorvo {

class SettingsStore;
class TfrmMain;

// Where the main window goes: maximised, or at `geometry` (top-left of the frame, size of
// the window).
struct WindowPlacement
{
    bool maximized = false;
    QRect geometry;
};

// The placement that "Application Position" asks for on a screen of that size: the stored
// size (1000 x 720 by default) centred unless a position is stored, halves rounded to even;
// 1000 x 720 when the screen is smaller than the window; a negative left or top becomes 0.
WindowPlacement WindowPositionFor(const SettingsStore &settings, QSize screen);

// Puts the main window where it was when the program was last closed and places the title
// controls. Runs at every activation of the window.
void RestoreWindowPosition(TfrmMain &frm, const SettingsStore &settings);

// Writes the window's place into "Application Position".
void StoreWindowPosition(const QWidget &window, SettingsStore &settings);

} // namespace quorvo
