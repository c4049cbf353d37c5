#include "form_fixture.h"

#include "app/icon_button.h"
#include "picture/picture_view.h"

#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace tw = qm::twips;

// The point list, its statistics, the tilt-angle correction and pasting a picture.
class tst_point_list : public QObject {
    Q_OBJECT

private:
    static void activate(StartedForm &f) {
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
    }

    // One twip per unit on both axes: the X axis' centre line is at 734, the Y tick's
    // centre 1560 twips above the X axis' centre line 8054.
    static void oneTwipPerUnit(StartedForm &f) {
        f->txtEndeX->setText(QStringLiteral("2400"));
        f->txtEndeY->setText(QStringLiteral("1560"));
    }

    // Moves the pointer over the picture to the value pair (x, y) and clicks cmdAdd.
    static void addPoint(StartedForm &f, float x, float y) {
        twipsMove(f->imgBild, 734 + x - tw::left(f->imgBild), 8054 - y - tw::top(f->imgBild));
        QTest::mouseClick(f->cmdAdd, Qt::LeftButton);
    }

    static QString yLine(const QPlainTextEdit *avg) {
        return Form1::boxText(avg).split(QStringLiteral("\r\n")).value(1);
    }

    static QImage filled(QColor colour) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    // Chooses "Bild aus Zwischenableage laden" in the file menu with the mouse.
    static void chooseMenuPaste(StartedForm &f) {
        QMenuBar *bar = f->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(f->mnuDatei->menuAction()).center());
        QTRY_VERIFY(f->mnuDatei->isVisible());
        QTest::mouseClick(f->mnuDatei, Qt::LeftButton, {},
                          f->mnuDatei->actionGeometry(f->mnuBildVonClipb).center());
        QTRY_VERIFY(!f->mnuDatei->isVisible());
    }

