// Draws the main window with a few hundred varied items in the card view, in the table view
// grouped by date and searched, in its smallest size, and the delete question, for
// docs/screenshots. Not a test: run it on a display (Xvfb) with
// the folder to write into as its argument.
#include "repository/appstate.h"
#include "screenshottool.h"
#include "ui/commands/itemcommands.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/look.h"
#include "ui/mainwindow/navbar.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace quorvo;

namespace {

struct Sample
{
    int type;
    const char *caption;
    const char *application;
    const char *from;
};

const Sample Samples[] = {
    {ctText, "Meeting moved to Thursday 10:30, room 4.12", "thunderbird", "Re: project sync"},
    {ctLink, "https://wiki.example.org/Release_checklist", "firefox",
     "https://wiki.example.org/Release_checklist"},
    {ctHtml, "Quarterly figures – revenue up 12 %", "firefox", "https://news.example.com/markets"},
    {ctFile, "budget-2026.ods", "nautilus", "/home/anna/Documents/Finance/"},
    {ctFolder, "Holiday photos", "nautilus", "/home/anna/Pictures/"},
    {ctRtf, "Offer for the new office chairs", "libreoffice-writer", "Offer_2026-06.odt"},
    {ctText, "git log --oneline --graph --decorate", "konsole", "~/src/quorvo"},
    {ctLink, "mailto:support@example.org", "thunderbird", "Inbox"},
    {ctText, "Dear Mr Okafor, thank you for your letter of 3 June.", "libreoffice-writer",
     "Letter to Okafor.odt"},
    {ctFile, "invoice-4711.pdf", "evince", "/home/anna/Downloads/"},
    {ctHtml, "Recipe: lentil soup with lemon", "chromium", "https://food.example.net/soup"},
    {ctText, "Flight LH 2034, seat 14C, boarding 07:45", "thunderbird", "Your booking"},
};

QImage picture(QRandomGenerator &rng)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor sky = QColor::fromHsv(int(rng.bounded(360)), 90, 235);
    p.fillRect(QRect(1, 3, 22, 18), sky);
    p.setBrush(QColor::fromHsv(int(rng.bounded(360)), 140, 150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(int(rng.bounded(6, 18)), 15), 7, 5);
    p.setPen(QColor(0x50, 0x60, 0x70));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 3.5, 21, 17));
    return image;
}

void fill(AppState &state, const QDateTime &now)
{
    QRandomGenerator rng(42);
    ItemTable &t = state.cdsClipboardData;
    t.setAfterPostEnabled(false);
    const QStringList groups{"", "", "", "work", "private", "travel"};
    for (int i = 0; i < 300; ++i) {
        const Sample &s = Samples[i % std::size(Samples)];
        ItemRecord r;
        r.ContentType = s.type;
        r.Caption = QString::fromUtf8(s.caption);
        if (i >= int(std::size(Samples)))
            r.Caption += QStringLiteral(" (%1)").arg(i / int(std::size(Samples)) + 1);
        if (i % 9 == 4) {
            r.ContentType = state.icons.append(picture(rng));
            r.Caption = QStringLiteral("image%1.png").arg(i);
        }
        r.TheContent = r.Caption;
        r.ApplicationName = QString::fromLatin1(s.application);
        r.CopiedFrom = QString::fromUtf8(s.from);
        // The most recent items were used today, older ones spread over six weeks.
        const double age = i < 290 ? (300 - i) * 0.15 : (300 - i) * 0.02;
        r.LastUsed = dateTimeToDays(now) - age;
        r.ItemSize = r.ContentType == ctText || r.ContentType == ctLink ? r.Caption.size() / 1024.0
                                                                        : rng.bounded(4000.0);
        r.Group = groups.at(rng.bounded(groups.size()));
        r.Favorite = rng.bounded(7) == 0;
        r.Protected = rng.bounded(9) == 0;
        r.WithReminder = rng.bounded(15) == 0 ? 4 : 0;
        t.Append(r);
    }
}

bool save(QWidget &window, const QString &path)
{
    QTest::qWait(200);
    return test::saveScreenshot(window.grab().toImage(), path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplyLook(app);
    const std::optional<QDir> out = test::screenshotFolder(argc, argv, "itemlistscreenshots");
    if (!out)
        return 2;
    QTemporaryDir dir;
    SystemClock clock;
    AppState state;
    state.folders.AppFolder = dir.filePath(QStringLiteral("app/"));
    state.folders.LocalDataFolder = dir.filePath(QStringLiteral("local/"));
    state.folders.setDataFolder(state.folders.LocalDataFolder);
    QDir().mkpath(state.folders.SettingsFolder);
    state.clock = &clock;
    state.icons.setBuiltIns();
    fill(state, clock.now());

    TfrmMain frm;
    ItemList *list = frm.CreateItemList(state);
    list->TableLoaded();
    list->ApplyDateFormat();
    frm.resize(1440, 820);
    frm.SetMainSplitter(0, 700);
    frm.show();
    if (!QTest::qWaitForWindowExposed(&frm)) {
        std::fprintf(stderr, "itemlistscreenshots: the window was never shown\n");
        return 1;
    }
    list->ShowStartView();
    list->cxGrid1DBCardView1()->setFocus();
    bool ok = save(frm, out->filePath(QStringLiteral("card-view.png")));

    frm.SetMainSplitter(0, 1110);
    list->dxNavBar1ResearchClick(true);
    ItemTableView *table = list->cxGrid1DBTableView1();
    table->groupBy(colLastUsed);
    list->tableModel().setGroupOrder(colLastUsed, Qt::DescendingOrder);
    table->expand(list->tableModel().index(0, 0));
    table->expand(list->tableModel().index(1, 0));
    table->setCurrentIndex(list->tableModel().index(1, 0, list->tableModel().index(0, 0)));
    list->RefreshFocusedItem();
    table->setFocus();
    ok = save(frm, out->filePath(QStringLiteral("table-view-grouped.png"))) && ok;

    // The grouped table searched: the focus on the first item found, inside its group.
    frm.dxNavBar1()->beFilter()->setText(QStringLiteral("budget"));
    list->beFilterPropertiesButtonClick(0);
    QTest::qWait(50);
    ok = save(frm, out->filePath(QStringLiteral("table-view-search.png"))) && ok;
    list->beFilterPropertiesButtonClick(1);

    // The smallest window: the navigation column scrolls instead of overlapping.
    frm.resize(frm.minimumSize());
    ok = save(frm, out->filePath(QStringLiteral("small-window.png"))) && ok;

    // The delete question, drawn as the program shows it.
    frm.resize(1440, 820);
    QMessageBox question(QMessageBox::Question, QStringLiteral("Quorvo"),
                         DeleteQuestion(state, 3, 1), QMessageBox::Yes | QMessageBox::No, &frm);
    question.show();
    ok = save(question, out->filePath(QStringLiteral("delete-question.png"))) && ok;
    return ok ? 0 : 1;
}
