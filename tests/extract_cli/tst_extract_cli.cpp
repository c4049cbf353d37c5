/*
 * Tests quillmeter-extract from outside. Each case writes a picture or PDF into a temporary
 * directory and starts the built program through extract_run::extract, with the display variables
 * removed. It then reads back the exit status, standard output and standard error. On success the
 * program prints tab-separated lines; rows() parses them into picture positions and values, which
 * are compared with the drawn geometry through charts::measure or known lines and disc centres.
 * initTestCase must run first: it draws the shared sine chart and two-page PDF that later slots
 * and the exitStatus placeholders use. File-scope helpers build inputs Qt cannot write directly:
 * an uncompressed GIF, a PNG claiming a huge height, and a turned copy of a chart.
 */
#include "curve_charts.h"
#include "hostile_files.h"
#include "pdf_fixtures.h"
#include "tests/extract_cli/extract_run.h"
#include "turned_chart.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// quillmeter-extract run as a user runs it: its exit statuses and messages, and real curves
// read from pictures in every format the program reads.
class TestExtractCli : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase before every other slot, so m_sine, m_sineChart and m_pdf exist
    // when later tests use them; each slot with a _data partner runs once per row that partner
    // adds.
    void initTestCase();
    void exitStatus_data();
    void exitStatus();
    void lineInEveryFormat_data();
    void lineInEveryFormat();
    void stepsShareXValues();
    void boxLimitsTheLine();
    void boxBeyondThePictureIsCutToIt_data();
    void boxBeyondThePictureIsCutToIt();
    void colourChoosesTheLine();
    void gapDecidesHowFarDashesAreFollowed();
    void printLevel_data();
    void printLevel();
    void levelGivesTheUnturnedPoints_data();
    void levelGivesTheUnturnedPoints();
    void pdfPositionsScaleWithDpi();
    void pdfWithoutItsModule();
    void pdfTextInAStandardFont_data();
    void pdfTextInAStandardFont();
    void markersOfASeries();

private:
    // Every picture and PDF the tests write goes here, and these paths are what the program
    // receives; the directory and its files go when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_sine; // a red sine, 2 px, on a 600 × 400 PNG
    QString m_pdf;  // two pages; the second has a sloped line
    // Kept besides the PNG path so tests can reuse its click point and its mapping from picture
    // position to value, both needed to build arguments and to check output.
    charts::CurveChart m_sineChart;
};

namespace {

using extract_run::extract;
using extract_run::Run;

// One line of the program's standard output: the position in picture pixels and the values X and Y
// it maps to.
struct Row {
    QPointF picture;
    qm::PlotValue value;
};

// The printed lines: picture x, picture y, X, Y, tab-separated with '.' decimal points.
std::optional<std::vector<Row>> rows(const QByteArray &out) {
    // Empty lines, including the one after the final newline, are skipped, so empty output gives
    // an empty vector rather than nullopt; the tests check for nullopt before using the rows.
    std::vector<Row> r;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split('\t');
        // A line with other than four tab-separated fields makes the whole result nullopt, not
        // just that row.
        if (f.size() != 4)
            return std::nullopt;
        bool ok[4];
        r.push_back({QPointF(f[0].toDouble(&ok[0]), f[1].toDouble(&ok[1])),
                     {f[2].toDouble(&ok[2]), f[3].toDouble(&ok[3])}});
        // The row is pushed before the check, but on failure the vector is dropped along with it,
        // so no half-parsed row reaches a caller.
        if (!(ok[0] && ok[1] && ok[2] && ok[3]))
            return std::nullopt;
    }
    return r;
}

// The axes of a chart as arguments: the box corners and the values there.
QStringList axes(const charts::CurveChart &c) {
    // Each axis holds two picture positions p0 and p1 and the values u0 and u1 there; on a log
    // axis u is read as a base-10 exponent, so value() turns u = 2 into 100 and the argument
    // carries the plotted value.
    const auto &x = c.mapping.xAxis();
    const auto &y = c.mapping.yAxis();
    auto value = [](const qm::PlotMapping::Axis &a, double u) {
        // Seventeen significant digits carry every double exactly, so the program rebuilds the
        // very mapping the chart was drawn with, and tests can compare its values at 1e-3 or
        // tighter.
        return QString::number(a.log ? std::pow(10.0, u) : u, 'g', 17);
    };
    QStringList a{QStringLiteral("--x"),
                  QStringLiteral("%1=%2,%3=%4")
                      .arg(x.p0, 0, 'g', 17)
                      .arg(value(x, x.u0))
                      .arg(x.p1, 0, 'g', 17)
                      .arg(value(x, x.u1)),
                  QStringLiteral("--y"),
                  QStringLiteral("%1=%2,%3=%4")
                      .arg(y.p0, 0, 'g', 17)
                      .arg(value(y, y.u0))
                      .arg(y.p1, 0, 'g', 17)
                      .arg(value(y, y.u1))};
    // --log-y is added only when the chart's Y axis is logarithmic, as for the LogExponential
    // chart of stepsShareXValues.
    if (y.log)
        a << QStringLiteral("--log-y");
    return a;
}

// Three decimals in fixed notation: (312.5, 260.41667) becomes "312.500,260.417", the form --at
// takes and the form CLICK is replaced with in exitStatus.
QString at(QPointF p) {
    return QStringLiteral("%1,%2").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
}

// A GIF of `image` (at most 256 colours) without compression: every pixel its own code, the
// table cleared before it would need wider codes. Qt writes no GIF.
QByteArray gif(const QImage &source) {
    // ThresholdDither maps each pixel to its nearest palette entry without spreading error to its
    // neighbours; colours beyond the 256 that Format_Indexed8 holds are merged into the palette Qt
    // picks.
    const QImage image = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    // The bytes follow the GIF89a layout: signature, width and height as little-endian 16-bit
    // words through word(), a flags byte, background index and aspect byte, then the colour table.
    QByteArray b("GIF89a");
    auto word = [&](int v) {
        b.append(char(v & 0xff));
        b.append(char((v >> 8) & 0xff));
    };
    word(image.width());
    word(image.height());
    b.append(char(0xF7)).append(char(0)).append(char(0));
    // Entries past the image's own palette are written as black, so the table always has 256
    // entries of three bytes.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < image.colorCount() ? image.color(i) : 0;
        b.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    b.append(char(0x2C));
    word(0);
    word(0);
    word(image.width());
    word(image.height());
    // After the image descriptor comes 8, the LZW minimum code size, which makes 256 the clear
    // code and 257 the end code, and all codes start 9 bits wide.
    b.append(char(0)).append(char(8));
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    // Packs each 9-bit code into data least significant bit first and flushes whole bytes. The
    // first code, 256, writes byte 0x00 and leaves one bit pending.
    auto code = [&](int c) {
        bits |= quint32(c) << count;
        count += 9;
        while (count >= 8) {
            data.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    // After a clear code the decoder's next table entry is 258, and each later code adds one.
    // Clearing every 250 pixels keeps it below 512 (258 + 250 = 508), so 9-bit codes stay valid
    // throughout.
    int run = 0;
    code(256);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (run == 250) {
                code(256);
                run = 0;
            }
            code(image.pixelIndex(x, y));
            ++run;
        }
    // 257 ends the data; leftover bits are flushed as a final byte whose high bits are zero.
    code(257);
    if (count > 0)
        data.append(char(bits & 0xff));
    // Image data goes in sub-blocks of at most 255 bytes, each led by its length; 600 bytes become
    // blocks of 255, 255 and 90.
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        b.append(char(block.size())).append(block);
    }
    // A zero-length block ends the image data and 0x3B ends the file.
    b.append(char(0)).append(char(0x3B));
    return b;
}

