// Large copies against the real program on a real X server: xclip hands them over in
// INCR pieces, an owner of the test's own (incrowner) stalls or dies between pieces. Each is
// either kept whole or not at all, and the copy after it is kept as usual.

#include "buildconfig.h"
#include "core/cipher.h"
#include "offerprocess.h"
#include "runningquorvo.h"
#include "waituntil.h"
#include "xclipcopy.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <memory>
#include <optional>

using namespace quorvo;

namespace {

constexpr int StepTimeoutMs = 120000;

// A text of about bytes bytes in lines of words, with characters of two, three and four
// bytes in UTF-8 when multibyte; no white space at either end.
QByteArray longText(qsizetype bytes, bool multibyte)
{
    static const QStringList words = {"clipboard", "history", "keeps", "every", "copy",
                                      "whole",     "größer",  "файл",  "文字",  "🙂"};
    QRandomGenerator random(7);
    QString text;
    text.reserve(bytes);
    qsizetype utf8 = 0;
    while (utf8 < bytes) {
        QString line;
        for (int w = 0; w < 12; ++w) {
            const QString &word = words[int(random.bounded(multibyte ? 10 : 6))];
            line += word + QLatin1Char(' ');
        }
        line += QString::number(utf8);
        text += line + QLatin1Char('\n');
        utf8 += line.toUtf8().size() + 1;
    }
    return text.trimmed().toUtf8();
}

// As the program stores a text: CR LF after every line.
QString storedForm(const QByteArray &text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) +
           QStringLiteral("\r\n");
}

// Another program owns the clipboard through incrowner until the next copy takes it.
class IncrOwner
{
public:
    IncrOwner(const QByteArray &data, const QStringList &behaviour)
        : m_file(written(data)),
          m_owner(QStringLiteral(QUORVO_INCR_OWNER),
                  QStringList{"UTF8_STRING", m_file->fileName(), "65536"} + behaviour,
                  StepTimeoutMs)
    {}
    bool ready() const { return m_owner.ready(); }

private:
    static std::unique_ptr<QTemporaryFile> written(const QByteArray &data)
    {
        auto file = std::make_unique<QTemporaryFile>();
        file->open();
        file->write(data);
        file->flush();
        return file;
    }
    std::unique_ptr<QTemporaryFile> m_file;
    test::OfferProcess m_owner;
};

} // namespace

