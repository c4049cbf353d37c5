/*
 * Drives the main form's four axis markers with synthetic mouse, key and timer events, then checks
 * their twips geometry, colours and visibility. Each test builds a fresh StartedForm. It reaches
 * widgets through the form's c member or by object name, and reads state back through form
 * properties such as ZiehModus and BlinkZaehler. The palette tests check the colour table and its
 * blink partners without a form. The drag, blink and key tests depend on the active object and the
 * blink counter, so they set these explicitly before sending events, and they stop Timer1 wherever
 * they step it themselves.
 */
#include "form_fixture.h"

#include "app/picture_view.h"
#include "common/ui/palette.h"
#include "settings/frm_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>

namespace tw = qm::twips;

namespace {

// Object names of the four markers, looked up with findChild. The loops below use this array to
// snapshot or compare all markers at once.
const char *const kMarkerNames[] = {"lblXAchse", "lblXTick", "lblYAchse", "lblYTick"};

// Converts a widget's twips rectangle into a QRectF so QCOMPARE can compare and print it.
// Fractional twips such as 7936.5 are kept.
QRectF twipsRect(const QWidget *w) {
    const qm::TwipsRect r = tw::rect(w);
    return QRectF(r.left, r.top, r.width, r.height);
}

MarkerLabel *marker(const StartedForm &f, const QString &name) {
    return f->findChild<MarkerLabel *>(name);
}

// Maps a table name to a widget. "picture" stands for the picture view, which is not a MarkerLabel
// and so cannot be found by marker(). Any other name is looked up as a marker and gives null if no
// such child exists.
QWidget *objectByName(const StartedForm &f, const QString &name) {
    if (name == QLatin1String("picture"))
        return f.c.imgBild;
    return marker(f, name);
}

// Makes the form the active window and waits for it, so focus checks and key clicks sent later
// reach its widgets.
void activate(StartedForm &f) {
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
}

} // namespace

