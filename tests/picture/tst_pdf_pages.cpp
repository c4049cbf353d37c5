/*
 * Tests that open PDF files and draw their pages as pictures, using PdfDocument, the page loader
 * and the page and image sources. Fixtures are built in memory by the pdf:: helpers or read from
 * files beside this test. Each test opens a document from bytes or from a file written to a
 * temporary folder, then checks statuses, pixel sizes, where drawn marks land, finer drawing for
 * the loupe, limits on size and time, background work and peak memory. The helpers in the
 * anonymous namespace measure images: a darkness-weighted centre, a count of dark pixels, and
 * per-channel colour closeness.
 */
#include "pdf_fixtures.h"
#include "peak_memory.h"
#include "picture_compare.h"

#include "picture/image_source.h"
#include "picture/pdf_document.h"
#include "picture/pdf_page_loader.h"
#include "picture/pdf_page_source.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sys/stat.h>
#include <thread>

using qm::PdfDocument;
using qm::PdfStatus;

// Registering PdfStatus with the meta-type system lets QTest use it as a data column and read it
// back with QFETCH.
Q_DECLARE_METATYPE(qm::PdfStatus)

namespace {

// QM_SOURCE_DIR is a string literal that is joined to the folder at compile time, so fixtures are
// found from any working directory.
QString fixture(const char *name) {
    return QStringLiteral(QM_SOURCE_DIR "/tests/picture/fixtures/") + QLatin1String(name);
}

// Gives a null array when the file cannot be opened, so opening() can tell a missing fixture from
// a deliberately empty file.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when every byte was written; the empty-file row in opening() needs this to hold for
// zero bytes.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Any status other than Ok yields null, which each caller checks with QVERIFY(document) before
// use.
std::shared_ptr<const PdfDocument> opened(const QByteArray &bytes) {
    const PdfDocument::Opened o = PdfDocument::fromBytes(bytes);
    return o.status == PdfStatus::Ok ? o.document : nullptr;
}

// White gives 0 and black gives 255. qGray weights red, green and blue, so a pure colour counts as
// partly dark.
double darkness(QRgb c) {
    return 255.0 - qGray(c);
}

// The darkness-weighted mean position across a band of columns (`vertical`: along x) of an
// image; pixel i counts at its centre i + 0.5.
double centreAcross(const QImage &image, bool vertical) {
    // For a one-row image in which only pixel 3 is dark, the result is 3.5. When no pixel is
    // darker than white, weight stays 0 and the result is -1, which fails every position check
    // that uses it.
    double sum = 0;
    double weight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double d = darkness(image.pixel(x, y));
            sum += d * ((vertical ? x : y) + 0.5);
            weight += d;
        }
    return weight > 0 ? sum / weight : -1;
}

// How many pixels along a row (or column) are darker than half.
int darkRun(const QImage &image, bool vertical) {
    int run = 0;
    // With vertical set, only the middle row is sampled across its width; otherwise the middle
    // column is sampled down its height.
    const int n = vertical ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
        const QRgb c =
            vertical ? image.pixel(i, image.height() / 2) : image.pixel(image.width() / 2, i);
        // The bool adds 1 for each pixel whose darkness is above 127.
        run += darkness(c) > 127;
    }
    return run;
}

// Compares each of red, green and blue separately and ignores alpha. The default of 12 allows for
// anti-aliasing and small colour rounding.
bool near(QRgb c, QRgb expected, int tolerance = 12) {
    return std::abs(qRed(c) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(c) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(c) - qBlue(expected)) <= tolerance;
}

// Forgets the peak resident memory so far (Linux 4.0 and later); false where it cannot.
bool resetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" resets the process's peak resident size. If the file is missing or the write is
    // refused, memoryAt1200Dpi skips rather than fails.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

qint64 residentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The line reads like "VmRSS:    123456 kB". Dropping the six-character key and splitting on
    // spaces leaves 123456. A missing line gives 0, which memoryAt1200Dpi rejects.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

// PDF pages as pictures: what every kind of file gives, where the page's pixels lie at each
// resolution, finer drawing for the loupe, the limits on size, time and memory.
class TestPdfPages : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs each slot in turn. A slot named X_data fills a table, and X then runs once per
    // row, reading the columns with QFETCH.
    void opening_data();
    void opening();
    void notAFile_data();
    void notAFile();
    void pixelSize_data();
    void pixelSize();
    void linesLieWhereDrawn_data();
    void linesLieWhereDrawn();
    void finerDrawingKeepsPositions_data();
    void finerDrawingKeepsPositions();
    void regionsJoinWithoutSeams();
    void regionsOnManyThreadsAtOnce();
    void bitmapShowsItsOwnPixels_data();
    void bitmapShowsItsOwnPixels();
    void turnedPage();
    void encryptedWithoutUserPasswordDraws();
    void hugePage_data();
    void hugePage();
    void loading_data();
    void loading();
    void journalPageShowsWithinOneSecond();
    void slowPageIsAbandoned();
    void backgroundLoadNeverBlocks();
    void backgroundOpening_data();
    void backgroundOpening();
    void backgroundLoadCanBeCancelled();
    void sharpSquaresFromBitmapSources_data();
    void sharpSquaresFromBitmapSources();
    void memoryAt1200Dpi_data();
    void memoryAt1200Dpi();
    void quickAndExactDrawTheSamePage();
    void engineVersionKnown();
};

