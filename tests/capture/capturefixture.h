#pragma once

#include "capture/capturecontext.h"
#include "capture/captureview.h"
#include "core/settingkeys.h"
#include "platform/dummy/dummysoundplayer.h"
#include "platform/dummy/dummywindowinfo.h"
#include "repository/appstate.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvo::test {

// The main window as the capture logic sees it, recording what it was told.
class RecordingCaptureView final : public CaptureView
{
public:
    bool active = true;
    QStringList lastCopied; // the "Last copied:" list
    bool lastCopiedTouched = false;
    int quickListRefreshes = 0;
    int raises = 0;
    QStringList progress; // notices shown, removed when closed
    int picturesShown = 0;
    QStringList statuses; // what the status line was told, in order
    int focusMoves = 0;   // the list's focus moved to the captured item or the first one

    bool captureActive() const override { return active; }
    void showLastCopied(const QString &caption, int) override
    {
        lastCopied = QStringList{caption};
        lastCopiedTouched = true;
    }
    void clearLastCopied() override
    {
        lastCopied.clear();
        lastCopiedTouched = true;
    }
    void clearSelection() override {}
    void RefreshFocusedItem() override {}
    void focusCapturedItem() override { ++focusMoves; }
    void FocusFirstRecord() override { ++focusMoves; }
    void RefreshQuickLists() override { ++quickListRefreshes; }
    void restoreAndRaise() override { ++raises; }
    void showProgress(const QString &text) override { progress.append(text); }
    void closeProgress() override
    {
        if (!progress.isEmpty())
            progress.removeLast();
    }
    void showClipboardPicture(const QImage &) override { ++picturesShown; }
    void showStatus(const QString &text) override { statuses.append(text); }
};

// An application state in a temporary data folder, with the desktop replaced by doubles.
struct CaptureFixture
{
    QTemporaryDir dir;
    AppState state;
    ScriptedPrompter prompter;
    FixedClock clock;
    DummyWindowInfo window;
    DummySoundPlayer sound;
    RecordingCaptureView view;
    QList<int> waits;
    CaptureContext ctx{state, window, window, sound, view, [this](int ms) { waits.append(ms); }};

    CaptureFixture()
    {
        state.folders.setDataFolder(dir.filePath(QStringLiteral("data")));
        for (const QString &f : {state.folders.DataFolder, state.folders.SettingsFolder,
                                 state.folders.TempFolder, state.folders.VersionsFolder})
            QDir().mkpath(f);
        state.prompter = &prompter;
        state.clock = &clock;
        state.SaveRetryWait = [](int) {};
        window.ownerProgram = QStringLiteral("editor");
        window.windowTitle = QStringLiteral("Editor - notes.txt");
    }

    // A file in the fixture's folder (outside DataFolder), created with its folders.
    QString writeFile(const QString &relative, const QByteArray &data)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(data);
        return path;
    }
    QString dataFile(const QString &name) const { return state.folders.DataFolder + name; }
    QString versionFile(const QString &name) const { return state.folders.VersionsFolder + name; }
    const ItemTable &table() const { return state.cdsClipboardData; }
};

} // namespace quorvo::test
