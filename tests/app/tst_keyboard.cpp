/*
 * Drives the main window by keys while the hidden box txtCoords holds the focus. It checks each
 * key's effect on the axis markers, the mouse pointer, pasting from the clipboard, the two mode
 * flags and the stacking of frameHaupt, then checks that the same keys typed into a value box do
 * none of this. Marker geometry is read in twips through qm::twips and compared with kStart, the
 * layout right after start-up. Each test builds a fresh StartedForm, and most first call focusSink
 * to activate the window and put the focus on txtCoords.
 */
#include "form_fixture.h"

#include "app/picture_view.h"

#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>

namespace tw = qm::twips;

namespace {

// Turns a widget's twips rectangle into a QRectF, so that QCOMPARE reports the whole rectangle on
// a mismatch.
QRectF twipsRect(const QWidget *w) {
    const qm::TwipsRect r = tw::rect(w);
    return QRectF(r.left, r.top, r.width, r.height);
}

// Geometry in twips of the four marker labels lblXAchse, lblXTick, lblYAchse and lblYTick.
struct MarkerRects {
    QRectF xAchse, xTick, yAchse, yTick;
};

MarkerRects rectsOf(const StartedForm &f) {
    return {twipsRect(f.c.lblXAchse), twipsRect(f.c.lblXTick), twipsRect(f.c.lblYAchse),
            twipsRect(f.c.lblYTick)};
}

// Compares marker by marker so that a failure names which one moved; a failed QCOMPARE returns
// from this helper only, and the calling test goes on.
void compareRects(const MarkerRects &now, const MarkerRects &expected) {
    QCOMPARE(now.xAchse, expected.xAchse);
    QCOMPARE(now.xTick, expected.xTick);
    QCOMPARE(now.yAchse, expected.yAchse);
    QCOMPARE(now.yTick, expected.yTick);
}

// The markers as the start-up leaves them with the default thickness.
const MarkerRects kStart{
    {734, 8040, 2400, 28}, {3120, 7935, 28, 210}, {720, 6494, 28, 1560}, {630, 6480, 180, 28}};

void focusSink(StartedForm &f) {
    f->activateWindow();
    // A failed check here returns from focusSink only, so the test then continues without the
    // focus it expects.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f.c.txtCoords->setFocus();
    // Polled with QTRY_VERIFY because the focus change arrives through the event loop.
    QTRY_VERIFY(f.c.txtCoords->hasFocus());
}

} // namespace