void TestPdfPages::opening_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PdfStatus>("status");
    QTest::addColumn<int>("pages");
    // Pages of seven are reused below, cut in half, to build a damaged file.
    const QByteArray one = pdf::numberedPages(1);
    const QByteArray seven = pdf::numberedPages(7);
    QTest::newRow("one page") << one << PdfStatus::Ok << 1;
    QTest::newRow("seven pages") << seven << PdfStatus::Ok << 7;
    QTest::newRow("vector chart") << pdf::vectorChart() << PdfStatus::Ok << 1;
    QTest::newRow("embedded bitmap") << pdf::bitmapPage() << PdfStatus::Ok << 1;
    QTest::newRow("raw bitmap in the content") << pdf::inlineBitmapPage() << PdfStatus::Ok << 1;
    // Each content string becomes a page of its own, so two strings give two pages.
    QTest::newRow("written by hand")
        << pdf::handMade({"0 0 0 rg 10 10 20 20 re f", "0 g 5 5 m 50 50 l S"}, QSizeF(200, 100))
        << PdfStatus::Ok << 2;
    // A file with no pages at all counts as Damaged, not as an empty document.
    QTest::newRow("no pages") << pdf::handMade({}, QSizeF(200, 100)) << PdfStatus::Damaged << 0;
    QTest::newRow("owner password only")
        << fileBytes(fixture("owner-only.pdf")) << PdfStatus::Ok << 1;
    QTest::newRow("user password, AES-256")
        << fileBytes(fixture("locked-aes256.pdf")) << PdfStatus::Locked << 0;
    QTest::newRow("user password, RC4")
        << fileBytes(fixture("locked-rc4.pdf")) << PdfStatus::Locked << 0;
    QTest::newRow("cut in half") << seven.left(seven.size() / 2) << PdfStatus::Damaged << 0;
    // Keeping three bytes past the start of the last "%%EOF" leaves "%%E", so the file ends in an
    // incomplete marker.
    QTest::newRow("end marker cut off")
        << one.left(one.lastIndexOf("%%EOF") + 3) << PdfStatus::Damaged << 0;
    // The header is valid but the body is not, so the file counts as Damaged rather than
    // Unreadable.
    QTest::newRow("garbage between header and end")
        << QByteArray("%PDF-1.7\n") + QByteArray(8192, '\x9c') + "\n%%EOF\n"
        << PdfStatus::Damaged << 0;
    // Renaming the catalog's keys and the page tree's type leaves a file that parses but has no
    // reachable pages.
    QByteArray noCatalog = pdf::handMade({"0 g 0 0 10 10 re f"}, QSizeF(50, 50));
    noCatalog.replace("/Type /Catalog /Pages 2 0 R", "/Type /Katalog /Seiten 7 0 R");
    noCatalog.replace("/Type /Pages", "/Type /Saiten");
    QTest::newRow("catalog and page tree broken") << noCatalog << PdfStatus::Damaged << 0;
    QTest::newRow("empty file") << QByteArray() << PdfStatus::Unreadable << 0;
    QTest::newRow("text named .pdf")
        << QByteArray("Not a PDF at all.\n") << PdfStatus::Unreadable << 0;
    // PNG bytes have no "%PDF-" header, so the file is Unreadable although it carries the .pdf
    // name.
    QImage png(16, 16, QImage::Format_RGB32);
    png.fill(Qt::red);
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    QTest::newRow("PNG named .pdf") << pngBytes << PdfStatus::Unreadable << 0;
}

void TestPdfPages::opening() {
    QFETCH(QByteArray, bytes);
    QFETCH(PdfStatus, status);
    QFETCH(int, pages);
    // A fixture file that fails to read gives a null array; this stops it passing silently as an
    // Unreadable row.
    QVERIFY(!bytes.isNull() || status == PdfStatus::Unreadable);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("paper.pdf"));
    QVERIFY(writeFile(path, bytes));
    // isPdf is expected to follow only the header, so damaged and locked files with a valid header
    // still count as PDF.
    QCOMPARE(PdfDocument::isPdf(path), bytes.startsWith("%PDF-"));

    const PdfDocument::Opened o = PdfDocument::open(path);
    QCOMPARE(o.status, status);
    QCOMPARE(bool(o.document), status == PdfStatus::Ok);
    // A failed open goes on to the path-based loader, which must report the same status and return
    // neither a shown copy nor a full source.
    if (!o.document) {
        // The loader reports the same and gives no picture.
        const qm::PdfPageLoad load = qm::loadPdfPage(path, 1, 300, QSize(800, 600));
        QCOMPARE(load.status, status);
        QVERIFY(load.picture.image.isNull());
        QVERIFY(!load.picture.full);
        return;
    }
    QCOMPARE(o.document->pageCount(), pages);
    // Every page opens as a picture whose pixels can be read.
    for (int page = 1; page <= pages; ++page) {
        const qm::PdfPageLoad load = qm::loadPdfPage(o.document, page, 150, QSize(200, 200));
        QCOMPARE(load.status, PdfStatus::Ok);
        QVERIFY(!load.picture.image.isNull());
        // Asking the full source for a 16 × 16 corner shows that its pixels can be drawn on
        // demand, not only the shown copy.
        const QImage corner = load.picture.full->region(QRect(0, 0, 16, 16));
        QCOMPARE(corner.size(), QSize(16, 16));
    }
    // Page numbers start at 1, so both 0 and one past the count are NoSuchPage.
    QCOMPARE(qm::loadPdfPage(o.document, 0, 300, QSize()).status, PdfStatus::NoSuchPage);
    QCOMPARE(qm::loadPdfPage(o.document, pages + 1, 300, QSize()).status, PdfStatus::NoSuchPage);
}

void TestPdfPages::notAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("pipe") << QStringLiteral("pipe");
    QTest::newRow("empty name") << QStringLiteral("empty");
}

// The "missing" kind creates nothing at the path, and the "empty" kind passes an empty path. All
// four kinds must be Unreadable and must not count as PDF.
void TestPdfPages::notAFile() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("paper.pdf"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("empty"))
        path.clear();
    // A pipe would block a reader until a writer came: it is never opened.
    QCOMPARE(PdfDocument::open(path).status, PdfStatus::Unreadable);
    QVERIFY(!PdfDocument::isPdf(path));
}

