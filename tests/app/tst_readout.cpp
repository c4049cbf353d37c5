#include "form_fixture.h"

#include "picture/picture_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>

namespace tw = qm::twips;

// The readout through real pointer moves over the picture.
class tst_readout : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void workedExample_data() {
        QTest::addColumn<bool>("logX");
        QTest::addColumn<QString>("endeX");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("caption");
        QTest::newRow("linear") << false << "100" << "C" << "50.00\r\n40.00";
        QTest::newRow("linear, comma locale") << false << "100" << "de_DE" << "50,00\r\n40,00";
        QTest::newRow("log X") << true << "3" << "C" << "3.16E+01\r\n40.00";
    }

    void workedExample() {
        QFETCH(bool, logX);
        QFETCH(QString, endeX);
        QFETCH(QString, locale);
        QFETCH(QString, caption);
        QLocale::setDefault(QLocale(locale));
        StartedForm f;
        if (logX) {
            QTest::mouseClick(f->chkLogX, Qt::LeftButton);
            QCOMPARE(f->txtFormatX->text(), QStringLiteral("0.00E+00"));
        }
        f->txtEndeX->setText(endeX);
        QVERIFY(f->lblCoords->text().isEmpty());
        twipsMove(f->imgBild, 1814, 5114);
        QCOMPARE(f->lblCoords->text(), caption);
    }

    void logBoxSwitchesPattern() {
        StartedForm f;
        f->txtFormatX->setText(QStringLiteral("0.000"));
        QTest::mouseClick(f->chkLogX, Qt::LeftButton);
        QCOMPARE(f->txtFormatX->text(), QStringLiteral("0.00E+00"));
        QTest::mouseClick(f->chkLogX, Qt::LeftButton);
        QCOMPARE(f->txtFormatX->text(), QStringLiteral("0.00"));
        f->chkLogY->setChecked(true);
        QCOMPARE(f->txtFormatY->text(), QStringLiteral("0.00E+00"));
    }

    void reversedXAxis() {
        StartedForm f;
        // The X tick's centre 600 twips left of the Y axis' centre line (734).
        tw::setLeft(f->lblXTick, 734 - 600 - 14);
        twipsMove(f->imgBild, 734 - 120 - 300, 8054 - 2160);
        QCOMPARE(f->lblCoords->text(), QStringLiteral("50.00\r\n0.00"));
        // The bar now runs from the tick's centre to the Y axis' centre line.
        QCOMPARE(tw::left(f->lblXAchse), 134.0f);
        QCOMPARE(tw::width(f->lblXAchse), 600.0f);
    }

    void yTickBelowXAxis() {
        StartedForm f;
        tw::setTop(f->lblYTick, 8054 + 780 - 14);
        twipsMove(f->imgBild, 734 - 120, 8054 + 390 - 2160);
        QCOMPARE(f->lblCoords->text(), QStringLiteral("0.00\r\n40.00"));
        QCOMPARE(tw::top(f->lblYAchse), 8054.0f);
        QCOMPARE(tw::height(f->lblYAchse), 780.0f);
    }

    void zeroLengthAxisShowsStartValue() {
        StartedForm f;
        f->txtStartX->setText(QStringLiteral("7"));
        tw::setLeft(f->lblXTick, 720); // centre 734: on the Y axis' centre line
        twipsMove(f->imgBild, 2000, 3000);
        QVERIFY(f->lblCoords->text().startsWith(QStringLiteral("7.00\r\n")));
        QCOMPARE(tw::width(f->lblXAchse), 0.0f);
        f->txtEndeX->setText(QStringLiteral("7"));
        tw::setLeft(f->lblXTick, 3120);
        twipsMove(f->imgBild, 100, 3000);
        QVERIFY(f->lblCoords->text().startsWith(QStringLiteral("7.00\r\n")));
    }

    void axisTextsReadTheirLeadingNumber() {
        StartedForm f;
        QTest::mouseClick(f->txtEndeX, Qt::LeftButton);
        QTest::qWait(20);
        QTest::keyClicks(f->txtEndeX, QStringLiteral("2,5"));
        f->txtFormatY->setText(QStringLiteral("0,0"));
        twipsMove(f->imgBild, 3134 - 120, 8054 - 2160);
        QCOMPARE(f->txtEndeX->text(), QStringLiteral("2.5"));
        QCOMPARE(f->txtFormatY->text(), QStringLiteral("0.0"));
        QCOMPARE(f->lblCoords->text(), QStringLiteral("2.50\r\n0.0"));
        f->txtEndeX->setText(QStringLiteral("12abc"));
        twipsMove(f->imgBild, 3134 - 120, 8054 - 2160);
        QVERIFY(f->lblCoords->text().startsWith(QStringLiteral("12.00\r\n")));
        f->txtEndeX->setText(QStringLiteral("abc"));
        twipsMove(f->imgBild, 3134 - 120, 8054 - 2160);
        QVERIFY(f->lblCoords->text().startsWith(QStringLiteral("0.00\r\n")));
    }

    void originBeyondLeftEdgeCountsAbsolute() {
        StartedForm f;
        tw::setLeft(f->lblYAchse, -214); // centre line at -200
        twipsMove(f->imgBild, 200 - 120, 3000);
        QVERIFY(f->lblCoords->text().startsWith(QStringLiteral("0.00\r\n")));
    }

    void valueBeyondRangeKeepsLastReadout() {
        StartedForm f;
        twipsMove(f->imgBild, 1814, 5114);
        f->chkLogX->setChecked(true);
        f->txtEndeX->setText(QStringLiteral("1e300"));
        twipsMove(f->imgBild, 1814, 5114);
        QCOMPARE(f->lblCoords->text(), QStringLiteral("50.00\r\n40.00"));
    }

    void boxesSelectAllOnFocus() {
        StartedForm f;
        QTest::mouseClick(f->txtEndeY, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::qWait(20);
        QCOMPARE(f->txtEndeY->selectedText(), QStringLiteral("80"));
        f->txtStartX->setFocus(Qt::TabFocusReason);
        QCOMPARE(f->txtStartX->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(f->txtStartX, QStringLiteral("5"));
        QCOMPARE(f->txtStartX->text(), QStringLiteral("5"));
    }
};

QTEST_MAIN(tst_readout)
#include "tst_readout.moc"
