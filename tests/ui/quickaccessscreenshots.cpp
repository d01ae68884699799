// Draws the hot-key menu with its "Last Used" submenu open and the unfolded sidebar over a
// few items, for docs/screenshots. Not a test: run it on a display (Xvfb) with the folder to
// write into as its argument.
#include "itemfixture.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "platform/dummy/dummyglobalhotkey.h"
#include "platform/dummy/dummykeyinjector.h"
#include "repository/appstate.h"
#include "screenshottool.h"
#include "ui/commands/editcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/look.h"
#include "ui/quickaccess/fSideBar.h"
#include "ui/quickaccess/quickaccess.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

using namespace quorvo;

namespace {

struct Sample
{
    int type;
    const char *caption;
    int timesUsed;
    bool favorite;
};

const Sample Samples[] = {
    {ctText, "Meeting moved to Thursday 10:30, room 4.12", 3, false},
    {ctLink, "https://wiki.example.org/Release_checklist", 9, true},
    {ctHtml, "Quarterly figures - revenue up 12 %", 1, false},
    {ctFile, "budget-2026.ods", 6, true},
    {ctFolder, "Holiday photos", 2, false},
    {ctRtf, "Offer for the new office chairs", 4, false},
    {ctText, "anna.berg@example.org", 12, true},
    {ctText, "git rebase -i HEAD~3", 7, false},
};

// The window's own pixels inside its shape, the rest left to the background.
QImage shaped(QWidget &window)
{
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(QColor(0x3a, 0x4a, 0x5a));
    QPainter painter(&image);
    painter.setClipRegion(window.mask().isEmpty() ? QRegion(window.rect()) : window.mask());
    painter.drawPixmap(0, 0, window.grab());
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplyLook(app);
    const std::optional<QDir> out = test::screenshotFolder(argc, argv, "quickaccessscreenshots");
    if (!out)
        return 2;
    test::ItemFixture fixture;
    AppState &state = fixture.state;
    const double now = dateTimeToDays(fixture.clock.value);
    for (const Sample &s : Samples) {
        ItemRecord r;
        r.Caption = QString::fromUtf8(s.caption);
        r.TheContent = r.Caption;
        r.ContentType = s.type;
        r.TimesUsed = s.timesUsed;
        r.Favorite = s.favorite;
        r.LastUsed = now - 0.01 * state.cdsClipboardData.size();
        state.cdsClipboardData.Append(r);
    }

    DummyClipboardWriter writer;
    DummyForegroundProgram foreground;
    DummyGlobalHotKey hotKey;
    DummyKeyInjector keys;
    TfrmMain frm;
    ItemList *list = frm.CreateItemList(state);
    list->ShowStartView();
    PreviewCommands preview(state, frm, *list, &writer, &foreground);
    EditCommands edit(state, frm, *list, preview.panel(), &writer);
    QuickAccess quick(state, frm, *list, preview, edit, hotKey, keys);

    // The menu and its open submenu side by side, as they show at the pointer.
    state.UpdateHKMenu = true;
    quick.pmHK()->popup(QPoint(40, 40));
    quick.pmHK()->setActiveAction(quick.lastUsedMenu()->menuAction());
    quick.lastUsedMenu()->popup(QPoint(40 + quick.pmHK()->width(), 40));
    QTest::qWait(300);
    const QPixmap menu = quick.pmHK()->grab();
    const QPixmap submenu = quick.lastUsedMenu()->grab();
    QImage both(menu.width() + submenu.width(), std::max(menu.height(), submenu.height()),
                QImage::Format_ARGB32);
    both.fill(QColor(0x3a, 0x4a, 0x5a));
    {
        QPainter painter(&both);
        painter.drawPixmap(0, 0, menu);
        painter.drawPixmap(menu.width(), 0, submenu);
    }
    bool ok = test::saveScreenshot(both, out->filePath(QStringLiteral("hotkey-menu.png")));
    quick.lastUsedMenu()->hide();
    quick.pmHK()->hide();

    quick.CreateSideBar();
    TfrmSideBar *bar = quick.frmSB();
    bar->btnOpenCloseClick();
    bar->pcLists()->setCurrentWidget(bar->lvLastUsed());
    QTest::qWait(300);
    ok = test::saveScreenshot(shaped(*bar), out->filePath(QStringLiteral("sidebar.png"))) && ok;
    return ok ? 0 : 1;
}
