// The logbook's day view of a day with 10,000 items, painted at eight places through the
// day, against the table view painting the same 10,000 rows at eight places through the
// list, both measured in the same run (goal: at most 3 times the table view). Also the
// time the day view takes to read its events again after a change of the table.
// Run it on a display or with QT_QPA_PLATFORM=offscreen.
#include "benchhome.h"
#include "mediantime.h"
#include "repository/appstate.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/logbook/calendarstorage.h"
#include "ui/logbook/dayview.h"
#include "ui/mainwindow/fMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quorvo;

namespace {

constexpr int ItemCount = 10000;
constexpr int Repetitions = 9;
constexpr int Places = 8;

double medianSeconds(const std::function<void()> &run)
{
    return bench::medianSeconds(Repetitions, run);
}

// Every item used on one day, busiest in the working hours.
std::vector<ItemRecord> makeDay(const QDate &day)
{
    QRandomGenerator rng(20261216);
    std::vector<ItemRecord> rows;
    const double midnight = dateToDays(day);
    for (int i = 0; i < ItemCount; ++i) {
        ItemRecord r;
        r.ID = i + 1;
        r.Caption = QStringLiteral("item %1 of the busy day").arg(i);
        r.TheContent = r.Caption;
        r.ContentType = rng.bounded(7);
        const double hours = i % 4 == 0 ? rng.bounded(24.0) : 8 + rng.bounded(10.0);
        r.LastUsed = midnight + hours / 24;
        rows.push_back(std::move(r));
    }
    return rows;
}

// Counts the paint events a widget gets, so that a run that painted nothing is noticed.
struct PaintCount : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Paints the widget's viewport at Places scroll positions from top to bottom.
void paintThrough(QAbstractScrollArea *area)
{
    QScrollBar *bar = area->verticalScrollBar();
    for (int i = 0; i < Places; ++i) {
        bar->setValue(bar->maximum() * i / (Places - 1));
        area->viewport()->repaint();
    }
}

void waitExposed(QWidget &window)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SystemClock clock;
    AppState state;
    bench::initBenchState(state, dir, clock);
    const QDate day = clock.now().date();
    state.cdsClipboardData.takeData(makeDay(day), ItemCount + 1);

    TfrmMain frm;
    ItemList *list = frm.CreateItemList(state);
    list->dxNavBar1ResearchClick(false);
    frm.resize(1100, 800);
    frm.show();
    ItemTableView *table = list->cxGrid1DBTableView1();

    CalendarStorage storage(state.cdsClipboardData);
    ItemModel &model = list->model();
    DayView dayView(storage, [&model](int type) { return model.contentTypePicture(type); });
    dayView.resize(table->size());
    dayView.setDate(day);
    dayView.show();
    waitExposed(frm);
    waitExposed(dayView);
    if (dayView.eventRows().size() != size_t(ItemCount)) {
        std::fprintf(stderr, "bench_logbook: the day view holds %zu events\n",
                     dayView.eventRows().size());
        return 1;
    }

    // Warm both once: fonts, pictures and glyph caches are not what is measured.
    paintThrough(table);
    paintThrough(&dayView);
    PaintCount tablePaints;
    PaintCount dayPaints;
    table->viewport()->installEventFilter(&tablePaints);
    dayView.viewport()->installEventFilter(&dayPaints);
    const double tablePaint = medianSeconds([&] { paintThrough(table); });
    const double dayPaint = medianSeconds([&] { paintThrough(&dayView); });
    if (tablePaints.count < Places * Repetitions || dayPaints.count < Places * Repetitions) {
        std::fprintf(stderr, "bench_logbook: painted %d and %d times, not %d\n", tablePaints.count,
                     dayPaints.count, Places * Repetitions);
        return 1;
    }
    const double reread = medianSeconds([&] { dayView.Refresh(); });

    std::printf("%d items on one day, %d places painted, median of %d runs\n", ItemCount, Places,
                Repetitions);
    std::printf("  table view %8.2f ms\n", tablePaint * 1e3);
    std::printf("  day view   %8.2f ms  ratio %5.2f (goal at most 3)\n", dayPaint * 1e3,
                dayPaint / tablePaint);
    std::printf("  day view reads its events again %8.2f ms\n", reread * 1e3);
    return 0;
}