private slots:
    void cleanup() { QApplication::clipboard()->clear(); }

    void twoPointsGiveListAndStatistics() {
        StartedForm f;
        oneTwipPerUnit(f);
        addPoint(f, 1, 1);
        QCOMPARE(f->lblCoords->text(), QStringLiteral("1.00\r\n1.00"));
        QCOMPARE(Form1::boxText(f->txtErg), QStringLiteral("1.00\t1.00\r\n"));
        QCOMPARE(Form1::boxText(f->txtAvg),
                 QStringLiteral("x mean: 0.00 +/- 0.00\r\ny mean: 0.00 +/- 0.00\r\n"
                                "length: 0.00 +/- 0.00"));
        addPoint(f, 4, 5);
        QCOMPARE(Form1::boxText(f->txtErg), QStringLiteral("1.00\t1.00\r\n4.00\t5.00\r\n"));
        QCOMPARE(Form1::boxText(f->txtAvg),
                 QStringLiteral("x mean: 3.00 +/- 0.00\r\ny mean: 4.00 +/- 0.00\r\n"
                                "length: 5.00 +/- 0.00"));
        QVERIFY(f->txtErg->textCursor().atEnd());

        // A third point waits for its partner; the fourth makes the second pair.
        addPoint(f, 0, 0);
        QCOMPARE(yLine(f->txtAvg), QStringLiteral("y mean: 4.00 +/- 0.00"));
        addPoint(f, 0, 2);
        QCOMPARE(Form1::boxText(f->txtAvg),
                 QStringLiteral("x mean: 1.50 +/- 2.12\r\ny mean: 3.00 +/- 1.41\r\n"
                                "length: 3.50 +/- 2.12"));
    }

    void appendKeepsHandEditedText() {
        StartedForm f;
        oneTwipPerUnit(f);
        // A last line without CR LF: the new point continues it, as the text is simply extended.
        Form1::setBoxText(f->txtErg, QStringLiteral("7.00\t8.00\r\nnote"));
        addPoint(f, 2, 3);
        QCOMPARE(Form1::boxText(f->txtErg), QStringLiteral("7.00\t8.00\r\nnote2.00\t3.00\r\n"));
        // Before the first readout the caption is empty and a bare line is appended.
        StartedForm g;
        QTest::mouseClick(g->cmdAdd, Qt::LeftButton);
        QCOMPARE(Form1::boxText(g->txtErg), QStringLiteral("\r\n"));
    }

    void clearEmptiesBoth() {
        StartedForm f;
        oneTwipPerUnit(f);
        addPoint(f, 1, 1);
        addPoint(f, 4, 5);
        QTest::mouseClick(f->cmdCls, Qt::LeftButton);
        QCOMPARE(f->txtErg->toPlainText(), QString());
        QCOMPARE(f->txtAvg->toPlainText(), QString());
        addPoint(f, 2, 2);
        QCOMPARE(Form1::boxText(f->txtErg), QStringLiteral("2.00\t2.00\r\n"));
    }

    void copyPutsTheListOnTheClipboard() {
        StartedForm f;
        oneTwipPerUnit(f);
        QApplication::clipboard()->setText(QStringLiteral("old"));
        QTest::mouseClick(f->cmdCopy, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QString());

        addPoint(f, 1, 1);
        addPoint(f, 4, 5);
        QTest::mouseClick(f->cmdCopy, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1.00\t1.00\r\n4.00\t5.00\r\n"));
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
        f->txtStartX->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->txtStartX));
        QTest::mouseClick(f->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->txtCoords));
    }

    void focusOnStatisticsRecomputesHandEditedList() {
        StartedForm f;
        activate(f);
        Form1::setBoxText(f->txtErg, QStringLiteral("0\t0\r\n3\t4\r\n0\t0\r\n6\t8\r\n"));
        QVERIFY(f->txtAvg->toPlainText().isEmpty());
        QTest::mouseClick(f->txtAvg->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        const QString expected = QStringLiteral("x mean: 4.50 +/- 2.12\r\ny mean: 6.00 +/- 2.83\r\n"
                                                "length: 7.50 +/- 3.54");
        QCOMPARE(Form1::boxText(f->txtAvg), expected);
        // Selected whole, ready to be copied, also after the focusing click placed the caret.
        QTRY_COMPARE(f->txtAvg->textCursor().selectedText().size(),
                     f->txtAvg->toPlainText().size());

        // Focus from the keyboard (no press afterwards): edit the list, then enter the statistics.
        Form1::setBoxText(f->txtErg, QStringLiteral("abc\t1.00\r\n2.00\t4.00\r\n"));
        f->txtErg->setFocus();
        f->txtAvg->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->txtAvg));
        QCOMPARE(Form1::boxText(f->txtAvg),
                 QStringLiteral("x mean: 0.00 +/- 0.00\r\ny mean: 3.00 +/- 0.00\r\n"
                                "length: 3.00 +/- 0.00"));
        QCOMPARE(f->txtAvg->textCursor().selectedText().size(), f->txtAvg->toPlainText().size());
    }

    void tiltCorrection() {
        StartedForm f;
        oneTwipPerUnit(f);
        addPoint(f, 1, 1);
        addPoint(f, 4, 5);
        const QString uncorrected = Form1::boxText(f->txtAvg);
        QVERIFY(!f->frameSem->isVisible());

        QTest::mouseClick(f->picSEM, Qt::LeftButton);
        QCOMPARE(f->SEMmodus, qint16(-1));
        QCOMPARE(f->picSEM->borderStyle(), 1);
        QVERIFY(f->frameSem->isVisible());
        QCOMPARE(f->lblKomp->text(), QStringLiteral("1.41"));
        QCOMPARE(Form1::boxText(f->txtAvg),
                 QStringLiteral("x mean: 3.00 +/- 0.00\r\ny mean: 5.66 +/- 0.00\r\n"
                                "length: 5.00 +/- 0.00"));

        QTest::mouseClick(f->picSEM, Qt::LeftButton);
        QCOMPARE(f->SEMmodus, qint16(0));
        QCOMPARE(f->picSEM->borderStyle(), 0);
        QVERIFY(!f->frameSem->isVisible());
        QCOMPARE(Form1::boxText(f->txtAvg), uncorrected);
    }

    void angleTypedKeyByKey_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("yMean");
        QTest::newRow("30") << "30"
                            << "2.00"
                            << "y mean: 8.00 +/- 0.00";
        QTest::newRow("90") << "90"
                            << "1.00"
                            << "y mean: 4.00 +/- 0.00";
        QTest::newRow("22,5 reads as 22") << "22,5"
                                          << "2.67"
                                          << "y mean: 10.68 +/- 0.00";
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
        QTest::mouseClick(f->picSEM, Qt::LeftButton);
        f->txtWinkel->setFocus();
        f->txtWinkel->selectAll();
        QTest::keyClick(f->txtWinkel, Qt::Key_Backspace);
        QCOMPARE(f->txtWinkel->text(), QString());
        QTest::keyClicks(f->txtWinkel, typed);
        QCOMPARE(f->txtWinkel->text(), typed);
        QCOMPARE(f->lblKomp->text(), factor);
        QCOMPARE(yLine(f->txtAvg), yMean);
        QVERIFY(Form1::boxText(f->txtAvg).startsWith(QStringLiteral("x mean: 3.00 +/- 0.00\r\n")));
        QVERIFY(Form1::boxText(f->txtAvg).endsWith(QStringLiteral("\r\nlength: 5.00 +/- 0.00")));
        // The program goes on: the next point still appends and counts.
        addPoint(f, 0, 0);
        QCOMPARE(Form1::boxText(f->txtErg).count(QStringLiteral("\r\n")), 3);
    }

    void pasteTakesOnlyABitmap() {
        StartedForm f;
        f->lblpfad->setText(QStringLiteral("C:\\charts\\plot.bmp"));
        const float height = f->formHeight();
        const qint32 pixelWidth = f->BildPixelBreite;

        QApplication::clipboard()->setImage(filled(Qt::red));
        chooseMenuPaste(f);
        QVERIFY(f->imgBild->hasPicture());
        QCOMPARE(f->imgBild->picture().pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(f->lblpfad->text(), QStringLiteral("C:\\charts\\plot.bmp"));
        QCOMPARE(f->formHeight(), height);
        QCOMPARE(f->BildPixelBreite, pixelWidth);
        QCOMPARE(QApplication::clipboard()->image().pixelColor(5, 5), QColor(Qt::red));

        // Text and file lists are not pictures: the shown picture stays.
        QApplication::clipboard()->setText(QStringLiteral("1.00\t2.00"));
        chooseMenuPaste(f);
        QCOMPARE(f->imgBild->picture().pixelColor(5, 5), QColor(Qt::red));
        auto *files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/other.bmp"))});
        QApplication::clipboard()->setMimeData(files);
        chooseMenuPaste(f);
        QCOMPARE(f->imgBild->picture().pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(f->lblpfad->text(), QStringLiteral("C:\\charts\\plot.bmp"));

        // Pasting twice in a row shows the second bitmap.
        QApplication::clipboard()->setImage(filled(Qt::blue));
        chooseMenuPaste(f);
        QApplication::clipboard()->setImage(filled(Qt::green));
        chooseMenuPaste(f);
        QCOMPARE(f->imgBild->picture().pixelColor(5, 5), QColor(Qt::green));
    }

    void pasteWithEmptyClipboardChangesNothing() {
        StartedForm f;
        QApplication::clipboard()->clear();
        chooseMenuPaste(f);
        QVERIFY(!f->imgBild->hasPicture());
        QVERIFY(f->lblpfad->text().isEmpty());
    }
};

QTEST_MAIN(tst_point_list)
#include "tst_point_list.moc"
