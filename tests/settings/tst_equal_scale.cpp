#include "form_fixture.h"

#include "app/picture_view.h"
#include "common/module1.h"
#include "settings/click_label.h"
#include "settings/frm_settings.h"

#include <QImage>

namespace tw = qm::twips;

namespace {

// Markers 28 twips thick with the Y axis' centre line at x 734 and the X axis' centre line at
// y 8054, the X tick's centre xLength to the right of the first and the Y tick's centre
// yLength above the second: the bar lengths of the calibration.
void layAxes(StartedForm &f, float xLength, float yLength) {
    qm::Markers m;
    m.yAchse = {720, 8054 - yLength, 28, yLength};
    m.xAchse = {734, 8040, xLength, 28};
    m.xTick = {734 + xLength - 14, 7935, 28, 210};
    m.yTick = {630, 8054 - yLength - 14, 180, 28};
    f->setMarkers(m);
}

float xTickCentre(const StartedForm &f) {
    return tw::left(f.c.lblXTick) + tw::width(f.c.lblXTick) / 2;
}
float yTickCentre(const StartedForm &f) {
    return tw::top(f.c.lblYTick) + tw::height(f.c.lblYTick) / 2;
}

} // namespace

// Giving both axes the same length, from F3 and from the settings dialog, and putting the
// markers back.
class TestEqualScale : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_pictures;

    QString picture(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = m_pictures.filePath(QStringLiteral("chart-%1x%2.png").arg(w).arg(h));
        image.save(path);
        return path;
    }

private slots:
    void f3ByTheActiveObject_data() {
        QTest::addColumn<int>("active"); // 0 X axis, 1 Y axis, 2 picture
        QTest::addColumn<float>("xLength");
        QTest::addColumn<float>("yLength");
        QTest::newRow("Y axis active: X takes Y") << 1 << 1500.0f << 1500.0f;
        QTest::newRow("X axis active: Y takes X") << 0 << 2400.0f << 2400.0f;
        QTest::newRow("picture active: Y takes X") << 2 << 2400.0f << 2400.0f;
    }
    void f3ByTheActiveObject() {
        QFETCH(int, active);
        QFETCH(float, xLength);
        QFETCH(float, yLength);
        StartedForm f;
        layAxes(f, 2400, 1500);
        QWidget *objects[3] = {f.c.lblXAchse, f.c.lblYAchse, f.c.imgBild};
        setActiveObject(f, objects[active]);
        QTest::keyClick(f.get(), Qt::Key_F3);

        QVERIFY(!f->settingsStore()->isVisible());
        QCOMPARE(tw::width(f.c.lblXAchse), xLength);
        QCOMPARE(tw::left(f.c.lblXAchse), 734.0f);
        QCOMPARE(xTickCentre(f) - 734, xLength);
        QCOMPARE(tw::height(f.c.lblYAchse), yLength);
        QCOMPARE(tw::top(f.c.lblYAchse), 8054 - yLength);
        QCOMPARE(8054 - yTickCentre(f), yLength);
        // The Y axis keeps its line, the X axis its height.
        QCOMPARE(tw::left(f.c.lblYAchse), 720.0f);
        QCOMPARE(tw::top(f.c.lblXAchse), 8040.0f);
    }

    void stretchIsSwitchedOff() {
        StartedForm f(picture(800, 600));
        QCOMPARE(f->property("BildPixelBreite").toInt(), 800);
        f->setFormWidth(12690);
        f->setFormHeight(9435);
        frmSettings *d = f->settingsStore();
        d->chkBildStretch->setChecked(true);
        QCOMPARE(tw::width(f.c.imgBild), 10018.0f);
        QCOMPARE(tw::height(f.c.imgBild), 6275.0f);
        const qm::Markers before = f->markers();

        setActiveObject(f, f.c.lblYAchse);
        QTest::keyClick(f.get(), Qt::Key_F3);
        QVERIFY(!d->chkBildStretch->isChecked());
        // The picture with its own proportions again; the markers stay where they were.
        QCOMPARE(tw::height(f.c.imgBild), 6283.0f);
        QVERIFY(qAbs(tw::width(f.c.imgBild) - 8777.33f) < 0.01f);
        QCOMPARE(tw::left(f.c.lblYAchse), before.yAchse.left);
        QCOMPARE(tw::top(f.c.lblXAchse), before.xAchse.top);

        // With the box already clear the layout does not run again.
        QVERIFY(tw::setWidth(f.c.imgBild, 5000));
        setActiveObject(f, f.c.lblXAchse);
        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(tw::width(f.c.imgBild), 5000.0f);
    }

    void picturesOfTheDialog() {
        StartedForm f;
        layAxes(f, 2400, 1500);
        QTest::keyClick(f.get(), Qt::Key_F4);
        frmSettings *d = f->settingsStore();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(d));
        d->cmdStandard->setFocus();
        // The active object plays no part here.
        setActiveObject(f, f.c.lblXAchse);
        QTest::mouseClick(d->ImgXgleichY, Qt::LeftButton);
        QCOMPARE(tw::width(f.c.lblXAchse), 1500.0f);
        QCOMPARE(xTickCentre(f) - 734, 1500.0f);
        QCOMPARE(d->focusWidget(), static_cast<QWidget *>(d->txtAchsendicke));

        layAxes(f, 1800, 900);
        setActiveObject(f, f.c.lblYAchse);
        QTest::mouseClick(d->ImgYgleichX, Qt::LeftButton);
        QCOMPARE(tw::height(f.c.lblYAchse), 1800.0f);
        QCOMPARE(8054 - yTickCentre(f), 1800.0f);
        QVERIFY(d->isVisible());
    }

    void axesBackToTheirStartPlaces() {
        StartedForm f;
        frmSettings *d = f->settingsStore();
        d->txtAchsendicke->setText(QStringLiteral("5"));
        layAxes(f, 3000, 2000);
        qm::Markers moved = f->markers();
        for (qm::TwipsRect *r : {&moved.xAchse, &moved.xTick, &moved.yAchse, &moved.yTick}) {
            r->left += 517.5f;
            r->top -= 311.25f;
        }
        f->setMarkers(moved);

        QTest::keyClick(f.get(), Qt::Key_F4);
        QTest::mouseClick(d->cmdAchsenHerstelen, Qt::LeftButton);
        const qm::Markers m = f->markers();
        const qm::TwipsRect *after[4] = {&m.xAchse, &m.xTick, &m.yAchse, &m.yTick};
        const qm::TwipsRect *sizes[4] = {&moved.xAchse, &moved.xTick, &moved.yAchse, &moved.yTick};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(after[i]->top, float(Module1::AchsenStartPos[0][i]));
            QCOMPARE(after[i]->left, float(Module1::AchsenStartPos[1][i]));
            QCOMPARE(after[i]->width, sizes[i]->width);
            QCOMPARE(after[i]->height, sizes[i]->height);
        }
        // The start-up's places.
        QCOMPARE(m.xAchse.left, 734.0f);
        QCOMPARE(m.yTick.top, 6480.0f);
    }
};

QTEST_MAIN(TestEqualScale)
#include "tst_equal_scale.moc"
