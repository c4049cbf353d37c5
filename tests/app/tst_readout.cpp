/*
 * Drives a real StartedForm and checks lblCoords, the caption of X and Y joined by \r\n, after
 * pointer moves given in twips over imgBild, whose corner lies at (120, 2160) on the form. Each
 * test builds its own form, which starts with origin (734, 8054), X tick centre 3134, Y tick
 * centre 6494 and axes 0 to 100 and 0 to 80. It then changes boxes or markers before moving the
 * pointer.
 */
#include "form_fixture.h"

#include "app/picture_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>

namespace tw = qm::twips;

// The readout through real pointer moves over the picture.
class TestReadout : public QObject {
    Q_OBJECT

private slots:
    // Restores the C locale after every test, since workedExample sets another default and the
    // other tests expect a decimal point.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void workedExample_data() {
        QTest::addColumn<bool>("logX");
        QTest::addColumn<QString>("endeX");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("caption");
        // The pointer at (1814, 5114) is (1934, 7274) on the form: X = 100 × (1934 − 734) / 2400 =
        // 50 and Y = 80 × (8054 − 7274) / 1560 = 40.
        QTest::newRow("linear") << false << "100"
                                << "C"
                                << "50.00\r\n40.00";
        QTest::newRow("linear, comma locale") << false << "100"
                                              << "de_DE"
                                              << "50,00\r\n40,00";
        // With log X from 0 to 3 the same place reads 10^1.5 ≈ 31.62, written in the exponent
        // pattern the log box switches to.
        QTest::newRow("log X") << true << "3"
                               << "C"
                               << "3.16E+01\r\n40.00";
    }

    void workedExample() {
        QFETCH(bool, logX);
        QFETCH(QString, endeX);
        QFETCH(QString, locale);
        QFETCH(QString, caption);
        QLocale::setDefault(QLocale(locale));
        StartedForm f;
        if (logX) {
            QTest::mouseClick(f.c.chkLogX, Qt::LeftButton);
            QCOMPARE(f.c.txtFormatX->text(), QStringLiteral("0.00E+00"));
        }
        f.c.txtEndeX->setText(endeX);
        QVERIFY(f.c.lblCoords->text().isEmpty());
        twipsMove(f.c.imgBild, 1814, 5114);
        QCOMPARE(f.c.lblCoords->text(), caption);
    }

    void logBoxSwitchesPattern() {
        StartedForm f;
        f.c.txtFormatX->setText(QStringLiteral("0.000"));
        QTest::mouseClick(f.c.chkLogX, Qt::LeftButton);
        QCOMPARE(f.c.txtFormatX->text(), QStringLiteral("0.00E+00"));
        QTest::mouseClick(f.c.chkLogX, Qt::LeftButton);
        QCOMPARE(f.c.txtFormatX->text(), QStringLiteral("0.00"));
        f.c.chkLogY->setChecked(true);
        QCOMPARE(f.c.txtFormatY->text(), QStringLiteral("0.00E+00"));
    }

    void reversedXAxis() {
        StartedForm f;
        // The X tick's centre 600 twips left of the Y axis' centre line (734).
        tw::setLeft(f.c.lblXTick, 734 - 600 - 14);
        // Tick centre 134 lies 600 left of the origin, so form X 434 reads 100 × (434 − 734) /
        // (134 − 734) = 50.
        twipsMove(f.c.imgBild, 734 - 120 - 300, 8054 - 2160);
        QCOMPARE(f.c.lblCoords->text(), QStringLiteral("50.00\r\n0.00"));
        // The bar now runs from the tick's centre to the Y axis' centre line.
        QCOMPARE(tw::left(f.c.lblXAchse), 134.0f);
        QCOMPARE(tw::width(f.c.lblXAchse), 600.0f);
    }

    void yTickBelowXAxis() {
        StartedForm f;
        tw::setTop(f.c.lblYTick, 8054 + 780 - 14);
        // Tick centre 8834 lies 780 below the origin, so form Y 8444 reads 80 × (8054 − 8444) /
        // (8054 − 8834) = 40.
        twipsMove(f.c.imgBild, 734 - 120, 8054 + 390 - 2160);
        QCOMPARE(f.c.lblCoords->text(), QStringLiteral("0.00\r\n40.00"));
        QCOMPARE(tw::top(f.c.lblYAchse), 8054.0f);
        QCOMPARE(tw::height(f.c.lblYAchse), 780.0f);
    }

    void zeroLengthAxisShowsStartValue() {
        StartedForm f;
        // With no span, first because the tick centre meets the origin line and then because
        // StartX equals EndeX, X reads StartX wherever the pointer is.
        f.c.txtStartX->setText(QStringLiteral("7"));
        tw::setLeft(f.c.lblXTick, 720); // centre 734: on the Y axis' centre line
        twipsMove(f.c.imgBild, 2000, 3000);
        QVERIFY(f.c.lblCoords->text().startsWith(QStringLiteral("7.00\r\n")));
        QCOMPARE(tw::width(f.c.lblXAchse), 0.0f);
        f.c.txtEndeX->setText(QStringLiteral("7"));
        tw::setLeft(f.c.lblXTick, 3120);
        twipsMove(f.c.imgBild, 100, 3000);
        QVERIFY(f.c.lblCoords->text().startsWith(QStringLiteral("7.00\r\n")));
    }

    void axisTextsReadTheirLeadingNumber() {
        StartedForm f;
        // The click focuses txtEndeX, which selects its text, so the typed keys replace 100; the
        // move then shows the comma as a point, and form X 3134, the tick centre, reads EndeX.
        QTest::mouseClick(f.c.txtEndeX, Qt::LeftButton);
        QTest::qWait(20);
        QTest::keyClicks(f.c.txtEndeX, QStringLiteral("2,5"));
        f.c.txtFormatY->setText(QStringLiteral("0,0"));
        twipsMove(f.c.imgBild, 3134 - 120, 8054 - 2160);
        QCOMPARE(f.c.txtEndeX->text(), QStringLiteral("2.5"));
        QCOMPARE(f.c.txtFormatY->text(), QStringLiteral("0.0"));
        QCOMPARE(f.c.lblCoords->text(), QStringLiteral("2.50\r\n0.0"));
        // Only the leading number counts: 12abc reads 12 and abc reads 0.
        f.c.txtEndeX->setText(QStringLiteral("12abc"));
        twipsMove(f.c.imgBild, 3134 - 120, 8054 - 2160);
        QVERIFY(f.c.lblCoords->text().startsWith(QStringLiteral("12.00\r\n")));
        f.c.txtEndeX->setText(QStringLiteral("abc"));
        twipsMove(f.c.imgBild, 3134 - 120, 8054 - 2160);
        QVERIFY(f.c.lblCoords->text().startsWith(QStringLiteral("0.00\r\n")));
    }

    void originBeyondLeftEdgeCountsAbsolute() {
        StartedForm f;
        tw::setLeft(f.c.lblYAchse, -214); // centre line at -200
        twipsMove(f.c.imgBild, 200 - 120, 3000);
        QVERIFY(f.c.lblCoords->text().startsWith(QStringLiteral("0.00\r\n")));
    }

    // A pair that cannot be written shows no pair, and appending it adds nothing.
    void valueBeyondRangeShowsNoPair() {
        StartedForm f;
        twipsMove(f.c.imgBild, 1814, 5114);
        QCOMPARE(f.c.lblCoords->text(), QStringLiteral("50.00\r\n40.00"));
        // Log X up to 1e300 puts 10^(5e299) at the pointer, beyond what a double holds, so no
        // caption is shown.
        f.c.chkLogX->setChecked(true);
        f.c.txtEndeX->setText(QStringLiteral("1e300"));
        twipsMove(f.c.imgBild, 1814, 5114);
        QCOMPARE(f.c.lblCoords->text(), QString());

        // Space and Return in txtCoords, the Add button and a left press on the picture all leave
        // txtErg empty while no pair is shown.
        QTest::keyClick(f.c.txtCoords, Qt::Key_Space);
        QTest::keyClick(f.c.txtCoords, Qt::Key_Return);
        QTest::mouseClick(f.c.cmdAdd, Qt::LeftButton);
        sendMouse(f.c.imgBild, QEvent::MouseButtonPress, 1814, 5114, Qt::LeftButton,
                  Qt::LeftButton);
        QCOMPARE(f.c.txtErg->toPlainText(), QString());

        // A writable pair again: it shows and is appended.
        f.c.chkLogX->setChecked(false);
        f.c.txtEndeX->setText(QStringLiteral("100"));
        twipsMove(f.c.imgBild, 1814, 5114);
        QTest::mouseClick(f.c.cmdAdd, Qt::LeftButton);
        QCOMPARE(f.c.txtErg->toPlainText(), QStringLiteral("50.00\t40.00\n"));
    }

    void boxesSelectAllOnFocus() {
        StartedForm f;
        // Clicking or tabbing into a box selects all its text, so typing replaces it.
        QTest::mouseClick(f.c.txtEndeY, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::qWait(20);
        QCOMPARE(f.c.txtEndeY->selectedText(), QStringLiteral("80"));
        f.c.txtStartX->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.c.txtStartX->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(f.c.txtStartX, QStringLiteral("5"));
        QCOMPARE(f.c.txtStartX->text(), QStringLiteral("5"));
    }
};

QTEST_MAIN(TestReadout)
#include "tst_readout.moc"