// Pixel sizes are points × dpi / 72, rounded to the nearest pixel. For example, 800 × 300 / 72 =
// 3333.3 gives 3333, and 595.3 × 96 / 72 = 793.7 gives 794.
void TestPdfPages::pixelSize_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QSize>("size");
    const QByteArray chart = pdf::vectorChart(); // 600 × 800 pt
    QTest::newRow("72 dpi: one pixel a point") << chart << 72.0 << QSize(600, 800);
    QTest::newRow("300 dpi") << chart << 300.0 << QSize(2500, 3333);
    QTest::newRow("1200 dpi") << chart << 1200.0 << QSize(10000, 13333);
    QTest::newRow("odd size, 96 dpi")
        << pdf::handMade({"0 g"}, QSizeF(595.3, 841.9)) << 96.0 << QSize(794, 1123);
    // A quarter turn swaps the sides, so a 200 × 100 pt box at 72 dpi becomes 100 × 200 pixels.
    QTest::newRow("turned a quarter")
        << pdf::handMade({"0 g"}, QSizeF(200, 100), 90) << 72.0 << QSize(100, 200);
}

void TestPdfPages::pixelSize() {
    QFETCH(QByteArray, bytes);
    QFETCH(double, dpi);
    QFETCH(QSize, size);
    const auto document = opened(bytes);
    QVERIFY(document);
    QCOMPARE(document->pixelSize(1, dpi), size);
    // The last pixel row and column hold the page, drawn like any other.
    const PdfDocument::Rendered corner =
        document->render(1, dpi, QRect(size.width() - 4, size.height() - 4, 4, 4));
    QCOMPARE(corner.status, PdfStatus::Ok);
    QCOMPARE(corner.image.size(), QSize(4, 4));
    QCOMPARE(corner.image.format(), QImage::Format_RGB32);
}

void TestPdfPages::linesLieWhereDrawn_data() {
    QTest::addColumn<double>("dpi");
    QTest::newRow("72 dpi") << 72.0;
    QTest::newRow("150 dpi") << 150.0;
    QTest::newRow("300 dpi") << 300.0;
    QTest::newRow("1200 dpi") << 1200.0;
}

void TestPdfPages::linesLieWhereDrawn() {
    QFETCH(double, dpi);
    const auto document = opened(pdf::vectorChart());
    QVERIFY(document);
    // The source covers the whole page at this resolution, so region() takes rectangles in picture
    // pixels.
    qm::PdfPageSource source(document, 1, dpi, document->pixelSize(1, dpi));
    // Pixel i covers [i, i + 1), y down from the top edge: what is centred at x points has its
    // centre at x * dpi / 72. A round dot lies there exactly.
    const QPointF dot = pdf::kDot * dpi / 72;
    // The window's half-width is 6 pt in pixels, for example 25 at 300 dpi, giving a 50 × 50
    // square around the dot.
    const int r = int(std::ceil(6 * dpi / 72));
    const QRect around(int(dot.x()) - r, int(dot.y()) - r, 2 * r, 2 * r);
    const QImage spot = source.region(around);
    QCOMPARE(spot.size(), around.size());
    const QPointF found(around.left() + centreAcross(spot, true),
                        around.top() + centreAcross(spot, false));
    // 0.02 pixels leaves room for anti-aliasing only. A half-pixel shift, such as treating pixel
    // centres as i rather than i + 0.5, would fail.
    QVERIFY2(
        std::abs(found.x() - dot.x()) < 0.02 && std::abs(found.y() - dot.y()) < 0.02,
        qPrintable(QStringLiteral("%1, %2 off").arg(found.x() - dot.x()).arg(found.y() - dot.y())));
    // Straight lines, too.
    const double x = pdf::kLineX * dpi / 72;
    const double y = pdf::kLineY * dpi / 72;
    // The window is 3 pt to either side of the line, for example 3 pixels at 72 dpi.
    const int reach = int(std::ceil(dpi / 72 * 3));
    // The strip starts 400 pt down and is eight rows high, so the vertical line must cross the
    // page there.
    const QRect across(int(x) - reach, int(400 * dpi / 72), 2 * reach, 8);
    const QImage vertical = source.region(across);
    QCOMPARE(vertical.size(), across.size());
    const double slack = 0.02;
    QVERIFY2(std::abs(across.left() + centreAcross(vertical, true) - x) <= slack,
             qPrintable(QString::number(across.left() + centreAcross(vertical, true) - x)));
    // Eight columns starting at 300 pt across, so the horizontal line must pass under x = 300 pt.
    const QRect down(int(300 * dpi / 72), int(y) - reach, 8, 2 * reach);
    const QImage horizontal = source.region(down);
    QVERIFY2(std::abs(down.top() + centreAcross(horizontal, false) - y) <= slack,
             qPrintable(QString::number(down.top() + centreAcross(horizontal, false) - y)));
}

void TestPdfPages::finerDrawingKeepsPositions_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("2×") << 2.0;
    QTest::newRow("8×: 2400 dpi") << 8.0;
    QTest::newRow("32×: 9600 dpi") << 32.0;
}

