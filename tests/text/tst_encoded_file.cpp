/*
 * Qt Test suite for CEncodedFile, whose encoding numbers the rows name: 0 ANSI (Windows-1252), 1
 * UTF-8, 2 UTF-16 BE, 3 UTF-16 LE, 4 UTF-32 BE and 5 UTF-32 LE. Data-driven rows fix the exact
 * bytes that Load reads and Save writes, and how the leading mark picks the encoding on Load.
 * Other cases check that a failed Load leaves path, text and encoding as they were, and that Save
 * goes through a side file named by appending "$temp$.tmp" to the path. The static LCh, RCh and
 * MCh accessors are checked to read or write single UTF-16 units, giving 0 or doing nothing when
 * out of range. Every file case works in its own QTemporaryDir.
 */
#include "text/encoded_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Reading and writing CEncodedFile's encodings byte for byte, the safe save, and the
// character accessors.
class TestEncodedFile : public QObject {
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void save_data();
    void save();
    void roundTrip_data();
    void roundTrip();
    void loadFailureChangesNothing_data();
    void loadFailureChangesNothing();
    void saveWithEmptyPathTouchesNothing();
    void saveOverExistingFile();
    void saveUnknownEncodingWritesNothing_data();
    void saveUnknownEncodingWritesNothing();
    void saveIntoMissingFolderFails();
    void saveKeepsTempWhenOldFileStays();
    void readCharacter_data();
    void readCharacter();
    void writeCharacter_data();
    void writeCharacter();

private:
    static QByteArray readFile(const QString &path);
    static void writeFile(const QString &path, const QByteArray &bytes);
};

namespace {
// Picks which accessor a row calls: LCh, RCh, or MCh with its position.
enum class Side { Left, Right, Middle };

// "FF FE 41" and the like; the blanks only help the eye.
QByteArray hex(const char *bytes) {
    return QByteArray::fromHex(bytes);
}

// "a", U+1F600 as a surrogate pair, "ä"
const QString kNonBmp = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QChar(0xE4);
} // namespace

// Lets QTest data columns hold Side values.
Q_DECLARE_METATYPE(Side)

QByteArray TestEncodedFile::readFile(const QString &path) {
    QFile f(path);
    // A marker no expected content equals, so a missing file fails even a comparison against empty
    // bytes.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

void TestEncodedFile::writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

void TestEncodedFile::load_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint32>("encoding");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero-length file") << QByteArray() << 0 << QString();
    QTest::newRow("ANSI Windows-1252")
        << hex("47 72 FC DF 20 80 0D 0A") << 0 << QStringLiteral("Grüß €\r\n");
    // The next three rows hold only the start of a mark, and each falls back to ANSI.
    QTest::newRow("single byte FF is ANSI") << hex("FF") << 0 << QStringLiteral("ÿ");
    QTest::newRow("EF BB without BF is ANSI") << hex("EF BB 41") << 0 << QStringLiteral("ï»A");
    QTest::newRow("00 00 FE without FF is ANSI")
        << hex("00 00 FE") << 0 << QString(QChar(0)) + QChar(0) + QChar(0xFE);
    QTest::newRow("UTF-8 outside the BMP")
        << hex("EF BB BF  61  F0 9F 98 80  C3 A4") << 1 << kNonBmp;
    // Load strips only the first mark; the second one becomes U+FEFF in the text, and the zero
    // byte stays as U+0000.
    QTest::newRow("UTF-8 keeps a second mark and zero bytes")
        << hex("EF BB BF  EF BB BF 41 00 42") << 1
        << QString(QChar(0xFEFF)) + QLatin1Char('A') + QChar(0) + QLatin1Char('B');
    QTest::newRow("UTF-8 mark only") << hex("EF BB BF") << 1 << QString();
    QTest::newRow("UTF-16 BE") << hex("FE FF  00 41  20 AC") << 2 << QStringLiteral("A€");
    QTest::newRow("UTF-16 BE mark only") << hex("FE FF") << 2 << QString();
    // After the mark, 41 00 and 42 00 give "AB" and the lone 43 is dropped.
    QTest::newRow("UTF-16 LE odd length drops last byte")
        << hex("FF FE  41 00  42 00  43") << 3 << QStringLiteral("AB");
    // Three bytes are too few for the four-byte UTF-32 LE mark, so FF FE counts as the UTF-16 LE
    // mark and the single 00 after it is dropped.
    QTest::newRow("FF FE 00 is UTF-16 LE with an incomplete unit")
        << hex("FF FE 00") << 3 << QString();
    // FF FE 00 00 is taken as the UTF-32 LE mark, so 41 00 42 00 is one unit and only its low
    // half, 0x0041, is kept.
    QTest::newRow("UTF-16 LE starting with U+0000 reads as UTF-32 LE")
        << hex("FF FE 00 00  41 00 42 00") << 5 << QStringLiteral("A");
    // The unit 41 00 12 34 keeps its low half 0x0041, giving "A"; AC 20 01 00 is 0x000120AC, whose
    // low half 0x20AC gives "€".
    QTest::newRow("UTF-32 LE ignores the upper half")
        << hex("FF FE 00 00  41 00 12 34  AC 20 01 00") << 5 << QStringLiteral("A€");
    // 56 78 20 AC gives 0x20AC, "€"; the last three bytes make no whole unit.
    QTest::newRow("UTF-32 BE drops three trailing bytes")
        << hex("00 00 FE FF  00 00 00 41  56 78 20 AC  00 00 00") << 4 << QStringLiteral("A€");
}

