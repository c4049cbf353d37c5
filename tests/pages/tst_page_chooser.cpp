/*
 * Drives the page chooser window through simulated keys, clicks and closing, using PDFs built in
 * memory by the fixtures or written to a temporary file. Each test makes a ShownChooser, which
 * shows the window, waits for it to appear and records the pageChosen and closedWithoutChoice
 * signals with spies. The tests then check the page number carried by pageChosen, how often each
 * signal fired and whether the window is still visible. initTestCase must run first, because it
 * sets the program folder and creates the 12-page document that most tests share.
 */
#include "pdf_fixtures.h"

#include "common/module1.h"
#include "common/program_info.h"
#include "pages/frm_pages.h"
#include "picture/pdf_document.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds an in-memory PDF with `pages` numbered pages and keeps only its document, which is null
// when opening failed; initTestCase rejects that case with QVERIFY.
std::shared_ptr<const qm::PdfDocument> document(int pages) {
    const qm::PdfDocument::Opened o = qm::PdfDocument::fromBytes(pdf::numberedPages(pages));
    return o.document;
}

// The page chooser shown and waiting for the keyboard.
struct ShownChooser {
    // Declared before the spies because members are initialised in declaration order, so the
    // window exists when the spies connect to it; on destruction the spies go first.
    frmPages window;
    QSignalSpy chosen{&window, &frmPages::pageChosen};
    QSignalSpy closed{&window, &frmPages::closedWithoutChoice};

    // A window that is never exposed only produces a warning, and the test goes on and fails on
    // its own checks.
    explicit ShownChooser(std::shared_ptr<const qm::PdfDocument> doc) : window(std::move(doc)) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("page chooser was not exposed");
        // Activating the window makes the list able to report keyboard focus, which
        // everyPageWithItsNumber checks.
        window.activateWindow();
        // The list lays its items out once it is shown.
        QCoreApplication::processEvents();
    }
    // The thumbnail list inside the chooser; its row is the page number minus one.
    QListWidget *list() const { return window.lstPages; }
    // Page numbers start at 1, so page 3 is row 2; the rectangle is in viewport coordinates, which
    // are what the mouse events sent to the viewport need.
    QPoint centreOf(int page) const {
        return list()->visualItemRect(list()->item(page - 1)).center();
    }
};

} // namespace