// Returns the path written, or an empty string when writing fails; callers check for empty with
// QVERIFY before passing it to the program.
QString save(const QTemporaryDir &dir, const QString &name, const QImage &image, const char *format,
             int quality = -1) {
    const QString path = dir.filePath(name);
    // Qt writes no GIF, so GIF bytes come from gif() and go straight into the file; quality has no
    // effect on this branch.
    if (qstrcmp(format, "gif") == 0) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(gif(image)) < 0)
            return {};
        return path;
    }
    // Quality -1 leaves the choice to Qt's writer; lineInEveryFormat passes 92 for JPEG and 95
    // otherwise.
    return image.save(path, format, quality) ? path : QString();
}

// Writes raw bytes such as a PDF or a doctored PNG; a short write counts as failure and gives an
// empty path, so a partly written fixture is not used.
QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// A real PNG of two rows of 100000 pixels whose header claims `height` rows.
QByteArray tallPng(quint32 height) {
    // A Format_Mono image of 100000 × 2 encodes to a small valid PNG; afterwards only the header's
    // height and its CRC change. With 40000 that claims 100000 × 40000 = 4000 megapixels.
    QImage image(100000, 2, QImage::Format_Mono);
    image.fill(0);
    QByteArray claimed = hostile::encoded(image, "png");
    // IHDR comes first: its type at 12, the height at 20, its CRC over type and data at 29.
    qToBigEndian(height, claimed.data() + 20);
    // CRC-32 as PNG uses it: start at all ones, take bits least significant first with the
    // reflected polynomial, invert at the end. 0u - (crc & 1u) is all ones only when the low bit
    // is set, so the polynomial is XORed only then.
    quint32 crc = 0xffffffffu;
    // 17 bytes: the 4-byte chunk type and the 13 bytes of IHDR data, which now hold the new
    // height; a reader that checks CRCs would otherwise reject the chunk.
    for (char c : claimed.mid(12, 17)) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    qToBigEndian(crc ^ 0xffffffffu, claimed.data() + 29);
    return claimed;
}

// A line on page 2 of a 300 × 200 pt PDF, from (50, 150) to (250, 100) pt, y down; page 1 is
// empty there, so a page not chosen finds nothing.
constexpr QPointF kSlopeStart(50, 150), kSlopeEnd(250, 100);
// The callback compares page with 1 for the first page, so it counts pages from 1; the first page
// gets only a text label, away from where the line lies on page 2.
QByteArray slopedLinePdf() {
    return pdf::written(QSizeF(300, 200), 2, [](QPainter &p, int page) {
        p.setRenderHint(QPainter::Antialiasing);
        if (page == 1) {
            p.drawText(QPointF(20, 20), QStringLiteral("Contents"));
            return;
        }
        // FlatCap ends the stroke at the given end points, which pdfPositionsScaleWithDpi relies
        // on when it asks the traced X values to reach within 2 pt of 50 and 250.
        p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(kSlopeStart, kSlopeEnd);
    });
}

// The picture of `image` turned counter-clockwise on screen by `degrees` about its centre, as
// a crooked scan of it would be.
QImage turnedImage(const QImage &image, double degrees) {
    // The white fill gives the corners left uncovered by the turned picture the background colour;
    // a new QImage's pixels are otherwise uninitialised.
    QImage turned(image.size(), QImage::Format_RGB32);
    turned.fill(Qt::white);
    QPainter p(&turned);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Translate, rotate, translate back turns the picture about its centre. On a y-down screen
    // Qt's positive angle turns clockwise, so -degrees gives the counter-clockwise turn the rows
    // mean.
    p.translate(image.width() / 2.0, image.height() / 2.0);
    p.rotate(-degrees);
    p.translate(-image.width() / 2.0, -image.height() / 2.0);
    p.drawImage(0, 0, image);
    return turned;
}

} // namespace

// Builds the fixtures several tests share: the sine chart, its PNG and the two-page PDF; a failure
// here stops the test case before any slot uses an empty path.
void TestExtractCli::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_sineChart = charts::drawCurveChart(charts::Kind::Sine, 2, QSize(600, 400));
    m_sine = save(m_dir, QStringLiteral("sine.png"), m_sineChart.image, "png");
    QVERIFY(!m_sine.isEmpty());
    m_pdf = writeBytes(m_dir, QStringLiteral("two pages.pdf"), slopedLinePdf());
    QVERIFY(!m_pdf.isEmpty());
}