void TestEncodedFile::load() {
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, encoding);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    writeFile(path, bytes);

    CEncodedFile file;
    // Encoding 3 and text "old" are set beforehand, so each row shows Load replacing both, even
    // for a zero-length file.
    file.setEncoding(3);
    file.setText(QStringLiteral("old"));
    QString reason;
    QVERIFY2(file.Load(path, &reason), qPrintable(reason));
    QCOMPARE(file.Path(), path);
    QCOMPARE(file.Encoding(), encoding);
    QCOMPARE(file.Text(), text);
}

void TestEncodedFile::save_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ANSI") << QStringLiteral("Grüß €\r\n") << 0 << hex("47 72 FC DF 20 80 0D 0A");
    // A character outside Windows-1252 is written as '?' (3F).
    QTest::newRow("ANSI lacking a character") << QStringLiteral("aЖb") << 0 << hex("61 3F 62");
    QTest::newRow("ANSI empty") << QString() << 0 << QByteArray();
    QTest::newRow("UTF-8 outside the BMP")
        << kNonBmp << 1 << hex("EF BB BF  61  F0 9F 98 80  C3 A4");
    // Unlike ANSI, an empty text in UTF-8 still writes the three-byte mark.
    QTest::newRow("UTF-8 empty gives the mark") << QString() << 1 << hex("EF BB BF");
    QTest::newRow("UTF-16 BE") << QStringLiteral("A€") << 2 << hex("FE FF  00 41  20 AC");
    QTest::newRow("UTF-16 LE") << QStringLiteral("A€") << 3 << hex("FF FE  41 00  AC 20");
    QTest::newRow("UTF-16 LE empty gives the mark") << QString() << 3 << hex("FF FE");
    // U+1F600 is not written as the single unit 0001F600; each of its UTF-16 halves, D83D and
    // DE00, becomes a 32-bit unit of its own.
    QTest::newRow("UTF-32 BE one unit per surrogate half")
        << kNonBmp << 4 << hex("00 00 FE FF  00 00 00 61  00 00 D8 3D  00 00 DE 00  00 00 00 E4");
    QTest::newRow("UTF-32 LE one unit per surrogate half")
        << kNonBmp << 5 << hex("FF FE 00 00  61 00 00 00  3D D8 00 00  00 DE 00 00  E4 00 00 00");
}

void TestEncodedFile::save() {
    QFETCH(QString, text);
    QFETCH(qint32, encoding);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    CEncodedFile file;
    file.setPath(path);
    file.setText(text);
    file.setEncoding(encoding);
    QString reason;
    QVERIFY2(file.Save(&reason), qPrintable(reason));
    QCOMPARE(readFile(path), bytes);
    // Only the target remains, so the side file used during the save is gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
}

void TestEncodedFile::roundTrip_data() {
    QTest::addColumn<qint32>("encoding");
    QTest::addColumn<QString>("text");

    const QString latin = QStringLiteral("Zeile 1\r\nZeile 2\täöü €");
    QTest::newRow("ANSI") << 0 << latin;
    QTest::newRow("UTF-8") << 1 << latin + kNonBmp;
    // The text's own U+FEFF survives: Save writes a mark in front of it, and Load strips only that
    // one, as in the load row with a second mark.
    QTest::newRow("UTF-8 text starting with U+FEFF") << 1 << QString(QChar(0xFEFF)) + latin;
    QTest::newRow("UTF-16 BE") << 2 << latin + kNonBmp;
    QTest::newRow("UTF-16 LE") << 3 << latin + kNonBmp;
    QTest::newRow("UTF-32 BE") << 4 << latin + kNonBmp;
    QTest::newRow("UTF-32 LE") << 5 << latin + kNonBmp;
}

void TestEncodedFile::roundTrip() {
    QFETCH(qint32, encoding);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CEncodedFile out;
    out.setPath(dir.filePath(QStringLiteral("round.txt")));
    out.setText(text);
    out.setEncoding(encoding);
    QVERIFY(out.Save());

    CEncodedFile in;
    QVERIFY(in.Load(out.Path()));
    QCOMPARE(in.Encoding(), encoding);
    QCOMPARE(in.Text(), text);
}

