#pragma once

#include "core/corecontext.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace quorvo::test {

// A core context over a fresh temporary local data folder whose settings folder exists,
// with a scripted person in front of it.
struct CoreFixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    CoreContext ctx;

    CoreFixture()
    {
        ctx.folders.AppFolder = dir.filePath(QStringLiteral("app/"));
        ctx.folders.LocalDataFolder = dir.filePath(QStringLiteral("local/"));
        ctx.folders.setDataFolder(ctx.folders.LocalDataFolder);
        QDir().mkpath(ctx.folders.SettingsFolder);
        ctx.prompter = &prompter;
    }

    QString settingsFile() const
    {
        return ctx.folders.SettingsFolder + QStringLiteral("VelmoraSettings.stm");
    }
};

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// text as UTF-16LE after the byte-order mark FF FE.
inline QByteArray utf16le(const QString &text)
{
    QByteArray out("\xFF\xFE", 2);
    for (const QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

} // namespace quorvo::test