// Each row runs the program once and expects a status and some text of the single error line. The
// rows use 2 for a refused command and 1 when nothing is found. PICTURE, CLICK, TEXT, BLANK, PDF,
// CUT, HUGE and BIG PAGE are replaced in exitStatus.
void TestExtractCli::exitStatus_data() {
    QTest::addColumn<QStringList>("arguments"); // PICTURE stands for the sine chart
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // part of the one line on standard error
    // Picture x 48 maps to X 0 and 564 to X 10; picture y 340 maps to Y 0 and 30 to Y 10, so Y
    // rises upward in the picture.
    const QStringList axes{QStringLiteral("--x"), QStringLiteral("48=0,564=10"),
                           QStringLiteral("--y"), QStringLiteral("340=0,30=10")};
    const QStringList line =
        QStringList{QStringLiteral("PICTURE"), QStringLiteral("--line")} + axes;
    auto with = [&](QStringList more) { return line + more; };
    QTest::newRow("no arguments") << QStringList() << 2 << "Missing: PICTURE";
    QTest::newRow("unknown option") << with({"--at", "1,1", "--fast"}) << 2 << "--fast";
    QTest::newRow("markers and line")
        << with({"--at", "1,1", "--markers"}) << 2 << "either --markers or --line";
    QTest::newRow("no mode") << QStringList{"PICTURE", "--at", "1,1"} + axes << 2
                             << "either --markers or --line";
    QTest::newRow("missing --at") << line << 2 << "Missing: --at";
    QTest::newRow("missing --y") << QStringList{"PICTURE", "--line", "--at",
                                                "1,1",     "--x",    "0=0,10=1"}
                                 << 2 << "Missing: --y";
    QTest::newRow("--at not a position") << with({"--at", "1;1"}) << 2 << "\"1;1\"";
    QTest::newRow("--at without value") << with({"--at"}) << 2 << "--at needs a value";
    QTest::newRow("same x twice") << QStringList{"PICTURE", "--line",  "--at", "1,1",
                                                 "--x",     "5=0,5=1", "--y",  "0=0,9=1"}
                                  << 2 << "--x needs two different positions";
    // Under --log-y a Y value of 0 is refused, with the message that --y needs two different
    // positions.
    QTest::newRow("log axis at zero")
        << QStringList{"PICTURE",     "--line",  "--at", "1,1",        "--x",
                       "48=0,564=10", "--log-y", "--y",  "340=0,30=10"}
        << 2 << "--y needs two different positions";
    QTest::newRow("step and every")
        << with({"--at", "1,1", "--step", "1", "--every", "2"}) << 2 << "either --step or --every";
    QTest::newRow("negative every") << with({"--at", "1,1", "--every", "-2"}) << 2 << "--every";
    // X runs 0 to 10 on these axes, so a step of 1e-9 would give about 1e10 points, above the
    // 10000000 the message names; the message prints the step as 1e-09.
    QTest::newRow("step far too small") << with({"--at", "1,1", "--step", "1e-9"}) << 2
                                        << "--step 1e-09 would give more than 10000000 points";
    QTest::newRow("spacing far too small") << with({"--at", "1,1", "--every", "1e-6"}) << 2
                                           << "--every 1e-06 would give more than 10000000 points";
    QTest::newRow("bad colour") << with({"--at", "1,1", "--colour", "red"}) << 2 << "--colour";
    QTest::newRow("two pictures") << with({"--at", "1,1", "other.png"}) << 2 << "other.png";
    QTest::newRow("missing picture")
        << QStringList{"nothing-here.png", "--line", "--at", "1,1"} + axes << 2
        << "Cannot read the picture";
    QTest::newRow("text as picture")
        << QStringList{"TEXT", "--line", "--at", "1,1"} + axes << 2 << "Cannot read the picture";
    // 600 is the width of the 600 × 400 sine picture, so x = 600 lies at its right edge and is
    // refused.
    QTest::newRow("--at outside") << with({"--at", "600,10"}) << 2 << "outside the picture";
    QTest::newRow("--box outside") << with({"--at", "5,5", "--box", "700,700,800,800"}) << 2
                                   << "--box 700,700,800,800 lies outside the picture";
    // Equal corners give a box without area; the next row shows that 10 and 10.0 count as equal,
    // so a box of no width is refused too.
    QTest::newRow("--box without area") << with({"--at", "300,300", "--box", "300,300,300,300"})
                                        << 2 << "--box 300,300,300,300 is empty";
    QTest::newRow("--box without width")
        << with({"--at", "5,5", "--box", "10,0,10.0,50"}) << 2 << "--box 10,0,10.0,50 is empty";
    QTest::newRow("blank place") << with({"--at", "300,380"}) << 1 << "No curve found at 300,380";
    QTest::newRow("click outside the box") << with({"--at", "300,200", "--box", "0,0,100,100"}) << 2
                                           << "--at 300,200 lies outside --box 0,0,100,100";
    QTest::newRow("marker outside the box")
        << QStringList{"PICTURE", "--markers", "--at", "300,200", "--box", "0,0,100,100"} + axes
        << 2 << "--at 300,200 lies outside --box 0,0,100,100";
    // Numbers beyond range: found, refused or nothing, never a number that is none.
    QTest::newRow("step beyond the curve")
        << QStringList{"PICTURE",        "--line", "--at",        "CLICK",  "--x",
                       "-1000=0,564=10", "--y",    "340=0,30=10", "--step", "1e300"}
        << 1 << "passes no X value of --step 1e+300";
    // Over 760 pixels the values span from -1e308 to 1e308; their difference, 2e308, exceeds the
    // largest double (about 1.8e308), and the row expects the axis to be refused.
    QTest::newRow("--x beyond the range of numbers")
        << QStringList{"PICTURE", "--line",     "--at", "1,1", "--x", "100=-1e308,860=1e308",
                       "--y",     "340=0,30=10"}
        << 2 << "--x gives values beyond the range of numbers";
    // 1e-300 to 1e300 is 600 decades over 310 pixels, about 1.94 decades a pixel; at row 0, 30
    // pixels above y 30, Y would be near 10^358, beyond any double.
    QTest::newRow("log --y beyond the range of numbers")
        << QStringList{"PICTURE", "--line", "--at",
                       "1,1",     "--x",    "48=0,564=10",
                       "--log-y", "--y",    "340=1e-300,30=1e300"}
        << 2 << "--y gives values beyond the range of numbers";
    // Options given twice or at odds with each other.
    QTest::newRow("--at twice") << with({"--at", "1,1", "--at", "2,2"}) << 2
                                << "--at is given twice";
    // --step=1 and --step 1 count as the same option, so mixing the two spellings still counts as
    // giving it twice.
    QTest::newRow("--step twice") << with({"--at", "1,1", "--step=1", "--step", "1"}) << 2
                                  << "--step is given twice";
    QTest::newRow("--x twice") << with({"--at", "1,1", "--x", "0=0,10=1"}) << 2
                               << "--x is given twice";
    QTest::newRow("--line twice") << with({"--at", "1,1", "--line"}) << 2
                                  << "--line is given twice";
    QTest::newRow("--markers with --step")
        << QStringList{"PICTURE", "--markers", "--at", "1,1", "--step", "1"} + axes << 2
        << "--step has no use with --markers";
    QTest::newRow("--markers with --gap")
        << QStringList{"PICTURE", "--markers", "--at", "1,1", "--gap", "3"} + axes << 2
        << "--gap has no use with --markers";
    QTest::newRow("--print-level with --box")
        << QStringList{"PICTURE", "--print-level", "--box", "0,0,9,9"} << 2
        << "--box has no use with --print-level";
    QTest::newRow("--print-level with --at")
        << QStringList{"PICTURE", "--print-level", "--at", "1,1"} << 2
        << "--at has no use with --print-level";
    // HUGE is tallPng(40000): 100000 × 40000 pixels, 4000 megapixels, four times the limit the
    // message states.
    QTest::newRow("picture too large")
        << QStringList{"HUGE", "--line", "--at", "1,1"} + axes << 2
        << "is too large to open: 100000 × 40000 pixels. Quillmeter opens pictures of up to "
           "1000 megapixels whose pixels fit into 1024 MiB.";
    // BIG PAGE is a square of 14400 pt; at 1200 dpi that is 14400 / 72 × 1200 = 240000 pixels a
    // side.
    QTest::newRow("PDF page too large at --dpi")
        << QStringList{"BIG PAGE", "--print-level", "--dpi", "1200"} << 2
        << "is too large at 1200 dpi. A lower --dpi may help.";
    QTest::newRow("--dpi below 72") << with({"--at", "1,1", "--dpi", "50"}) << 2 << "--dpi";
    QTest::newRow("--dpi above 1200") << with({"--at", "1,1", "--dpi", "2400"}) << 2 << "--dpi";
    QTest::newRow("--dpi not whole") << with({"--at", "1,1", "--dpi=150.5"}) << 2 << "\"150.5\"";
    QTest::newRow("--page 0") << with({"--at", "1,1", "--page", "0"}) << 2 << "--page";
    QTest::newRow("--page not a number")
        << with({"--at", "1,1", "--page", "two"}) << 2 << "--page cannot take";
    // m_pdf has two pages, so page 3 lies beyond it.
    QTest::newRow("page beyond the document")
        << QStringList{"PDF", "--line", "--at", "1,1", "--page", "3"} + axes << 2
        << "has no page 3";
    QTest::newRow("page beyond, --print-level")
        << QStringList{"PDF", "--print-level", "--page", "9"} << 2 << "has no page 9";
    // CUT is the first half of slopedLinePdf's bytes.
    QTest::newRow("truncated PDF")
        << QStringList{"CUT", "--line", "--at", "1,1"} + axes << 2 << "damaged or incomplete";
    // This fixture is read from the source tree through QM_SOURCE_DIR, not written by the test.
    QTest::newRow("encrypted PDF")
        << QStringList{QM_SOURCE_DIR "/tests/picture/fixtures/locked-aes256.pdf", "--print-level"}
        << 2 << "protected by a password";
    // The limit holds for both signs: 12 and -10.5 both exceed 10 in size.
    QTest::newRow("--level 12") << with({"--at", "1,1", "--level", "12"}) << 2
                                << "--level 12 is more than 10°";
    QTest::newRow("--level -10.5")
        << with({"--at", "1,1", "--level", "-10.5"}) << 2 << "--level -10.5 is more than 10°";
    QTest::newRow("--level sideways")
        << with({"--at", "1,1", "--level", "sideways"}) << 2 << "--level cannot take";
    QTest::newRow("--print-level and --line")
        << QStringList{"PICTURE", "--print-level", "--line"} << 2 << "--print-level or --line";
    QTest::newRow("--print-level with a value")
        << QStringList{"PICTURE", "--print-level=1"} << 2 << "takes no value";
    // BLANK is a white 600 × 400 PNG with no line to take a level from, so the status is 1, not a
    // refusal.
    QTest::newRow("--print-level without lines")
        << QStringList{"BLANK", "--print-level"} << 1 << "No long straight line";
    QTest::newRow("--level auto without lines")
        << QStringList{"BLANK", "--line", "--at", "1,1", "--level", "auto"} + axes << 1
        << "No long straight line";
}

