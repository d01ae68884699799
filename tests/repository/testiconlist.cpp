#include "repository/appstate.h"
#include "repository/iconlist.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

namespace {

// Icons.stm read as docs/formats.md describes it, independently of the program's reader.
QList<QImage> readIconsFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QDataStream in(&f);
    in.setByteOrder(QDataStream::LittleEndian);
    char magic[4];
    quint16 version = 0;
    quint32 count = 0;
    in.readRawData(magic, 4);
    in >> version >> count;
    if (QByteArray(magic, 4) != "QRVI" || version != 1)
        return {};
    QList<QImage> pictures;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        in >> length;
        QByteArray png(qsizetype(length), Qt::Uninitialized);
        in.readRawData(png.data(), int(length));
        pictures.append(QImage::fromData(png, "PNG"));
    }
    return f.atEnd() ? pictures : QList<QImage>{};
}

bool allPixels(const QImage &image, QRgb colour)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (argb.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

void writeImage(const QString &path, const char *format)
{
    QImage red(40, 10, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    QVERIFY(red.save(path, format));
}

} // namespace

class TestIconList : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppState> m_state;

    QString iconsFile() const { return m_state->folders.SettingsFolder + IconsFileName; }

private Q_SLOTS:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        m_state = std::make_unique<AppState>();
        m_state->folders.setDataFolder(m_dir.filePath(QStringLiteral("data")));
        QVERIFY(QDir().mkpath(m_state->folders.SettingsFolder));
    }

    void firstStartWritesSevenPictures()
    {
        LoadIconList(*m_state);
        QCOMPARE(m_state->icons.count(), 7);
        QCOMPARE(m_state->icons.choiceCount(), 7);
        const QList<QImage> stored = readIconsFile(iconsFile());
        QCOMPARE(stored.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(stored[i].size(), QSize(24, 24));
            QVERIFY(!allPixels(stored[i], 0)); // something is drawn
            for (int j = 0; j < i; ++j)
                QVERIFY2(stored[i] != stored[j], "two content types share a picture");
        }
    }

    void addFileIcon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format"); // empty: the file does not exist
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("thumbnail");
        QTest::newRow("missing text file: its type's icon")
            << "notes.txt" << QByteArray() << 7 << false;
        QTest::newRow("image: a stretched thumbnail")
            << "red.png" << QByteArray("PNG") << 7 << true;
        QTest::newRow("capital extension: the type's icon, no thumbnail")
            << "RED.PNG" << QByteArray("PNG") << 7 << false;
        QTest::newRow("picture that cannot be read")
            << "broken.jpg" << QByteArray("junk") << 3 << false;
    }
    void addFileIcon()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, result);
        QFETCH(bool, thumbnail);
        LoadIconList(*m_state);
        const QString path = m_state->folders.DataFolder + name;
        if (format == "junk") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        } else if (!format.isEmpty()) {
            writeImage(path, format.constData());
        }

        QCOMPARE(AddFileIcon(*m_state, path), result);
        const int expectedCount = result >= 7 ? 8 : 7;
        QCOMPARE(m_state->icons.count(), expectedCount);
        QCOMPARE(m_state->icons.choiceCount(), expectedCount);
        const QList<QImage> stored = readIconsFile(iconsFile());
        QCOMPARE(stored.size(), expectedCount);
        if (result >= 7) {
            QCOMPARE(allPixels(stored[7], qRgb(255, 0, 0)), thumbnail);
            QVERIFY(!allPixels(stored[7], 0));
        }
    }

    void emptyPathAfterFirstStartChangesNothing()
    {
        LoadIconList(*m_state);
        QVERIFY(QFile::remove(iconsFile()));
        QCOMPARE(AddFileIcon(*m_state, QString()), 1);
        QVERIFY(!QFileInfo::exists(iconsFile()));
        QCOMPARE(m_state->icons.count(), 7);
    }

    void storedListLoadsBack()
    {
        LoadIconList(*m_state);
        const QString path = m_state->folders.DataFolder + QStringLiteral("red.png");
        writeImage(path, "PNG");
        QCOMPARE(AddFileIcon(*m_state, path), 7);
        QCOMPARE(AddFileIcon(*m_state, path), 8);

        AppState other;
        other.folders = m_state->folders;
        LoadIconList(other);
        QCOMPARE(other.icons.count(), 9);
        QCOMPARE(other.icons.choiceCount(), 9);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(other.icons.picture(i), m_state->icons.picture(i));

        // A damaged file is rebuilt from the built-in pictures.
        QFile f(iconsFile());
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.resize(f.size() - 5);
        f.close();
        AppState third;
        third.folders = m_state->folders;
        LoadIconList(third);
        QCOMPARE(third.icons.count(), 7);
        QCOMPARE(readIconsFile(iconsFile()).size(), 7);
    }

    void imageExtensions_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("image");
        for (const char *e : {".jpg", ".bmp", ".gif", ".jpeg", ".png", ".ico", ".wmf", ".emf"})
            QTest::newRow(e) << QString::fromLatin1(e) << true;
        QTest::newRow("capitals") << ".JPG" << false;
        QTest::newRow("without dot") << "png" << false;
        QTest::newRow("other picture format") << ".tiff" << false;
        QTest::newRow("empty") << "" << false;
    }
    void imageExtensions()
    {
        QFETCH(QString, extension);
        QFETCH(bool, image);
        QCOMPARE(IsImageExtension(extension), image);
    }
};

QTEST_MAIN(TestIconList)
#include "testiconlist.moc"
