// A separate program that copies several targets at once, as a browser or file manager
// does (xclip offers only one): testcaptureoffer TARGET FILE [TARGET FILE ...]. It owns the
// CLIPBOARD selection until another program takes it, or for two minutes at most.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() % 2 != 0)
        return 2;
    auto *mime = new QMimeData;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        QFile f(args[i + 1]);
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        mime->setData(args[i], f.readAll());
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(mime);
    if (!clipboard->ownsClipboard())
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [&] {
        if (!clipboard->ownsClipboard())
            app.quit();
    });
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    return app.exec();
}
