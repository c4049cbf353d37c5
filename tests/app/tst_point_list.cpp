/*
 * Drives the point list of the main form with the mouse: oneTwipPerUnit sets the axis ends so that
 * one twip on the picture is one unit, and addPoint moves the pointer to a value pair and clicks
 * cmdAdd. Each click appends the readout to txtErg as a CR LF line. txtAvg holds statistics over
 * consecutive pairs of points, the x difference, the y difference and the length, as a mean with
 * the sample standard deviation. The statistics are recomputed when points are added or when
 * txtAvg takes the focus. The tilt-angle tests switch picSEM on and type angles, and the paste
 * tests put images, text and URLs on the clipboard and choose the file-menu item. cleanup clears
 * the clipboard after each test.
 */
#include "common/ui/box_text.h"
#include "form_fixture.h"

#include "app/icon_button.h"
#include "app/picture_view.h"

#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace tw = qm::twips;

// The point list, its statistics, the tilt-angle correction and pasting a picture.
class TestPointList : public QObject {
    Q_OBJECT

private:
    static void activate(StartedForm &f) {
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
    }

    // One twip per unit on both axes: the X axis' centre line is at 734, the Y tick's
    // centre 1560 twips above the X axis' centre line 8054.
    static void oneTwipPerUnit(StartedForm &f) {
        f.c.txtEndeX->setText(QStringLiteral("2400"));
        f.c.txtEndeY->setText(QStringLiteral("1560"));
    }

    // Moves the pointer over the picture to the value pair (x, y) and clicks cmdAdd.
    static void addPoint(StartedForm &f, float x, float y) {
        twipsMove(f.c.imgBild, 734 + x - tw::left(f.c.imgBild), 8054 - y - tw::top(f.c.imgBild));
        QTest::mouseClick(f.c.cmdAdd, Qt::LeftButton);
    }

    static QString yLine(const QPlainTextEdit *avg) {
        // Returns the second line, the y mean. value(1) gives an empty string when the box has
        // fewer lines.
        return qm::boxText(avg).split(QStringLiteral("\r\n")).value(1);
    }

    static QImage filled(QColor colour) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    // Chooses "Bild aus Zwischenableage laden" in the file menu with the mouse.
    static void chooseMenuPaste(StartedForm &f) {
        QMenuBar *bar = f->menuBar();
        // The file menu is opened from its title in the bar, and the item is then clicked in the
        // popup. The QTRY checks wait for the popup to open and close, since both happen through
        // the event loop.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(f.c.mnuDatei->menuAction()).center());
        QTRY_VERIFY(f.c.mnuDatei->isVisible());
        QTest::mouseClick(f.c.mnuDatei, Qt::LeftButton, {},
                          f.c.mnuDatei->actionGeometry(f.c.mnuBildVonClipb).center());
        QTRY_VERIFY(!f.c.mnuDatei->isVisible());
    }

private slots:
    // Clears the clipboard so that an image or text left by one test cannot be pasted or compared
    // in the next.
    void cleanup() { QApplication::clipboard()->clear(); }

    void twoPointsGiveListAndStatistics() {
        StartedForm f;
        oneTwipPerUnit(f);
        addPoint(f, 1, 1);
        QCOMPARE(f.c.lblCoords->text(), QStringLiteral("1.00\r\n1.00"));
        QCOMPARE(qm::boxText(f.c.txtErg), QStringLiteral("1.00\t1.00\r\n"));
        // With a single point there is no pair yet, so every value is 0.00.
        QCOMPARE(qm::boxText(f.c.txtAvg),
                 QStringLiteral("x mean: 0.00 +/- 0.00\r\ny mean: 0.00 +/- 0.00\r\n"
                                "length: 0.00 +/- 0.00"));
        addPoint(f, 4, 5);
        QCOMPARE(qm::boxText(f.c.txtErg), QStringLiteral("1.00\t1.00\r\n4.00\t5.00\r\n"));
        // Pair (1,1)-(4,5): dx 3, dy 4, length 5. With one pair the deviations are 0.00.
        QCOMPARE(qm::boxText(f.c.txtAvg),
                 QStringLiteral("x mean: 3.00 +/- 0.00\r\ny mean: 4.00 +/- 0.00\r\n"
                                "length: 5.00 +/- 0.00"));
        QVERIFY(f.c.txtErg->textCursor().atEnd());

        // A third point waits for its partner; the fourth makes the second pair.
        addPoint(f, 0, 0);
        // An odd point is not counted yet, so the statistics keep the first pair.
        QCOMPARE(yLine(f.c.txtAvg), QStringLiteral("y mean: 4.00 +/- 0.00"));
        addPoint(f, 0, 2);
        // Pairs (3, 4, 5) and (0, 2, 2): x mean 1.5 with sample deviation √((1.5² + 1.5²) / 1) =
        // 2.12, y mean 3 with 1.41, length 3.5 with 2.12.
        QCOMPARE(qm::boxText(f.c.txtAvg),
                 QStringLiteral("x mean: 1.50 +/- 2.12\r\ny mean: 3.00 +/- 1.41\r\n"
                                "length: 3.50 +/- 2.12"));
    }

