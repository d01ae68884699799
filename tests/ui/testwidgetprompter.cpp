#include "ui/mainwindow/notificationwindow.h"
#include "ui/mainwindow/widgetprompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace quorvo;

Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

namespace {

// Acts as the person in front of the next modal dialog once it is up.
void whenDialogShows(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *dialog = nullptr;
        QTRY_VERIFY((dialog = QApplication::activeModalWidget()) != nullptr);
        act(dialog);
    });
}

} // namespace

class TestWidgetPrompter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageBoxAnswers_data()
    {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<int>("pressed"); // QMessageBox::StandardButton, or 0 for Escape
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("OK") << MessageButtons::Ok << int(QMessageBox::Ok) << MessageAnswer::Ok;
        QTest::newRow("Yes") << MessageButtons::YesNo << int(QMessageBox::Yes)
                             << MessageAnswer::Yes;
        QTest::newRow("No") << MessageButtons::YesNo << int(QMessageBox::No) << MessageAnswer::No;
        QTest::newRow("Cancel") << MessageButtons::YesNoCancel << int(QMessageBox::Cancel)
                                << MessageAnswer::Cancel;
        QTest::newRow("Escape on Yes/No") << MessageButtons::YesNo << 0 << MessageAnswer::No;
        QTest::newRow("Escape on OK/Cancel")
            << MessageButtons::OkCancel << 0 << MessageAnswer::Cancel;
    }
    void messageBoxAnswers()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(int, pressed);
        QFETCH(MessageAnswer, answer);
        WidgetPrompter prompter;
        QString caption, text;
        whenDialogShows([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            if (pressed)
                box->button(QMessageBox::StandardButton(pressed))->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });

        QCOMPARE(
            prompter.messageBox("Are you sure you want to exit?", buttons, MessageKind::Question),
            answer);
        QCOMPARE(caption, QStringLiteral("Quorvo"));
        QCOMPARE(text, QStringLiteral("Are you sure you want to exit?"));
    }

    // Buttons named by what they do still give the answers of their places.
    void namedButtons()
    {
        WidgetPrompter prompter;
        QStringList names;
        whenDialogShows([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            for (const auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                names << box->button(b)->text();
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(prompter.messageBox("Copy how?", MessageButtons::YesNoCancel,
                                     MessageKind::Question, {"Image", "File"}),
                 MessageAnswer::No);
        QCOMPARE(names.mid(0, 2), (QStringList{"Image", "File"}));
        QVERIFY(!names[2].isEmpty());
    }

    void inputBox()
    {
        WidgetPrompter prompter;
        whenDialogShows([](QWidget *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            QVERIFY(input);
            QCOMPARE(input->windowTitle(), QStringLiteral("Quorvo"));
            QCOMPARE(input->textValue(), QStringLiteral("old"));
            input->setTextValue("new name");
            input->accept();
        });
        QCOMPARE(prompter.inputBox("Group name", "old"), std::optional<QString>("new name"));

        whenDialogShows([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
        QCOMPARE(prompter.inputBox("Group name", "old"), std::nullopt);
    }

    void notificationClosesItself()
    {
        QPointer<NotificationWindow> window = new NotificationWindow("Checking data...", 50);
        window->show();
        QCOMPARE(window->windowTitle(), QStringLiteral("Quorvo"));
        QVERIFY(window->findChild<QLabel *>("lblNotification")->text() == "Checking data...");
        QTRY_VERIFY(window.isNull()); // closed and deleted, with nobody clicking
    }

    void notifyShowsAWindowWithTheText()
    {
        WidgetPrompter prompter;
        prompter.notify("Items were imported");
        NotificationWindow *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *n = qobject_cast<NotificationWindow *>(w); n && n->isVisible())
                shown = n;
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("Items were imported"));
        shown->close();
    }

    // The save dialog opens in the home folder first, then where the user saved last, and
    // reports the file type picked.
    void saveDialogRemembersTheFolderAndTheType()
    {
        QTemporaryDir elsewhere;
        WidgetPrompter prompter;
        const QStringList types{"Text, UTF-8 (*.txt)", "Text, UTF-16 (*.txt)"};
        QStringList opened;
        const auto save = [&](const QString &path, int type) {
            whenDialogShows([&opened, path, type, types](QWidget *w) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                QVERIFY(dialog);
                opened << QDir(dialog->directory()).absolutePath();
                QCOMPARE(dialog->nameFilters(), types);
                dialog->selectNameFilter(types[type]);
                dialog->selectFile(path);
                static_cast<QDialog *>(dialog)->accept(); // the file dialog reads its name
            });
            int chosen = -1;
            const std::optional<QString> name =
                prompter.saveFileName("notes.txt", "txt", types, &chosen);
            QCOMPARE(name, std::optional<QString>(path));
            QCOMPARE(chosen, type);
        };
        save(elsewhere.filePath("one.txt"), 1);
        save(elsewhere.filePath("two.txt"), 0);
        QCOMPARE(opened, (QStringList{QDir::homePath(), QDir(elsewhere.path()).absolutePath()}));
    }
};

QTEST_MAIN(TestWidgetPrompter)
#include "testwidgetprompter.moc"