// Every fixture is rebuilt for each row, so rows do not depend on one another or on their order.
// Placeholders are matched whole (^...$), so an argument that only contains PDF or TEXT stays as
// it is.
void TestExtractCli::exitStatus() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    // notes.png holds text, so reading it as a picture must fail although its name ends in .png.
    const QString text = m_dir.filePath(QStringLiteral("notes.png"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("these are no pixels\n");
    f.close();
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^PICTURE$")), m_sine);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^CLICK$")),
                               at(m_sineChart.click));
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^TEXT$")), text);
    QImage blank(600, 400, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QString blankPath = save(m_dir, QStringLiteral("blank.png"), blank, "png");
    const QByteArray whole = slopedLinePdf();
    // Half the bytes of a valid PDF, cut at whole.size() / 2.
    const QString cut = writeBytes(m_dir, QStringLiteral("cut.pdf"), whole.left(whole.size() / 2));
    QVERIFY(!blankPath.isEmpty() && !cut.isEmpty());
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^BLANK$")), blankPath);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^PDF$")), m_pdf);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^CUT$")), cut);
    const QString huge = writeBytes(m_dir, QStringLiteral("huge.png"), tallPng(40000));
    // A hand-made page of 14400 × 14400 pt with a single small filled rectangle, large only in its
    // page size.
    const QString bigPage = writeBytes(m_dir, QStringLiteral("big page.pdf"),
                                       pdf::handMade({"0 g 0 0 9 9 re f"}, QSizeF(14400, 14400)));
    QVERIFY(!huge.isEmpty() && !bigPage.isEmpty());
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^HUGE$")), huge);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^BIG PAGE$")), bigPage);
    const Run r = extract(arguments);
    // Status -1 from extract means the program crashed, was killed or ran past 60 s; it never
    // equals an expected status, so such runs fail here.
    QCOMPARE(r.status, status);
    // On error nothing goes to standard output, and standard error holds exactly one line starting
    // with the program's name.
    QVERIFY2(r.out.isEmpty(), r.out.constData());
    QVERIFY2(r.err.startsWith("quillmeter-extract: ") && r.err.endsWith('\n') &&
                 r.err.count('\n') == 1,
             r.err.constData());
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
}

// Lossy JPEG and WebP, and GIF with its palette of at most 256 colours, change pixels near the
// line, so their rows allow a larger worst distance.
void TestExtractCli::lineInEveryFormat_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("worst"); // distance from the true line, picture pixels
    QTest::newRow("png") << "png" << 0.15;
    QTest::newRow("bmp") << "bmp" << 0.15;
    QTest::newRow("tiff") << "tif" << 0.15;
    QTest::newRow("jpeg q92") << "jpg" << 0.3;
    QTest::newRow("webp") << "webp" << 0.5;
    QTest::newRow("gif, 256 colours") << "gif" << 0.3;
}