void TestPdfPages::finerDrawingKeepsPositions() {
    QFETCH(double, scale);
    const double tolerance = 0.02; // picture pixels
    const auto document = opened(pdf::vectorChart());
    QVERIFY(document);
    const double dpi = 300;
    qm::PdfPageSource source(document, 1, dpi, document->pixelSize(1, dpi));
    // A PDF source redraws its vectors at the finer scale instead of enlarging its pixels.
    QVERIFY(source.drawsFiner());
    const double x = pdf::kLineX * dpi / 72; // in picture pixels
    const int reach = int(std::ceil(6 * scale));
    // scaledRegion takes its rectangle in finer pixels, that is picture pixels × scale. At 8×,
    // this window is 96 finer pixels wide and sits on picture row 2000.
    const QRect finer(int(x * scale) - reach, int(2000 * scale), 2 * reach, 4);
    const QImage drawn = source.scaledRegion(finer, scale);
    QCOMPARE(drawn.size(), finer.size());
    // Dividing by scale turns the finer-pixel centre back into picture pixels, so one tolerance
    // serves every row.
    const double found = (finer.left() + centreAcross(drawn, true)) / scale;
    QVERIFY2(std::abs(found - x) < tolerance, qPrintable(QString::number(found - x)));
    // Drawn afresh, the 0.5 pt line is as wide in finer pixels as it is: no blown-up squares.
    const double width = 0.5 * dpi / 72 * scale;
    QVERIFY2(std::abs(darkRun(drawn, true) - width) <= 1.5,
             qPrintable(QStringLiteral("%1 dark, %2 wide").arg(darkRun(drawn, true)).arg(width)));
    // The round dot, too.
    const QPointF dot = pdf::kDot * dpi / 72 * scale;
    // At 8× the half-width is ceil(25 × 8) = 200, so the window is 400 × 400 finer pixels; at 32×
    // it is 1600 × 1600.
    const int r = int(std::ceil(6 * dpi / 72 * scale));
    const QRect around(int(dot.x()) - r, int(dot.y()) - r, 2 * r, 2 * r);
    const QImage spot = source.scaledRegion(around, scale);
    QCOMPARE(spot.size(), around.size());
    const QPointF foundDot((around.left() + centreAcross(spot, true)) / scale,
                           (around.top() + centreAcross(spot, false)) / scale);
    QVERIFY(std::abs(foundDot.x() - pdf::kDot.x() * dpi / 72) < 0.02);
    QVERIFY(std::abs(foundDot.y() - pdf::kDot.y() * dpi / 72) < 0.02);
}

void TestPdfPages::regionsJoinWithoutSeams() {
    const auto document = opened(pdf::vectorChart());
    QVERIFY(document);
    const double dpi = 100;
    // At 100 dpi the 600 × 800 pt chart is 833 × 1111 pixels.
    qm::PdfPageSource source(document, 1, dpi, document->pixelSize(1, dpi));
    const QRect whole(QPoint(0, 0), source.size());
    const QImage all = source.region(whole);
    QCOMPARE(all.size(), whole.size());
    // Tiles of odd sizes at odd places give the same pixels as the page drawn at once.
    QImage joined(whole.size(), QImage::Format_RGB32);
    joined.fill(Qt::magenta);
    // Steps of 131 and 97 do not divide the page, so the last tile in each row and column is cut
    // short by intersected().
    for (int y = 0; y < whole.height(); y += 97)
        for (int x = 0; x < whole.width(); x += 131) {
            const QRect tile = QRect(x, y, 131, 97).intersected(whole);
            const QImage part = source.region(tile);
            QCOMPARE(part.size(), tile.size());
            for (int j = 0; j < tile.height(); ++j)
                for (int i = 0; i < tile.width(); ++i)
                    joined.setPixel(x + i, y + j, part.pixel(i, j));
        }
    // Up to 2 per channel is allowed for anti-aliasing that differs at tile edges.
    QVERIFY2(maxDifference(all, joined) <= 2,
             qPrintable(QString::number(maxDifference(all, joined))));
    // A region reaching beyond the page is clipped to it.
    QCOMPARE(source.region(QRect(whole.width() - 10, -5, 50, 20)).size(), QSize(10, 15));
    // A rectangle wholly outside the page gives a null image, not an empty one.
    QVERIFY(source.region(QRect(whole.width(), 0, 10, 10)).isNull());
}

void TestPdfPages::regionsOnManyThreadsAtOnce() {
    // Pages with text, drawn exactly on four threads at once, each from a document of its own:
    // the same pixels as drawn one after another.
    const auto document = opened(pdf::numberedPages(4));
    QVERIFY(document);
    const double dpi = 200;
    QList<QImage> alone;
    for (int page = 1; page <= 4; ++page)
        alone << document->render(page, dpi, QRect(QPoint(0, 0), document->pixelSize(page, dpi)))
                     .image;
    // Sized to four before the threads start, so each thread writes only its own element and the
    // list is never resized while they run.
    QList<QImage> together(4);
    std::vector<std::thread> threads;
    // All four threads render from the same shared document object. Each draws its own page three
    // times, so drawings overlap in time.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round)
                together[i] =
                    document
                        ->render(i + 1, dpi, QRect(QPoint(0, 0), document->pixelSize(i + 1, dpi)))
                        .image;
        });
    // Joining before comparing is what makes reading together[] from this thread well-defined.
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!alone[i].isNull());
        QCOMPARE(together[i], alone[i]);
    }
    // Different pages, different pixels: the number drawn on each.
    QVERIFY(alone[0] != alone[1]);
}

void TestPdfPages::bitmapShowsItsOwnPixels_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("tolerance");
    // A raw bitmap keeps its exact colours, so 1 is allowed. JPEG is lossy and needs 12.
    QTest::newRow("raw bitmap written by hand") << pdf::inlineBitmapPage() << 1;
    QTest::newRow("JPEG-packed by QPdfWriter") << pdf::bitmapPage() << 12;
}

