#pragma once

#include "core/cipher.h"
#include "core/settingsstore.h"
#include "repository/appstate.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace quorvo::test {

struct SettingValue
{
    const char *section;
    const char *key;
    QString value;
};

// Writes an enciphered settings file "VelmoraSettings.stm" in settingsFolder (created).
inline void writeSettingsFile(const QString &settingsFolder, const QList<SettingValue> &values)
{
    QVERIFY(QDir().mkpath(settingsFolder));
    SettingsStore store;
    for (const SettingValue &v : values)
        store.WriteString(QString::fromLatin1(v.section), QString::fromLatin1(v.key), v.value);
    QVERIFY(SaveStringsEnciphered(
        store.lines(), QDir(settingsFolder).filePath(QStringLiteral("VelmoraSettings.stm"))));
}

// A fresh home for one test: XDG_DATA_HOME points into a temporary folder (so the local
// data folder is <tmp>/xdg/quorvo/), and an empty application folder beside it.
struct AppFixture
{
    QTemporaryDir dir;
    QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    ScriptedPrompter prompter;
    FixedClock clock;

    // How the program finds its data folder at the start.
    enum class Start { FirstEver, WizardSwitchedOff };

    explicit AppFixture(Start start = Start::FirstEver)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
        QDir().mkpath(appFolder());
        // A user past the welcome wizard: it would cover the list the test works on.
        if (start == Start::WizardSwitchedOff)
            writeSettingsFile(localData() + QStringLiteral("VelmoraSettings"),
                              {{"General Settings", "StartWizard", QStringLiteral("0")}});
    }
    ~AppFixture() { qputenv("XDG_DATA_HOME", oldXdg); }
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    QString appFolder() const { return dir.filePath(QStringLiteral("app/")); }
    QString localData() const { return dir.filePath(QStringLiteral("xdg/quorvo/")); }

    // An application state at its start-up folders, answering through the scripted prompter.
    void init(AppState &state)
    {
        state.folders = Folders::startup(appFolder());
        state.prompter = &prompter;
        state.clock = &clock;
    }
};

inline void touch(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write("left over");
}

} // namespace quorvo::test
