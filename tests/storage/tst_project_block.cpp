/*
 * Tests the block that writeProject appends after the statistics of a project file to keep the
 * level angle, the PDF page and the PDF resolution, and how readProject reads it. sample() builds
 * one fixed project, and withoutBlock() writes it with those three fields at values that write no
 * block. fileWithTail() appends hand-made lines so that damaged or unusual blocks can be fed to
 * the reader. The block is read all or nothing: one malformed known value, or a missing end line,
 * drops every value in it.
 */
#include "common/ansi_codec.h"
#include "storage/project_file.h"

#include <QLocale>
#include <QtTest>

using namespace qm;

namespace {

// A small project with two points and statistics.
ProjectState sample() {
    // The fourth xAchse value comes back as xAchse.top, which shows that the part before the block
    // still reads.
    ProjectState s;
    s.picturePath = QStringLiteral("/pics/chart.png");
    s.formWidth = 9600;
    s.formHeight = 7200;
    s.xAchse = {734, 6000, 30, 4515.5f};
    s.txtStartX = QStringLiteral("0");
    s.txtEndeX = QStringLiteral("100");
    s.txtFormatX = QStringLiteral("0.00");
    s.txtAchsendicke = QStringLiteral("2");
    s.txtErg = QStringLiteral("1.00\t2.00\r\n3.50\t4.25\r\n");
    s.txtAvg = QStringLiteral("Mittelwert\t2.50\r\n");
    return s;
}

// The file as it was written before the block existed: the last line is the statistics' end.
QByteArray withoutBlock(const ProjectState &s) {
    // Angle 0, no page and the default resolution are exactly the values that write no block, so
    // these bytes end with the statistics' end line.
    ProjectState plain = s;
    plain.levelAngle = 0;
    plain.pdfPage.reset();
    plain.pdfDpi = kDefaultPdfDpi;
    return writeProject(plain);
}

// The sample's file with `tail` (lines joined by CR LF) after the statistics' end line.
QByteArray fileWithTail(const QStringList &tail) {
    // The sample's path is plain ASCII, so the file is written in the ANSI encoding; the tail is
    // encoded the same way, with CR LF after every line.
    QByteArray bytes = withoutBlock(sample());
    for (const QString &line : tail)
        bytes += ansi::encode(line + QLatin1String("\r\n"));
    return bytes;
}

// Any file that cannot be read gives a default ProjectRead, so the tests compare fields instead of
// checking the outer optional.
ProjectRead readBack(const QByteArray &bytes) {
    const ProjectFileRead file = readProject(bytes, QStringLiteral("/pics/chart.qlm"));
    return file.project.value_or(ProjectRead());
}

// The key holds "ö": one byte in the ANSI file, C3 B6 in a UTF-8 one.
const QString kAufloesung = QStringLiteral("Bild.Aufl\u00f6sung:");

} // namespace

// The block of our own after the statistics: written only when needed, read when whole.
class tst_ProjectBlock : public QObject {
    Q_OBJECT

private slots:
    // writesTheBlock switches to a German locale, so every test starts and ends in the C locale.
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void defaultsWriteNoBlock() {
        const ProjectState s = sample();
        const QByteArray bytes = writeProject(s);
        // The file ends with the statistics' end line and contains no "Quillmeter", so defaults
        // add no block.
        QVERIFY(bytes.endsWith("//txtAvg Anfang:\r\nMittelwert\t2.50\r\n\r\ntxtAvg Ende:\\\\\r\n"));
        QVERIFY(!bytes.contains("Quillmeter"));
        // An angle too small for six decimals is no turn.
        ProjectState tiny = s;
        // At six decimals ±4e-7 rounds to zero, so the angle counts as no turn and the bytes stay
        // identical; 0.000001 is the smallest angle written.
        tiny.levelAngle = 4e-7;
        QCOMPARE(writeProject(tiny), bytes);
        tiny.levelAngle = -4e-7;
        QCOMPARE(writeProject(tiny), bytes);
        // A file without the block leaves all three values empty rather than 0 or 300.
        const ProjectRead r = readBack(bytes);
        QVERIFY(!r.levelAngle);
        QVERIFY(!r.pdfPage);
        QVERIFY(!r.pdfDpi);
    }