void TestPdfPages::bitmapShowsItsOwnPixels() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, tolerance);
    const auto document = opened(bytes);
    QVERIFY(document);
    const double dpi = 300;
    qm::PdfPageSource source(document, 1, dpi, document->pixelSize(1, dpi));
    // The expected colours are read from pixels 0 to 3 in each direction, matching the 4 × 4
    // squares on the page.
    const QImage squares = pdf::checkerBitmap(1);
    // At 300 dpi a 20 pt square is 83.33 pixels and the 100 pt origin is at 416.67. The centre of
    // square 0,0 is therefore int(458.3) = 458.
    const double cell = 20 * dpi / 72; // one square in picture pixels
    const double origin = 100 * dpi / 72;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const QPoint centre(int(origin + (i + 0.5) * cell), int(origin + (j + 0.5) * cell));
            const QImage pixel = source.region(QRect(centre, QSize(1, 1)));
            QVERIFY2(near(pixel.pixel(0, 0), squares.pixel(i, j), tolerance),
                     qPrintable(QStringLiteral("square %1,%2").arg(i).arg(j)));
        }
    // At 8× the squares stay sharp: the finer pixels two either side of the edge between two
    // squares hold the two colours, nothing blended between them.
    const double scale = 8;
    // The edge between the first two columns of squares lies at 500 picture pixels, which is 4000
    // finer pixels at 8×. The window covers 3997 to 4002 on finer row int(3666.7) = 3666.
    const int edge = int(std::round((origin + cell) * scale));
    const QImage finer =
        source.scaledRegion(QRect(edge - 3, int((origin + cell / 2) * scale), 6, 1), scale);
    QCOMPARE(finer.size(), QSize(6, 1));
    // They are the colours the picture's own pixels have a little way either side of the
    // edge (Poppler may place a bitmap up to a pixel off at the picture's resolution).
    const int row = int(origin + cell / 2);
    // With edgePixel at 500, the reference pixels are 497 and 502, clear of the up-to-one-pixel
    // offset.
    const int edgePixel = int(origin + cell);
    const QImage left = source.region(QRect(edgePixel - 3, row, 1, 1));
    const QImage right = source.region(QRect(edgePixel + 2, row, 1, 1));
    QVERIFY(!left.isNull() && !right.isNull());
    for (int i = 0; i < 6; ++i)
        QVERIFY2(near(finer.pixel(i, 0), (i < 3 ? left : right).pixel(0, 0), 2),
                 qPrintable(QStringLiteral("finer pixel %1").arg(i)));
    // Without this the check above would also pass for two squares of the same colour.
    QVERIFY(!near(left.pixel(0, 0), right.pixel(0, 0), 100));
}

void TestPdfPages::turnedPage() {
    // MediaBox 200 × 100, turned a quarter clockwise: shown 100 wide and 200 high, and the
    // square at the box's lower left shows at the top left.
    const auto document = opened(pdf::handMade({"0 0 0 rg 0 0 20 20 re f"}, QSizeF(200, 100), 90));
    QVERIFY(document);
    // pageSize gives the page in points after the turn, so width and height are swapped from the
    // box.
    QCOMPARE(document->pageSize(1), QSizeF(100, 200));
    qm::PdfPageSource source(document, 1, 72, document->pixelSize(1, 72));
    const QImage all = source.region(QRect(0, 0, 100, 200));
    QCOMPARE(all.size(), QSize(100, 200));
    // Pixel 5,5 is inside the 20-pixel black square, now at top left. The other two corners lie
    // where the turn leaves the page white.
    QVERIFY(near(all.pixel(5, 5), qRgb(0, 0, 0)));
    QVERIFY(near(all.pixel(95, 195), qRgb(255, 255, 255)));
    QVERIFY(near(all.pixel(95, 5), qRgb(255, 255, 255)));
}

void TestPdfPages::encryptedWithoutUserPasswordDraws() {
    // Encrypted, but not against opening: it draws like any page (a black square at top left).
    const PdfDocument::Opened o = PdfDocument::open(fixture("owner-only.pdf"));
    QCOMPARE(o.status, PdfStatus::Ok);
    const qm::PdfPageLoad load = qm::loadPdfPage(o.document, 1, 72, QSize());
    QCOMPARE(load.status, PdfStatus::Ok);
    // 200 × 200 pixels at 72 dpi means the fixture's page is 200 pt square.
    QCOMPARE(load.picture.pixelSize, QSize(200, 200));
    QVERIFY(near(load.picture.image.pixel(10, 10), qRgb(0, 0, 0)));
    QVERIFY(near(load.picture.image.pixel(100, 100), qRgb(255, 255, 255)));
}

void TestPdfPages::hugePage_data() {
    QTest::addColumn<QSizeF>("box");    // the page's MediaBox in points
    QTest::addColumn<QSizeF>("points"); // its size as Poppler takes it
    QTest::addColumn<int>("dpi");
    QTest::addColumn<PdfStatus>("status");
    // At 72 dpi the square is 14400² ≈ 207 million pixels, 791 MiB at four bytes each, and this
    // row must load. At 300 dpi it is 60000².
    const QSizeF square(14400, 14400);
    // 200 × 200 inches, the largest page PDF allows: 791 MiB at 72 dpi, far more at 300.
    QTest::newRow("200 in square at 72 dpi") << square << square << 72 << PdfStatus::Ok;
    QTest::newRow("200 in square at 300 dpi") << square << square << 300 << PdfStatus::TooLarge;
    // 842 × 1191 pt at 1200 dpi is 14033 × 19850 ≈ 279 million pixels, expected TooLarge. A4 below
    // is 9917 × 14033 ≈ 139 million, expected Ok.
    QTest::newRow("A3 at 1200 dpi")
        << QSizeF(842, 1191) << QSizeF(842, 1191) << 1200 << PdfStatus::TooLarge;
    QTest::newRow("A4 at 1200 dpi")
        << QSizeF(595, 842) << QSizeF(595, 842) << 1200 << PdfStatus::Ok;
    QTest::newRow("beyond PDF's limit")
        << QSizeF(1e5, 1e5) << QSizeF(1e5, 1e5) << 72 << PdfStatus::TooLarge;
    // Poppler takes a page of Letter size for a box it cannot believe.
    QTest::newRow("absurd size") << QSizeF(1e9, 1e9) << QSizeF(612, 792) << 72 << PdfStatus::Ok;
    // 1 pt at 1200 dpi is about 17 pixels, so the strip is about 17 × 240000 pixels and loads
    // despite its length.
    QTest::newRow("thin strip") << QSizeF(1, 14400) << QSizeF(1, 14400) << 1200 << PdfStatus::Ok;
}

