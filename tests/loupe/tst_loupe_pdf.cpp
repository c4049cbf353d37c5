#include "pdf_fixtures.h"

#include "common/program_info.h"
#include "loupe/frm_loupe.h"
#include "loupe/loupe_host.h"
#include "picture/image_source.h"
#include "picture/pdf_page_loader.h"
#include "picture/picture_document.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

struct Host : LoupeHost {
    QString readoutAt(QPointF) override { return QString(); }
    void pointedAt(QPointF) override {}
    void placeAt(QPointF) override {}
};

// Across the middle row of the loupe: how many screen pixels are neither paper nor ink, and
// the darkness-weighted centre (in widget pixels, each counted at its middle).
struct Row {
    int between = 0;
    int ink = 0;
    double centre = -1;
};
Row acrossTheMiddle(const QImage &shot, int left, int right) {
    Row row;
    double sum = 0, weight = 0;
    // Inside the gap of the cross-hair, below its horizontal hair.
    const int y = shot.height() / 2 + 3;
    for (int x = left; x < right; ++x) {
        const int g = qGray(shot.pixel(x, y));
        row.between += g > 20 && g < 235;
        row.ink += g <= 20;
        sum += (255 - g) * (x + 0.5);
        weight += 255 - g;
    }
    row.centre = weight > 0 ? sum / weight : -1;
    return row;
}

} // namespace

// The loupe over a PDF page: the page drawn afresh at the loupe's magnification, so a thin line
// is sharp there and lies where it lies; a bitmap picture keeps its squares.
class TestLoupePdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qm::setProgramFolder(QStringLiteral(QM_SOURCE_DIR "/resources")); }

    void thinLineSharpAtEightTimes() {
        const qm::PdfDocument::Opened opened = qm::PdfDocument::fromBytes(pdf::vectorChart());
        QVERIFY(opened.document);
        const qm::PdfPageLoad load = qm::loadPdfPage(opened.document, 1, 300, QSize(400, 400));
        QCOMPARE(load.status, qm::PdfStatus::Ok);

        QTemporaryDir dir;
        Host host;
        frmLoupe loupe(host, nullptr, dir.filePath(QStringLiteral("loupe.txt")));
        loupe.setPicture(qm::PictureDocument(load.picture));
        loupe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&loupe));
        QWidget *view = loupe.findChild<QWidget *>(QStringLiteral("picLoupe"));
        QVERIFY(view);
        // The line's centre at the loupe's centre, 8× (the loupe's own default).
        const double x = pdf::kLineX * 300 / 72;
        loupe.setCentre(QPointF(x, 2000.5));
        const int middle = view->width() / 2;
        // Squares of the shown copy's or the 300 dpi pixels first, then the page drawn at
        // 2400 dpi: the 0.5 pt line 16.7 screen pixels wide, only its two edge pixels grey.
        auto row = [&] {
            return acrossTheMiddle(view->grab().toImage(), middle - 40, middle + 40);
        };
        QTRY_VERIFY_WITH_TIMEOUT(row().ink >= 15 && row().ink <= 17 && row().between <= 2, 10000);
        // Where the loupe shows the centre: the middle of its middle screen pixel.
        QVERIFY2(std::abs(row().centre - (middle + 0.5)) < 0.5,
                 qPrintable(QString::number(row().centre)));
    }

    void bitmapKeepsItsSquares() {
        // A picture of its own pixels draws no finer: a grey pixel stays a grey square.
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int y = 0; y < 64; ++y) {
            picture.setPixel(31, y, qRgb(128, 128, 128));
            picture.setPixel(32, y, qRgb(0, 0, 0));
        }
        QTemporaryDir dir;
        Host host;
        frmLoupe loupe(host, nullptr, dir.filePath(QStringLiteral("loupe.txt")));
        loupe.setPicture(qm::PictureDocument(picture));
        loupe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&loupe));
        QWidget *view = loupe.findChild<QWidget *>(QStringLiteral("picLoupe"));
        loupe.setCentre(QPointF(32, 32.5));
        QTest::qWait(200);
        const int middle = view->width() / 2;
        QCOMPARE(acrossTheMiddle(view->grab().toImage(), middle - 40, middle + 40).between, 8);
    }
};

QTEST_MAIN(TestLoupePdf)
#include "tst_loupe_pdf.moc"
