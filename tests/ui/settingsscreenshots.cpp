// Draws each page of the settings dialog over a settings file with a few values set, for
// docs/screenshots. Not a test: run it offscreen or on a display with the output folder as
// its argument.

#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "platform/dummy/dummysoundplayer.h"
#include "ui/mainwindow/look.h"
#include "ui/settings/fSettings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace quorvo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplyLook(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: settingsscreenshots <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    CoreContext ctx;
    ctx.folders.AppFolder = dir.filePath(QStringLiteral("app/"));
    ctx.folders.LocalDataFolder = dir.filePath(QStringLiteral("local/"));
    ctx.folders.setDataFolder(ctx.folders.LocalDataFolder);
    QDir().mkpath(ctx.folders.SettingsFolder);
    SettingsStore &s = *ctx.Settings;
    writeSetting(s, keys::UserName, QStringLiteral("Ann"));
    writeSetting(s, keys::HotKey, QStringLiteral("CTRL+SHIFT+V"));
    writeSetting(s, keys::ShellAsSource, true);
    writeSetting(s, keys::FoldersList, QStringLiteral("/home/ann/Documents/,/home/ann/src/"));
    writeSetting(s, keys::AppsNotToStore, QStringLiteral("keepassxc"));
    writeSetting(s, keys::Email, QStringLiteral("ann@example.org"));
    writeSetting(s, keys::Server, QStringLiteral("smtp.example.org"));

    DummySoundPlayer sound;
    TfrmSettings dialog(ctx, QStringLiteral("/usr/bin/quorvo"), &sound);
    dialog.show();
    const char *names[] = {"personalization", "clipboard",   "data-folders", "translations",
                           "email",           "application", "sources",      "integrity"};
    bool ok = true;
    for (int page = 0; page < 8; ++page) {
        dialog.showPage(page);
        QApplication::processEvents();
        const QString path =
            out.filePath(QStringLiteral("settings-%1.png").arg(QLatin1String(names[page])));
        const bool saved = dialog.grab().save(path);
        std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
        ok = ok && saved;
    }
    return ok ? 0 : 1;
}
