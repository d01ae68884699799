#pragma once

#include "repository/appstate.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace quorvo::test {

// An application state over a fresh temporary data folder with the built-in pictures, a
// fixed "now" (Monday 15 June 2026, noon) and a scripted person.
struct ItemFixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock;
    AppState state;

    ItemFixture()
    {
        state.folders.AppFolder = dir.filePath(QStringLiteral("app/"));
        state.folders.LocalDataFolder = dir.filePath(QStringLiteral("local/"));
        state.folders.setDataFolder(state.folders.LocalDataFolder);
        QDir().mkpath(state.folders.SettingsFolder);
        state.prompter = &prompter;
        state.clock = &clock;
        state.icons.setBuiltIns();
        state.fCurrentDay = clock.value.date().day();
    }

    // Appends an item as capture would, without saving the repository for each one.
    std::int32_t add(const QString &caption, const QString &application = {},
                     const QString &copiedFrom = {}, const QString &content = {})
    {
        ItemRecord r;
        r.Caption = caption;
        r.ApplicationName = application;
        r.CopiedFrom = copiedFrom;
        r.TheContent = content.isEmpty() ? caption : content;
        r.LastUsed = dateTimeToDays(clock.value) - 0.001 * state.cdsClipboardData.size();
        return add(r);
    }
    std::int32_t add(ItemRecord r)
    {
        ItemTable &t = state.cdsClipboardData;
        t.setAfterPostEnabled(false);
        const std::int32_t id = t.Append(std::move(r));
        t.setAfterPostEnabled(true);
        return id;
    }
    ItemRecord &last() { return const_cast<ItemRecord &>(state.cdsClipboardData.rows().back()); }

    // A translation file for the language, made current.
    void useLanguage(const QString &language, const QByteArray &strings)
    {
        QFile clf(state.folders.SettingsFolder + language + QStringLiteral(".clf"));
        QVERIFY(clf.open(QIODevice::WriteOnly));
        clf.write("[Strings]\r\n" + strings);
        state.Settings->WriteString(QStringLiteral("General Settings"), QStringLiteral("Language"),
                                    language);
    }
};

} // namespace quorvo::test
