// The hot key as KDE's shortcut daemon and the GlobalShortcuts portal are told it: the same
// key must reach both as the X11 grab takes it, and a key without a counterpart none.

#include "platform/dbus/desktopshortcut.h"
#include "platform/globalhotkey.h"

#include <QKeySequence>
#include <QtTest>

using namespace quorvo;

class TestDesktopShortcut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namedAlike_data()
    {
        QTest::addColumn<unsigned>("modifiers");
        QTest::addColumn<unsigned>("virtualKey");
        QTest::addColumn<QString>("sequence"); // as Qt spells the daemon's key code
        QTest::addColumn<QString>("trigger");
        const unsigned ctrlAlt = GlobalHotKey::ModControl | GlobalHotKey::ModAlt;
        QTest::newRow("letter") << ctrlAlt << unsigned('Q') << "Ctrl+Alt+Q"
                                << "CTRL+ALT+q";
        QTest::newRow("digit") << unsigned(GlobalHotKey::ModControl) << unsigned('7') << "Ctrl+7"
                               << "CTRL+7";
        QTest::newRow("F1") << unsigned(GlobalHotKey::ModShift) << 112u << "Shift+F1"
                            << "SHIFT+F1";
        QTest::newRow("F12, all three")
            << (ctrlAlt | GlobalHotKey::ModShift) << 123u << "Ctrl+Alt+Shift+F12"
            << "CTRL+ALT+SHIFT+F12";
        QTest::newRow("no modifier") << 0u << unsigned('Z') << "Z"
                                     << "z";
        QTest::newRow("no counterpart") << ctrlAlt << 0u << ""
                                        << "";
        QTest::newRow("past F12") << ctrlAlt << 124u << ""
                                  << "";
    }
    void namedAlike()
    {
        QFETCH(unsigned, modifiers);
        QFETCH(unsigned, virtualKey);
        QFETCH(QString, sequence);
        QFETCH(QString, trigger);
        const int key = qtKeyOfHotKey(modifiers, virtualKey);
        QCOMPARE(key == 0 ? QString() : QKeySequence(key).toString(QKeySequence::PortableText),
                 sequence);
        QCOMPARE(shortcutTrigger(modifiers, virtualKey), trigger);
    }
};

QTEST_MAIN(TestDesktopShortcut)
#include "testdesktopshortcut.moc"