void TestPdfPages::hugePage() {
    QFETCH(QSizeF, box);
    QFETCH(QSizeF, points);
    QFETCH(int, dpi);
    QFETCH(PdfStatus, status);
    // The content is a 1 × 1 pt blue square, so drawing costs little and only the page size
    // matters.
    const auto document = opened(pdf::handMade({"0 0 1 rg 0 0 1 1 re f"}, box));
    QVERIFY(document);
    // The page size is checked first, so a TooLarge result reflects the size the engine took, not
    // the box as written.
    QCOMPARE(document->pageSize(1), points);
    const qm::PdfPageLoad load = qm::loadPdfPage(document, 1, dpi, QSize(1920, 1080));
    QCOMPARE(load.status, status);
    // A refused page gives neither a shown copy nor a full source.
    if (status != PdfStatus::Ok) {
        QVERIFY(load.picture.image.isNull());
        QVERIFY(!load.picture.full);
        return;
    }
    // The shown copy stays small whatever the page.
    QVERIFY(qint64(load.picture.image.width()) * load.picture.image.height() <=
            qm::kMaxShownPixels);
    // The full source keeps the page's true pixel size even when the shown copy is cut down.
    QCOMPARE(load.picture.full->size(), load.picture.pixelSize);
}

void TestPdfPages::loading_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("usedDpi");
    QTest::addColumn<QSize>("shown"); // the shown copy of the 600 × 800 pt chart
    // At 300 dpi the chart is 2500 × 3333. A 400-wide screen gives 400 × 3333 × 400 / 2500 = 400 ×
    // 533; the screen's height does not limit it in these rows.
    QTest::newRow("300 dpi, small screen") << 300 << QSize(400, 300) << 300 << QSize(400, 533);
    QTest::newRow("300 dpi, wide screen") << 300 << QSize(1200, 300) << 300 << QSize(1200, 1600);
    // At 72 dpi the page is only 600 × 800, so the shown copy is not enlarged to the 2000-pixel
    // screen.
    QTest::newRow("72 dpi, large screen") << 72 << QSize(2000, 2000) << 72 << QSize(600, 800);
    // With no screen size, the shown copy is the page at full size: 150 dpi gives 1250 × 1667.
    QTest::newRow("no screen") << 150 << QSize() << 150 << QSize(1250, 1667);
    // Resolutions are held to 72 to 1200 dpi. 10 becomes 72 and 5000 becomes 1200, and load.dpi
    // reports the value used.
    QTest::newRow("below 72 dpi") << 10 << QSize(100, 100) << 72 << QSize(100, 133);
    QTest::newRow("above 1200 dpi") << 5000 << QSize(100, 100) << 1200 << QSize(100, 133);
}

void TestPdfPages::loading() {
    QFETCH(int, dpi);
    QFETCH(QSize, screen);
    QFETCH(int, usedDpi);
    QFETCH(QSize, shown);
    const auto document = opened(pdf::vectorChart());
    QVERIFY(document);
    const qm::PdfPageLoad load = qm::loadPdfPage(document, 1, dpi, screen);
    QCOMPARE(load.status, PdfStatus::Ok);
    QCOMPARE(load.dpi, usedDpi);
    QCOMPARE(load.page, 1);
    QCOMPARE(load.picture.pixelSize, document->pixelSize(1, usedDpi));
    QCOMPARE(load.picture.image.size(), shown);
    // The full source must be a PdfPageSource, so the loupe can draw it finer rather than enlarge
    // it.
    const auto *source = dynamic_cast<const qm::PdfPageSource *>(load.picture.full.get());
    QVERIFY(source);
    QCOMPARE(source->size(), load.picture.pixelSize);
    QCOMPARE(source->dpi(), double(usedDpi));
    // The shown copy is the same page: the line lies where it lies in the full pixels.
    const double scaleDown = double(shown.width()) / load.picture.pixelSize.width();
    // The line's column in full pixels is scaled down to the shown copy. Three columns are checked
    // because rounding can move it by one.
    const int column = int(pdf::kLineX * usedDpi / 72 * scaleDown);
    bool dark = false;
    for (int x = column - 1; x <= column + 1; ++x)
        dark = dark || darkness(load.picture.image.pixel(x, shown.height() / 2)) > 30;
    QVERIFY(dark);
}