class TestLargeCopies : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString dataFolder() const { return m_home.filePath("quorvo/"); }
    QString settingsFolder() const { return dataFolder() + "VelmoraSettings/"; }

    void seed(const QStringList &generalSettings)
    {
        QVERIFY(test::seedSettings(settingsFolder(), generalSettings));
    }

    std::optional<ItemRecord> stored(const QString &content)
    {
        for (const ItemRecord &r : test::storedItems(settingsFolder())) {
            if (r.TheContent == content)
                return r;
        }
        return std::nullopt;
    }
    // Reading the items back costs more than the program's handling of a large copy: asked
    // once a second.
    bool waitForItem(const QString &content)
    {
        return test::waitUntil([&] { return stored(content).has_value(); }, StepTimeoutMs, 1000);
    }
    // Copies until the program, which may still be starting, keeps a small text.
    bool waitUntilCapturing()
    {
        for (int attempt = 0; attempt < 30; ++attempt) {
            const QByteArray probe = "capturing " + QByteArray::number(attempt);
            if (test::xclipCopy(probe) &&
                test::waitUntil([&] { return stored(storedForm(probe)).has_value(); }, 2000))
                return true;
        }
        return false;
    }
    bool pictureStoredAs(const QByteArray &png)
    {
        const QImage expected = QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
        const QStringList files = QDir(dataFolder()).entryList({"image*.png"}, QDir::Files);
        return std::any_of(files.begin(), files.end(), [&](const QString &name) {
            return QImage(dataFolder() + name).convertToFormat(QImage::Format_RGB32) == expected;
        });
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_home.isValid());
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (run under tests/e2e/with-x.sh)");
    }
    void cleanup() { QDir(dataFolder()).removeRecursively(); }

    void largeTextsAreKeptWhole()
    {
        seed({});
        test::RunningQuorvo quorvo(m_home.path());
        QVERIFY2(waitUntilCapturing(), "the program did not start capturing");
        for (const auto &[bytes, multibyte] :
             {std::pair{1 << 20, false}, {5 << 20, false}, {50 << 20, true}}) {
            const QByteArray text = longText(bytes, multibyte);
            QVERIFY(test::xclipCopy(text));
            QVERIFY2(waitForItem(storedForm(text)), qPrintable(QString::number(bytes)));
        }
        // An owner that pauses 3 s between two pieces is waited for.
        const QByteArray slow = longText(1 << 20, false);
        const IncrOwner owner(slow, {"stall", "3", "3000"});
        QVERIFY(owner.ready());
        QVERIFY(waitForItem(storedForm(slow)));
    }

    void largeHtmlAndPicturesAreKeptWhole()
    {
        seed({});
        test::RunningQuorvo quorvo(m_home.path());
        QVERIFY2(waitUntilCapturing(), "the program did not start capturing");
        const QByteArray fragment = "<p>" + longText(10 << 20, true) + "</p>";
        const QString storedFragment = storedForm(fragment).chopped(2);
        QVERIFY(test::xclipCopy(fragment, "text/html"));
        QVERIFY(test::waitUntil(
            [&] {
                const auto items = test::storedItems(settingsFolder());
                return std::any_of(items.begin(), items.end(), [&](const ItemRecord &r) {
                    return r.ContentType == 5 && r.TheContent.contains(storedFragment);
                });
            },
            StepTimeoutMs, 1000));

        for (const auto &[width, height] : {std::pair{1920, 1080}, {3840, 2160}}) {
            const QByteArray png = test::screenshotPng(width, height);
            QVERIFY(test::xclipCopy(png, "image/png"));
            QVERIFY2(test::waitUntil([&] { return pictureStoredAs(png); }, StepTimeoutMs, 1000),
                     qPrintable(QStringLiteral("%1x%2").arg(width).arg(height)));
        }
    }

    void unfinishedCopiesAreNotKept_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QStringList>("owner"); // incrowner's behaviour; empty: xclip
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("owner ends after two pieces")
            << QStringList{} << QStringList{"die", "2"} << QByteArray("its owner ended after");
        QTest::newRow("larger than the limit")
            << QStringList{"LargestCopy=2"} << QStringList{} << QByteArray("larger than the limit");
    }
    void unfinishedCopiesAreNotKept()
    {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, owner);
        QFETCH(QByteArray, said);
        seed(settings);
        test::RunningQuorvo quorvo(m_home.path(), true);
        QVERIFY2(waitUntilCapturing(), "the program did not start capturing");

        const QByteArray text = longText(5 << 20, false);
        std::optional<IncrOwner> incr;
        if (owner.isEmpty()) {
            QVERIFY(test::xclipCopy(text));
        } else {
            incr.emplace(text, owner);
            QVERIFY(incr->ready());
        }
        QVERIFY2(test::waitUntil([&] { return quorvo.errors().contains(said); }, StepTimeoutMs),
                 quorvo.errors().constData());
        QVERIFY(quorvo.errors().contains("was not kept"));

        QVERIFY(test::xclipCopy("the next copy"));
        QVERIFY(waitForItem(storedForm("the next copy")));
        // Nothing of the unfinished copy: no part of it stored as if whole.
        for (const ItemRecord &r : test::storedItems(settingsFolder()))
            QVERIFY2(r.TheContent.size() < 1000, qPrintable(r.Caption));
    }
};

QTEST_MAIN(TestLargeCopies)
#include "testlargecopies.moc"