    // The angle is written with at most six decimals and no trailing zeros: -3.1234567 becomes
    // -3.123457, and 10.0 becomes 10. The lines come in the order angle, page, resolution. The
    // resolution is written with every page, even at 300, but alone only when it differs from 300.
    void writesTheBlock_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("page"); // 0: none
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QStringList>("lines");
        const QString drehung = QStringLiteral("Bild.Drehung:");
        QTest::newRow("angle") << 0.41 << 0 << 300 << QStringList{drehung + "0.41"};
        QTest::newRow("negative angle, six decimals")
            << -3.1234567 << 0 << 300 << QStringList{drehung + "-3.123457"};
        QTest::newRow("whole angle") << 10.0 << 0 << 300 << QStringList{drehung + "10"};
        QTest::newRow("smallest angle written")
            << 0.000001 << 0 << 300 << QStringList{drehung + "0.000001"};
        QTest::newRow("page at the default resolution")
            << 0.0 << 3 << 300 << QStringList{QStringLiteral("Bild.Seite:3"), kAufloesung + "300"};
        QTest::newRow("page, resolution and angle")
            << -0.5 << 12 << 600
            << QStringList{drehung + "-0.5", QStringLiteral("Bild.Seite:12"), kAufloesung + "600"};
        QTest::newRow("resolution alone") << 0.0 << 0 << 150 << QStringList{kAufloesung + "150"};
    }
    void writesTheBlock() {
        QFETCH(double, angle);
        QFETCH(int, page);
        QFETCH(int, dpi);
        QFETCH(QStringList, lines);
        ProjectState s = sample();
        s.levelAngle = angle;
        if (page > 0)
            s.pdfPage = page;
        s.pdfDpi = dpi;
        // A German locale writes decimal commas elsewhere; the block keeps its point.
        QLocale::setDefault(QLocale(QLocale::German));
        const QByteArray bytes = writeProject(s);
        const QByteArray before = withoutBlock(s);
        // The block is the whole difference from the block-less file, so writing it never changes
        // an earlier line.
        QVERIFY(bytes.startsWith(before));
        QStringList block{QStringLiteral("//Quillmeter Anfang:")};
        block += lines;
        block << QStringLiteral("Quillmeter Ende:\\\\");
        QCOMPARE(bytes.mid(before.size()),
                 ansi::encode(block.join(QLatin1String("\r\n")) + QLatin1String("\r\n")));

        const ProjectRead r = readBack(bytes);
        QCOMPARE(r.txtErg, std::optional<QString>(s.txtErg));
        QCOMPARE(r.txtAvg, std::optional<QString>(s.txtAvg));
        QCOMPARE(r.levelAngle.has_value(), angle != 0);
        // "Bild.Drehung:" has 13 characters, so the rest of the line is the written value: the
        // angle read back is the rounded -3.123457, not the -3.1234567 that was set.
        if (r.levelAngle)
            QCOMPARE(*r.levelAngle, QString(lines.first()).mid(13).toDouble());
        QCOMPARE(r.pdfPage, page > 0 ? std::optional<int>(page) : std::nullopt);
        // The resolution is read back exactly when it was written: with a page, or when it is not
        // 300.
        QCOMPARE(r.pdfDpi, page > 0 || dpi != 300 ? std::optional<int>(dpi) : std::nullopt);
        // What is read back is written again byte for byte.
        ProjectState again = s;
        // The read values are turned back into state defaults, 0 and kDefaultPdfDpi, so that
        // rewriting can reproduce the bytes.
        again.levelAngle = r.levelAngle.value_or(0);
        again.pdfPage = r.pdfPage;
        again.pdfDpi = r.pdfDpi.value_or(kDefaultPdfDpi);
        QCOMPARE(writeProject(again), bytes);
    }

    void readsKeysInAnyOrder() {
        // Unknown keys, even ones with more colons in them, are skipped, and known keys may come
        // in any order.
        const ProjectRead r = readBack(fileWithTail({
            QStringLiteral("//Quillmeter Anfang:"),
            kAufloesung + "1200",
            QStringLiteral("Bild.Kontrast:7"),
            QStringLiteral("Bild.Seite:2"),
            QStringLiteral("Zukunft.Liste:a:b:c"),
            QStringLiteral("Bild.Drehung:-9.75"),
            QStringLiteral("Quillmeter Ende:\\\\"),
        }));
        QCOMPARE(r.levelAngle, std::optional<double>(-9.75));
        QCOMPARE(r.pdfPage, std::optional<int>(2));
        QCOMPARE(r.pdfDpi, std::optional<int>(1200));
        QCOMPARE(r.txtAvg, std::optional<QString>(sample().txtAvg));
    }

    // Every row damages one thing next to an otherwise valid angle, so a read angle would show
    // that part of a damaged block was used. A value must be a plain decimal with a point, and an
    // angle may reach 10 but not 10.5. A key may appear only once. The page must be a whole number
    // of at least 1. Keys are case-sensitive, and the end line needs two backslashes.
    void damagedBlockChangesNothing_data() {
        QTest::addColumn<QStringList>("tail");
        const QString start = QStringLiteral("//Quillmeter Anfang:");
        const QString end = QStringLiteral("Quillmeter Ende:\\\\");
        const QString angle = QStringLiteral("Bild.Drehung:1.5");
        QTest::newRow("no end line") << QStringList{start, angle};
        QTest::newRow("end line with one backslash")
            << QStringList{start, angle, QStringLiteral("Quillmeter Ende:\\")};
        QTest::newRow("decimal comma")
            << QStringList{start, QStringLiteral("Bild.Drehung:1,5"), end};
        QTest::newRow("exponent") << QStringList{start, QStringLiteral("Bild.Drehung:1e-3"), end};
        QTest::newRow("blank before the value")
            << QStringList{start, QStringLiteral("Bild.Drehung: 1.5"), end};
        QTest::newRow("no number") << QStringList{start, QStringLiteral("Bild.Drehung:"), end};
        QTest::newRow("angle beyond ten degrees")
            << QStringList{start, QStringLiteral("Bild.Drehung:10.5"), end};
        QTest::newRow("angle twice")
            << QStringList{start, angle, QStringLiteral("Bild.Drehung:1.5"), end};
        QTest::newRow("page 0") << QStringList{start, angle, QStringLiteral("Bild.Seite:0"), end};
        QTest::newRow("page with decimals")
            << QStringList{start, angle, QStringLiteral("Bild.Seite:2.0"), end};
        QTest::newRow("resolution too low") << QStringList{start, angle, kAufloesung + "50", end};
        QTest::newRow("huge resolution")
            << QStringList{start, angle, kAufloesung + "99999999999999999999", end};
        QTest::newRow("line without a key")
            << QStringList{start, angle, QStringLiteral("1.5"), end};
        QTest::newRow("key in another case is unknown")
            << QStringList{start, QStringLiteral("bild.drehung:1.5"), end};
    }
    void damagedBlockChangesNothing() {
        QFETCH(QStringList, tail);
        const ProjectRead r = readBack(fileWithTail(tail));
        QVERIFY(!r.levelAngle);
        QVERIFY(!r.pdfPage);
        QVERIFY(!r.pdfDpi);
        // Everything before the block is read as always.
        QCOMPARE(r.txtErg, std::optional<QString>(sample().txtErg));
        QCOMPARE(r.txtAvg, std::optional<QString>(sample().txtAvg));
        // 4515.5 is the sample's fourth xAchse value.
        QCOMPARE(r.xAchse.top, std::optional<float>(4515.5f));
    }

    // Only empty lines may stand between the statistics' end line and the block, while any lines
    // may follow the block. The start line must match exactly, without a trailing blank.
    void blockIsFoundOnlyAfterTheStatistics_data() {
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<bool>("read");
        const QString start = QStringLiteral("//Quillmeter Anfang:");
        const QString end = QStringLiteral("Quillmeter Ende:\\\\");
        const QString angle = QStringLiteral("Bild.Drehung:2");
        QTest::newRow("empty lines before it")
            << QStringList{QString(), QString(), start, angle, end} << true;
        QTest::newRow("empty line inside it") << QStringList{start, QString(), angle, end} << true;
        QTest::newRow("lines after it")
            << QStringList{start, angle, end, QStringLiteral("junk")} << true;
        QTest::newRow("another line before it")
            << QStringList{QStringLiteral("junk"), start, angle, end} << false;
        QTest::newRow("start line with a blank")
            << QStringList{QStringLiteral("//Quillmeter Anfang: "), angle, end} << false;
    }
    void blockIsFoundOnlyAfterTheStatistics() {
        QFETCH(QStringList, tail);
        QFETCH(bool, read);
        const ProjectRead r = readBack(fileWithTail(tail));
        QCOMPARE(r.levelAngle, read ? std::optional<double>(2) : std::nullopt);
        QCOMPARE(r.txtAvg, std::optional<QString>(sample().txtAvg));
    }

    void blockInsideAnUnfinishedStatisticsIsText() {
        // Without its end line the statistics run to the end of the file and take the block
        // as lines of text; no value is taken from it.
        QByteArray bytes = withoutBlock(sample());
        // This drops the statistics' end line, 16 bytes with its CR LF, so the statistics are left
        // unfinished.
        bytes.chop(int(qstrlen("txtAvg Ende:\\\\\r\n")));
        bytes += "//Quillmeter Anfang:\r\nBild.Drehung:2\r\nQuillmeter Ende:\\\\\r\n";
        const ProjectRead r = readBack(bytes);
        QVERIFY(!r.levelAngle);
        // The block's lines are part of the statistics text, which shows they were taken as text.
        QVERIFY(r.txtAvg->contains(QLatin1String("Bild.Drehung:2")));
    }

    void utf8ProjectKeepsTheBlock() {
        // A name without a Windows-1252 byte makes the file UTF-8; the block's "ö" comes back.
        ProjectState s = sample();
        // The Cyrillic name has no Windows-1252 byte, so the file becomes UTF-8 with a byte order
        // mark.
        s.picturePath = QStringLiteral("/pics/\u0433\u0440\u0430\u0444\u0438\u043a.png");
        s.pdfPage = 4;
        s.pdfDpi = 72;
        const QByteArray bytes = writeProject(s);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains("Bild.Aufl\xC3\xB6sung:72\r\n"));
        const ProjectRead r = readBack(bytes);
        QCOMPARE(r.pdfPage, std::optional<int>(4));
        QCOMPARE(r.pdfDpi, std::optional<int>(72));
    }
};

QTEST_MAIN(tst_ProjectBlock)
#include "tst_project_block.moc"