void TestPdfPages::journalPageShowsWithinOneSecond() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("paper.pdf"));
    QVERIFY(writeFile(path, pdf::journalPage()));
    QElapsedTimer clock;
    clock.start();
    // Loading by path, so the time includes reading and opening the file as well as drawing.
    const qm::PdfPageLoad load = qm::loadPdfPage(path, 1, 300, QSize(1920, 1080));
    const qint64 ms = clock.elapsed();
    QCOMPARE(load.status, PdfStatus::Ok);
    // A 595 × 842 pt page at 300 dpi gives 2479.2 × 3508.3, rounded to 2479 × 3508.
    QCOMPARE(load.picture.pixelSize, QSize(2479, 3508));
    qInfo("journal page shown after %lld ms", ms);
    QVERIFY2(ms <= 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

void TestPdfPages::slowPageIsAbandoned() {
    const auto document = opened(pdf::slowPage());
    QVERIFY(document);
    using namespace std::chrono_literals;
    QElapsedTimer clock;
    clock.start();
    // The last argument is a 5 ms limit on drawing.
    const qm::PdfPageLoad load = qm::loadPdfPage(document, 1, 300, QSize(1600, 1600), 5ms);
    QCOMPARE(load.status, PdfStatus::TimedOut);
    QVERIFY(load.picture.image.isNull());
    QVERIFY(!load.picture.full);
    // Abandoned soon after the limit, not at the end of the drawing.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // Both drawing modes must honour the same limit.
    for (const auto drawing : {PdfDocument::Drawing::Quick, PdfDocument::Drawing::Exact})
        QCOMPARE(document->render(1, 300, QRect(0, 0, 800, 800), drawing, 5ms).status,
                 PdfStatus::TimedOut);
    // The document stays usable, and with time enough the page draws.
    QCOMPARE(document->render(1, 30, QRect(0, 0, 100, 100)).status, PdfStatus::Ok);
}

void TestPdfPages::backgroundLoadNeverBlocks() {
    const auto document = opened(pdf::slowPage(4000));
    QVERIFY(document);
    QElapsedTimer clock;
    clock.start();
    // The call must return at once. The 50 ms bound below fails if any drawing happens on the
    // calling thread.
    QFuture<qm::PdfPageLoad> future =
        qm::loadPdfPageInBackground(document, 1, 300, QSize(1600, 1600));
    QVERIFY2(clock.elapsed() < 50, qPrintable(QString::number(clock.elapsed())));
    // QTRY_VERIFY_WITH_TIMEOUT keeps the event loop running while it polls, for up to 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
    QCOMPARE(future.resultCount(), 1);
    QCOMPARE(future.result().status, PdfStatus::Ok);
    QCOMPARE(future.result().picture.pixelSize, document->pixelSize(1, 300));
}

void TestPdfPages::backgroundOpening_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PdfStatus>("status");
    QTest::newRow("good") << pdf::numberedPages(3) << PdfStatus::Ok;
    QTest::newRow("locked") << fileBytes(fixture("locked-rc4.pdf")) << PdfStatus::Locked;
    // The first 500 bytes keep the header but lose the rest, so the file is Damaged rather than
    // Unreadable.
    QTest::newRow("cut off") << pdf::numberedPages(3).left(500) << PdfStatus::Damaged;
}

void TestPdfPages::backgroundOpening() {
    QFETCH(QByteArray, bytes);
    QFETCH(PdfStatus, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("paper.pdf"));
    QVERIFY(writeFile(path, bytes));
    QFuture<PdfDocument::Opened> future = qm::openPdfInBackground(path);
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
    QCOMPARE(future.resultCount(), 1);
    QCOMPARE(future.result().status, status);
    // Only an Ok open carries a document. Locked and damaged files deliver their status with no
    // document.
    QCOMPARE(bool(future.result().document), status == PdfStatus::Ok);
}

void TestPdfPages::backgroundLoadCanBeCancelled() {
    const auto document = opened(pdf::slowPage(200000));
    QVERIFY(document);
    // At 1200 dpi with no screen size, the slow page's load runs much longer than the test waits.
    QFuture<qm::PdfPageLoad> future = qm::loadPdfPageInBackground(document, 1, 1200, QSize());
    // The 20 ms wait lets the background load get under way before it is cancelled.
    QTest::qWait(20);
    future.cancel();
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 5000);
    // The clock starts at the cancel, so this bounds how soon the drawing stops after it.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(future.isCanceled());
    // A cancelled load delivers no result at all, not a result with an error status.
    QCOMPARE(future.resultCount(), 0);
}

void TestPdfPages::sharpSquaresFromBitmapSources_data() {
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<double>("scale");
    QTest::newRow("4×, whole") << QRect(0, 0, 12, 8) << 4.0;
    QTest::newRow("4×, off the pixel grid") << QRect(3, 2, 7, 5) << 4.0;
    // At 3× the 3 × 2 picture is 9 × 6 finer pixels. The rectangle x −2..17, y 4..23 is therefore
    // clipped to x 0..8, y 4..5, which is 9 × 2.
    QTest::newRow("3×, reaching beyond") << QRect(-2, 4, 20, 20) << 3.0;
    QTest::newRow("1×") << QRect(1, 0, 2, 2) << 1.0;
}

void TestPdfPages::sharpSquaresFromBitmapSources() {
    QFETCH(QRect, rect);
    QFETCH(double, scale);
    // Each of the six pixels has its own colour, so any pixel taken from the wrong place shows as
    // a mismatch.
    QImage picture(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, qRgb(40 * x + 10, 100 * y + 20, 200));
    const qm::ImageSource source(picture);
    // A plain image has nothing to redraw, so its finer view can only repeat its own pixels.
    QVERIFY(!source.drawsFiner());
    const QImage finer = source.scaledRegion(rect, scale);
    const QRect clipped =
        rect.intersected(QRect(0, 0, int(std::ceil(3 * scale)), int(std::ceil(2 * scale))));
    QCOMPARE(finer.size(), clipped.size());
    for (int j = 0; j < clipped.height(); ++j)
        for (int i = 0; i < clipped.width(); ++i) {
            // Each finer pixel takes the colour of the picture pixel under its centre. At 4× in
            // the rectangle starting at 3,2, the first finer pixel maps to 3.5 / 4 = 0.875 and 2.5
            // / 4 = 0.625, which is pixel 0,0.
            const QPoint own(int((clipped.left() + i + 0.5) / scale),
                             int((clipped.top() + j + 0.5) / scale));
            QCOMPARE(QColor(finer.pixel(i, j)), QColor(picture.pixel(own)));
        }
    // A zero or NaN scale gives a null image, not a division by zero.
    QVERIFY(source.scaledRegion(rect, 0).isNull());
    QVERIFY(source.scaledRegion(rect, std::nan("")).isNull());
}

