/*
 * Checks the main form's two-click axis mode, its help mode, what a press on the picture does
 * outside those modes, and the separate help window. Tests enter the modes by clicking the icon
 * widgets PicAchsen and picHelp. They read the modes back through the properties AchsenDurchKlick,
 * AchsenKlick and HelpModus, the panels' visibility and the icons' border style. Clicks on the
 * picture are given in the main frame's twips and converted to picture coordinates by
 * pressPicture, so expected marker positions can be written in the same frame twips. The help
 * window does not exist until first requested and is kept after being hidden.
 */
#include "common/ui/box_text.h"
#include "form_fixture.h"

#include "app/frm_hilfe.h"
#include "app/picture_view.h"

#include <QGroupBox>

namespace tw = qm::twips;

// The two-click axis mode, the help mode, the press on the picture and the help window.
class TestModes : public QObject {
    Q_OBJECT

private:
    // A press and release on the picture at a point given in the main frame's twips.
    static void pressPicture(StartedForm &f, float frameX, float frameY,
                             Qt::MouseButton button = Qt::LeftButton) {
        // Subtracting the picture's own left and top lets tests state click points in frame twips.
        // The marker rectangles checked below are measured in those same frame twips.
        const float x = frameX - tw::left(f.c.imgBild);
        const float y = frameY - tw::top(f.c.imgBild);
        // The same button is both the changed button and the held button on the press; on the
        // release no buttons are held.
        sendMouse(f.c.imgBild, QEvent::MouseButtonPress, x, y, button, button);
        sendMouse(f.c.imgBild, QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }

    // Makes the form the active window, so focus checks and key clicks reach its widgets.
    static void activate(StartedForm &f) {
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
    }

    // A panel counts as lying over the point list when its top, left and height match Frame2's.
    // Width is not compared.
    static bool panelOverPointList(const StartedForm &f, const QWidget *panel) {
        return tw::top(panel) == tw::top(f.c.Frame2) && tw::left(panel) == tw::left(f.c.Frame2) &&
               tw::height(panel) == tw::height(f.c.Frame2);
    }

private slots:
    void twoClicksLayTheAxes() {
        StartedForm f;
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        // The flag is compared as a 16-bit value: the mode reads −1 when on and 0 when off.
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(-1));
        QVERIFY(f.c.frmAchsen->isVisible());
        QCOMPARE(f.c.PicAchsen->borderStyle(), 1);
        QVERIFY(f.c.ImgKlick[0]->isVisible());
        QVERIFY(!f.c.ImgKlick[1]->isVisible());

        // The first click keeps the mode on and swaps the hint image from ImgKlick[0] to
        // ImgKlick[1].
        pressPicture(f, 1000, 3000);
        QVERIFY(f.c.frmAchsen->isVisible());
        QVERIFY(!f.c.ImgKlick[0]->isVisible());
        QVERIFY(f.c.ImgKlick[1]->isVisible());

        // The second click lays the axes. The Y tick is centred on the first click's y (3000 −
        // 14), and the X axis starts at its x. The X tick is centred on the second x (5000 − 14).
        // The X axis and X tick are centred on the second y (7000 − 14 and 7000 − 105, half of 28
        // and of 210).
        pressPicture(f, 5000, 7000);
        QCOMPARE(tw::top(f.c.lblYTick), 3000.0f - 14);
        QCOMPARE(tw::left(f.c.lblXAchse), 1000.0f);
        QCOMPARE(tw::left(f.c.lblXTick), 5000.0f - 14);
        QCOMPARE(tw::top(f.c.lblXAchse), 7000.0f - 14);
        QCOMPARE(tw::top(f.c.lblXTick), 7000.0f - 105);
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(0));
        QVERIFY(!f.c.frmAchsen->isVisible());
        QCOMPARE(f.c.PicAchsen->borderStyle(), 0);
        // Within the hidden panel the hint "1." stands ready for the next pair.
        QVERIFY(f.c.ImgKlick[0]->isVisibleTo(f.c.frmAchsen));
        QVERIFY(!f.c.ImgKlick[1]->isVisibleTo(f.c.frmAchsen));
        // The clicks of the pair append no point to the list.
        QVERIFY(f.c.txtErg->toPlainText().isEmpty());
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.lblXAchse));

        // The next pointer move re-attaches the bars to the new centre lines: the clicks.
        twipsMove(f.c.imgBild, 2000, 3000);
        QCOMPARE(tw::left(f.c.lblXAchse), 1000.0f);
        // Width 4000 = 5000 − 1000 and height 4000 = 7000 − 3000, so the axes now run exactly
        // between the two clicked points.
        QCOMPARE(tw::width(f.c.lblXAchse), 4000.0f);
        QCOMPARE(tw::top(f.c.lblYAchse), 3000.0f);
        QCOMPARE(tw::height(f.c.lblYAchse), 4000.0f);
    }

    // The readout at the first click is (StartX, EndeY) and at the second (EndeX, StartY):
    // each click lays a centre line or a tick's centre exactly on the clicked point.
    void twoClicksReadBackTheirValues_data() {
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        // The odd and fractional rows show that no rounding moves a centre line off the clicked
        // point.
        QTest::newRow("whole twips") << QPointF(1000, 3000) << QPointF(5000, 7000);
        QTest::newRow("odd twips") << QPointF(1001, 2999) << QPointF(4997, 7003);
        QTest::newRow("fractions") << QPointF(1000.25, 3000.5) << QPointF(5000.75, 6999.5);
    }
    void twoClicksReadBackTheirValues() {
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        StartedForm f;
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        pressPicture(f, float(first.x()), float(first.y()));
        pressPicture(f, float(second.x()), float(second.y()));
        // Moves the pointer to a point in frame twips and returns the coordinate caption, whose x
        // and y readouts are separated by CR LF.
        const auto readoutAt = [&](QPointF p) {
            twipsMove(f.c.imgBild, float(p.x()) - tw::left(f.c.imgBild),
                      float(p.y()) - tw::top(f.c.imgBild));
            return f.c.lblCoords->text();
        };
        QCOMPARE(readoutAt(first), QStringLiteral("0.00\r\n80.00"));
        QCOMPARE(readoutAt(second), QStringLiteral("100.00\r\n0.00"));
        // The two mixed corners read (StartX, StartY) and (EndeX, EndeY), which gives start values
        // of 0 and 0, and end values of 100 and 80.
        QCOMPARE(readoutAt({first.x(), second.y()}), QStringLiteral("0.00\r\n0.00"));
        QCOMPARE(readoutAt({second.x(), first.y()}), QStringLiteral("100.00\r\n80.00"));
    }

    void firstClickPlacesYAxis_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::newRow("whole twips") << 1000.0f << 2500.0f;
        QTest::newRow("fractions") << 1000.25f << 2500.5f;
    }

    void firstClickPlacesYAxis() {
        QFETCH(float, x);
        QFETCH(float, y);
        StartedForm f;
        // The offsets 14 and 90 below are half of these widths, so the checks confirm that the
        // first click centres the Y axis and the Y tick on x, and the Y tick on y.
        QCOMPARE(tw::width(f.c.lblYAchse), 28.0f);
        QCOMPARE(tw::width(f.c.lblYTick), 180.0f);
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        pressPicture(f, x, y);
        QCOMPARE(tw::left(f.c.lblYAchse), x - 14);
        QCOMPARE(tw::left(f.c.lblYTick), x - 90);
        QCOMPARE(tw::top(f.c.lblYTick), y - 14);
        // The X axis's left end is laid on the first click's x as well.
        QCOMPARE(tw::left(f.c.lblXAchse), x);
        // AchsenKlick counts the clicks of the pair made so far. The panel stays open for the
        // second click.
        QCOMPARE(f->property("AchsenKlick").toFloat(), 1.0f);
        QVERIFY(f.c.frmAchsen->isVisible());
    }

    void interruptedPairGoesOn() {
        StartedForm f;
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        pressPicture(f, 1000, 3000);
        // Clicking the icon mid-pair ends the mode but leaves AchsenKlick at 1, so the pending
        // first click is kept.
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(0));
        QVERIFY(!f.c.frmAchsen->isVisible());
        QCOMPARE(f->property("AchsenKlick").toFloat(), 1.0f);

        // Switching the mode on again shows the second hint straight away, because the count was
        // kept.
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        QVERIFY(f.c.ImgKlick[1]->isVisible());
        pressPicture(f, 5000, 7000);
        // Taken as the second click: the X end is laid and the mode ends.
        QCOMPARE(tw::left(f.c.lblXTick), 5000.0f - 14);
        QCOMPARE(tw::top(f.c.lblXAchse), 7000.0f - 14);
        QCOMPARE(tw::top(f.c.lblYTick), 3000.0f - 14);
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(0));
        QCOMPARE(f->property("AchsenKlick").toFloat(), 0.0f);
        QVERIFY(!f.c.frmAchsen->isVisible());
    }

    void closeButtonEndsTwoClickMode() {
        StartedForm f;
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        QVERIFY(f.c.frmAchsen->isVisible());
        // The close button ends the mode the same way a second icon click does.
        QTest::mouseClick(f.c.cmdAchsenClose, Qt::LeftButton);
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(0));
        QVERIFY(!f.c.frmAchsen->isVisible());
        QCOMPARE(f.c.PicAchsen->borderStyle(), 0);
        // A press on the picture now belongs to the point list again.
        const float before = tw::top(f.c.lblYTick);
        // A right press appends nothing outside the mode. The Y tick stays where it was, while the
        // picture becomes the active object.
        pressPicture(f, 1000, 3000, Qt::RightButton);
        QCOMPARE(tw::top(f.c.lblYTick), before);
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.imgBild));
    }

    void anyButtonCountsInTheMode_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void anyButtonCountsInTheMode() {
        QFETCH(Qt::MouseButton, button);
        StartedForm f;
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        // Right and middle presses count as clicks inside the mode, although outside it they do
        // not append points.
        pressPicture(f, 1500, 4000, button);
        QCOMPARE(tw::top(f.c.lblYTick), 4000.0f - 14);
        QCOMPARE(f->property("AchsenKlick").toFloat(), 1.0f);
        pressPicture(f, 6000, 7500, button);
        QCOMPARE(tw::left(f.c.lblXTick), 6000.0f - 14);
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(0));
        // The finished pair appends nothing to the list, whatever the button.
        QVERIFY(f.c.txtErg->toPlainText().isEmpty());
    }

    void pressOutsideTheMode_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("list");
        // Outside the mode only the left button appends the readout, with x and y separated by a
        // tab and ended by CR LF.
        QTest::newRow("left appends") << Qt::LeftButton << "50.00\t40.00\r\n";
        QTest::newRow("right only activates") << Qt::RightButton << "";
        QTest::newRow("middle only activates") << Qt::MiddleButton << "";
    }

    void pressOutsideTheMode() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, list);
        StartedForm f;
        activate(f);
        // Focus starts on another field, so the press's move of focus to txtCoords can be seen.
        f.c.txtStartX->setFocus();
        // Snapshots are taken before and after the pointer move, because the move itself
        // re-attaches the markers, as twoClicksLayTheAxes shows.
        const qm::Markers before = f->markers();
        twipsMove(f.c.imgBild, 1814, 5114);
        // The picture-local point (1814, 5114) reads 50.00 and 40.00 with the form's start values.
        QCOMPARE(f.c.lblCoords->text(), QStringLiteral("50.00\r\n40.00"));
        const qm::Markers attached = f->markers();
        sendMouse(f.c.imgBild, QEvent::MouseButtonPress, 1814, 5114, button, button);
        sendMouse(f.c.imgBild, QEvent::MouseButtonRelease, 1814, 5114, button, Qt::NoButton);
        QCOMPARE(qm::boxText(f.c.txtErg), list);
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.imgBild));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.c.txtCoords));
        // The press leaves the Y tick where the move put it, and the X tick where it was before
        // the move.
        QCOMPARE(f->markers().yTick.top, attached.yTick.top);
        QCOMPARE(f->markers().xTick.left, before.xTick.left);
        // Outside the mode a press does not count towards a pair.
        QCOMPARE(f->property("AchsenKlick").toFloat(), 0.0f);
    }

    void helpModeEndsTwoClickModeButIconKeepsBorder() {
        StartedForm f;
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        QVERIFY(f.c.frmAchsen->isVisible());

        // Entering help mode switches the two-click mode off and hides its panel, but leaves
        // PicAchsen's border at 1.
        QTest::mouseClick(f.c.picHelp, Qt::LeftButton);
        QCOMPARE(qint16(f->property("HelpModus").toInt()), qint16(-1));
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(0));
        QVERIFY(f.c.frameHelp->isVisible());
        QVERIFY(!f.c.frmAchsen->isVisible());
        QCOMPARE(f.c.picHelp->borderStyle(), 1);
        QCOMPARE(f.c.PicAchsen->borderStyle(), 1);

        // The two-click icon's border was stale: its next click switches the mode on again.
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        // Because AchsenDurchKlick was 0, this click turns the two-click mode on and help mode
        // off. picHelp's border in turn stays at 1.
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(-1));
        QCOMPARE(qint16(f->property("HelpModus").toInt()), qint16(0));
        QVERIFY(f.c.frmAchsen->isVisible());
        QVERIFY(!f.c.frameHelp->isVisible());
        QCOMPARE(f.c.PicAchsen->borderStyle(), 1);
        QCOMPARE(f.c.picHelp->borderStyle(), 1);

        // A further click turns the mode off, and only now is PicAchsen's border cleared. picHelp
        // keeps its stale border.
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        QCOMPARE(qint16(f->property("AchsenDurchKlick").toInt()), qint16(0));
        QVERIFY(!f.c.frmAchsen->isVisible());
        QVERIFY(!f.c.frameHelp->isVisible());
        QCOMPARE(f.c.PicAchsen->borderStyle(), 0);
        QCOMPARE(f.c.picHelp->borderStyle(), 1);
    }

    void helpIconTogglesThePanel() {
        StartedForm f;
        QTest::mouseClick(f.c.picHelp, Qt::LeftButton);
        QVERIFY(f.c.frameHelp->isVisible());
        QCOMPARE(f.c.picHelp->borderStyle(), 1);
        // The panel covers the point list.
        QVERIFY(panelOverPointList(f, f.c.frameHelp));
        // childAt at a point inside Frame2 returns the help panel itself, so the panel is the
        // topmost widget there.
        QVERIFY(f.c.frameHelp->geometry().contains(f.c.Frame2->geometry().topLeft()));
        QCOMPARE(f.c.frameHaupt->childAt(f.c.Frame2->geometry().topLeft() + QPoint(20, 40)),
                 static_cast<QWidget *>(f.c.frameHelp));

        // A second icon click turns help mode off again.
        QTest::mouseClick(f.c.picHelp, Qt::LeftButton);
        QCOMPARE(qint16(f->property("HelpModus").toInt()), qint16(0));
        QVERIFY(!f.c.frameHelp->isVisible());
        QCOMPARE(f.c.picHelp->borderStyle(), 0);
    }

    void panelHidesPointList_data() {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("panel");
        QTest::newRow("help") << "picHelp"
                              << "frameHelp";
        QTest::newRow("two clicks") << "PicAchsen"
                                    << "frmAchsen";
    }

    void panelHidesPointList() {
        QFETCH(QString, icon);
        QFETCH(QString, panel);
        StartedForm f;
        // A point low in the list box, where neither panel has content of its own.
        const QPoint inList =
            f.c.txtErg->mapTo(f.c.frameHaupt, QPoint(30, f.c.txtErg->height() - 30));
        // The frame is grabbed before and after the panel opens. The chosen pixel must change, and
        // it must match the panel's own grab at the same point mapped into the panel's
        // coordinates.
        const QColor listColour = f.c.frameHaupt->grab().toImage().pixelColor(inList);
        // The icon and the panel are looked up by the object names given in the row.
        QTest::mouseClick(f->findChild<IconButton *>(icon), Qt::LeftButton);
        auto *over = f->findChild<QWidget *>(panel);
        QVERIFY(over->isVisible());
        const QColor seen = f.c.frameHaupt->grab().toImage().pixelColor(inList);
        // What shows there is the panel's own painting, not the list below it.
        const QColor panelOwn =
            over->grab().toImage().pixelColor(over->mapFrom(f.c.frameHaupt, inList));
        QCOMPARE(seen, panelOwn);
        QVERIFY(seen != listColour);
    }

    void helpCloseButton() {
        StartedForm f;
        QTest::mouseClick(f.c.picHelp, Qt::LeftButton);
        // The close button resets HelpModus and the icon border, and the icon can open the panel
        // again afterwards.
        QTest::mouseClick(f.c.cmdHelpClose, Qt::LeftButton);
        QCOMPARE(qint16(f->property("HelpModus").toInt()), qint16(0));
        QVERIFY(!f.c.frameHelp->isVisible());
        QCOMPARE(f.c.picHelp->borderStyle(), 0);
        QTest::mouseClick(f.c.picHelp, Qt::LeftButton);
        QVERIFY(f.c.frameHelp->isVisible());
    }

    void panelsLieOverPointList() {
        StartedForm f;
        QTest::mouseClick(f.c.PicAchsen, Qt::LeftButton);
        // Only frmAchsen is visible at this point. The help panel is later expected over the list
        // even while hidden.
        QVERIFY(panelOverPointList(f, f.c.frmAchsen));
        const float oldLeft = tw::left(f.c.Frame2);
        const float oldHeight = tw::height(f.c.Frame2);

        // Resizing the form in twips moves and resizes Frame2. QTRY waits because the relayout may
        // happen later in the event loop.
        f->setFormWidth(14190);
        f->setFormHeight(10935);
        QTRY_VERIFY(tw::left(f.c.Frame2) != oldLeft && tw::height(f.c.Frame2) != oldHeight);
        QVERIFY(f.c.frmAchsen->isVisible());
        QVERIFY(panelOverPointList(f, f.c.frmAchsen));
        // The hidden help panel follows the resize too, and is still in place once shown.
        QVERIFY(panelOverPointList(f, f.c.frameHelp));
        QTest::mouseClick(f.c.picHelp, Qt::LeftButton);
        QVERIFY(f.c.frameHelp->isVisible());
        QVERIFY(panelOverPointList(f, f.c.frameHelp));
    }

    void f1ShowsHelpWindowAndEscHidesIt() {
        StartedForm f;
        activate(f);
        // No help window exists until it is first requested.
        QCOMPARE(f->helpWindow(), nullptr);
        QTest::keyClick(f.c.txtCoords, Qt::Key_F1);
        frmHilfe *help = f->helpWindow();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // The main form stays enabled, so the help window does not block it.
        QVERIFY(f->isEnabled());
        QCOMPARE(help->windowTitle(), QStringLiteral("Hilfe"));

        // Escape hides the window without deleting it, so the next F1 returns the same object.
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        QVERIFY(f->isVisible());

        activate(f);
        QTest::keyClick(f.c.txtCoords, Qt::Key_F1);
        QCOMPARE(f->helpWindow(), help);
        QVERIFY(help->isVisible());
        QVERIFY(help->Label4->text().startsWith(QStringLiteral("Leer oder Enter")));
    }

    void helpWindowContents() {
        StartedForm f;
        // The help menu action opens the help window just as F1 does.
        f.c.mnuHelp->trigger();
        frmHilfe *help = f->helpWindow();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->parentWidget(), static_cast<QWidget *>(f.get()));
        QVERIFY(help->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!help->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!help->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes fix the window's size.
        QCOMPARE(help->minimumSize(), help->maximumSize());
        QCOMPARE(tw::width(help), 6345.0f);
        QCOMPARE(tw::height(help), 4890.0f);

        // The same conversion as twipsRect in the marker tests: a twips rectangle turned into a
        // QRectF for QCOMPARE.
        const auto rectOf = [](const QWidget *w) {
            const qm::TwipsRect r = tw::rect(w);
            return QRectF(r.left, r.top, r.width, r.height);
        };
        // The Picture1 images keep these positions by index. Images 1, 4 and 2 share the row at
        // 960, at x 960, 1440 and 1920, with image 0 above image 4 at 1440. Every image must have
        // a pixmap loaded.
        QCOMPARE(rectOf(help->Picture1[0]), QRectF(1440, 480, 495, 495));
        QCOMPARE(rectOf(help->Picture1[1]), QRectF(960, 960, 495, 495));
        QCOMPARE(rectOf(help->Picture1[4]), QRectF(1440, 960, 495, 495));
        QCOMPARE(rectOf(help->Picture1[2]), QRectF(1920, 960, 495, 495));
        QCOMPARE(rectOf(help->Picture1[5]), QRectF(5040, 480, 645, 975));
        QCOMPARE(rectOf(help->Picture1[3]), QRectF(3480, 960, 1425, 495));
        for (QLabel *key : help->Picture1)
            QVERIFY(!key->pixmap().isNull());
        QCOMPARE(rectOf(help->Label1), QRectF(360, 2520, 2655, 2055));
        QCOMPARE(rectOf(help->Label4), QRectF(3480, 2520, 2655, 2055));
        // Its three wrapped lines may grow the label downwards, never onto the text below.
        const QRectF label2 = rectOf(help->Label2);
        QCOMPARE(label2.topLeft(), QPointF(840, 1560));
        QCOMPARE(label2.width(), 1575.0);
        // Label2's height is only bounded: it is at least 855, and its bottom must stay at or
        // above Label1's top at 2520.
        QVERIFY(label2.height() >= 855 && label2.bottom() <= rectOf(help->Label1).top());
        QCOMPARE(rectOf(help->Label3), QRectF(3720, 1560, 1575, 855));

        // Texts are compared character for character, including the CR LF breaks in the long
        // labels.
        QCOMPARE(help->Label2->text(), QStringLiteral("Shift, Ctrl, Crtrl + Shift"));
        QCOMPARE(help->Label3->text(), QStringLiteral("Space, Enter"));
        for (QLabel *l : {help->Label2, help->Label3}) {
            QVERIFY(l->font().bold());
            // The two key labels use a bold 13.5 point font.
            QCOMPARE(l->font().pointSizeF(), 13.5);
        }
        QCOMPARE(help->Label1->text(),
                 QStringLiteral("Pfeiltasten bewegen entweder blinkende Achsen\r\n"
                                "oder den Mauscursor (wenn man vorher ins Bild klickt) \r\n"
                                "um kleinerere Schritte zu machen, lässt man während dem Klicken "
                                "folgende Tasten gedrückt:\r\n"
                                "Shift, Ctrl oder Ctrl + Shift\r\n"
                                "(jeweils steigende Genauigkeit)"));
        QCOMPARE(help->Label4->text(),
                 QStringLiteral("Leer oder Enter fügen den Punkt unter dem Mauszeiger hinzu, so "
                                "kann man sich das Klicken sparen..."));
        // The two long labels are drawn with a plain box frame.
        for (QLabel *l : {help->Label1, help->Label4})
            QCOMPARE(l->frameStyle(), int(QFrame::Box | QFrame::Plain));
        // The help mode of the main window does not depend on the help window.
        QCOMPARE(qint16(f->property("HelpModus").toInt()), qint16(0));
        QVERIFY(!f.c.frameHelp->isVisible());
    }
};

// Generates a main() that creates the application and runs each private slot, once per row of its
// _data slot.
QTEST_MAIN(TestModes)
#include "tst_modes.moc"
