#include "core/languagelist.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "corefixture.h"

using namespace quorvo;
using namespace quorvo::test;
using namespace Qt::StringLiterals;

namespace {

// The settings dialog's language box without the dialog; like the real one it never runs
// the change handler by itself.
class FakeLanguageBox final : public LanguageBox
{
public:
    QStringList entries;
    int selected = -1;
    QStringList labels; // every text the label was given, in order
    int retranslations = 0;

    void clearEntries() override
    {
        entries.clear();
        selected = -1;
    }
    void addEntry(const QString &text) override { entries.append(text); }
    int entryCount() const override { return int(entries.size()); }
    QString entry(int index) const override { return entries.at(index); }
    int selectedIndex() const override { return selected; }
    void setSelectedIndex(int index) override { selected = index; }
    void setLabelText(const QString &text) override { labels.append(text); }
    void retranslateDialog() override { ++retranslations; }

    QString selectedText() const { return selected >= 0 ? entries.at(selected) : QString(); }
};

struct LanguageFixture : CoreFixture
{
    FakeLanguageBox box;

    void addLanguage(const QString &fileName)
    {
        writeBytes(ctx.folders.SettingsFolder + fileName, utf16le(u"[Strings]\r\n"_s));
    }
    // The Language value in the settings file; "<no file>" when nothing was saved.
    QString savedLanguage() const
    {
        if (!QFile::exists(settingsFile()))
            return u"<no file>"_s;
        SettingsStore saved;
        LoadSettings(settingsFile(), saved);
        return saved.ReadString(u"General Settings"_s, u"Language"_s, u"<absent>"_s);
    }
};

const QString restartNotice = u"This will require a restart of Quorvo"_s;
const QString missingNotice = u"Translation file does not exist"_s;

} // namespace

class TestLanguageList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillListsTheInstalledFiles()
    {
        LanguageFixture f;
        f.addLanguage(u"German.clf"_s);
        f.addLanguage(u"French.clf"_s);
        f.addLanguage(u"Dutch.CLF"_s); // Translate could never open it under this name
        f.addLanguage(u"notes.clf.txt"_s);
        QVERIFY(QDir().mkpath(f.ctx.folders.SettingsFolder + u"Folder.clf"_s));
        f.box.entries = {u"stale"_s};

        FillLanguageList(f.ctx, f.box);
        QCOMPARE(f.box.entries, (QStringList{u"English"_s, u"French"_s, u"German"_s}));
        QCOMPARE(f.box.selected, 0);
        // English was already the language: nothing saved, nothing said.
        QCOMPARE(f.savedLanguage(), u"<no file>");
        QVERIFY(f.box.labels.isEmpty());
        QCOMPARE(f.box.retranslations, 0);
    }

    void fillSelectsTheStoredLanguage()
    {
        LanguageFixture f;
        f.addLanguage(u"French.clf"_s);
        f.addLanguage(u"German.clf"_s);
        writeSetting(*f.ctx.Settings, keys::Language, u"german"_s);

        FillLanguageList(f.ctx, f.box);
        QCOMPARE(f.box.selectedText(), u"German");
        // The selection made while opening counts as a choice: stored with the file's
        // spelling, saved, and the dialog shown in it.
        QCOMPARE(readSetting(*f.ctx.Settings, keys::Language), u"German");
        QCOMPARE(f.savedLanguage(), u"German");
        QCOMPARE(f.box.retranslations, 1);
        QVERIFY(f.box.labels.isEmpty());
    }

    void fillWithTheStoredLanguageMissing()
    {
        LanguageFixture f;
        writeSetting(*f.ctx.Settings, keys::Language, u"German"_s);
        FillLanguageList(f.ctx, f.box);
        QCOMPARE(f.box.entries, QStringList{u"English"_s});
        QCOMPARE(f.box.selected, 0);
        QCOMPARE(f.savedLanguage(), u"English");
        QCOMPARE(f.box.labels, QStringList{restartNotice});
    }

    void englishFileIsListedTwice()
    {
        LanguageFixture f;
        f.addLanguage(u"English.clf"_s);
        FillLanguageList(f.ctx, f.box);
        QCOMPARE(f.box.entries, (QStringList{u"English"_s, u"English"_s}));
        QCOMPARE(f.box.selected, 0);
        QCOMPARE(f.savedLanguage(), u"English");
        QCOMPARE(f.box.retranslations, 1);
    }

    void pickingADeletedLanguage()
    {
        LanguageFixture f;
        f.addLanguage(u"French.clf"_s);
        f.addLanguage(u"German.clf"_s);
        writeSetting(*f.ctx.Settings, keys::Language, u"French"_s);
        FillLanguageList(f.ctx, f.box);
        QVERIFY(QFile::remove(f.ctx.folders.SettingsFolder + u"German.clf"_s));

        f.box.setSelectedIndex(2);
        cbLangsPropertiesChange(f.ctx, f.box);
        QCOMPARE(f.box.selected, 0);
        QCOMPARE(f.savedLanguage(), u"English");
        // The box's return to English runs first, then the missing file is reported.
        QCOMPARE(f.box.labels, (QStringList{restartNotice, missingNotice}));
    }

    void pickingEnglishWhileAnotherIsActive()
    {
        LanguageFixture f;
        f.addLanguage(u"German.clf"_s);
        writeSetting(*f.ctx.Settings, keys::Language, u"German"_s);
        FillLanguageList(f.ctx, f.box);
        QCOMPARE(f.box.retranslations, 1);

        f.box.setSelectedIndex(0);
        cbLangsPropertiesChange(f.ctx, f.box);
        QCOMPARE(f.savedLanguage(), u"English");
        QCOMPARE(f.box.labels, QStringList{restartNotice});
        QCOMPARE(f.box.retranslations, 1); // the dialog keeps its texts until the restart

        cbLangsPropertiesChange(f.ctx, f.box); // English again: nothing more to do
        QCOMPARE(f.box.labels.size(), 1);
    }

    void blankChoiceDoesNothing()
    {
        LanguageFixture f;
        f.addLanguage(u" .clf"_s);
        writeSetting(*f.ctx.Settings, keys::Language, u"German"_s);
        FillLanguageList(f.ctx, f.box);
        f.box.labels.clear();
        const QString before = f.savedLanguage();

        f.box.setSelectedIndex(int(f.box.entries.indexOf(u" "_s)));
        cbLangsPropertiesChange(f.ctx, f.box);
        QCOMPARE(f.box.selectedText(), u" ");
        QCOMPARE(f.savedLanguage(), before);
        QVERIFY(f.box.labels.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLanguageList)
#include "testlanguagelist.moc"