void TestEncodedFile::loadFailureChangesNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("file above the size limit") << "large";
    QTest::newRow("FIFO, which would block") << "fifo";
    QTest::newRow("device, which never ends") << "device";
}

void TestEncodedFile::loadFailureChangesNothing() {
    QFETCH(QString, kind);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    // The "missing" kind needs no setup, because the path is never created.
    if (kind == QLatin1String("large")) {
        // A sparse file: large for Load, cheap for the disk.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over the limit, which is enough to reach Load's size check.
        QVERIFY(f.resize(CEncodedFile::kMaxFileBytes + 1));
    } else if (kind == QLatin1String("fifo")) {
        // Reading a FIFO with no writer would wait forever, so Load has to refuse it before
        // reading.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // A link to /dev/zero, a device that yields zero bytes without end.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }

    CEncodedFile file;
    file.setPath(QStringLiteral("before"));
    file.setText(QStringLiteral("kept"));
    // Every field is given a value beforehand, so the checks after the failure can see that none
    // of them changed.
    file.setEncoding(2);
    QString reason;
    QVERIFY(!file.Load(path, &reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(file.Path(), QStringLiteral("before"));
    QCOMPARE(file.Text(), QStringLiteral("kept"));
    QCOMPARE(file.Encoding(), 2);
}

void TestEncodedFile::saveWithEmptyPathTouchesNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The temporary name of an empty path would be "$temp$.tmp" in the current folder.
    const QString oldCurrent = QDir::currentPath();
    // The current folder is switched for the save and restored before any check, because a failed
    // check returns at once and would leave it switched.
    QVERIFY(QDir::setCurrent(dir.path()));
    // A file of that name already exists and must come out of the save unchanged.
    writeFile(dir.filePath(QStringLiteral("$temp$.tmp")), "keep");

    CEncodedFile file;
    file.setText(QStringLiteral("text"));
    file.setEncoding(1);
    const bool saved = file.Save();
    QDir::setCurrent(oldCurrent);

    QVERIFY(!saved);
    // Hidden is included so that dot-files left behind would be counted too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("$temp$.tmp")});
    QCOMPARE(readFile(dir.filePath(QStringLiteral("$temp$.tmp"))), QByteArray("keep"));
}

void TestEncodedFile::saveOverExistingFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    // The old content is longer than the new, so any bytes left after the 8 new ones would show in
    // the comparison below.
    writeFile(path, "a much longer old content that must disappear");
    // A temporary file left behind by an earlier interrupted save.
    writeFile(path + QStringLiteral("$temp$.tmp"), "stale");

    CEncodedFile file;
    // Load sets the path; the encoding it finds is then overridden with 3.
    QVERIFY(file.Load(path));
    file.setText(QStringLiteral("neu"));
    file.setEncoding(3);
    QVERIFY(file.Save());

    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("data.txt")});
    // "neu" as UTF-16 LE after its mark: 8 bytes in all.
    QCOMPARE(readFile(path), hex("FF FE  6E 00  65 00  75 00"));
}

void TestEncodedFile::saveUnknownEncodingWritesNothing_data() {
    QTest::addColumn<qint32>("encoding");
    // 6 is one past the last encoding, 5; 9 and -1 are further out on each side.
    QTest::newRow("6") << 6;
    QTest::newRow("9") << 9;
    QTest::newRow("-1") << -1;
}

void TestEncodedFile::saveUnknownEncodingWritesNothing() {
    QFETCH(qint32, encoding);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    writeFile(path, "old content");

    CEncodedFile file;
    file.setPath(path);
    file.setText(QStringLiteral("new"));
    file.setEncoding(encoding);
    QString reason;
    QVERIFY(!file.Save(&reason));
    QVERIFY(!reason.isEmpty());
    // A failed save leaves the old content in place and no side file behind.
    QCOMPARE(readFile(path), QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("data.txt")});
}

void TestEncodedFile::saveIntoMissingFolderFails() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CEncodedFile file;
    file.setPath(dir.filePath(QStringLiteral("missing/out.txt")));
    file.setText(QStringLiteral("x"));
    QString reason;
    QVERIFY(!file.Save(&reason));
    QVERIFY(!reason.isEmpty());
    // The missing folder is not created either: the temporary folder stays empty.
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestEncodedFile::saveKeepsTempWhenOldFileStays() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder under the target's name cannot be removed as a file.
    const QString path = dir.filePath(QStringLiteral("target"));
    // mkpath gives the target folder a child, so it is not empty.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("target/inner")));

    CEncodedFile file;
    file.setPath(path);
    file.setText(QStringLiteral("complete"));
    QVERIFY(!file.Save());
    QVERIFY(QFileInfo(path).isDir());
    // The side file keeps the full new text when the target cannot be replaced. Its bytes are
    // plain ASCII, so the default encoding of a new CEncodedFile writes no mark.
    QCOMPARE(readFile(path + QStringLiteral("$temp$.tmp")), QByteArray("complete"));
}

