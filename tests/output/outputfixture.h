#pragma once

#include "core/settingkeys.h"
#include "repository/appstate.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace quorvo::test {

// The application state over a fresh temporary data folder with its settings, temp and
// versions folders, and a scripted person in front of it.
struct OutputFixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppState state;

    OutputFixture()
    {
        state.folders.AppFolder = dir.filePath(QStringLiteral("app/"));
        state.folders.LocalDataFolder = dir.filePath(QStringLiteral("data/"));
        state.folders.setDataFolder(state.folders.LocalDataFolder);
        for (const QString &f : {state.folders.TempFolder, state.folders.VersionsFolder})
            QDir().mkpath(f);
        state.prompter = &prompter;
    }

    const Folders &folders() const { return state.folders; }
    void setZipFolder(bool on)
    {
        state.Settings->WriteBool(QStringLiteral("General Settings"), QStringLiteral("ZipFolder"),
                                  on);
    }

    // Writes a file below the temporary folder (relative path) and returns its path.
    QString file(const QString &relative, const QByteArray &bytes = "x") const
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
    QString data(const QString &name, const QByteArray &bytes = "x") const
    {
        return file(QStringLiteral("data/") + name, bytes);
    }
};

inline ItemRecord item(std::int32_t kind, const QString &caption, const QString &content = {})
{
    ItemRecord r;
    r.ContentType = kind;
    r.Caption = caption;
    r.TheContent = content;
    return r;
}

} // namespace quorvo::test
