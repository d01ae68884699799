// The list of translations and their downloads from a web server on loopback: hostile names
// never reach a path outside the settings folder, a cut or oversized file leaves nothing.
#include "core/translation.h"
#include "httptestserver.h"
#include "online/translationdownload.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;
using quorvo::test::HttpTestServer;

class TestTranslationDownload : public QObject
{
    Q_OBJECT

private:
    HttpTestServer m_server;

    HttpOptions quick() const
    {
        HttpOptions o;
        o.connectTimeoutSeconds = 5;
        o.stallTimeoutSeconds = 2;
        return o;
    }
    static QByteArray clf(const QString &value)
    {
        return "[Strings]\r\nGet List=" + value.toUtf8() + "\r\n";
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        for (const QString &name :
             {QStringLiteral("German"), QStringLiteral("Chinese (Simplified)"),
              QStringLiteral("French")})
            QVERIFY(m_server.putFile(QStringLiteral("translations/%1.clf").arg(name), clf(name)));
        // Not UTF-8, no byte-order mark: read as the reader reads any such file.
        QVERIFY(m_server.putFile(QStringLiteral("translations/Broken.clf"),
                                 "[Strings]\r\nGet List=\xff\xfe\x80\xc3(\r\n"));
    }

    void readList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<int>("refused");
        const QStringList two{QStringLiteral("Deutsch (Österreich)"), QStringLiteral("Français")};
        QTest::newRow("UTF-8, CR LF, empty lines")
            << QByteArray("Deutsch (\xc3\x96sterreich)\r\n\r\nFran\xc3\xa7"
                          "ais\r\n")
            << two << 0;
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16 with byte-order mark")
            << QByteArray(utf16(two.join(u'\n'))) << two << 0;
        QTest::newRow("hostile names")
            << QByteArray("../../evil\n..\n.\n.hidden\nsub/German\nback\\slash\nbell\x07\nGerman\n")
            << QStringList{QStringLiteral("German")} << 7;
    }
    void readList()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, languages);
        QFETCH(int, refused);
        const TranslationList list = ReadTranslationList(body);
        QCOMPARE(list.languages, languages);
        QCOMPARE(list.refused, refused);
        QVERIFY(!list.cut);
    }

    // A list of 100,000 lines is fetched and cut to its first entries.
    void hugeList()
    {
        QByteArray body;
        for (int i = 0; i < 100000; ++i)
            body += "L" + QByteArray::number(i) + "\n";
        QVERIFY(m_server.putFile(QStringLiteral("translations/translations.txt"), body));
        HttpOptions o = quick();
        o.maxBodyBytes = MaxTranslationListBytes;
        const HttpResult got = HttpGet(TranslationListAddress(m_server.base()), o);
        QVERIFY2(got.ok(), qPrintable(got.failureText()));
        const TranslationList list = ReadTranslationList(got.body);
        QVERIFY(list.cut);
        QCOMPARE(list.languages.size(), MaxTranslationEntries);
        QCOMPARE(list.languages.last(), QStringLiteral("L%1").arg(MaxTranslationEntries - 1));
    }

    // Languages are fetched in order into the settings folder; a file whose connection breaks
    // off ends the run and leaves neither a file nor a temporary one; hostile names are refused
    // without a request.
    void download_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<bool>("stopped");
        const QString german = QStringLiteral("German"), french = QStringLiteral("French");
        const QString chinese = QStringLiteral("Chinese (Simplified)");
        QTest::newRow("all there") << QStringList{german, chinese} << QStringList{german, chinese}
                                   << QStringList{} << false;
        QTest::newRow("cut midway stops the run")
            << QStringList{german, QStringLiteral("Cut"), french} << QStringList{german}
            << QStringList{} << true;
        QTest::newRow("too large") << QStringList{QStringLiteral("Huge"), german} << QStringList{}
                                   << QStringList{} << true;
        QTest::newRow("not on the site")
            << QStringList{QStringLiteral("Klingon")} << QStringList{} << QStringList{} << true;
        QTest::newRow("names leading elsewhere")
            << QStringList{QStringLiteral("../German"), QStringLiteral(".."), french}
            << QStringList{french} << QStringList{QStringLiteral("../German"), QStringLiteral("..")}
            << false;
    }
    void download()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, written);
        QFETCH(QStringList, refused);
        QFETCH(bool, stopped);
        QTemporaryDir root;
        const QString settings = root.filePath(QStringLiteral("VelmoraSettings/"));
        QVERIFY(QDir().mkpath(settings));
        HttpOptions o = quick();
        o.maxBodyBytes = 64 * 1024;
        QList<int> started;
        const TranslationDownload r = DownloadTranslations(m_server.base(), selected, settings, o,
                                                           [&](int i) { started << i; });
        QCOMPARE(r.written, written);
        QCOMPARE(r.refused, refused);
        QCOMPARE(!r.error.isEmpty(), stopped);
        QStringList files;
        for (const QString &language : written) {
            files << language + QStringLiteral(".clf");
            const TranslationFile file =
                TranslationFile::open(QDir(settings).filePath(files.last()));
            QCOMPARE(file.lookup(QStringLiteral("Get List"), {}), language);
        }
        files.sort();
        QCOMPARE(QDir(settings).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
        // Nothing beside the settings folder.
        QCOMPARE(
            QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("VelmoraSettings")});
        // Nothing is asked for after the first failure.
        QCOMPARE(started.size(), written.size() + (stopped ? 1 : 0));
    }

    // A file in no encoding the reader knows is kept and read without harm.
    void badlyEncodedFile()
    {
        QTemporaryDir settings;
        const TranslationDownload r = DownloadTranslations(
            m_server.base(), {QStringLiteral("Broken")}, settings.path(), quick());
        QCOMPARE(r.written, QStringList{QStringLiteral("Broken")});
        const TranslationFile file =
            TranslationFile::open(settings.filePath(QStringLiteral("Broken.clf")));
        QVERIFY(!file.lookup(QStringLiteral("Get List"), {}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTranslationDownload)
#include "testtranslationdownload.moc"