void TestExtractCli::lineInEveryFormat() {
    QFETCH(QString, format);
    QFETCH(double, worst);
    // The same sine is saved in each format; JPEG gets quality 92, as the row's name says, and the
    // other writers 95.
    const QString path =
        save(m_dir, QStringLiteral("sine.") + format, m_sineChart.image,
             format.toLatin1().constData(), format == QLatin1String("jpg") ? 92 : 95);
    QVERIFY(!path.isEmpty());
    // The output is checked for closeness to the drawn sine, coverage and order, not for the
    // spacing --every 2 gives.
    const Run r =
        extract(QStringList{path, QStringLiteral("--line"), QStringLiteral("--at"),
                            at(m_sineChart.click), QStringLiteral("--every"), QStringLiteral("2")} +
                axes(m_sineChart));
    QVERIFY2(r.status == 0, r.err.constData());
    QVERIFY(r.err.isEmpty());
    const auto printed = rows(r.out);
    QVERIFY(printed);
    std::vector<QPointF> points;
    for (const Row &row : *printed) {
        points.push_back(row.picture);
        // The values are the mapping of the printed position (which is rounded to 1e-4 px).
        const qm::PlotValue v = m_sineChart.mapping.value(row.picture);
        // The 1e-3 margin absorbs the rounding of the printed position and values.
        QVERIFY(std::abs(v.x - row.value.x) < 1e-3 && std::abs(v.y - row.value.y) < 1e-3);
    }
    // Left to right, as X rises.
    QVERIFY(points.front().x() < points.back().x());
    // Points are compared with the chart through charts::measure: worst against the row's limit,
    // at least 0.99 coverage, and no backwards steps.
    const charts::Measure m = charts::measure(m_sineChart, points, 2);
    QVERIFY2(m.worst <= worst, qPrintable(QString::number(m.worst)));
    QVERIFY2(m.coverage >= 0.99, qPrintable(QString::number(m.coverage)));
    QCOMPARE(m.backwards, 0);
}

void TestExtractCli::stepsShareXValues() {
    // Two curves on a log Y axis (the second one the first shifted), traced with one step.
    charts::CurveChart c = charts::drawCurveChart(charts::Kind::LogExponential, 2, QSize(800, 560));
    // The shifted curve is drawn onto a copy, so c.image and c.truth still describe only the first
    // curve.
    QImage image = c.image;
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Every point moves 60 px down; on a log Y axis that is a constant factor in Y, so the
        // second curve is the first scaled.
        QPolygonF shifted;
        for (QPointF q : c.truth)
            shifted << q + QPointF(0, 60);
        charts::stroke(p, shifted, QColor(0, 140, 0), 2);
    }
    const QString path = save(m_dir, QStringLiteral("exp.png"), image, "png");
    // The same --step 0.25 on both runs is what lets the test require shared X values below.
    QStringList common{path, QStringLiteral("--line"), QStringLiteral("--step"),
                       QStringLiteral("0.25")};
    common += axes(c);
    const Run first = extract(common + QStringList{QStringLiteral("--at"), at(c.click)});
    // The second click is the first moved 60 px down, so it lands on the green shifted curve.
    const Run second =
        extract(common + QStringList{QStringLiteral("--at"), at(c.click + QPointF(0, 60))});
    QVERIFY2(first.status == 0 && second.status == 0, first.err + second.err);
    const auto a = rows(first.out), b = rows(second.out);
    QVERIFY(a && b && a->size() > 30 && b->size() > 30);
    for (const Row &row : *a) {
        // Multiples of the step from the X axis' start, exactly as printed.
        QCOMPARE(row.value.x, std::round(row.value.x / 0.25) * 0.25);
        // On the true curve: Y within what 0.15 picture pixels make on this log axis.
        const double perPixel = 5.0 / (c.mapping.yAxis().p0 - c.mapping.yAxis().p1); // decades
        // log10 of the ratio is the vertical error in decades; a Y value 1% too high gives
        // log10(1.01) ≈ 0.0043.
        QVERIFY2(std::abs(std::log10(row.value.y / c.function(row.value.x))) <= 0.15 * perPixel,
                 qPrintable(QStringLiteral("%1 %2").arg(row.value.x).arg(row.value.y)));
    }
    // The second curve's X values are among the first one's.
    int shared = 0;
    // Exact == on doubles is intended: both runs print multiples of 0.25 the same way, and every
    // row of the second run must find its X among the first run's.
    for (const Row &r2 : *b)
        shared += std::any_of(a->begin(), a->end(),
                              [&](const Row &r1) { return r1.value.x == r2.value.x; });
    QCOMPARE(shared, int(b->size()));
}

void TestExtractCli::boxLimitsTheLine() {
    // The --box argument gives corners 150,40 and 400,370; as a QRectF that is x 150, y 40, width
    // 250, height 330.
    const QRectF box(150, 40, 250, 330);
    const Run r = extract(QStringList{m_sine, QStringLiteral("--line"), QStringLiteral("--at"),
                                      at(m_sineChart.click), QStringLiteral("--box"),
                                      QStringLiteral("150,40,400,370")} +
                          axes(m_sineChart));
    QVERIFY2(r.status == 0, r.err.constData());
    const auto printed = rows(r.out);
    QVERIFY(printed && printed->size() > 100);
    for (const Row &row : *printed)
        QVERIFY(box.contains(row.picture));
    // The trace must reach within 3 pixels of the box's left and right sides, so it is the box
    // that ends the line, not an early stop.
    QVERIFY(printed->front().picture.x() < 153 && printed->back().picture.x() > 397);
}

// A box reaching beyond the picture, however far, is the part of it inside the picture.
void TestExtractCli::boxBeyondThePictureIsCutToIt_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("inside"); // the same box cut to the picture
    QTest::newRow("far beyond every edge") << "-3e9,-3e9,3e9,3e9"
                                           << "0,0,600,400";
    // 3e9 and 1e300 lie beyond int's largest value, 2147483647, which the second row's name refers
    // to.
    QTest::newRow("beyond the range of int") << "-1e300,-5,1e300,1e20"
                                             << "0,0,600,400";
    QTest::newRow("over the left edge") << "-1e12,40,400,370"
                                        << "0,40,400,370";
}

