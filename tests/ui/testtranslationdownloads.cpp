// The "Translations" page's downloads in the settings dialog, against the loopback web server
// of tests/online: the list, the chosen languages written into the settings folder and offered
// in the language box, a failing list reported, a download cut off midway leaving nothing.
#include "core/corecontext.h"
#include "httptestserver.h"
#include "platform/dummy/dummysoundplayer.h"
#include "scriptedprompter.h"
#include "ui/settings/fSettings.h"
#include "ui/settings/translationdownloads.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

class TestTranslationDownloads : public QObject
{
    Q_OBJECT

private:
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    ScriptedPrompter m_prompter;
    DummySoundPlayer m_sound;
    CoreContext m_ctx;

    std::unique_ptr<TfrmSettings> open()
    {
        auto dialog = std::make_unique<TfrmSettings>(m_ctx, QCoreApplication::applicationFilePath(),
                                                     &m_sound);
        dialog->translations().httpOptions().stallTimeoutSeconds = 5;
        dialog->show();
        return dialog;
    }
    static bool clickAndWait(TfrmSettings &dialog, QPushButton *button)
    {
        QSignalSpy done(&dialog.translations(), &TranslationDownloads::done);
        QTest::mouseClick(button, Qt::LeftButton);
        return done.wait(20000);
    }
    static QStringList entries(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static QStringList choices(const QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        qputenv("QUORVO_VENDOR_SITE", m_server.base().toUtf8());
        m_ctx.folders.setDataFolder(m_dir.filePath(QStringLiteral("data/")));
        QVERIFY(QDir().mkpath(m_ctx.folders.SettingsFolder));
        m_ctx.prompter = &m_prompter;
        QVERIFY(m_server.putFile(QStringLiteral("translations/Deutsch.clf"),
                                 "[Strings]\r\nCancel=Abbrechen\r\n"));
        QVERIFY(m_server.putFile(QStringLiteral("translations/Nederlands.clf"),
                                 "[Strings]\r\nCancel=Annuleren\r\n"));
    }

    // Get List, pick two, Download: both files arrive and the language box offers them; the
    // hostile line never shows. TLS needs no download here.
    void listThenDownload()
    {
        QVERIFY(m_server.putFile(QStringLiteral("translations/translations.txt"),
                                 "Deutsch\r\n../../escape\r\nNederlands\r\n"));
        auto dialog = open();
        SettingsControls &ui = dialog->controls();
        QVERIFY(ui.btnSSL->isHidden());
        QVERIFY(!ui.btnDownload->isEnabled());
        QVERIFY(clickAndWait(*dialog, ui.btnGetList));
        QCOMPARE(entries(ui.lbTranslations), (QStringList{"Deutsch", "Nederlands"}));
        QVERIFY(ui.btnDownload->isEnabled());
        ui.lbTranslations->selectAll();
        QVERIFY(clickAndWait(*dialog, ui.btnDownload));
        QVERIFY(!ui.lblDownloaded->isHidden());
        QCOMPARE(ui.lblDownloaded->text(), QStringLiteral("Selected languages were downloaded"));
        QCOMPARE(choices(ui.cbLangs), (QStringList{"English", "Deutsch", "Nederlands"}));
        QVERIFY(QFile::exists(m_ctx.folders.SettingsFolder + "Nederlands.clf"));
        QVERIFY(m_prompter.messages.isEmpty());
    }

    // A list that is not there is reported, and Download is enabled for the entries shown.
    void missingListIsReported()
    {
        QFile::remove(m_server.site(QStringLiteral("translations/translations.txt")));
        m_prompter.messages.clear();
        auto dialog = open();
        SettingsControls &ui = dialog->controls();
        QVERIFY(clickAndWait(*dialog, ui.btnGetList));
        QCOMPARE(m_prompter.messages, QStringList{"The server answered with status 404"});
        QVERIFY(ui.btnDownload->isEnabled());
        QCOMPARE(ui.lbTranslations->count(), 0);
    }

    // A double click downloads; a file cut off midway leaves nothing and says so.
    void cutDownloadLeavesNothing()
    {
        QVERIFY(m_server.putFile(QStringLiteral("translations/translations.txt"), "Cut\n"));
        auto dialog = open();
        SettingsControls &ui = dialog->controls();
        QVERIFY(clickAndWait(*dialog, ui.btnGetList));
        QListWidgetItem *cut = ui.lbTranslations->item(0);
        cut->setSelected(true);
        QSignalSpy done(&dialog->translations(), &TranslationDownloads::done);
        Q_EMIT ui.lbTranslations->itemDoubleClicked(cut);
        QVERIFY(done.wait(20000));
        QVERIFY2(ui.lblDownloaded->text().startsWith("Cut could not be downloaded: The connection"),
                 qPrintable(ui.lblDownloaded->text()));
        QVERIFY(!QFile::exists(m_ctx.folders.SettingsFolder + "Cut.clf"));
        QVERIFY(!choices(ui.cbLangs).contains(QStringLiteral("Cut")));
    }
};

QTEST_MAIN(TestTranslationDownloads)
#include "testtranslationdownloads.moc"
