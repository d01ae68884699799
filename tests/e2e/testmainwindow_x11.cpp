#include "../app/inprocessprogram.h"
#include "app/maincontroller.h"
#include "app/windowposition.h"
#include "buildconfig.h"
#include "core/settingkeys.h"
#include "output/htmldocument.h"
#include "platform/x11/x11windowstate.h"
#include "recorderapp.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/mainwindow/trayicon.h"
#include "ui/preview/previewarea.h"
#include "ui/preview/textpreview.h"
#include "ui/preview/webpreview.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// What another program reads from the CLIPBOARD selection, while this program's event loop
// answers for the selection it owns.
QByteArray pasted(const QString &target = {})
{
    QProcess xclip;
    QStringList arguments{"-selection", "clipboard", "-o"};
    if (!target.isEmpty())
        arguments << "-t" << target;
    xclip.start("xclip", arguments);
    QSignalSpy finished(&xclip, &QProcess::finished);
    if (!finished.wait(20000))
        xclip.kill();
    return xclip.readAllStandardOutput();
}

struct Program : test::InProcessProgram
{
    TextPreview *editor()
    {
        return frm().preview()->findChild<TextPreview *>("mClipboardItemContent");
    }
    QPushButton *saveChanges()
    {
        return frm().preview()->findChild<QPushButton *>("btnSaveChanges");
    }
    int rowWithContent(const QString &content)
    {
        for (int row = 0; row < table().size(); ++row) {
            if (table().at(row).TheContent == content)
                return row;
        }
        return -1;
    }
    // A new newest item, focused as the first card.
    void addAndFocus(ItemRecord item)
    {
        item.LastUsed = dateTimeToDays(QDateTime::currentDateTime()) + table().size();
        table().Append(item);
        frm().itemList()->FocusFirstRecord();
        QCOMPARE(frm().itemList()->focusedTableRow(), table().size() - 1);
    }
};

ItemRecord record(std::int32_t kind, const QString &caption)
{
    ItemRecord r;
    r.ContentType = kind;
    r.Caption = caption;
    r.TheContent = caption;
    return r;
}

} // namespace

