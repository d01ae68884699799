// Another program on the desktop, for the hot-key test. With a file name: a window with a
// text field whose text is written to that file at every change, as a user's editor that
// receives a paste. With --hold MODIFIERS KEY: a client that holds that hot key itself,
// printing "held" once it does and "pressed" at every press.

#include "platform/x11/x11globalhotkey.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <cstdio>

using namespace quorvo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--hold") {
        auto *hotKey = new X11GlobalHotKey(&app);
        if (!hotKey->RegisterHotKey(1, args[2].toUInt(), args[3].toUInt()))
            return 1;
        QObject::connect(hotKey, &GlobalHotKey::hotKeyPressed, [] {
            std::puts("pressed");
            std::fflush(stdout);
        });
        std::puts("held");
        std::fflush(stdout);
        return app.exec();
    }
    if (args.size() != 2)
        return 2;
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("Paste receiver"));
    edit.resize(400, 40);
    const QString path = args[1];
    QObject::connect(&edit, &QLineEdit::textChanged, [path](const QString &text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    });
    edit.show();
    return app.exec();
}