// The keys that work while the invisible sink txtCoords holds the focus.
class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    // The keys act on txtCoords from the start, after each panel's "x" button and after a dialog
    // closes; a value box gets typing only when the user puts the focus there.
    void keysStayWithTheSink_data() {
        QTest::addColumn<QString>("panel"); // empty: right after the start
        QTest::newRow("start-up") << QString();
        QTest::newRow("two-click panel") << QStringLiteral("PicAchsen");
        QTest::newRow("help panel") << QStringLiteral("picHelp");
        QTest::newRow("settings dialog") << QStringLiteral("frmSettings");
        QTest::newRow("About window") << QStringLiteral("frmAbout");
    }
    void keysStayWithTheSink() {
        QFETCH(QString, panel);
        StartedForm f;
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        // The sink must already hold the focus right after activation, without any setFocus by the
        // test.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.c.txtCoords));
        // The pointer rests at this twips point on imgBild; the Space press below records the
        // values there.
        twipsMove(f.c.imgBild, 1814, 5114);
        // Sends to whatever holds the focus at that moment, so a key that went astray would reach
        // the wrong widget instead of txtCoords.
        const auto press = [](int key) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        };
        // Rows named frm open a dialog: F4 opens frmSettings, and the About menu entry opens
        // frmAbout.
        if (panel.startsWith(QLatin1String("frm"))) {
            // A dialog disables the main window; closing it gives the keys back to the sink.
            if (panel == QLatin1String("frmSettings"))
                QTest::keyClick(f.get(), Qt::Key_F4);
            else
                f.c.mnuAbout->trigger();
            QWidget *dialog = f->findChild<QWidget *>(panel);
            QVERIFY(dialog && dialog->isVisible());
            QVERIFY(!f->isEnabled());
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
            // Polled because the focus returns to the main window through queued activation
            // events.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.c.txtCoords));
            // A and H are each pressed twice so that their mode flags end where they began; had
            // any of these keys reached txtStartX, its text would no longer be 0.
            for (const int key : {Qt::Key_A, Qt::Key_A, Qt::Key_H, Qt::Key_H, Qt::Key_5}) {
                press(key);
                QCOMPARE(f.c.txtStartX->text(), QStringLiteral("0"));
            }
        } else if (!panel.isEmpty()) {
            // A click on PicAchsen or picHelp shows that panel, whose close button is then
            // clicked.
            QTest::mouseClick(f->findChild<QWidget *>(panel), Qt::LeftButton);
            QPushButton *close =
                panel == QLatin1String("PicAchsen") ? f.c.cmdAchsenClose : f.c.cmdHelpClose;
            QVERIFY(close->isVisible());
            QTest::mouseClick(close, Qt::LeftButton);
            QVERIFY(!close->isVisible());
            // Checked without waiting: closing by the x button must hand the focus back at once.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.c.txtCoords));
            for (const int key : {Qt::Key_A, Qt::Key_A, Qt::Key_H, Qt::Key_H, Qt::Key_5}) {
                press(key);
                QCOMPARE(f.c.txtStartX->text(), QStringLiteral("0"));
            }
        }
        // Space appends the point under the pointer to txtErg as X and Y with a tab between and a
        // line end; with the start-up axes the twips point 1814, 5114 reads 50.00 and 40.00.
        press(Qt::Key_Space);
        QCOMPARE(f.c.txtStartX->text(), QStringLiteral("0"));
        QCOMPARE(f.c.txtErg->toPlainText(), QStringLiteral("50.00\t40.00\n"));

        // Typing goes to a value box once the user clicks into it.
        QTest::mouseClick(f.c.txtStartX, Qt::LeftButton);
        QTest::qWait(20); // the box selects its text again once the click is over
        // The 7 replaces the selected 0, so the box reads 7 rather than 70 or 07.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QCOMPARE(f.c.txtStartX->text(), QStringLiteral("7"));
    }

    void arrowsMoveActiveAxis_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("yAxis");
        QTest::addColumn<QRectF>("xAchse");
        QTest::addColumn<QRectF>("xTick");
        QTest::addColumn<QRectF>("yAchse");
        QTest::addColumn<QRectF>("yTick");
        const auto none = Qt::KeyboardModifiers();
        const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
        // Expected rectangles reuse kStart for every marker a row leaves in place.
        const MarkerRects s = kStart;

        // The tick is re-centred on the moved axis and the other axis' end follows.
        QTest::newRow("Up, X axis")
            << int(Qt::Key_Up) << none << false << QRectF(734, 7740, 2400, 28)
            << QRectF(3120, 7649, 28, 210) << QRectF(720, 6494, 28, 1260) << s.yTick;
        // Steps on the active axis are 300 twips with no modifier, 100 with Shift, 50 with Ctrl
        // and 10 with Ctrl+Shift. For plain Up the X axis top goes from 8040 to 7740. Its centre,
        // 7754, less half the tick's 210 gives the tick top 7649. The Y axis shrinks from 1560 to
        // 1260 tall so that it still ends at 7754.
        QTest::newRow("Shift+Up, X axis")
            << int(Qt::Key_Up) << shift << false << QRectF(734, 7940, 2400, 28)
            << QRectF(3120, 7849, 28, 210) << QRectF(720, 6494, 28, 1460) << s.yTick;
        // Ctrl+Down moves the X axis 50 down to 8090, and the Y axis grows to 1610 so that it
        // reaches the new centre 8104.
        QTest::newRow("Ctrl+Down, X axis")
            << int(Qt::Key_Down) << ctrl << false << QRectF(734, 8090, 2400, 28)
            << QRectF(3120, 7999, 28, 210) << QRectF(720, 6494, 28, 1610) << s.yTick;
        // Moved sideways, the X axis is put back on the Y axis' centre line: its tick moved.
        QTest::newRow("Ctrl+Shift+Right, X axis")
            << int(Qt::Key_Right) << (ctrl | shift) << false << QRectF(734, 8040, 2410, 28)
            << QRectF(3130, 7949, 28, 210) << s.yAchse << s.yTick;
        // Left moves the Y axis 300 twips to 420. The X axis' left end follows to 434, that axis'
        // centre, so the X axis widens to 2700. The 180-wide tick is centred at 434 - 90 = 344,
        // not at the start's 630 shifted by 300.
        QTest::newRow("Left, Y axis")
            << int(Qt::Key_Left) << none << true << QRectF(434, 8040, 2700, 28) << s.xTick
            << QRectF(420, 6494, 28, 1560) << QRectF(344, 6480, 180, 28);
        // Shift+Down moves the Y axis 100 down to a top of 6594, and its height drops to 1460 so
        // that its bottom stays at 8054.
        QTest::newRow("Shift+Down, Y axis")
            << int(Qt::Key_Down) << shift << true << s.xAchse << s.xTick
            << QRectF(720, 6594, 28, 1460) << QRectF(644, 6580, 180, 28);
        // Any combination that includes Alt leaves every marker at its start-up place.
        QTest::newRow("Alt+Up, X axis")
            << int(Qt::Key_Up) << alt << false << s.xAchse << s.xTick << s.yAchse << s.yTick;
        QTest::newRow("Alt+Shift+Left, Y axis") << int(Qt::Key_Left) << (alt | shift) << true
                                                << s.xAchse << s.xTick << s.yAchse << s.yTick;
        QTest::newRow("Ctrl+Alt+Right, X axis") << int(Qt::Key_Right) << (ctrl | alt) << false
                                                << s.xAchse << s.xTick << s.yAchse << s.yTick;
    }

    void arrowsMoveActiveAxis() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, yAxis);
        QFETCH(QRectF, xAchse);
        QFETCH(QRectF, xTick);
        QFETCH(QRectF, yAchse);
        QFETCH(QRectF, yTick);
        StartedForm f;
        focusSink(f);
        // The baseline is checked first so that a failed row cannot come from a different start.
        compareRects(rectsOf(f), kStart);
        // The casts give both arms of the conditional the same type.
        setActiveObject(f, yAxis ? static_cast<QWidget *>(f.c.lblYAchse)
                                 : static_cast<QWidget *>(f.c.lblXAchse));
        QTest::keyClick(f.c.txtCoords, Qt::Key(key), modifiers);
        compareRects(rectsOf(f), {xAchse, xTick, yAchse, yTick});
    }

    void heldArrowRepeats() {
        StartedForm f;
        focusSink(f);
        for (int i = 0; i < 3; ++i) {
            // The first event is a plain press and the next two carry the auto-repeat flag. Three
            // Shift+Up steps of 100 twips leave the X axis at 8040 - 300 only if the repeats move
            // it too.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier, QString(), i > 0);
            QApplication::sendEvent(f.c.txtCoords, &repeat);
        }
        QCOMPARE(tw::top(f.c.lblXAchse), 8040.0f - 300);
    }

    void arrowsMovePointerWhenPictureActive_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QPoint>("step");
        // Pointer steps are in screen pixels: 2 with Ctrl+Shift, 60 with no modifier, 20 with
        // Shift, 10 with Ctrl, and none with Alt.
        QTest::newRow("Ctrl+Shift+Right")
            << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
            << QPoint(2, 0);
        QTest::newRow("Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << QPoint(0, -60);
        QTest::newRow("Shift+Left")
            << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(-20, 0);
        QTest::newRow("Ctrl+Down")
            << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 10);
        QTest::newRow("Alt+Right")
            << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::AltModifier) << QPoint(0, 0);
    }

    void arrowsMovePointerWhenPictureActive() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QPoint, step);
        StartedForm f;
        focusSink(f);
        // As after a press on the picture.
        setActiveObject(f, f.c.imgBild);
        // Left of the window, so the pointer's moves reach no control.
        const QPoint start(100, 100);
        // Set and read back first, so that a platform unable to move the pointer fails here rather
        // than at the step check.
        QCursor::setPos(start);
        QCOMPARE(QCursor::pos(), start);
        QTest::keyClick(f.c.txtCoords, Qt::Key(key), modifiers);
        QCOMPARE(QCursor::pos(), start + step);
        // With the picture active, arrows move only the pointer: the markers stay put and imgBild
        // stays the active object.
        compareRects(rectsOf(f), kStart);
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.imgBild));
    }

    void ctrlVPastesOnlyWithCtrlAlone_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("Ctrl+V") << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Alt+V")
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << false;
        QTest::newRow("Ctrl+Shift+V")
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << false;
        // V with no modifier does not paste either.
        QTest::newRow("V") << Qt::KeyboardModifiers() << false;
    }

    void ctrlVPastesOnlyWithCtrlAlone() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, pasted);
        StartedForm f;
        focusSink(f);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // A 40 by 30 image on the clipboard; after a paste the picture must have exactly that
        // size.
        QApplication::clipboard()->setImage(image);
        // There is no picture before the key, so hasPicture alone shows whether the paste
        // happened.
        QVERIFY(!f.c.imgBild->hasPicture());
        QTest::keyClick(f.c.txtCoords, Qt::Key_V, modifiers);
        QCOMPARE(f.c.imgBild->hasPicture(), pasted);
        if (pasted)
            QCOMPARE(f.c.imgBild->picture().size(), image.size());
        // Cleared so that the image does not reach later tests through the system clipboard.
        QApplication::clipboard()->clear();
    }

    void modeLettersToggle_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("A") << int(Qt::Key_A) << Qt::KeyboardModifiers();
        QTest::newRow("Shift+A") << int(Qt::Key_A) << shift;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl;
        QTest::newRow("H") << int(Qt::Key_H) << Qt::KeyboardModifiers();
        QTest::newRow("Shift+H") << int(Qt::Key_H) << shift;
        QTest::newRow("Ctrl+H") << int(Qt::Key_H) << ctrl;
    }

    // Only the flags: what the modes show is theirs.
    void modeLettersToggle() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        StartedForm f;
        focusSink(f);
        // A toggles AchsenDurchKlick and H toggles HelpModus; Shift and Ctrl do not change which
        // flag a letter toggles.
        const char *flagName = key == Qt::Key_A ? "AchsenDurchKlick" : "HelpModus";
        const char *otherName = key == Qt::Key_A ? "HelpModus" : "AchsenDurchKlick";
        // Read as qint16 because the flags hold 0 for off and -1 for on.
        const auto flag = [&f, flagName] { return qint16(f->property(flagName).toInt()); };
        const auto other = [&f, otherName] { return qint16(f->property(otherName).toInt()); };
        QCOMPARE(flag(), qint16(0));
        QTest::keyClick(f.c.txtCoords, Qt::Key(key), modifiers);
        QCOMPARE(flag(), qint16(-1));
        // Turning one mode on leaves the other one off.
        QCOMPARE(other(), qint16(0));
        QTest::keyClick(f.c.txtCoords, Qt::Key(key), modifiers);
        QCOMPARE(flag(), qint16(0));
    }

    void tabSwitchesAxesAndKeepsFocus() {
        StartedForm f;
        focusSink(f);
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.lblXAchse));
        // Tab switches the active axis between X and Y instead of moving the focus to the next
        // widget.
        QTest::keyClick(f.c.txtCoords, Qt::Key_Tab);
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.lblYAchse));
        QVERIFY(f.c.txtCoords->hasFocus());
        QTest::keyClick(f.c.txtCoords, Qt::Key_Tab);
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.lblXAchse));
    }

    void escapeBringsMainFrameToFront() {
        StartedForm f;
        focusSink(f);
        // A new frame over frameHaupt's area, raised so that it comes after frameHaupt in the
        // client's child list.
        auto *cover = new QFrame(f.c.client);
        cover->setGeometry(f.c.frameHaupt->geometry());
        cover->show();
        cover->raise();
        // A reference to the live child list, so the check after the key sees the new order;
        // raise() moves a widget to the end of this list.
        const QObjectList &order = f.c.client->children();
        QVERIFY(order.indexOf(cover) > order.indexOf(f.c.frameHaupt));
        QTest::keyClick(f.c.txtCoords, Qt::Key_Escape);
        QVERIFY(order.indexOf(f.c.frameHaupt) > order.indexOf(cover));
        QVERIFY(f.c.frameHaupt->isVisible());
    }

    void keysInAnotherBoxAreTyping_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Every key the sink handles, Tab and Esc included, is tried in turn.
        QTest::newRow("Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+Shift+Left")
            << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("A") << int(Qt::Key_A) << Qt::KeyboardModifiers();
        QTest::newRow("H") << int(Qt::Key_H) << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers();
        QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    }

    void keysInAnotherBoxAreTyping() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        StartedForm f;
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f.c.txtStartX->setFocus();
        QTRY_VERIFY(f.c.txtStartX->hasFocus());
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        // An image on the clipboard lets the test see whether Ctrl+V pasted into the picture.
        QApplication::clipboard()->setImage(image);
        // Raised but never shown: only its place in the child order matters, and Esc on the sink
        // would change that place.
        auto *cover = new QFrame(f.c.client);
        cover->raise();
        const QObjectList &order = f.c.client->children();

        // Afterwards every effect the sink's keys have must be absent: moved markers, a changed
        // active object, either flag, a pasted picture, or a changed cover order.
        QTest::keyClick(f.c.txtStartX, Qt::Key(key), modifiers);
        compareRects(rectsOf(f), kStart);
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.lblXAchse));
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(0));
        QCOMPARE(qint16(f->property("HelpModus").toInt()), qint16(0));
        QVERIFY(!f.c.imgBild->hasPicture());
        QVERIFY(order.indexOf(cover) > order.indexOf(f.c.frameHaupt));
        QApplication::clipboard()->clear();
    }

    void menuShortcutWorksFromAnotherBox() {
        StartedForm f;
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f.c.txtEndeY->setFocus();
        QTRY_VERIFY(f.c.txtEndeY->hasFocus());
        // F2 still acts while txtEndeY holds the focus and makes the Y axis active, unlike the
        // sink keys in the test above.
        QTest::keyClick(f.c.txtEndeY, Qt::Key_F2);
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.lblYAchse));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
