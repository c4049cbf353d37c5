#include "pdf_fixtures.h"

#include "picture/pdf_document.h"
#include "picture/pdf_thumbnails.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using qm::PdfDocument;
using qm::PdfStatus;

namespace {

std::shared_ptr<const PdfDocument> opened(const QByteArray &bytes) {
    const PdfDocument::Opened o = PdfDocument::fromBytes(bytes);
    return o.status == PdfStatus::Ok ? o.document : nullptr;
}

QList<int> pagesOf(const QSignalSpy &spy) {
    QList<int> pages;
    for (const QList<QVariant> &args : spy)
        pages << args.at(0).toInt();
    return pages;
}

} // namespace

// Thumbnails of a PDF's pages come from a worker, the pages asked for first, each fitting its
// box.
class TestPdfThumbnails : public QObject {
    Q_OBJECT

private slots:
    void drawsTheWantedPagesInOrder() {
        const auto document = opened(pdf::numberedPages(30));
        QVERIFY(document);
        qm::PdfThumbnails thumbnails(document, QSize(60, 100));
        QSignalSpy ready(&thumbnails, &qm::PdfThumbnails::ready);
        // Nothing is drawn before anything is wanted.
        QTest::qWait(100);
        QCOMPARE(ready.count(), 0);

        thumbnails.want(3, 6);
        QTRY_COMPARE(ready.count(), 4);
        QCOMPARE(pagesOf(ready), QList<int>({3, 4, 5, 6}));
        for (const QList<QVariant> &args : ready) {
            const QImage image = args.at(1).value<QImage>();
            // 300 × 400 pt pages in a 60 × 100 box: 60 wide, 80 high.
            QCOMPARE(image.size(), QSize(60, 80));
        }
        // The page's number is drawn in its middle, dark on white.
        const QImage third = ready.at(0).at(1).value<QImage>();
        QVERIFY(qGray(third.pixel(2, 2)) > 240);
        int dark = 0;
        for (int y = 30; y < 50; ++y)
            for (int x = 20; x < 40; ++x)
                dark += qGray(third.pixel(x, y)) < 128;
        QVERIFY(dark > 10);

        // A page drawn once is not drawn again; a new wish is served.
        ready.clear();
        thumbnails.want(5, 8);
        QTRY_COMPARE(ready.count(), 2);
        QTest::qWait(50);
        QCOMPARE(pagesOf(ready), QList<int>({7, 8}));
        // Wishes beyond the document are held to it.
        ready.clear();
        thumbnails.want(29, 400);
        QTRY_COMPARE(ready.count(), 2);
        QCOMPARE(pagesOf(ready), QList<int>({29, 30}));
        QCOMPARE(thumbnails.thumbnailSize(31), QSize());
    }

    void endsWhileDrawing() {
        // A page that takes long: the thumbnails' end abandons it at once.
        const auto document = opened(pdf::slowPage(200000));
        QVERIFY(document);
        QElapsedTimer clock;
        {
            qm::PdfThumbnails thumbnails(document, QSize(400, 400));
            thumbnails.want(1, 1);
            QTest::qWait(30);
            clock.start();
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_MAIN(TestPdfThumbnails)
#include "tst_pdf_thumbnails.moc"
