#include "app/windowposition.h"

#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "ui/mainwindow/fMain.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorvo {

namespace {

constexpr int FallbackWidth = 1000;
constexpr int FallbackHeight = 720;

// (total - size) / 2, rounded to the nearest integer with halves to even.
int centred(int total, int size)
{
    const int twice = total - size;
    const int half = twice / 2; // toward zero
    if (twice % 2 == 0)
        return half;
    // Exactly x.5 away: of half and its neighbour away from zero, take the even one.
    const int other = twice > 0 ? half + 1 : half - 1;
    return half % 2 == 0 ? half : other;
}

QSize screenSizeOf(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(FallbackWidth, FallbackHeight);
}

} // namespace

WindowPlacement WindowPositionFor(const SettingsStore &settings, QSize screen)
{
    WindowPlacement p;
    p.maximized = readSetting(settings, keys::Maximized);
    if (p.maximized)
        return p;
    const int height = readSetting(settings, keys::Height);
    const int width = readSetting(settings, keys::Width);
    int left = readSetting(settings, keys::Left, centred(screen.width(), width));
    int top = readSetting(settings, keys::Top, centred(screen.height(), height));
    QSize size(width, height);
    if (screen.width() < size.width() || screen.height() < size.height())
        size = QSize(FallbackWidth, FallbackHeight);
    left = qMax(left, 0);
    top = qMax(top, 0);
    p.geometry = QRect(QPoint(left, top), size);
    return p;
}

void RestoreWindowPosition(TfrmMain &frm, const SettingsStore &settings)
{
    const QSize screen = screenSizeOf(frm);
    const WindowPlacement p = WindowPositionFor(settings, screen);
    if (p.maximized) {
        if (!frm.isMaximized())
            frm.showMaximized();
        if (screen.width() < frm.width() || screen.height() < frm.height())
            frm.resize(FallbackWidth, FallbackHeight);
    } else {
        if (frm.isMaximized())
            frm.showNormal();
        frm.resize(p.geometry.size());
        frm.move(p.geometry.topLeft());
    }
    frm.PlaceTitleControls();
}

void StoreWindowPosition(const QWidget &window, SettingsStore &settings)
{
    writeSetting(settings, keys::Left, window.x());
    writeSetting(settings, keys::Top, window.y());
    writeSetting(settings, keys::Height, window.height());
    writeSetting(settings, keys::Width, window.width());
    writeSetting(settings, keys::Maximized, window.isMaximized());
}

} // namespace quorvo