void TestExtractCli::boxBeyondThePictureIsCutToIt() {
    QFETCH(QString, box);
    QFETCH(QString, inside);
    const QStringList common = QStringList{m_sine, QStringLiteral("--line"), QStringLiteral("--at"),
                                           at(m_sineChart.click)} +
                               axes(m_sineChart);
    // Both runs must print the same bytes, so a box beyond the picture traces exactly what the box
    // cut to the picture traces.
    const Run beyond = extract(common + QStringList{QStringLiteral("--box"), box});
    const Run cut = extract(common + QStringList{QStringLiteral("--box"), inside});
    QVERIFY2(beyond.status == 0, beyond.err.constData());
    QVERIFY2(cut.status == 0, cut.err.constData());
    QVERIFY(rows(cut.out) && rows(cut.out)->size() > 100);
    QCOMPARE(beyond.out, cut.out);
}

void TestExtractCli::colourChoosesTheLine() {
    // At the crossing of the red sine and a blue straight line, the colour decides.
    const charts::CurveChart c =
        charts::drawCurveChart(charts::Kind::CrossingOther, 2, QSize(600, 400));
    const QString path = save(m_dir, QStringLiteral("crossing.png"), c.image, "png");
    QVERIFY(!c.crossings.empty());
    // The click is moved by (3, -2) from the first crossing, so it lies near both lines and only
    // --colour can pick the blue one.
    const QPointF crossing = c.crossings.front() + QPointF(3, -2);
    const Run r =
        extract(QStringList{path, QStringLiteral("--line"), QStringLiteral("--at"), at(crossing),
                            QStringLiteral("--colour"), QStringLiteral("#143CC8")} +
                axes(c));
    QVERIFY2(r.status == 0, r.err.constData());
    const auto printed = rows(r.out);
    QVERIFY(printed && printed->size() > 100);
    for (const Row &row : *printed) {
        // Points within 12 pixels of any crossing are skipped; the Y check below applies to the
        // rest.
        if (std::any_of(c.crossings.begin(), c.crossings.end(), [&](QPointF x) {
                return std::hypot(x.x() - row.picture.x(), x.y() - row.picture.y()) < 12;
            }))
            continue;
        // On the blue line Y = 1.2 + 0.75 X.
        QVERIFY2(std::abs(row.value.y - (1.2 + 0.75 * row.value.x)) < 0.02,
                 qPrintable(QStringLiteral("%1 %2").arg(row.value.x).arg(row.value.y)));
    }
}

void TestExtractCli::gapDecidesHowFarDashesAreFollowed() {
    // Dashes of 12 pixels with gaps of 6.
    const charts::CurveChart c = charts::drawCurveChart(charts::Kind::Dashed, 2, QSize(600, 400));
    const QString path = save(m_dir, QStringLiteral("dashed.png"), c.image, "png");
    QStringList common{path, QStringLiteral("--line"), QStringLiteral("--at"), at(c.click)};
    common += axes(c);
    // Without --gap the trace is expected to bridge the 6-pixel gaps and cover the whole dashed
    // curve; with --gap 3, smaller than those gaps, it must stay on the clicked dash.
    const Run whole = extract(common);
    const Run one = extract(common + QStringList{QStringLiteral("--gap"), QStringLiteral("3")});
    QVERIFY2(whole.status == 0 && one.status == 0, whole.err + one.err);
    const auto wholeRows = rows(whole.out), oneRows = rows(one.out);
    QVERIFY(wholeRows && oneRows && !oneRows->empty());
    std::vector<QPointF> a, b;
    for (const Row &row : *wholeRows)
        a.push_back(row.picture);
    for (const Row &row : *oneRows)
        b.push_back(row.picture);
    QVERIFY(charts::measure(c, a, 1).coverage >= 0.99);
    // One dash, not more.
    double length = 0;
    // Sums the length of the second trace's polyline; a dash is 12 px, so more than 13 means a gap
    // was crossed and 4 or less that the dash was barely followed.
    for (size_t i = 1; i < b.size(); ++i)
        length += std::hypot(b[i].x() - b[i - 1].x(), b[i].y() - b[i - 1].y());
    QVERIFY2(length > 4 && length <= 13, qPrintable(QString::number(length)));
}

void TestExtractCli::printLevel_data() {
    QTest::addColumn<double>("degrees"); // the chart's turn, counter-clockwise on screen
    QTest::addColumn<QString>("format");
    QTest::newRow("clockwise 1°, png") << -1.0 << "png";
    QTest::newRow("counter-clockwise 1°, png") << 1.0 << "png";
    QTest::newRow("clockwise 1°, bmp") << -1.0 << "bmp";
    QTest::newRow("level, png") << 0.0 << "png";
    QTest::newRow("counter-clockwise 3°, png") << 3.0 << "png";
}

void TestExtractCli::printLevel() {
    QFETCH(double, degrees);
    QFETCH(QString, format);
    // A 1600 × 1200 chart turned by the row's degrees; the printed number must equal that turn
    // within 0.05°, sign included, so counter-clockwise turns print positive.
    const turned_chart::Chart chart = turned_chart::drawChart(QSize(1600, 1200), degrees);
    const QString path =
        save(m_dir, QStringLiteral("turned.") + format, chart.image, format.toLatin1().constData());
    QVERIFY(!path.isEmpty());
    // --print-level takes only the picture, and on success standard error must stay empty.
    const Run r = extract({path, QStringLiteral("--print-level")});
    QVERIFY2(r.status == 0, r.err.constData());
    QVERIFY(r.err.isEmpty());
    // One line, one number with a '.' decimal point.
    QVERIFY2(r.out.endsWith('\n') && r.out.count('\n') == 1, r.out.constData());
    bool ok = false;
    const double printed = r.out.trimmed().toDouble(&ok);
    QVERIFY2(ok, r.out.constData());
    QVERIFY2(std::abs(printed - degrees) <= 0.05, r.out.constData());
}

void TestExtractCli::levelGivesTheUnturnedPoints_data() {
    QTest::addColumn<double>("degrees"); // the chart's turn in its picture
    QTest::addColumn<QString>("level");  // the value of --level
    QTest::newRow("1°, given") << 1.0 << "1";
    QTest::newRow("1°, auto") << 1.0 << "auto";
    QTest::newRow("-2.5°, given") << -2.5 << "-2.5";
    QTest::newRow("-2.5°, auto") << -2.5 << "auto";
}