    void appendKeepsHandEditedText() {
        StartedForm f;
        oneTwipPerUnit(f);
        // A last line without CR LF: the new point continues it, as the text is simply extended.
        qm::setBoxText(f.c.txtErg, QStringLiteral("7.00\t8.00\r\nnote"));
        addPoint(f, 2, 3);
        // The appended line follows "note" directly, with no CR LF put in front of it.
        QCOMPARE(qm::boxText(f.c.txtErg), QStringLiteral("7.00\t8.00\r\nnote2.00\t3.00\r\n"));
        // Before the first readout the caption is empty: there is no point to append.
        StartedForm g;
        // No pointer move came before this click, so there is no readout and the list stays empty.
        QTest::mouseClick(g.c.cmdAdd, Qt::LeftButton);
        QCOMPARE(qm::boxText(g.c.txtErg), QString());
    }

    void clearEmptiesBoth() {
        StartedForm f;
        oneTwipPerUnit(f);
        addPoint(f, 1, 1);
        addPoint(f, 4, 5);
        QTest::mouseClick(f.c.cmdCls, Qt::LeftButton);
        QCOMPARE(f.c.txtErg->toPlainText(), QString());
        QCOMPARE(f.c.txtAvg->toPlainText(), QString());
        // After cmdCls the points count from scratch, so a new point gives one line.
        addPoint(f, 2, 2);
        QCOMPARE(qm::boxText(f.c.txtErg), QStringLiteral("2.00\t2.00\r\n"));
    }

    void copyPutsTheListOnTheClipboard() {
        StartedForm f;
        oneTwipPerUnit(f);
        QApplication::clipboard()->setText(QStringLiteral("old"));
        QTest::mouseClick(f.c.cmdCopy, Qt::LeftButton);
        // With an empty list, copying replaces "old" with empty text.
        QCOMPARE(QApplication::clipboard()->text(), QString());

        addPoint(f, 1, 1);
        addPoint(f, 4, 5);
        QTest::mouseClick(f.c.cmdCopy, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1.00\t1.00\r\n4.00\t5.00\r\n"));
        // The list goes to the clipboard only as text, with no image.
        QVERIFY(!QApplication::clipboard()->mimeData()->hasImage());
    }

    void focusReturnsToKeySink_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("add") << "cmdAdd";
        QTest::newRow("cls") << "cmdCls";
        QTest::newRow("copy") << "cmdCopy";
    }

