#pragma once

#include "core/corecontext.h"
#include "core/settingkeys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace quorvo::test {

// A core context over a temporary SettingsFolder that holds the German fixture
// "Deutsch.clf", set to the given language.
struct UiFixture
{
    QTemporaryDir dir;
    CoreContext ctx;

    explicit UiFixture(const QString &language)
    {
        ctx.folders.setDataFolder(dir.path());
        QDir().mkpath(ctx.folders.SettingsFolder);
        QFile::copy(QFINDTESTDATA("fixtures/Deutsch.clf"),
                    ctx.folders.SettingsFolder + "Deutsch.clf");
        writeSetting(*ctx.Settings, keys::Language, language);
    }
};

} // namespace quorvo::test