void TestPdfPages::memoryAt1200Dpi_data() {
    QTest::addColumn<bool>("scanned");
    QTest::newRow("vector drawing") << false;
    QTest::newRow("scanned page") << true;
}

void TestPdfPages::memoryAt1200Dpi() {
    // An A4 page at 1200 dpi is about 9920 × 14030 pixels, 531 MiB as RGB32: opened and read
    // whole, band by band as extraction reads it, it must never lie in memory whole. A scanned
    // page (a 300 dpi bitmap over the whole page) must not be enlarged whole either.
    QFETCH(bool, scanned);
    QByteArray bytes;
    {
        QImage scan;
        if (scanned) {
            // 2480 × 3508 pixels stretched over the 595 × 842 pt page is about 300 dpi.
            scan = QImage(2480, 3508, QImage::Format_RGB32);
            scan.fill(Qt::white);
            QPainter p(&scan);
            p.setPen(QPen(Qt::black, 3));
            for (int i = 0; i < 60; ++i)
                p.drawLine(i * 40, 0, 2480 - i * 40, 3508);
        }
        bytes = pdf::written(QSizeF(595.28, 841.89), 1, [&](QPainter &p, int) {
            if (scanned) {
                p.drawImage(QRectF(0, 0, 595, 842), scan);
                return;
            }
            p.setPen(QPen(Qt::black, 0.5));
            for (int i = 0; i < 40; ++i)
                p.drawLine(QPointF(50 + i * 12, 50), QPointF(545 - i * 12, 790));
        });
    }
#ifdef __SANITIZE_ADDRESS__
    // Skipped before the peak is reset, so none of the work below runs under AddressSanitizer.
    QSKIP("AddressSanitizer keeps freed memory in quarantine: the peak says nothing here");
#endif
    if (!resetPeakMemory())
        QSKIP("the peak memory cannot be reset here");
    // Measured after resetting the peak, so the peak read below counts only what the load adds.
    const qint64 before = residentKiB();
    QVERIFY(before > 0);
    {
        const auto document = opened(bytes);
        QVERIFY(document);
        const qm::PdfPageLoad load = qm::loadPdfPage(document, 1, 1200, QSize(1920, 1080));
        QCOMPARE(load.status, PdfStatus::Ok);
        // QPdfWriter keeps the page size in whole points: 595 × 842.
        QCOMPARE(load.picture.pixelSize, QSize(9917, 14033));
        const QSize size = load.picture.pixelSize;
        int dark = 0;
        // Bands of 1024 rows; the last one, from row 13312, is clipped to 721 rows by the page's
        // end.
        for (int top = 0; top < size.height(); top += 1024) {
            const QImage band = load.picture.full->region(QRect(0, top, size.width(), 1024));
            QCOMPARE(band.width(), size.width());
            // Sampling every seventh pixel of each band's middle row is enough to show the page
            // was drawn without adding much time.
            for (int x = 0; x < band.width(); x += 7)
                dark += darkness(band.pixel(x, band.height() / 2)) > 128;
        }
        QVERIFY(dark > 0);
        // The loupe's finer look into the scan at 8× is drawn as cheaply.
        const QImage finer = load.picture.full->scaledRegion(QRect(40000, 50000, 400, 400), 8);
        QCOMPARE(finer.size(), QSize(400, 400));
    }
    const qint64 peakMiB = (peakMemoryKiB() - before) / 1024;
    qInfo("peak above the start: %lld MiB", peakMiB);
    // 150 MiB is well under the 531 MiB the whole page would take as RGB32.
    QVERIFY2(peakMiB <= 150, qPrintable(QStringLiteral("%1 MiB").arg(peakMiB)));
}

void TestPdfPages::quickAndExactDrawTheSamePage() {
    // The shown copy (drawn quickly) and the picture's own pixels (drawn exactly) are the same
    // page: at the same resolution they differ only in where an edge falls within a pixel, so
    // means over blocks of 8 × 8 pixels agree.
    const auto document = opened(pdf::vectorChart());
    QVERIFY(document);
    // At 150 dpi the chart is 1250 × 1667, giving 156 × 208 blocks of 8 × 8.
    const QSize size = document->pixelSize(1, 150);
    const PdfDocument::Rendered quick =
        document->render(1, 150, QRect(QPoint(0, 0), size), PdfDocument::Drawing::Quick);
    const PdfDocument::Rendered exact =
        document->render(1, 150, QRect(QPoint(0, 0), size), PdfDocument::Drawing::Exact);
    QCOMPARE(quick.status, PdfStatus::Ok);
    QCOMPARE(exact.status, PdfStatus::Ok);
    const QSize blocks = size / 8;
    // Smooth scaling averages each block, so an edge that lands a pixel apart in the two drawings
    // barely changes the block's mean.
    const QImage a = quick.image.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = exact.image.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differing = 0;
    int inked = 0;
    for (int y = 0; y < blocks.height(); ++y)
        for (int x = 0; x < blocks.width(); ++x) {
            // Counts blocks with any ink in either drawing, so large white areas do not water down
            // the share that differs.
            inked += darkness(a.pixel(x, y)) > 8 || darkness(b.pixel(x, y)) > 8;
            differing += !near(a.pixel(x, y), b.pixel(x, y), 24);
        }
    QVERIFY(inked > 100);
    // Fewer than one in twenty inked blocks may differ by more than 24 in some channel.
    QVERIFY2(differing * 20 < inked,
             qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(inked)));
}

void TestPdfPages::engineVersionKnown() {
    const QString version = PdfDocument::engineVersion();
    // Only the leading major.minor digits are required; anything after them is allowed.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+")).match(version).hasMatch(),
             qPrintable(version));
}

// QTEST_MAIN supplies main(), which builds a QApplication and runs every slot; the moc include
// below is needed because the class is declared in this file.
QTEST_MAIN(TestPdfPages)
#include "tst_pdf_pages.moc"
