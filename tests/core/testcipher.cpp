#include "core/cipher.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

class TestCipher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("\x00", 1);
        QTest::newRow("text") << QByteArray("Quorvo keeps what you copy.");
        QByteArray all;
        for (int i = 0; i < 256 * 8; ++i)
            all.append(static_cast<char>(i & 0xFF));
        QTest::newRow("every byte value") << all;
        QByteArray random(100000, Qt::Uninitialized);
        QRandomGenerator gen(42);
        for (char &c : random)
            c = static_cast<char>(gen.bounded(256));
        QTest::newRow("random 100k") << random;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        const QByteArray cipher = encrypted(plain);
        QCOMPARE(cipher.size(), plain.size());
        QCOMPARE(decrypted(cipher), plain);
        if (plain.size() > 16)
            QVERIFY(cipher != plain);
    }

    // The cipher state is fed by plaintext bytes through an 8-bit sum and a 16-bit update;
    // computed independently here, byte after byte, so that a wider sum or state is caught,
    // and so is any difference of the enciphering that takes eight bytes at once: every
    // length across its groups, keys with odd and even multipliers, enciphering in place.
    void knownKeystream_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<quint16>("multiplier");
        QTest::addColumn<quint16>("addend");
        QTest::addColumn<quint16>("start");
        QTest::newRow("mark and text") << QByteArray("\xFF\xFE"
                                                     "A\0B\0",
                                                     6)
                                       << quint16(0x1234) << quint16(0x0101) << quint16(0xBEEF);
        QRandomGenerator gen(7);
        const auto randomBytes = [&gen](int n) {
            QByteArray bytes(n, Qt::Uninitialized);
            for (char &c : bytes)
                c = static_cast<char>(gen.bounded(256));
            return bytes;
        };
        for (int n = 15; n <= 41; ++n)
            QTest::newRow(qPrintable(QStringLiteral("length %1").arg(n)))
                << randomBytes(n) << quint16(0x5A3D) << quint16(0x2C91) << quint16(0xB7E4);
        const QString line = QStringLiteral("a line of UTF-16\n");
        const QByteArray text(reinterpret_cast<const char *>(line.utf16()), line.size() * 2);
        QTest::newRow("UTF-16 text, even multiplier")
            << text.repeated(50) << quint16(0x7F02) << quint16(0xFFFF) << quint16(0x0000);
        QTest::newRow("random 100k, key words at their ends")
            << randomBytes(100001) << quint16(0xFFFF) << quint16(0x0000) << quint16(0xFFFF);
    }
    void knownKeystream()
    {
        QFETCH(QByteArray, plain);
        QFETCH(quint16, multiplier);
        QFETCH(quint16, addend);
        QFETCH(quint16, start);
        const CipherKey key{multiplier, addend, start};
        QByteArray expected;
        std::uint32_t s = start;
        for (const char ch : std::as_const(plain)) {
            const auto p = static_cast<std::uint8_t>(ch);
            expected.append(static_cast<char>(p ^ (s >> 8)));
            const std::uint32_t t = (p + (s & 0xFF)) % 256;
            s = (t * multiplier + addend) % 65536;
        }
        const auto n = static_cast<std::int32_t>(plain.size());
        QByteArray out(plain.size(), '\0');
        QVERIFY(EncryptBuffer(reinterpret_cast<const std::uint8_t *>(plain.constData()), n,
                              reinterpret_cast<std::uint8_t *>(out.data()), key, n));
        QCOMPARE(out, expected);
        QCOMPARE(static_cast<std::uint8_t>(out[0]),
                 std::uint8_t(static_cast<std::uint8_t>(plain[0]) ^ (start >> 8)));
        QByteArray inPlace = plain;
        auto *bytes = reinterpret_cast<std::uint8_t *>(inPlace.data());
        QVERIFY(EncryptBuffer(bytes, n, bytes, key, n));
        QCOMPARE(inPlace, expected);
        QByteArray back(plain.size(), '\0');
        QVERIFY(DecryptBuffer(reinterpret_cast<const std::uint8_t *>(out.constData()), n,
                              reinterpret_cast<std::uint8_t *>(back.data()), key, n));
        QCOMPARE(back, plain);
    }

    void prefixAndSuffixBehaviour()
    {
        const QByteArray a("same start, then A tail");
        QByteArray b = a;
        b[11] = 'X';
        const QByteArray ca = encrypted(a), cb = encrypted(b);
        QCOMPARE(ca.left(11), cb.left(11));
        QVERIFY(ca[11] != cb[11]);
        QVERIFY(ca.mid(12) != cb.mid(12));
    }

    void lengthMismatchLeavesDestination()
    {
        const CipherKey key = cipherKey();
        const std::uint8_t src[4] = {1, 2, 3, 4};
        std::uint8_t dst[3] = {9, 9, 9};
        QVERIFY(!EncryptBuffer(src, 4, dst, key, 3));
        QVERIFY(!DecryptBuffer(src, 4, dst, key, 3));
        QCOMPARE(dst[0], std::uint8_t(9));
        QCOMPARE(dst[2], std::uint8_t(9));
        std::uint8_t none = 0;
        QVERIFY(EncryptBuffer(src, 0, &none, key, 0));
    }

    void stringsFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.stm"));
        const QStringList lines{QStringLiteral("[General Settings]"),
                                QStringLiteral("HotKey=CTRL+ALT+V"), QString(),
                                QStringLiteral("Name=Zoë ☃ 𝄞")};
        QVERIFY(SaveStringsEnciphered(lines, file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        f.close();
        // Ciphertext only: as long as BOM + UTF-16 text with CR LF after every line.
        qsizetype units = 0;
        for (const QString &l : lines)
            units += l.size() + 2;
        QCOMPARE(raw.size(), 2 + units * 2);
        QVERIFY(decrypted(raw).startsWith("\xFF\xFE[\0G\0"));

        QStringList back{QStringLiteral("old")};
        QVERIFY(LoadStringsEnciphered(back, file));
        QCOMPARE(back, lines);

        QStringList untouched{QStringLiteral("keep")};
        QVERIFY(LoadStringsEnciphered(untouched, dir.filePath(QStringLiteral("missing.stm"))));
        QCOMPARE(untouched, QStringList{QStringLiteral("keep")});

        QVERIFY(SaveStringsEnciphered({}, file));
        QCOMPARE(QFileInfo(file).size(), 2);
    }

    void saveIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!SaveStringsEnciphered({QStringLiteral("x")},
                                       dir.filePath(QStringLiteral("no/such/f.stm")), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCipher)
#include "testcipher.moc"
