// The item list over 100,000 items, as ratios against baselines measured in the same run:
//  - applying a search to both views, against a plain loop that makes the same LIKE tests on
//    the same three fields of every item (goal: at most 3 times the loop);
//  - start-up to the first painted list (window, list, repository load, layout, view), beside
//    the time to load the repository alone.
// Run it on a display or with QT_QPA_PLATFORM=offscreen.
#include "benchhome.h"
#include "mediantime.h"
#include "repository/appstate.h"
#include "repository/repositoryfile.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/likepattern.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quorvo;

namespace {

constexpr int ItemCount = 100000;
constexpr int Repetitions = 7;

double medianSeconds(const std::function<void()> &prepare, const std::function<void()> &run)
{
    return bench::medianSeconds(Repetitions, run, prepare);
}

// Items of every kind with captions, programs and sources drawn from word lists, used over
// the last two years.
std::vector<ItemRecord> makeItems(const QDateTime &now)
{
    const QStringList words{"report",   "invoice", "meeting",  "notes",  "draft",
                            "budget",   "photo",   "summary",  "letter", "plan",
                            "contract", "minutes", "schedule", "recipe", "address",
                            "ticket",   "order",   "review",   "design", "list"};
    const QStringList programs{
        "firefox", "libreoffice-writer", "gedit",   "thunderbird", "kate", "chromium",
        "evince",  "nautilus",           "konsole", "gimp"};
    const QStringList places{"https://example.org/",      "/home/user/Documents/", "/home/user/",
                             "https://news.example.com/", "/srv/share/",           "mail: inbox"};
    QRandomGenerator rng(20260615);
    std::vector<ItemRecord> rows;
    rows.reserve(ItemCount);
    const double today = dateTimeToDays(now);
    for (int i = 0; i < ItemCount; ++i) {
        ItemRecord r;
        r.ID = i + 1;
        r.Caption = words.at(rng.bounded(words.size())) + u' ' +
                    words.at(rng.bounded(words.size())) + u' ' +
                    QString::number(rng.bounded(100000));
        r.TheContent = r.Caption + QStringLiteral(" and some more text of the item");
        r.ApplicationName = programs.at(rng.bounded(programs.size()));
        r.CopiedFrom = places.at(rng.bounded(places.size())) + words.at(rng.bounded(words.size()));
        r.ContentType = rng.bounded(7);
        r.LastUsed = today - rng.bounded(730.0);
        r.ItemSize = rng.bounded(5000.0);
        r.Favorite = rng.bounded(20) == 0;
        rows.push_back(std::move(r));
    }
    return rows;
}

void waitForPaint(QWidget *widget)
{
    // Painting the viewport is what the user sees first of the list.
    struct PaintWatch : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    widget->removeEventFilter(&watch);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SystemClock clock;
    AppState state;
    bench::initBenchState(state, dir, clock);
    state.cdsClipboardData.takeData(makeItems(clock.now()), ItemCount + 1);
    if (!SaveRepository(state, state.cdsClipboardData)) {
        std::fprintf(stderr, "bench_itemlist: cannot write the repository\n");
        return 1;
    }

    // --- search
    {
        TfrmMain frm;
        ItemList *list = frm.CreateItemList(state);
        list->ShowStartView();
        frm.show();
        QLineEdit *box = frm.dxNavBar1()->beFilter();
        std::printf("search over %d items, median of %d runs\n", ItemCount, Repetitions);
        for (const QString &text :
             {QStringLiteral("budget"), QStringLiteral("in_oice 12"), QStringLiteral("zzz")}) {
            int matches = 0;
            const double loop = medianSeconds(
                [] {},
                [&] {
                    const LikePattern pattern(QString(u'%' + text + u'%'));
                    matches = 0;
                    for (const ItemRecord &r : state.cdsClipboardData.rows()) {
                        if (pattern.matches(r.Caption) || pattern.matches(r.ApplicationName) ||
                            pattern.matches(r.CopiedFrom) ||
                            ((r.ContentType == ctText || r.ContentType == ctLink) &&
                             pattern.matches(r.TheContent)))
                            ++matches;
                    }
                });
            const double search = medianSeconds(
                [&] {
                    list->beFilterPropertiesButtonClick(1);
                    box->setText(text);
                },
                [&] { list->beFilterPropertiesButtonClick(0); });
            if (list->cardModel().dataRowCount() != matches ||
                list->tableModel().dataRowCount() != matches) {
                std::fprintf(stderr, "bench_itemlist: the views show other rows than the loop\n");
                return 1;
            }
            std::printf("  %-12s %6d matches  loop %8.2f ms  search, both views %8.2f ms  "
                        "ratio %5.2f\n",
                        qPrintable(u'"' + text + u'"'), matches, loop * 1e3, search * 1e3,
                        search / loop);
        }
    }

    // --- start-up; the two measurements take turns, so that both meet the same state of
    // the process (memory handed back and taken again).
    std::vector<double> loads;
    std::vector<double> startups;
    for (int i = 0; i < Repetitions; ++i) {
        {
            AppState fresh;
            bench::initBenchState(fresh, dir, clock);
            QElapsedTimer timer;
            timer.start();
            LoadRepository(fresh, fresh.cdsClipboardData);
            loads.push_back(double(timer.nsecsElapsed()) / 1e9);
        }
        {
            QElapsedTimer timer;
            timer.start();
            AppState fresh;
            bench::initBenchState(fresh, dir, clock);
            TfrmMain frm;
            ItemList *list = frm.CreateItemList(fresh);
            LoadRepository(fresh, fresh.cdsClipboardData);
            list->TableLoaded();
            list->ShowStartView();
            list->CollapseGroupsAndFocusFirst();
            frm.resize(1100, 700);
            frm.show();
            waitForPaint(list->cxGrid1DBCardView1()->viewport());
            startups.push_back(double(timer.nsecsElapsed()) / 1e9);
        }
    }
    std::sort(loads.begin(), loads.end());
    std::sort(startups.begin(), startups.end());
    const double load = loads[loads.size() / 2];
    const double startup = startups[startups.size() / 2];
    std::printf("start-up with %d items, median of %d runs\n", ItemCount, Repetitions);
    std::printf("  repository load alone %8.2f ms\n", load * 1e3);
    std::printf("  to the first painted list %8.2f ms  ratio %5.2f\n", startup * 1e3,
                startup / load);
    return 0;
}