// The four markers under real mouse events: drag, active object, blink, hiding.
class TestMarkers : public QObject {
    Q_OBJECT

private slots:
    // Pairs a palette index with its expected RGB colour and with the index that blinkColour
    // returns for it. Seven of the sixteen indices are covered.
    void palette_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("blink");
        QTest::newRow("black") << 0 << QColor(0x00, 0x00, 0x00) << 5;
        QTest::newRow("green") << 2 << QColor(0x00, 0x80, 0x00) << 7;
        QTest::newRow("silver") << 7 << QColor(0xC0, 0xC0, 0xC0) << 12;
        QTest::newRow("lime") << 10 << QColor(0x00, 0xFF, 0x00) << 0;
        QTest::newRow("red") << 12 << QColor(0xFF, 0x00, 0x00) << 2;
        QTest::newRow("yellow") << 14 << QColor(0xFF, 0xFF, 0x00) << 4;
        QTest::newRow("white") << 15 << QColor(0xFF, 0xFF, 0xFF) << 5;
    }

    // Checks both lookups directly, without building a form.
    void palette() {
        QFETCH(int, number);
        QFETCH(QColor, colour);
        QFETCH(int, blink);
        QCOMPARE(qm::paletteColour(number), colour);
        QCOMPARE(qm::blinkColour(number), blink);
    }

    // Covers every index from 0 to 15. A blink partner equal to the index itself would make
    // blinking invisible, and 15 is never allowed as a partner. The message names the failing
    // index.
    void blinkColourNeverItselfNorWhite() {
        for (int c = 0; c <= 15; ++c) {
            QVERIFY2(qm::blinkColour(c) != c, qPrintable(QString::number(c)));
            QVERIFY2(qm::blinkColour(c) != 15, qPrintable(QString::number(c)));
        }
    }

    // At start each tick is centred on an edge of its axis, not on its centre line. The X tick's
    // centre 3120 + 14 = 3134 is the X axis's right end 734 + 2400, and its vertical centre 7935 +
    // 105 = 8040 is the axis top. The Y tick's centre 630 + 90 = 720 is the Y axis's left edge.
    // All four markers start in palette red.
    void startGeometry() {
        StartedForm f;
        QCOMPARE(twipsRect(f.c.lblXAchse), QRectF(734, 8040, 2400, 28));
        QCOMPARE(twipsRect(f.c.lblXTick), QRectF(3120, 7935, 28, 210));
        QCOMPARE(twipsRect(f.c.lblYAchse), QRectF(720, 6494, 28, 1560));
        QCOMPARE(twipsRect(f.c.lblYTick), QRectF(630, 6480, 180, 28));
        for (const char *name : kMarkerNames)
            QCOMPARE(marker(f, QLatin1String(name))->backColour(), QColor(255, 0, 0));
    }

    // Press, moves with the button held, release. `setup` puts one marker somewhere first.
    void drag_data() {
        // Columns: an optional setup marker and rectangle applied before the press, the grabbed
        // marker, the press point and moves in the marker's own twips, the grabbed marker's
        // rectangle while held, the expected active object, and all four rectangles after the
        // release.
        QTest::addColumn<QString>("setupName");
        QTest::addColumn<QRectF>("setupRect");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QList<QPointF>>("moves");
        QTest::addColumn<QRectF>("held");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QRectF>("xAchse");
        QTest::addColumn<QRectF>("xTick");
        QTest::addColumn<QRectF>("yAchse");
        QTest::addColumn<QRectF>("yTick");

        // Start rectangles, reused for markers that a row expects to stay untouched.
        const QRectF xa(734, 8040, 2400, 28), xt(3120, 7935, 28, 210);
        // In the first row, each move to local x 250 after a press at 100 shifts the axis by 150,
        // so two moves take its left from 734 to 1034. On release the axis spans from 734 to the
        // dragged right end 1034 + 2400 = 3434. The tick is then centred on that end (3434 − 14 =
        // 3420) and on the axis centre line (8040 + 14 − 105 = 7949).
        const QRectF ya(720, 6494, 28, 1560), yt(630, 6480, 180, 28);
        // Each move is reported relative to the marker, which has already followed the last one.
        QTest::newRow("X axis 300 right in two steps")
            << QString() << QRectF() << "lblXAchse" << QPointF(100, 14)
            << QList<QPointF>{{250, 14}, {250, 14}} << QRectF(1034, 8040, 2400, 28) << "lblXAchse"
            << QRectF(734, 8040, 2700, 28) << QRectF(3420, 7949, 28, 210) << ya << yt;
        // Moving the Y axis by (200, −100) carries the other markers' ends with it on release. The
        // X axis starts at 920 + 14 = 934 with width 3134 − 934 = 2200. The Y axis stretches down
        // to the X centre line (6394 + 1660 = 8054). The Y tick sits at 934 − 90 = 844 and 6394 −
        // 14 = 6380.
        QTest::newRow("Y axis 200 right, 100 up")
            << QString() << QRectF() << "lblYAchse" << QPointF(14, 500)
            << QList<QPointF>{{214, 400}} << QRectF(920, 6394, 28, 1560) << "lblYAchse"
            << QRectF(934, 8040, 2200, 28) << xt << QRectF(920, 6394, 28, 1660)
            << QRectF(844, 6380, 180, 28);
        // Pressing a tick makes its axis the active object. A purely vertical tick move leaves the
        // X axis as it is, since its right end 3134 still matches the tick centre 3120 + 14.
        QTest::newRow("X tick 500 up")
            << QString() << QRectF() << "lblXTick" << QPointF(14, 105) << QList<QPointF>{{14, -395}}
            << QRectF(3120, 7435, 28, 210) << "lblXAchse" << xa << QRectF(3120, 7435, 28, 210) << ya
            << yt;
        // Two moves of (100, −250) each bring the tick to 3320. On release the X axis's right end
        // follows the tick centre, so its width becomes 3320 + 14 − 734 = 2600.
        QTest::newRow("X tick 500 up, 200 right")
            << QString() << QRectF() << "lblXTick" << QPointF(14, 105)
            << QList<QPointF>{{114, -145}, {114, -145}} << QRectF(3320, 7435, 28, 210)
            << "lblXAchse" << QRectF(734, 8040, 2600, 28) << QRectF(3320, 7435, 28, 210) << ya
            << yt;
        // The Y tick moves by (−200, 300), but only its vertical centre 6780 + 14 = 6794 is taken
        // over. The Y axis keeps its left of 720 and shrinks to 8054 − 6794 = 1260.
        QTest::newRow("Y tick 300 down, beside its axis")
            << QString() << QRectF() << "lblYTick" << QPointF(90, 14) << QList<QPointF>{{-110, 314}}
            << QRectF(430, 6780, 180, 28) << "lblYAchse" << xa << xt << QRectF(720, 6794, 28, 1260)
            << QRectF(430, 6780, 180, 28);
        // The held top 7936.5 equals 7935 + 105.5 − 104, so the press y of 104.5 is taken as 104.
        // The fractional result is kept through the release.
        QTest::newRow("grab position rounded half to even")
            << QString() << QRectF() << "lblXTick" << QPointF(14.5f, 104.5f)
            << QList<QPointF>{{14.5f, 105.5f}} << QRectF(3120, 7936.5f, 28, 210) << "lblXAchse"
            << xa << QRectF(3120, 7936.5f, 28, 210) << ya << yt;
        QTest::newRow("X axis pressed and released")
            << QString() << QRectF() << "lblXAchse" << QPointF(100, 14) << QList<QPointF>{} << xa
            << "lblXAchse" << xa << QRectF(3120, 7949, 28, 210) << ya << yt;
        QTest::newRow("Y axis pressed and released")
            << QString() << QRectF() << "lblYAchse" << QPointF(14, 100) << QList<QPointF>{} << ya
            << "lblYAchse" << xa << xt << ya << QRectF(644, 6480, 180, 28);
        // The X axis is first shortened to width 1000. Releasing the X tick restores the width
        // from the tick centre: 3134 − 734 = 2400.
        QTest::newRow("X tick pressed and released")
            << "lblXAchse" << QRectF(734, 8040, 1000, 28) << "lblXTick" << QPointF(14, 100)
            << QList<QPointF>{} << xt << "lblXAchse" << xa << xt << ya << yt;
        // The Y axis is first set to top 7000 and height 500. Releasing the Y tick restores the
        // top to 6480 + 14 = 6494 and the height down to the X centre line: 8054 − 6494 = 1560.
        QTest::newRow("Y tick pressed and released")
            << "lblYAchse" << QRectF(720, 7000, 28, 500) << "lblYTick" << QPointF(90, 14)
            << QList<QPointF>{} << yt << "lblYAchse" << xa << xt << ya << yt;
    }

    void drag() {
        QFETCH(QString, setupName);
        QFETCH(QRectF, setupRect);
        QFETCH(QString, name);
        QFETCH(QPointF, press);
        QFETCH(QList<QPointF>, moves);
        QFETCH(QRectF, held);
        QFETCH(QString, active);
        StartedForm f;
        // Stops the blink timer so that no timer step runs between the synthetic events.
        f.c.Timer1->stop();
        // Starting with the picture as the active object makes the press's switch to an axis
        // observable.
        setActiveObject(f, f.c.imgBild);
        // The setup marker is placed before the snapshot, so the held check below compares the
        // other markers against their set-up rectangles.
        if (!setupName.isEmpty()) {
            const QRectF r = setupRect;
            tw::setRect(marker(f, setupName),
                        {float(r.left()), float(r.top()), float(r.width()), float(r.height())});
        }
        QMap<QString, QRectF> before;
        for (const char *n : kMarkerNames)
            before[QLatin1String(n)] = twipsRect(marker(f, QLatin1String(n)));

        MarkerLabel *m = marker(f, name);
        sendMouse(m, QEvent::MouseButtonPress, float(press.x()), float(press.y()), Qt::LeftButton,
                  Qt::LeftButton);
        // The drag state read through ZiehModus starts on the press, and the active object is
        // already set at press time.
        QVERIFY(f->property("ZiehModus").toBool());
        QCOMPARE(activeObject(f), objectByName(f, active));
        // The release goes to the last move point, or to the press point when a row has no moves.
        QPointF last = press;
        for (const QPointF &p : moves) {
            twipsMove(m, float(p.x()), float(p.y()), Qt::LeftButton);
            last = p;
        }
        // While the button is held only the grabbed marker moves.
        for (const char *n : kMarkerNames) {
            const QString other = QLatin1String(n);
            QCOMPARE(twipsRect(marker(f, other)), other == name ? held : before[other]);
        }
        sendMouse(m, QEvent::MouseButtonRelease, float(last.x()), float(last.y()), Qt::LeftButton,
                  Qt::NoButton);
        QVERIFY(!f->property("ZiehModus").toBool());
        // These after-release columns include the re-attachment of every marker to the moved one.
        QTEST(twipsRect(f.c.lblXAchse), "xAchse");
        QTEST(twipsRect(f.c.lblXTick), "xTick");
        QTEST(twipsRect(f.c.lblYAchse), "yAchse");
        QTEST(twipsRect(f.c.lblYTick), "yTick");
        QCOMPARE(activeObject(f), objectByName(f, active));
    }

    void pressMakesAxisActiveAndFocusesSink_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("active");
        QTest::newRow("X axis") << "lblXAchse"
                                << "lblXAchse";
        QTest::newRow("X tick") << "lblXTick"
                                << "lblXAchse";
        QTest::newRow("Y axis") << "lblYAchse"
                                << "lblYAchse";
        QTest::newRow("Y tick") << "lblYTick"
                                << "lblYAchse";
    }

    void pressMakesAxisActiveAndFocusesSink() {
        QFETCH(QString, name);
        QFETCH(QString, active);
        StartedForm f;
        // Focus is checked later, so the form must be the active window.
        activate(f);
        // As after a press on the picture: the picture is the active object.
        setActiveObject(f, f.c.imgBild);
        // Focus is put on another field first, so that the press's move of focus to txtCoords can
        // be seen.
        f.c.txtStartX->setFocus();
        QTRY_VERIFY(f.c.txtStartX->hasFocus());
        MarkerLabel *m = marker(f, name);
        // A right-button press still changes the active object and the focus. Axis and tick rows
        // alike make the axis active.
        sendMouse(m, QEvent::MouseButtonPress, 5, 5, Qt::RightButton, Qt::RightButton);
        QCOMPARE(activeObject(f), objectByName(f, active));
        QVERIFY(f.c.txtCoords->hasFocus());
        sendMouse(m, QEvent::MouseButtonRelease, 5, 5, Qt::RightButton, Qt::NoButton);
        QCOMPARE(activeObject(f), objectByName(f, active));
        // After the right-button release, the drag state is off.
        QVERIFY(!f->property("ZiehModus").toBool());
    }

    void pointerShapeOverMarker_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<Qt::CursorShape>("shape");
        QTest::newRow("default over X axis") << "lblXAchse"
                                             << "5" << Qt::SizeAllCursor;
        QTest::newRow("up arrow over Y tick") << "lblYTick"
                                              << "10" << Qt::UpArrowCursor;
        QTest::newRow("cross-hair over X tick") << "lblXTick"
                                                << "2" << Qt::CrossCursor;
    }

    void pointerShapeOverMarker() {
        QFETCH(QString, name);
        QFETCH(QString, setting);
        QFETCH(Qt::CursorShape, shape);
        StartedForm f;
        // A move over the picture first sets the coordinate caption, so the later move over a
        // marker can be shown to leave it unchanged.
        twipsMove(f.c.imgBild, 1814, 5114);
        const QString caption = f.c.lblCoords->text();
        QMap<QString, QRectF> before;
        for (const char *n : kMarkerNames)
            before[QLatin1String(n)] = twipsRect(marker(f, QLatin1String(n)));
        // Writing the settings field does not by itself change a marker's cursor, as the next
        // check shows. The shape is applied only when the pointer moves over the marker.
        f->settingsStore()->txtMausCursorAchsen->setText(setting);
        MarkerLabel *m = marker(f, name);
        QVERIFY(m->cursor().shape() != shape);
        // A move without buttons, in the marker's own twips.
        twipsMove(m, 10, 10);
        QCOMPARE(m->cursor().shape(), shape);
        // A move without a press changes nothing else.
        for (const char *n : kMarkerNames)
            QCOMPARE(twipsRect(marker(f, QLatin1String(n))), before[QLatin1String(n)]);
        QCOMPARE(f.c.lblCoords->text(), caption);
        QVERIFY(!f->property("ZiehModus").toBool());
    }

    void blink_data() {
        QTest::addColumn<QString>("colourSetting");
        QTest::addColumn<QString>("axis");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("blink");
        // The colour setting is a palette index, and the blink colour is that of its blinkColour
        // partner. For example, 12 (red) blinks with 2, (0, 0x80, 0), and 15 (white) blinks with
        // 5, (0x80, 0, 0x80).
        QTest::newRow("default red, X axis")
            << "12"
            << "lblXAchse" << QColor(0xFF, 0, 0) << QColor(0, 0x80, 0);
        QTest::newRow("lime, Y axis") << "10"
                                      << "lblYAchse" << QColor(0, 0xFF, 0) << QColor(0, 0, 0);
        QTest::newRow("white, X axis")
            << "15"
            << "lblXAchse" << QColor(0xFF, 0xFF, 0xFF) << QColor(0x80, 0, 0x80);
    }

    // Three timer steps across the wrap of the counter from 999 to 0.
    void blink() {
        QFETCH(QString, colourSetting);
        QFETCH(QString, axis);
        QFETCH(QColor, colour);
        QFETCH(QColor, blink);
        StartedForm f;
        // The test fires the timer's own signal step by step.
        f.c.Timer1->stop();
        // The markers' plain colour is taken from this palette index in the settings.
        f->settingsStore()->txtAchsenfarbe->setText(colourSetting);
        MarkerLabel *activeAxis = marker(f, axis);
        // A press and release makes this axis the active object, and its tick blinks with it.
        sendMouse(activeAxis, QEvent::MouseButtonPress, 5, 5, Qt::LeftButton, Qt::LeftButton);
        sendMouse(activeAxis, QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton, Qt::NoButton);
        MarkerLabel *activeTick = activeAxis == f.c.lblXAchse ? f.c.lblXTick : f.c.lblYTick;
        const QList<MarkerLabel *> others = activeAxis == f.c.lblXAchse
                                                ? QList<MarkerLabel *>{f.c.lblYAchse, f.c.lblYTick}
                                                : QList<MarkerLabel *>{f.c.lblXAchse, f.c.lblXTick};

        // With the counter at 998, the three steps go 999, 0, 1. Here 999 and 1 show the plain
        // colour and 0 the blink colour, so the phase carries on across the wrap.
        setBlinkCount(f, 998);
        const QList<float> counters{999, 0, 1};
        const QList<QColor> shown{colour, blink, colour};
        for (int step = 0; step < 3; ++step) {
            // Invokes the timeout signal by name, as if the stopped timer had fired. The other
            // axis and its tick keep the plain colour at every step.
            QVERIFY(QMetaObject::invokeMethod(f.c.Timer1, "timeout"));
            QCOMPARE(f->property("BlinkZaehler").toFloat(), counters[step]);
            QCOMPARE(activeAxis->backColour(), shown[step]);
            QCOMPARE(activeTick->backColour(), shown[step]);
            for (MarkerLabel *m : others)
                QCOMPARE(m->backColour(), colour);
        }
    }

    void noBlinkWhilePictureActive() {
        StartedForm f;
        f.c.Timer1->stop();
        // One step from count 1 reaches 2. There the X axis, active by default, shows green, which
        // is red's blink colour.
        setBlinkCount(f, 1);
        QVERIFY(QMetaObject::invokeMethod(f.c.Timer1, "timeout"));
        QCOMPARE(f.c.lblXAchse->backColour(), QColor(0, 0x80, 0));
        // Once the picture is active, both an odd and an even step show every marker in plain red,
        // so the blink colour left on the X axis is cleared too.
        setActiveObject(f, f.c.imgBild);
        for (int step = 0; step < 2; ++step) {
            QVERIFY(QMetaObject::invokeMethod(f.c.Timer1, "timeout"));
            for (const char *n : kMarkerNames)
                QCOMPARE(marker(f, QLatin1String(n))->backColour(), QColor(0xFF, 0, 0));
        }
    }

    void blinkTimerRuns() {
        StartedForm f;
        // This checks the form's own running timer rather than forced timeouts: it runs after
        // start with a 400 ms interval, and real ticks must raise the counter to at least 2 within
        // 3000 ms.
        QVERIFY(f.c.Timer1->isActive());
        QCOMPARE(f.c.Timer1->interval(), 400);
        QTRY_VERIFY_WITH_TIMEOUT(f->property("BlinkZaehler").toFloat() >= 2, 3000);
    }

    void switchActiveObject_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // F2 cycles between the axes and goes from the picture to the X axis. Tab swaps the axes
        // but leaves the picture active.
        QTest::newRow("F2 from X axis") << int(Qt::Key_F2) << "lblXAchse"
                                        << "lblYAchse";
        QTest::newRow("F2 from Y axis") << int(Qt::Key_F2) << "lblYAchse"
                                        << "lblXAchse";
        QTest::newRow("F2 from picture") << int(Qt::Key_F2) << "picture"
                                         << "lblXAchse";
        QTest::newRow("Tab from X axis") << int(Qt::Key_Tab) << "lblXAchse"
                                         << "lblYAchse";
        QTest::newRow("Tab from Y axis") << int(Qt::Key_Tab) << "lblYAchse"
                                         << "lblXAchse";
        QTest::newRow("Tab from picture") << int(Qt::Key_Tab) << "picture"
                                          << "picture";
    }

    void switchActiveObject() {
        QFETCH(int, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        StartedForm f;
        activate(f);
        // Keys are sent to txtCoords, so it must hold focus in the active window before the key
        // click.
        f.c.txtCoords->setFocus();
        QTRY_VERIFY(f.c.txtCoords->hasFocus());
        setActiveObject(f, objectByName(f, from));
        QTest::keyClick(f.c.txtCoords, Qt::Key(key));
        QCOMPARE(activeObject(f), objectByName(f, to));
    }

    void hideCheckBox_data() {
        QTest::addColumn<Qt::CheckState>("state");
        QTest::newRow("cleared") << Qt::Unchecked;
        QTest::newRow("greyed") << Qt::PartiallyChecked;
    }

    void hideCheckBox() {
        QFETCH(Qt::CheckState, state);
        StartedForm f;
        // On the box itself: the empty space right of a short text takes no clicks.
        QStyleOptionButton box;
        // The indicator rectangle comes from the widget's style, so the click lands on the box
        // whatever style draws it.
        box.initFrom(f.c.chkAchsenVerstecken);
        const QPoint onBox =
            f.c.chkAchsenVerstecken->style()
                ->subElementRect(QStyle::SE_CheckBoxIndicator, &box, f.c.chkAchsenVerstecken)
                .center();
        QTest::mouseClick(f.c.chkAchsenVerstecken, Qt::LeftButton, {}, onBox);
        // One click from the start state gives Checked, which hides all four markers.
        QCOMPARE(f.c.chkAchsenVerstecken->checkState(), Qt::Checked);
        const QRectF xAxis = twipsRect(f.c.lblXAchse);
        for (const char *n : kMarkerNames)
            QVERIFY2(!marker(f, QLatin1String(n))->isVisible(), n);
        // Hidden markers still follow the keys.
        setActiveObject(f, f.c.lblXAchse);
        // Shift with an arrow moves the active axis by 100 twips, here upwards, while it is
        // hidden.
        QTest::keyClick(f.c.txtCoords, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(twipsRect(f.c.lblXAchse), xAxis.translated(0, -100));
        // Both Unchecked and PartiallyChecked show the markers again. Of the three states, only
        // Checked hides them.
        f.c.chkAchsenVerstecken->setCheckState(state);
        for (const char *n : kMarkerNames)
            QVERIFY2(marker(f, QLatin1String(n))->isVisible(), n);
    }
};

// Generates a main() that creates the application and runs each private slot, once per row of its
// _data slot.
QTEST_MAIN(TestMarkers)
#include "tst_markers.moc"
