// Time from the hot-key event to the hot-key menu filled, after a change marked the menu for
// rebuilding, with 100,000 items as a ratio against 100 items measured in the same run
// (goal: at most 1.5). Both tables have the same ten favorites, so that the difference is
// what the table's size costs. Run it on a display or with QT_QPA_PLATFORM=offscreen.
#include "../tests/ui/itemfixture.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "platform/dummy/dummyglobalhotkey.h"
#include "platform/dummy/dummykeyinjector.h"
#include "repository/appstate.h"
#include "ui/commands/editcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"
#include "ui/quickaccess/quickaccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quorvo;

namespace {

constexpr int Repetitions = 15;
constexpr unsigned CtrlQ[] = {GlobalHotKey::ModControl, 'Q'};

// The main window with its list and commands over `count` items used at random times.
struct Program
{
    test::ItemFixture fixture;
    AppState &state = fixture.state;
    DummyClipboardWriter writer;
    DummyForegroundProgram foreground;
    DummyGlobalHotKey hotKey;
    DummyKeyInjector keys;
    std::unique_ptr<TfrmMain> frm = std::make_unique<TfrmMain>();
    ItemList *list = nullptr;
    std::unique_ptr<PreviewCommands> preview;
    std::unique_ptr<EditCommands> edit;
    std::unique_ptr<QuickAccess> quick;

    explicit Program(int count)
    {
        QRandomGenerator rng(20261215);
        std::vector<ItemRecord> rows(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            ItemRecord &r = rows[size_t(i)];
            r.ID = i + 1;
            r.Caption = QStringLiteral("item number %1 with a caption of some length").arg(i);
            r.TheContent = r.Caption;
            r.ContentType = rng.bounded(7);
            r.LastUsed = 46000 + rng.bounded(730.0);
            r.TimesUsed = rng.bounded(50);
            r.Favorite = i % (count / 10) == 0;
        }
        state.cdsClipboardData.takeData(std::move(rows), count + 1);
        list = frm->CreateItemList(state);
        list->ShowStartView();
        preview = std::make_unique<PreviewCommands>(state, *frm, *list, &writer, &foreground);
        edit = std::make_unique<EditCommands>(state, *frm, *list, preview->panel(), &writer);
        quick = std::make_unique<QuickAccess>(state, *frm, *list, *preview, *edit, hotKey, keys);
        state.Settings->WriteString(QStringLiteral("General Settings"), QStringLiteral("HotKey"),
                                    QStringLiteral("CTRL++Q"));
        quick->ApplyHotKey();
    }

    // One press of the hot key after a change: seconds until the menu is up and filled.
    double pressAfterChange()
    {
        quick->pmHK()->hide();
        state.UpdateHKMenu = true;
        QElapsedTimer timer;
        timer.start();
        hotKey.press(CtrlQ[0], CtrlQ[1]);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (state.UpdateHKMenu || quick->lastUsedMenu()->actions().size() != 10)
            return -1;
        return seconds;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Program small(100);
    Program large(100000);
    // The two sizes take turns, so that both meet the same state of the process.
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    for (int i = 0; i < Repetitions; ++i) {
        smallTimes.push_back(small.pressAfterChange());
        largeTimes.push_back(large.pressAfterChange());
    }
    if (*std::min_element(smallTimes.begin(), smallTimes.end()) < 0 ||
        *std::min_element(largeTimes.begin(), largeTimes.end()) < 0) {
        std::fprintf(stderr, "bench_quickaccess: the menu was not filled\n");
        return 1;
    }
    const double a = median(smallTimes);
    const double b = median(largeTimes);
    std::printf("hot key to filled menu, median of %d runs\n", Repetitions);
    std::printf("  100 items      %8.3f ms\n  100,000 items  %8.3f ms\n  ratio          %8.2f "
                "(goal: at most 1.5)\n",
                a * 1e3, b * 1e3, b / a);
    return 0;
}