    void focusReturnsToKeySink() {
        QFETCH(QString, button);
        StartedForm f;
        activate(f);
        f.c.txtStartX->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.c.txtStartX));
        QTest::mouseClick(f->findChild<QPushButton *>(button), Qt::LeftButton);
        // Whichever button is clicked, focus ends on txtCoords and not back on txtStartX.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.c.txtCoords));
    }

    void focusOnStatisticsRecomputesHandEditedList() {
        StartedForm f;
        activate(f);
        qm::setBoxText(f.c.txtErg, QStringLiteral("0\t0\r\n3\t4\r\n0\t0\r\n6\t8\r\n"));
        // setBoxText does not recompute the statistics, so txtAvg is still empty until it takes
        // the focus.
        QVERIFY(f.c.txtAvg->toPlainText().isEmpty());
        QTest::mouseClick(f.c.txtAvg->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        // Pairs (3, 4, 5) and (6, 8, 10): x 4.5 ± 2.12, y 6 ± 2.83, length 7.5 ± 3.54, with sample
        // deviations.
        const QString expected = QStringLiteral("x mean: 4.50 +/- 2.12\r\ny mean: 6.00 +/- 2.83\r\n"
                                                "length: 7.50 +/- 3.54");
        QCOMPARE(qm::boxText(f.c.txtAvg), expected);
        // Selected whole, ready to be copied, also after the focusing click placed the caret.
        QTRY_COMPARE(f.c.txtAvg->textCursor().selectedText().size(),
                     f.c.txtAvg->toPlainText().size());

        // Focus from the keyboard (no press afterwards): edit the list, then enter the statistics.
        qm::setBoxText(f.c.txtErg, QStringLiteral("abc\t1.00\r\n2.00\t4.00\r\n"));
        f.c.txtErg->setFocus();
        f.c.txtAvg->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.c.txtAvg));
        // With "abc" as an x value the pair's x difference comes out as 0.00, so the length equals
        // the y difference, 4 − 1 = 3.
        QCOMPARE(qm::boxText(f.c.txtAvg),
                 QStringLiteral("x mean: 0.00 +/- 0.00\r\ny mean: 3.00 +/- 0.00\r\n"
                                "length: 3.00 +/- 0.00"));
        QCOMPARE(f.c.txtAvg->textCursor().selectedText().size(), f.c.txtAvg->toPlainText().size());
    }

    // Whichever way txtAvg gets the focus, its statistics stand selected once the user lets go,
    // also when the hand slips between press and release.
    void statisticsStaySelected_data() {
        // -1 gives focus by Tab; 0 is a plain click; 40 moves the pointer 40 pixels with the
        // button held, which would otherwise drag a partial selection.
        QTest::addColumn<int>("slip"); // pixels moved with the button down; -1: focus by Tab
        QTest::newRow("Tab") << -1;
        QTest::newRow("click") << 0;
        QTest::newRow("click with a slip") << 40;
    }
    void statisticsStaySelected() {
        QFETCH(int, slip);
        StartedForm f;
        activate(f);
        qm::setBoxText(f.c.txtErg, QStringLiteral("0\t0\r\n3\t4\r\n0\t0\r\n6\t8\r\n"));
        QWidget *view = f.c.txtAvg->viewport();
        if (slip < 0) {
            f.c.txtAvg->setFocus(Qt::TabFocusReason);
        } else {
            QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
            // The pauses let the press and the release be handled as separate steps before the
            // selection is checked.
            QTest::qWait(20);
            if (slip > 0)
                QTest::mouseMove(view, QPoint(5 + slip, 5));
            QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(5 + slip, 5));
        }
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.c.txtAvg));
        QVERIFY(!f.c.txtAvg->toPlainText().isEmpty());
        QCOMPARE(f.c.txtAvg->textCursor().selectedText().size(), f.c.txtAvg->toPlainText().size());
    }

    void tiltCorrection() {
        StartedForm f;
        oneTwipPerUnit(f);
        addPoint(f, 1, 1);
        addPoint(f, 4, 5);
        const QString uncorrected = qm::boxText(f.c.txtAvg);
        QVERIFY(!f.c.frameSem->isVisible());

        QTest::mouseClick(f.c.picSEM, Qt::LeftButton);
        // The first click sets SEMmodus to -1, gives picSEM a border and shows frameSem. Only the
        // y mean changes, 4 × 1.41 = 5.66, while x and length stay as before.
        QCOMPARE(qint16(f->property("SEMmodus").toInt()), qint16(-1));
        QCOMPARE(f.c.picSEM->borderStyle(), 1);
        QVERIFY(f.c.frameSem->isVisible());
        QCOMPARE(f.c.lblKomp->text(), QStringLiteral("1.41"));
        QCOMPARE(qm::boxText(f.c.txtAvg),
                 QStringLiteral("x mean: 3.00 +/- 0.00\r\ny mean: 5.66 +/- 0.00\r\n"
                                "length: 5.00 +/- 0.00"));

        // A second click switches the mode back to 0 and restores the uncorrected statistics
        // exactly.
        QTest::mouseClick(f.c.picSEM, Qt::LeftButton);
        QCOMPARE(qint16(f->property("SEMmodus").toInt()), qint16(0));
        QCOMPARE(f.c.picSEM->borderStyle(), 0);
        QVERIFY(!f.c.frameSem->isVisible());
        QCOMPARE(qm::boxText(f.c.txtAvg), uncorrected);
    }

    void angleTypedKeyByKey_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("yMean");
        // The factors fit 1 / sin(angle): 30° gives 2.00 and y 4 × 2 = 8.00, 90° gives 1.00, and
        // 22° gives 2.67 and y 10.68. Text after a comma is not read.
        QTest::newRow("30") << "30"
                            << "2.00"
                            << "y mean: 8.00 +/- 0.00";
        QTest::newRow("90") << "90"
                            << "1.00"
                            << "y mean: 4.00 +/- 0.00";
        QTest::newRow("22,5 reads as 22") << "22,5"
                                          << "2.67"
                                          << "y mean: 10.68 +/- 0.00";
        // An angle of 0, an empty box or a non-number shows no factor and leaves the y mean
        // uncorrected at 4.00.
        QTest::newRow("0: no factor") << "0"
                                      << ""
                                      << "y mean: 4.00 +/- 0.00";
        QTest::newRow("empty: no factor") << ""
                                          << ""
                                          << "y mean: 4.00 +/- 0.00";
        QTest::newRow("no number") << "x"
                                   << ""
                                   << "y mean: 4.00 +/- 0.00";
    }

    void angleTypedKeyByKey() {
        QFETCH(QString, typed);
        QFETCH(QString, factor);
        QFETCH(QString, yMean);
        StartedForm f;
        oneTwipPerUnit(f);
        addPoint(f, 1, 1);
        addPoint(f, 4, 5);
        QTest::mouseClick(f.c.picSEM, Qt::LeftButton);
        f.c.txtWinkel->setFocus();
        f.c.txtWinkel->selectAll();
        // The box is emptied first, so each key of the row is handled one by one, starting from an
        // empty box.
        QTest::keyClick(f.c.txtWinkel, Qt::Key_Backspace);
        QCOMPARE(f.c.txtWinkel->text(), QString());
        QTest::keyClicks(f.c.txtWinkel, typed);
        QCOMPARE(f.c.txtWinkel->text(), typed);
        QCOMPARE(f.c.lblKomp->text(), factor);
        QCOMPARE(yLine(f.c.txtAvg), yMean);
        QVERIFY(qm::boxText(f.c.txtAvg).startsWith(QStringLiteral("x mean: 3.00 +/- 0.00\r\n")));
        QVERIFY(qm::boxText(f.c.txtAvg).endsWith(QStringLiteral("\r\nlength: 5.00 +/- 0.00")));
        // The program goes on: the next point still appends and counts.
        addPoint(f, 0, 0);
        // A third point still appends a line after any typed angle, so the list holds three CR LF
        // lines.
        QCOMPARE(qm::boxText(f.c.txtErg).count(QStringLiteral("\r\n")), 3);
    }

    void pasteTakesOnlyABitmap() {
        StartedForm f;
        f.c.lblpfad->setText(QStringLiteral("C:\\charts\\plot.bmp"));
        // Height and pixel width are noted before pasting, so the test can check that pasting
        // changes neither.
        const float height = f->formHeight();
        const qint32 pixelWidth = f->property("BildPixelBreite").toInt();

        QApplication::clipboard()->setImage(filled(Qt::red));
        chooseMenuPaste(f);
        QVERIFY(f.c.imgBild->hasPicture());
        QCOMPARE(f.c.imgBild->picture().pixelColor(5, 5), QColor(Qt::red));
        // Pasting keeps the path label, here a made-up path set above.
        QCOMPARE(f.c.lblpfad->text(), QStringLiteral("C:\\charts\\plot.bmp"));
        QCOMPARE(f->formHeight(), height);
        QCOMPARE(f->property("BildPixelBreite").toInt(), pixelWidth);
        // The clipboard still holds the image afterwards.
        QCOMPARE(QApplication::clipboard()->image().pixelColor(5, 5), QColor(Qt::red));

        // Text and file lists are not pictures: the shown picture stays.
        QApplication::clipboard()->setText(QStringLiteral("1.00\t2.00"));
        chooseMenuPaste(f);
        QCOMPARE(f.c.imgBild->picture().pixelColor(5, 5), QColor(Qt::red));
        auto *files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/other.bmp"))});
        // setMimeData takes ownership of files, so it is not deleted here.
        QApplication::clipboard()->setMimeData(files);
        chooseMenuPaste(f);
        QCOMPARE(f.c.imgBild->picture().pixelColor(5, 5), QColor(Qt::red));
        // Neither text nor a file list replaces the red picture or changes the path.
        QCOMPARE(f.c.lblpfad->text(), QStringLiteral("C:\\charts\\plot.bmp"));

        // Pasting twice in a row shows the second bitmap.
        QApplication::clipboard()->setImage(filled(Qt::blue));
        chooseMenuPaste(f);
        QApplication::clipboard()->setImage(filled(Qt::green));
        chooseMenuPaste(f);
        QCOMPARE(f.c.imgBild->picture().pixelColor(5, 5), QColor(Qt::green));
    }

    void pasteWithEmptyClipboardChangesNothing() {
        StartedForm f;
        QApplication::clipboard()->clear();
        chooseMenuPaste(f);
        // With nothing on the clipboard, no picture appears and the path label stays empty.
        QVERIFY(!f.c.imgBild->hasPicture());
        QVERIFY(f.c.lblpfad->text().isEmpty());
    }
};

QTEST_MAIN(TestPointList)
#include "tst_point_list.moc"