void TestExtractCli::levelGivesTheUnturnedPoints() {
    QFETCH(double, degrees);
    QFETCH(QString, level);
    // A fresh 1000 × 700 sine is turned about its centre by turnedImage; the click and axes come
    // from the unturned chart.
    const charts::CurveChart c = charts::drawCurveChart(charts::Kind::Sine, 2, QSize(1000, 700));
    const QString path =
        save(m_dir, QStringLiteral("turned sine.png"), turnedImage(c.image, degrees), "png");
    QVERIFY(!path.isEmpty());
    const QStringList common =
        QStringList{path,        QStringLiteral("--line"),  QStringLiteral("--at"),
                    at(c.click), QStringLiteral("--every"), QStringLiteral("2")} +
        axes(c);
    // --level takes a turn in degrees or auto; in both cases the positions must come back on the
    // unturned chart.
    const Run levelled = extract(common + QStringList{QStringLiteral("--level"), level});
    QVERIFY2(levelled.status == 0, levelled.err.constData());
    const auto printed = rows(levelled.out);
    QVERIFY(printed && !printed->empty());
    std::vector<QPointF> points;
    for (const Row &row : *printed)
        points.push_back(row.picture);
    // The positions are those of the chart before it was turned.
    const charts::Measure m = charts::measure(c, points, 2);
    // Limits are looser than lineInEveryFormat's (0.4 px, 97% coverage), since the turned picture
    // was resampled with smoothing.
    QVERIFY2(m.worst <= 0.4, qPrintable(QString::number(m.worst)));
    QVERIFY2(m.coverage >= 0.97, qPrintable(QString::number(m.coverage)));
    // Without levelling they are not: the check above can tell.
    const Run turned = extract(common);
    const auto unlevelled = rows(turned.out);
    // The unlevelled run may fail or find nothing on the turned chart. Its points are checked only
    // when it prints some, and a worst above 1 pixel shows that measure tells turned positions
    // from unturned ones.
    if (turned.status == 0 && unlevelled && !unlevelled->empty()) {
        std::vector<QPointF> q;
        for (const Row &row : *unlevelled)
            q.push_back(row.picture);
        QVERIFY(charts::measure(c, q, 2).worst > 1.0);
    }
}

void TestExtractCli::pdfPositionsScaleWithDpi() {
    // The line's own points: value = pixel × 72 / dpi, so values are points on the page.
    std::vector<std::vector<Row>> traced;
    // --x 0=0,dpi=72 maps pixel 0 to 0 and pixel dpi to 72, so a value is pixel × 72 / dpi, a
    // position in points; at 150 dpi pixel 312.5 is 150 pt.
    for (const int dpi : {150, 300}) {
        const double scale = dpi / 72.0;
        // The line's middle, (150, 125) pt, in pixels: (312.5, 260.417) at 150 dpi and (625,
        // 520.833) at 300 dpi.
        const QPointF middle = (kSlopeStart + kSlopeEnd) / 2 * scale;
        const QString perInch = QString::number(dpi);
        const Run r =
            extract({m_pdf, QStringLiteral("--page"), QStringLiteral("2"), QStringLiteral("--dpi"),
                     perInch, QStringLiteral("--line"), QStringLiteral("--at"), at(middle),
                     QStringLiteral("--x"), QStringLiteral("0=0,%1=72").arg(perInch),
                     QStringLiteral("--y"), QStringLiteral("0=0,%1=72").arg(perInch)});
        QVERIFY2(r.status == 0, r.err.constData());
        const auto printed = rows(r.out);
        QVERIFY(printed && printed->size() > 20);
        for (const Row &row : *printed) {
            // Pixel i covers [i, i + 1): the line's centre in points, scaled, exactly.
            const double t = (row.value.x - kSlopeStart.x()) / (kSlopeEnd.x() - kSlopeStart.x());
            const double y = kSlopeStart.y() + t * (kSlopeEnd.y() - kSlopeStart.y());
            QVERIFY2(
                std::abs(row.value.y - y) * scale <= 0.15,
                qPrintable(
                    QStringLiteral("%1 dpi: %2 %3").arg(dpi).arg(row.value.x).arg(row.value.y)));
        }
        traced.push_back(*printed);
    }
    // Both cover the line from end to end; the finer rendering's positions are twice as far out.
    for (const std::vector<Row> &t : traced) {
        const auto [lo, hi] = std::minmax_element(
            t.begin(), t.end(), [](const Row &a, const Row &b) { return a.value.x < b.value.x; });
        QVERIFY2(lo->value.x < kSlopeStart.x() + 2 && hi->value.x > kSlopeEnd.x() - 2,
                 qPrintable(QStringLiteral("%1 %2").arg(lo->value.x).arg(hi->value.x)));
    }
    // back() is taken as the far end; at 150 dpi the line ends near 250 × 150 / 72 ≈ 520.8 px, and
    // the 300-dpi run must end at twice that within 2 pixels.
    const double far150 = traced[0].back().picture.x(), far300 = traced[1].back().picture.x();
    QVERIFY2(std::abs(far300 - 2 * far150) <= 2.0,
             qPrintable(QStringLiteral("%1 %2").arg(far150).arg(far300)));
}

// A page whose text is set in fonts the PDF names but does not hold (Helvetica, Times), as
// many PDF writers leave them: Poppler draws them through Qt's fonts. Read both ways the tool
// reads a PDF, without a display, whatever platform the caller's environment names.
void TestExtractCli::pdfTextInAStandardFont_data() {
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM of the caller; empty: none
    QTest::newRow("no platform") << QString();
    QTest::newRow("xcb without a display") << "xcb";
}

void TestExtractCli::pdfTextInAStandardFont() {
    QFETCH(QString, platform);
    // 300 × 200 pt: "Pressure / kPa" in Helvetica, "Time / s" in Times, and a line 1.5 pt wide
    // from (50, 150) to (250, 100) pt, y down, as on the second page of m_pdf.
    const QString pdf = QStringLiteral(QM_SOURCE_DIR "/tests/picture/fixtures/base14-text.pdf");
    // extract removes QT_QPA_PLATFORM and the display variables before it calls prepare, so this
    // lambda puts the row's platform back; an empty row leaves the program without one.
    auto environment = [&](QProcess &p) {
        if (platform.isEmpty())
            return;
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        p.setProcessEnvironment(env);
    };
    const QString program = QStringLiteral(QM_EXTRACT_PROGRAM);
    // --print-level may find a long line or not (status 0 or 1), but must not crash or hang (-1),
    // and it writes at most one line of errors.
    const Run level = extract({pdf, QStringLiteral("--print-level")}, program, environment);
    QVERIFY2(level.status == 0 || level.status == 1, level.err.constData());
    QVERIFY2(level.err.count('\n') <= 1, level.err.constData());

    const double scale = 150 / 72.0;
    // The same middle-of-line click as in pdfPositionsScaleWithDpi at 150 dpi, (312.5, 260.417),
    // with axes that turn pixels into points.
    const Run line = extract(
        {pdf, QStringLiteral("--dpi"), QStringLiteral("150"), QStringLiteral("--line"),
         QStringLiteral("--at"), at((kSlopeStart + kSlopeEnd) / 2 * scale), QStringLiteral("--x"),
         QStringLiteral("0=0,150=72"), QStringLiteral("--y"), QStringLiteral("0=0,150=72")},
        program, environment);
    // Unlike the level run, tracing must succeed and leave standard error empty.
    QVERIFY2(line.status == 0, line.err.constData());
    QVERIFY2(line.err.isEmpty(), line.err.constData());
    const auto printed = rows(line.out);
    QVERIFY(printed && printed->size() > 100);
    for (const Row &row : *printed) {
        const double t = (row.value.x - kSlopeStart.x()) / (kSlopeEnd.x() - kSlopeStart.x());
        const double y = kSlopeStart.y() + t * (kSlopeEnd.y() - kSlopeStart.y());
        QVERIFY2(std::abs(row.value.y - y) * scale <= 0.15,
                 qPrintable(QStringLiteral("%1 %2").arg(row.value.x).arg(row.value.y)));
    }
    // Front and back are taken as the two ends in X, so the output must run left to right from
    // near 50 pt to near 250 pt.
    QVERIFY(printed->front().value.x < kSlopeStart.x() + 2 &&
            printed->back().value.x > kSlopeEnd.x() - 2);
}