// The page chooser through real keys and clicks: thumbnails with their numbers, drawn in the
// background; Enter or a double-click chooses a page, Esc none.
class TestPageChooser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // QM_SOURCE_DIR is joined to the literal at compile time, so the program folder becomes
        // the source tree's resources directory before any window is made.
        qm::setProgramFolder(QStringLiteral(QM_SOURCE_DIR "/resources"));
        m_small = document(12);
        QVERIFY(m_small);
    }

    // Zero or one page needs no chooser; two or more pages do.
    void onlyMorePagesNeedAChoice() {
        QVERIFY(!frmPages::isNeeded(0));
        QVERIFY(!frmPages::isNeeded(1));
        QVERIFY(frmPages::isNeeded(2));
        QVERIFY(frmPages::isNeeded(300));
    }

    void everyPageWithItsNumber() {
        ShownChooser c(m_small);
        // One item per page, labelled with its 1-based number.
        QCOMPARE(c.list()->count(), 12);
        for (int page = 1; page <= 12; ++page)
            QCOMPARE(c.list()->item(page - 1)->text(), QString::number(page));
        // The first page starts current and the list has focus, so a bare Enter chooses page 1, as
        // the first keysChoose row expects.
        QCOMPARE(c.list()->currentRow(), 0);
        QVERIFY(c.list()->hasFocus());
    }

    // The PDF is written to disk and opened by path, and the clock starts before opening, so the
    // 500 ms bound covers opening, showing and drawing the first thumbnail.
    void firstThumbnailsSoonForManyPages() {
        // From the file on, as the window opens it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("300 pages.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf::numberedPages(300));
        file.close();
        QElapsedTimer clock;
        clock.start();
        const qm::PdfDocument::Opened opened = qm::PdfDocument::open(path);
        QCOMPARE(opened.status, qm::PdfStatus::Ok);
        ShownChooser c(opened.document);
        // Polls for up to 5 s so that a slow machine fails on the 500 ms check below instead of
        // timing out here.
        QTRY_VERIFY_WITH_TIMEOUT(c.window.showsThumbnail(1), 5000);
        const qint64 first = clock.elapsed();
        qInfo("first thumbnail of 300 pages after %lld ms", first);
        QVERIFY2(first <= 500, qPrintable(QStringLiteral("%1 ms").arg(first)));
        // Those in sight follow; the pages far below are not drawn while nobody looks.
        QTRY_VERIFY_WITH_TIMEOUT(c.window.showsThumbnail(4), 5000);
        // Giving background drawing 300 ms and still finding page 300 undrawn shows that drawing
        // follows the items in view.
        QTest::qWait(300);
        QVERIFY(!c.window.showsThumbnail(300));
        // End goes to the last page, and its thumbnail comes.
        QTest::keyClick(c.list(), Qt::Key_End);
        // Row 299 is page 300. Moving there draws its thumbnail without choosing it.
        QCOMPARE(c.list()->currentRow(), 299);
        QTRY_VERIFY_WITH_TIMEOUT(c.window.showsThumbnail(300), 5000);
        QCOMPARE(c.chosen.count(), 0);
    }

    // Each row holds a key sequence and the page it must choose. For example, Right, Right, Left
    // ends on row 1, which is page 2, and Home after End returns to page 1.
    void keysChoose_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("page");
        QTest::newRow("Enter on the first") << QList<int>{Qt::Key_Return} << 1;
        QTest::newRow("keypad Enter") << QList<int>{Qt::Key_Enter} << 1;
        QTest::newRow("Right, Enter") << QList<int>{Qt::Key_Right, Qt::Key_Return} << 2;
        QTest::newRow("Right twice, Left, Enter")
            << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return} << 2;
        QTest::newRow("End, Enter") << QList<int>{Qt::Key_End, Qt::Key_Return} << 12;
        QTest::newRow("End, Home, Enter")
            << QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_Return} << 1;
    }
    void keysChoose() {
        QFETCH(QList<int>, keys);
        QFETCH(int, page);
        ShownChooser c(m_small);
        for (const int key : keys)
            QTest::keyClick(c.list(), Qt::Key(key));
        QCOMPARE(c.chosen.count(), 1);
        // The first signal argument is the chosen page as a 1-based number.
        QCOMPARE(c.chosen.at(0).at(0).toInt(), page);
        // A choice hides the window without also emitting closedWithoutChoice.
        QVERIFY(!c.window.isVisible());
        QCOMPARE(c.closed.count(), 0);
    }

    void downGoesToTheNextRow() {
        ShownChooser c(m_small);
        // Columns are derived from the viewport width divided by the grid cell width, using
        // integer division. For example, a 500 px viewport with 120 px cells gives 4 columns, so
        // Down from page 1 lands on page 5.
        const int columns = c.list()->viewport()->width() / c.list()->gridSize().width();
        // At least two columns and fewer than twelve mean Down really moves one row and not one
        // item, and that a row below exists.
        QVERIFY(columns >= 2 && columns < 12);
        QTest::keyClick(c.list(), Qt::Key_Down);
        QTest::keyClick(c.list(), Qt::Key_Return);
        QCOMPARE(c.chosen.count(), 1);
        QCOMPARE(c.chosen.at(0).at(0).toInt(), 1 + columns);
    }

    void doubleClickChooses_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("first") << 1;
        QTest::newRow("third") << 3;
        QTest::newRow("one further down") << 6;
    }
    // The first click only selects. The second press arrives as a double-click followed by a
    // release, and pageChosen is expected after that release.
    void doubleClickChooses() {
        QFETCH(int, page);
        ShownChooser c(m_small);
        // As a window system sends it: a click, then the second press as a double-click.
        QTest::mouseClick(c.list()->viewport(), Qt::LeftButton, {}, c.centreOf(page));
        QCOMPARE(c.chosen.count(), 0);
        QTest::mouseDClick(c.list()->viewport(), Qt::LeftButton, {}, c.centreOf(page));
        QTest::mouseRelease(c.list()->viewport(), Qt::LeftButton, {}, c.centreOf(page));
        QCOMPARE(c.chosen.count(), 1);
        QCOMPARE(c.chosen.at(0).at(0).toInt(), page);
        QVERIFY(!c.window.isVisible());
    }

    // A single click on page 4 makes row 3 current and leaves the window open; Enter then chooses
    // that page.
    void singleClickOnlySelects() {
        ShownChooser c(m_small);
        QTest::mouseClick(c.list()->viewport(), Qt::LeftButton, {}, c.centreOf(4));
        QCOMPARE(c.chosen.count(), 0);
        QCOMPARE(c.list()->currentRow(), 3);
        QVERIFY(c.window.isVisible());
        QTest::keyClick(c.list(), Qt::Key_Return);
        QCOMPARE(c.chosen.count(), 1);
        QCOMPARE(c.chosen.at(0).at(0).toInt(), 4);
    }

    // Moving away from the first page before Esc shows that a changed selection is still not
    // reported as a choice.
    void escapeChoosesNothing() {
        ShownChooser c(m_small);
        QTest::keyClick(c.list(), Qt::Key_Right);
        QTest::keyClick(c.list(), Qt::Key_Escape);
        QVERIFY(!c.window.isVisible());
        QCOMPARE(c.chosen.count(), 0);
        QCOMPARE(c.closed.count(), 1);
    }

    void closingChoosesNothing() {
        ShownChooser c(m_small);
        // close() returning true means the window accepted the close. Closing this way reports
        // closedWithoutChoice once, like Esc.
        QVERIFY(c.window.close());
        QCOMPARE(c.chosen.count(), 0);
        QCOMPARE(c.closed.count(), 1);
    }

    void titleInBothLanguages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << 0 << QStringLiteral("Choose page");
        QTest::newRow("German") << 1 << QStringLiteral("Seite wählen");
    }
    // gSprachIndex 0 gives English and 1 gives German here. After the global is set to the other
    // language, applyLanguage with an explicit index must still produce the title in that index's
    // language. The global is reset to 0 for the tests that follow.
    void titleInBothLanguages() {
        QFETCH(int, language);
        QFETCH(QString, title);
        // Made in the language of the moment, and switched later.
        Module1::gSprachIndex = language;
        frmPages made(m_small);
        QCOMPARE(made.windowTitle(), title);
        Module1::gSprachIndex = 1 - language;
        made.applyLanguage(qint16(language));
        QCOMPARE(made.windowTitle(), title);
        Module1::gSprachIndex = 0;
    }

    // Only the time spent leaving the inner block, which destroys the spies and the window, is
    // measured against the 1 s bound.
    void endsWhileDrawing() {
        // A document whose pages take long to draw: closing the chooser does not wait for them.
        const auto slow = qm::PdfDocument::fromBytes(pdf::slowPage(200000)).document;
        QVERIFY(slow);
        QElapsedTimer clock;
        {
            ShownChooser c(slow);
            // The 50 ms wait lets thumbnail drawing of the slow page begin before the clock starts
            // and the chooser is destroyed.
            QTest::qWait(50);
            clock.start();
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

private:
    // The 12-page document shared by every test that does not build its own; the windows share it
    // through the shared pointer.
    std::shared_ptr<const qm::PdfDocument> m_small;
};

// QTEST_MAIN provides main and the application object, and the .moc include supplies the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestPageChooser)
#include "tst_page_chooser.moc"
