/*
 * Checks qm::ansi decode and encode against the Windows-1252 page. Defined bytes map to their
 * characters, while an undefined byte such as 0x81 maps to the C1 control of the same number.
 * Characters outside the page encode as '?', and an optional flag reports the loss. canEncode
 * tells in advance whether a text would encode without loss.
 */
#include "common/ansi_codec.h"

#include <QTest>

// The Windows-1252 code page of the program's text files.
class TestAnsiCodec : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void everyByteRoundTrips();
    void canEncode_data();
    void canEncode();
};

void TestAnsiCodec::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("abc\r\n") << QStringLiteral("abc\r\n");
    QTest::newRow("euro 0x80") << QByteArray("\x80") << QString(QChar(0x20AC));
    QTest::newRow("Y diaeresis 0x9F") << QByteArray("\x9F") << QString(QChar(0x0178));
    // Keeping 0x81 as U+0081 gives each byte its own character, which the round trip below depends
    // on.
    QTest::newRow("undefined 0x81 stays C1") << QByteArray("\x81") << QString(QChar(0x0081));
    QTest::newRow("A umlaut 0xC4") << QByteArray("\xC4") << QString(QChar(0x00C4));
    QTest::newRow("y diaeresis 0xFF") << QByteArray("\xFF") << QString(QChar(0x00FF));
    QTest::newRow("mixed") << QByteArray("Gr\xFC\xDF"
                                         "e \x80 5")
                           << QStringLiteral("Grüße € 5");
}

void TestAnsiCodec::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(qm::ansi::decode(bytes), text);
}

void TestAnsiCodec::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lossless");
    QTest::newRow("empty") << QString() << QByteArray() << true;
    QTest::newRow("euro") << QString(QChar(0x20AC)) << QByteArray("\x80") << true;
    QTest::newRow("Y diaeresis") << QString(QChar(0x0178)) << QByteArray("\x9F") << true;
    QTest::newRow("A umlaut") << QStringLiteral("Ä") << QByteArray("\xC4") << true;
    QTest::newRow("CJK") << QStringLiteral("中") << QByteArray("?") << false;
    QTest::newRow("CJK between ascii") << QStringLiteral("a中b") << QByteArray("a?b") << false;
    QTest::newRow("A macron") << QString(QChar(0x0100)) << QByteArray("?") << false;
}

void TestAnsiCodec::encode() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lossless);
    // The flag starts opposite to the expected value, so the test proves that encode writes it
    // rather than leaving it as it was.
    bool all = !lossless;
    QCOMPARE(qm::ansi::encode(text, &all), bytes);
    QCOMPARE(all, lossless);
    // Without a flag pointer the bytes come out the same.
    QCOMPARE(qm::ansi::encode(text), bytes);
}

// Decoding gives one character per byte, and encoding inverts it exactly, C1 characters included.
void TestAnsiCodec::everyByteRoundTrips() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    const QString text = qm::ansi::decode(bytes);
    QCOMPARE(text.size(), 256);
    bool lossless = false;
    QCOMPARE(qm::ansi::encode(text, &lossless), bytes);
    QVERIFY(lossless);
}

void TestAnsiCodec::canEncode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("german with euro") << QStringLiteral("Grüße € 5") << true;
    // One character outside the page makes the whole text fail.
    QTest::newRow("CJK") << QStringLiteral("Achse 中") << false;
    QTest::newRow("A macron") << QString(QChar(0x0100)) << false;
}

void TestAnsiCodec::canEncode() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(qm::ansi::canEncode(text), expected);
}

QTEST_GUILESS_MAIN(TestAnsiCodec)
#include "tst_ansi_codec.moc"
