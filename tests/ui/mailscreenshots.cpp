// Draws the e-mail composer (configured and not) and the welcome wizard at its first start,
// for docs/screenshots. Not a test: run it offscreen or on a display with the output folder
// as its argument.

#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "ui/email/fEmail.h"
#include "ui/mainwindow/look.h"
#include "ui/wizard/fWizard.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>

using namespace quorvo;

namespace {

bool save(QWidget &w, const QDir &out, const char *name)
{
    w.resize(585, 461);
    w.show();
    QApplication::processEvents();
    const QString path = out.filePath(QString::fromLatin1(name));
    const bool saved = w.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplyLook(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: mailscreenshots <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    CoreContext ctx;
    ctx.folders.setDataFolder(dir.path() + u'/');
    QDir().mkpath(ctx.folders.SettingsFolder);

    TfrmEmail unset(ctx, QStringLiteral("bob@example.org"), false, {});
    bool ok = save(unset, out, "email-settings-missing.png");
    writeSetting(*ctx.Settings, keys::Name, QStringLiteral("Ann Example"));
    writeSetting(*ctx.Settings, keys::Email, QStringLiteral("ann@example.org"));
    writeSetting(*ctx.Settings, keys::Server, QStringLiteral("smtp.example.org"));
    TfrmEmail composer(ctx, QStringLiteral("bob@example.org"), true, {});
    composer.txtSubject()->setText(QStringLiteral("The notes from Tuesday"));
    composer.beAttachment()->setText(QStringLiteral("/home/ann/Documents/notes.pdf"));
    composer.mMessage()->setPlainText(QStringLiteral("Hi Bob,\n\nhere are the notes.\n\nAnn"));
    ok = save(composer, out, "email-composer.png") && ok;

    TfrmWizard wizard(ctx, 1284, {});
    wizard.FormShow();
    ok = save(wizard, out, "wizard-first-start.png") && ok;
    return ok ? 0 : 1;
}