// Commands of the main window that reach outside it: new text items and "Add Image Item"
// with the real X clipboard and screen, opening items with the desktop's real applications
// (recording stand-ins registered as the defaults).
class TestMainWindowX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (tests/e2e/with-x.sh)");
        for (const char *tool : {"xclip", "xdg-open", "xdg-mime", "gio"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP("needs xclip and the freedesktop tools");
        }
    }

    void newTextIsStoredByTheWatcher()
    {
        Program p;
        p.trigger("dxNavBar1AddText");
        QTest::keyClicks(p.editor(), "   word  ");
        p.saveChanges()->click();
        QTRY_VERIFY_WITH_TIMEOUT(p.rowWithContent("word\r\n") >= 0, 10000);
        QCOMPARE(pasted(), QByteArray("word"));
        const int row = p.rowWithContent("word\r\n");
        QCOMPARE(p.table().at(row).Caption, "word");
        QCOMPARE(p.table().at(row).TimesUsed, 1);

        // The same text again marks the item used instead of storing it twice.
        const int items = p.table().size();
        p.trigger("dxNavBar1AddText");
        QTest::keyClicks(p.editor(), "word");
        QTest::keyClick(p.editor(), Qt::Key_Return);
        p.saveChanges()->click();
        QTRY_COMPARE_WITH_TIMEOUT(p.table().at(p.rowWithContent("word\r\n")).TimesUsed, 2, 10000);
        QCOMPARE(p.table().size(), items);
    }

    // "Add Image Item": a dragged region of the frozen screen becomes a picture item and is
    // put on the clipboard.
    void addImageItemStoresAndCopiesTheRegion()
    {
        Program p;
        QTimer drag;
        connect(&drag, &QTimer::timeout, &drag, [&drag] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() != u"frmCaptureForm" || !top->isVisible())
                    continue;
                drag.stop();
                QTest::mousePress(top, Qt::LeftButton, {}, QPoint(10, 10));
                QTest::mouseMove(top, QPoint(40, 30));
                QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(60, 40));
            }
        });
        drag.start(50);
        // The instructions, then copy back's question: the picture as a picture.
        p.fx.prompter.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
        p.trigger("dxNavBar1AddImage");
        QCOMPARE(p.fx.prompter.messages.size(), 2);
        qDebug() << p.fx.prompter.messages;

        int row = -1;
        for (int r = 0; r < p.table().size(); ++r) {
            if (p.table().at(r).Caption.endsWith(".png"))
                row = r;
        }
        QVERIFY(row >= 0);
        const QString file = p.controller.state().folders.DataFolder + p.table().at(row).Caption;
        const QImage stored(file);
        const qreal scale = QGuiApplication::primaryScreen()->devicePixelRatio();
        QCOMPARE(stored.size(), QSize(50, 30) * scale);
        QImage copied;
        QVERIFY(copied.loadFromData(pasted("image/png"), "PNG"));
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
                 stored.convertToFormat(QImage::Format_RGB32));
    }

    void openingUsesTheDesktopApplications()
    {
        Program p;
        RecorderApp plain("plain", {"text/plain"});
        RecorderApp markdown("markdown", {"text/markdown"});
        RecorderApp web("web", {"x-scheme-handler/http", "x-scheme-handler/https"});
        RecorderApp mail("mail", {"x-scheme-handler/mailto"});
        const QString data = p.controller.state().folders.DataFolder;
        for (const char *name : {"notes.qvx", "notes.markdown"}) {
            QFile f(data + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("plain words\n");
        }

        // A text file of a type no application claims opens in the plain-text editor; one
        // with an application of its own opens there.
        p.addAndFocus(record(ctFile, "notes.qvx"));
        p.trigger("dxNavBar1OpenEdit");
        QTRY_COMPARE_WITH_TIMEOUT(plain.opened(), QStringList{data + "notes.qvx"}, 10000);

        p.addAndFocus(record(ctFile, "notes.markdown"));
        p.trigger("dxNavBar1OpenEdit");
        QTRY_COMPARE_WITH_TIMEOUT(markdown.opened().size(), 1, 10000);
        QVERIFY(markdown.opened().constFirst().endsWith(data + "notes.markdown"));

        p.addAndFocus(record(ctLink, "www.example.com/page"));
        p.trigger("dxNavBar1OpenEdit");
        QTRY_COMPARE_WITH_TIMEOUT(web.opened(), QStringList{"http://www.example.com/page"}, 10000);

        p.addAndFocus(record(ctLink, "ann@example.org"));
        p.trigger("dxNavBar1OpenEdit");
        QTRY_COMPARE_WITH_TIMEOUT(mail.opened(), QStringList{"mailto:ann@example.org"}, 10000);
        QCOMPARE(plain.opened().size(), 1);
    }

    // The vendor entries of the program menu reach the desktop's browser and mail program.
    void vendorEntriesOpenTheirAddresses()
    {
        Program p;
        RecorderApp web("web", {"x-scheme-handler/http", "x-scheme-handler/https"});
        RecorderApp mail("mail", {"x-scheme-handler/mailto"});
        ProgramMenu &menu = *p.frm().pmMain();
        menu.Site1()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(web.opened(), QStringList{QUORVO_VENDOR_SITE "quorvo"}, 10000);
        menu.FAQ1()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(web.opened().size(), 2, 10000);
        QCOMPARE(web.opened().at(1), QStringLiteral(QUORVO_VENDOR_SITE "quorvo/faq.html"));
        menu.C1()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(mail.opened(), QStringList{"mailto:" QUORVO_SUPPORT_ADDRESS},
                                  10000);
        QVERIFY(p.fx.prompter.messages.isEmpty());
    }

    // The window manager owns placement: a window the user moved stays where it is when it
    // is activated again after a message box.
    void movedWindowStaysAfterAMessageBox()
    {
        if (QStandardPaths::findExecutable("wmctrl").isEmpty())
            QSKIP("needs wmctrl");
        Program p;
        TfrmMain &frm = p.frm();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        const QRect start = frm.geometry();
        StoreWindowPosition(frm, *p.controller.state().Settings); // a place saved earlier
        const QRect wanted(start.x() + 53, start.y() + 37, start.width() - 61, start.height() - 29);
        const QString id = "0x" + QString::number(frm.winId(), 16);
        QCOMPARE(QProcess::execute("wmctrl", {"-i", "-r", id, "-e",
                                              QStringLiteral("0,%1,%2,%3,%4")
                                                  .arg(wanted.x())
                                                  .arg(wanted.y())
                                                  .arg(wanted.width())
                                                  .arg(wanted.height())}),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(frm.geometry().size() == wanted.size(), 10000);
        const QRect moved = frm.geometry();
        QVERIFY2(moved.topLeft() != start.topLeft(), "the window manager did not move it");

        QMessageBox box(QMessageBox::Information, "Quorvo", "Something to confirm",
                        QMessageBox::Ok);
        box.open();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.accept();
        frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QTest::qWait(500); // room for a late move back
        QCOMPARE(frm.geometry(), moved);
    }

    // Tab and Shift+Tab go round every pane of the window, the web page of an HTML item
    // included, and come back to where they started.
    void tabGoesRoundEveryPane()
    {
        Program p;
        TfrmMain &frm = p.frm();
        const QByteArray html = "<html><body><p>page</p><a href=\"https://example.org/\">link"
                                "</a></body></html>";
        p.addAndFocus(record(ctHtml, QString::fromLatin1(BuildCFHtml(html))));
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        WebPreview *web = frm.preview()->findChild<WebPreview *>();
        QVERIFY(web);
        QTRY_VERIFY_WITH_TIMEOUT(web->isVisible() && web->url().isLocalFile(), 60000);
        QTest::qWait(500); // the page's own widgets are made as it loads

        const auto paneOf = [&](const QWidget *w) -> QString {
            for (; w; w = w->parentWidget()) {
                if (w == web)
                    return "page";
                if (w == frm.preview())
                    return "preview";
                if (w == frm.dxNavBar1())
                    return "navigation";
                if (w == frm.itemList()->cxGrid1DBCardView1() ||
                    w == frm.itemList()->cxGrid1DBTableView1())
                    return "items";
            }
            return "other";
        };
        for (const Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
            frm.itemList()->cxGrid1DBCardView1()->setFocus();
            QTRY_VERIFY(frm.itemList()->cxGrid1DBCardView1()->hasFocus());
            QWidget *start = QApplication::focusWidget();
            QSet<QString> visited;
            bool back = false;
            for (int i = 0; i < 80 && !back; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, direction);
                // The page answers Tab on its own thread.
                QTest::qWait(paneOf(QApplication::focusWidget()) == "page" ? 300 : 20);
                visited << paneOf(QApplication::focusWidget());
                back = QApplication::focusWidget() == start;
            }
            QVERIFY2(back, qPrintable(QStringList(visited.values()).join(' ')));
            for (const char *pane : {"navigation", "items", "page"})
                QVERIFY2(visited.contains(pane), pane);
        }
    }

    // A left click on the tray icon brings a covered window to the front and minimises one
    // that can be seen. Without a notification area the window keeps its taskbar entry in
    // every state, whatever ShowTaskbarEntry says: nothing else would lead back to it.
    void trayClickAndTaskbarEntry()
    {
        Program p;
        TfrmMain &frm = p.frm();
        writeSetting(*p.controller.state().Settings, keys::ShowTaskbarEntry, false);
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QVERIFY(!frm.pnid()->isShown());
        QVERIFY(!TaskbarEntryHidden(frm.windowHandle()));

        QWidget cover;
        cover.setWindowTitle("cover");
        cover.setGeometry(frm.frameGeometry().adjusted(-40, -40, 40, 40));
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTRY_VERIFY_WITH_TIMEOUT(IsWindowCovered(frm.windowHandle()), 10000);
        Q_EMIT frm.pnid()->WMTrayIcon();
        QTRY_VERIFY_WITH_TIMEOUT(!IsWindowCovered(frm.windowHandle()), 10000);
        QVERIFY(!frm.isMinimized());

        Q_EMIT frm.pnid()->WMTrayIcon();
        QTRY_VERIFY_WITH_TIMEOUT(frm.isMinimized(), 10000);
        QVERIFY(!TaskbarEntryHidden(frm.windowHandle()));

        Q_EMIT frm.pnid()->WMTrayIcon();
        QTRY_VERIFY_WITH_TIMEOUT(!frm.isMinimized(), 10000);
        QVERIFY(!TaskbarEntryHidden(frm.windowHandle()));
    }
};

QTEST_MAIN(TestMainWindowX11)
#include "testmainwindow_x11.moc"