void TestEncodedFile::readCharacter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Side>("side");
    QTest::addColumn<qint32>("position");
    QTest::addColumn<qint32>("code");

    // Positions count from 1: position 3 of "abcde" is 'c', code 99.
    QTest::newRow("MCh position 3 of five") << QStringLiteral("abcde") << Side::Middle << 3 << 99;
    QTest::newRow("MCh first") << QStringLiteral("abcde") << Side::Middle << 1 << 97;
    QTest::newRow("MCh last") << QStringLiteral("abcde") << Side::Middle << 5 << 101;
    // kNonBmp holds the UTF-16 units 'a', D83D, DE00 and E4, so position 3 is the low surrogate,
    // not a whole code point.
    QTest::newRow("MCh surrogate half") << kNonBmp << Side::Middle << 3 << 0xDE00;
    // LCh and RCh take no position; the rows pass 0 only to fill the column.
    QTest::newRow("LCh") << QStringLiteral("€x") << Side::Left << 0 << 0x20AC;
    QTest::newRow("RCh") << QStringLiteral("x€") << Side::Right << 0 << 0x20AC;
    // Position 0 and positions past the end both read as 0, never an error.
    QTest::newRow("MCh position 0 gives 0") << QStringLiteral("abc") << Side::Middle << 0 << 0;
    QTest::newRow("MCh beyond the end gives 0") << QStringLiteral("abc") << Side::Middle << 4 << 0;
    QTest::newRow("LCh of empty gives 0") << QString() << Side::Left << 0 << 0;
    QTest::newRow("RCh of empty gives 0") << QString() << Side::Right << 0 << 0;
}

void TestEncodedFile::readCharacter() {
    QFETCH(QString, text);
    QFETCH(Side, side);
    QFETCH(qint32, position);
    QFETCH(qint32, code);

    switch (side) {
    case Side::Left:
        QCOMPARE(CEncodedFile::LCh(text), code);
        break;
    case Side::Right:
        QCOMPARE(CEncodedFile::RCh(text), code);
        break;
    case Side::Middle:
        QCOMPARE(CEncodedFile::MCh(text, position), code);
        break;
    }
}

void TestEncodedFile::writeCharacter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Side>("side");
    QTest::addColumn<qint32>("position");
    QTest::addColumn<qint32>("newValue");
    QTest::addColumn<QString>("expected");

    QTest::newRow("MCh 65 at position 3")
        << QStringLiteral("abcde") << Side::Middle << 3 << 65 << QStringLiteral("abAde");
    // 0x120AC keeps only its low half, 0x20AC, which is "€".
    QTest::newRow("MCh takes the low 16 bits")
        << QStringLiteral("abcde") << Side::Middle << 5 << 0x120AC << QStringLiteral("abcd€");
    QTest::newRow("LCh") << QStringLiteral("abc") << Side::Left << 0 << 0x5A
                         << QStringLiteral("Zbc");
    QTest::newRow("RCh") << QStringLiteral("abc") << Side::Right << 0 << 0x5A
                         << QStringLiteral("abZ");
    // Out-of-range positions and empty texts leave the text as it was.
    QTest::newRow("MCh position 0 does nothing")
        << QStringLiteral("abc") << Side::Middle << 0 << 65 << QStringLiteral("abc");
    QTest::newRow("MCh beyond the end does nothing")
        << QStringLiteral("abc") << Side::Middle << 4 << 65 << QStringLiteral("abc");
    QTest::newRow("LCh of empty does nothing") << QString() << Side::Left << 0 << 65 << QString();
    QTest::newRow("RCh of empty does nothing") << QString() << Side::Right << 0 << 65 << QString();
}

void TestEncodedFile::writeCharacter() {
    QFETCH(QString, text);
    QFETCH(Side, side);
    QFETCH(qint32, position);
    QFETCH(qint32, newValue);
    QFETCH(QString, expected);

    switch (side) {
    case Side::Left:
        // The forms that take a new value write into text in place; readCharacter uses the forms
        // that only read.
        CEncodedFile::LCh(text, newValue);
        break;
    case Side::Right:
        CEncodedFile::RCh(text, newValue);
        break;
    case Side::Middle:
        CEncodedFile::MCh(text, position, newValue);
        break;
    }
    QCOMPARE(text, expected);
}

// A QCoreApplication is enough, since no case needs widgets.
QTEST_GUILESS_MAIN(TestEncodedFile)
#include "tst_encoded_file.moc"