void TestExtractCli::markersOfASeries() {
    // Red discs at known sub-pixel centres, with a grey grid line through one of them; a blue
    // disc of another series stays out. The axes map picture x to X and flip y.
    QImage chart(420, 300, QImage::Format_RGB32);
    chart.fill(Qt::white);
    std::vector<QPointF> truth;
    {
        QPainter p(&chart);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(190, 190, 190), 1));
        p.drawLine(QPointF(0, 150.5), QPointF(420, 150.5));
        p.setPen(Qt::NoPen);
        // Centres move 31.1 px right per disc, so they are ordered by x; y adds 7.3 per disc plus
        // 0, 11.4 or 22.8 by i % 3, which puts disc 4 at (154.77, 100.81).
        for (int i = 0; i < 12; ++i) {
            const QPointF c(30.37 + 31.1 * i, 60.21 + 7.3 * i + (i % 3) * 11.4);
            truth.push_back(c);
            p.setBrush(QColor(220, 20, 20));
            // Discs of radius 3.5 px are antialiased, so their centres must be found from partly
            // covered edge pixels to meet the 0.1 px tolerance below.
            p.drawEllipse(c, 3.5, 3.5);
        }
        p.setBrush(QColor(20, 20, 220));
        // The blue disc belongs to another series; the exact row count below ensures it is not
        // printed.
        p.drawEllipse(QPointF(200.5, 250.5), 3.5, 3.5);
    }
    const QString file = save(m_dir, QStringLiteral("markers.png"), chart, "png");
    QVERIFY(!file.isEmpty());
    // X = x and Y = 300 − y, so each printed value can be checked against its printed position.
    const QStringList mapping{QStringLiteral("--x"), QStringLiteral("0=0,420=420"),
                              QStringLiteral("--y"), QStringLiteral("300=0,0=300")};
    // The click is disc 4's centre plus (1.5, -1), about 1.8 px off and still inside its 3.5 px
    // radius; at() gives "156.270,99.810".
    const Run r = extract(QStringList{file, QStringLiteral("--markers"), QStringLiteral("--at"),
                                      at(truth[4] + QPointF(1.5, -1))} +
                          mapping);
    QVERIFY2(r.status == 0, r.err.constData());
    const auto printed = rows(r.out);
    QVERIFY(printed);
    // Exactly twelve rows, in the order the discs were drawn, which is by rising x.
    QCOMPARE(printed->size(), truth.size());
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const Row &row = (*printed)[i];
        QVERIFY2(QLineF(row.picture, truth[i]).length() < 0.1,
                 qPrintable(QStringLiteral("marker %1 at %2,%3")
                                .arg(i)
                                .arg(row.picture.x())
                                .arg(row.picture.y())));
        QVERIFY(std::abs(row.value.x - row.picture.x()) < 1e-4);
        QVERIFY(std::abs(row.value.y - (300 - row.picture.y())) < 1e-4);
    }

    // A blank place has no marker to take as the sample.
    const Run blank = extract(QStringList{file, QStringLiteral("--markers"), QStringLiteral("--at"),
                                          QStringLiteral("400,20")} +
                              mapping);
    // At 400,20 the picture is white and far from every disc, so nothing serves as a sample and
    // the status is 1.
    QCOMPARE(blank.status, 1);
}

// The program copied where the PDF module is not: pictures still work, a PDF says what is
// missing.
void TestExtractCli::pdfWithoutItsModule() {
    // mkpath succeeds whether or not the directory already exists; the copy runs from this
    // directory of its own.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("alone/program")));
    const QString program = m_dir.filePath(QStringLiteral("alone/program/quillmeter-extract"));
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is removed
    // first; the same holds for Sprachen.txt.
    QFile::remove(program);
    QVERIFY(QFile::copy(QStringLiteral(QM_EXTRACT_PROGRAM), program));
    // Sprachen.txt is taken from beside the built program and placed beside the copy, so the copy
    // has that file next to it just as the original does.
    const QString texts = QFileInfo(program).dir().filePath(QStringLiteral("Sprachen.txt"));
    QFile::remove(texts);
    QVERIFY(QFile::copy(QFileInfo(QStringLiteral(QM_EXTRACT_PROGRAM))
                            .dir()
                            .filePath(QStringLiteral("Sprachen.txt")),
                        texts));
    // Opening a PDF needs the module, so the run must end with status 2 and name
    // libquillmeter-pdf.so.
    const Run pdf = extract({m_pdf, QStringLiteral("--print-level")}, program);
    QCOMPARE(pdf.status, 2);
    QVERIFY2(pdf.err.contains("libquillmeter-pdf.so") && pdf.out.isEmpty(), pdf.err.constData());
    const Run picture =
        extract({m_sine, QStringLiteral("--line"), QStringLiteral("--at"), QStringLiteral("1,1"),
                 QStringLiteral("--x"), QStringLiteral("0=0,100=1"), QStringLiteral("--y"),
                 QStringLiteral("0=0,100=1")},
                program);
    // The sine chart may have no curve at 1,1, so 0 or 1 is accepted; what matters is that reading
    // a picture never asks for the PDF module.
    QVERIFY2(picture.status == 0 || picture.status == 1, picture.err.constData());
    QVERIFY2(!picture.err.contains("libquillmeter-pdf.so"), picture.err.constData());
}

QTEST_MAIN(TestExtractCli)
#include "tst_extract_cli.moc"
