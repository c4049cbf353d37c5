#include "form_fixture.h"

#include "app/frm_hilfe.h"
#include "picture/picture_view.h"

#include <QGroupBox>

namespace tw = qm::twips;

// The two-click axis mode, the help mode, the press on the picture and the help window.
class tst_modes : public QObject {
    Q_OBJECT

private:
    // A press and release on the picture at a point given in the main frame's twips.
    static void pressPicture(StartedForm &f, float frameX, float frameY,
                             Qt::MouseButton button = Qt::LeftButton) {
        const float x = frameX - tw::left(f->imgBild);
        const float y = frameY - tw::top(f->imgBild);
        sendMouse(f->imgBild, QEvent::MouseButtonPress, x, y, button, button);
        sendMouse(f->imgBild, QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }

    static void activate(StartedForm &f) {
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
    }

    static bool panelOverPointList(const Form1 &f, const QWidget *panel) {
        return tw::top(panel) == tw::top(f.Frame2) && tw::left(panel) == tw::left(f.Frame2) &&
               tw::height(panel) == tw::height(f.Frame2);
    }

private slots:
    void twoClicksLayTheAxes() {
        StartedForm f;
        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        QCOMPARE(f->AchsenDurchKlick, qint16(-1));
        QVERIFY(f->frmAchsen->isVisible());
        QCOMPARE(f->PicAchsen->borderStyle(), 1);
        QVERIFY(f->ImgKlick[0]->isVisible());
        QVERIFY(!f->ImgKlick[1]->isVisible());

        pressPicture(f, 1000, 3000);
        QVERIFY(f->frmAchsen->isVisible());
        QVERIFY(!f->ImgKlick[0]->isVisible());
        QVERIFY(f->ImgKlick[1]->isVisible());

        pressPicture(f, 5000, 7000);
        QCOMPARE(tw::top(f->lblYTick), 3000.0f);
        QCOMPARE(tw::left(f->lblXAchse), 1000.0f);
        QCOMPARE(tw::left(f->lblXTick), 5000.0f);
        QCOMPARE(tw::top(f->lblXAchse), 7000.0f);
        QCOMPARE(tw::top(f->lblXTick), 7000.0f - 105);
        QCOMPARE(f->AchsenDurchKlick, qint16(0));
        QVERIFY(!f->frmAchsen->isVisible());
        QCOMPARE(f->PicAchsen->borderStyle(), 0);
        // Within the hidden panel the hint "1." stands ready for the next pair.
        QVERIFY(f->ImgKlick[0]->isVisibleTo(f->frmAchsen));
        QVERIFY(!f->ImgKlick[1]->isVisibleTo(f->frmAchsen));
        QVERIFY(f->txtErg->toPlainText().isEmpty());
        QCOMPARE(f->VerschiebeObjekt, static_cast<QWidget *>(f->lblXAchse));

        // The next pointer move re-attaches the bars to the new centre lines.
        twipsMove(f->imgBild, 2000, 3000);
        QCOMPARE(tw::left(f->lblXAchse), 1028.0f);
        QCOMPARE(tw::width(f->lblXAchse), 5014.0f - 1028);
        QCOMPARE(tw::top(f->lblYAchse), 3014.0f);
        QCOMPARE(tw::height(f->lblYAchse), 4000.0f);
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
        QCOMPARE(tw::width(f->lblYAchse), 28.0f);
        QCOMPARE(tw::width(f->lblYTick), 180.0f);
        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        pressPicture(f, x, y);
        QCOMPARE(tw::left(f->lblYAchse), x + 14);
        QCOMPARE(tw::left(f->lblYTick), x - 90 + 14);
        QCOMPARE(tw::top(f->lblYTick), y);
        QCOMPARE(tw::left(f->lblXAchse), x);
        QCOMPARE(f->AchsenKlick, 1.0f);
        QVERIFY(f->frmAchsen->isVisible());
    }

    void interruptedPairGoesOn() {
        StartedForm f;
        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        pressPicture(f, 1000, 3000);
        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        QCOMPARE(f->AchsenDurchKlick, qint16(0));
        QVERIFY(!f->frmAchsen->isVisible());
        QCOMPARE(f->AchsenKlick, 1.0f);

        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        QVERIFY(f->ImgKlick[1]->isVisible());
        pressPicture(f, 5000, 7000);
        // Taken as the second click: the X end is laid and the mode ends.
        QCOMPARE(tw::left(f->lblXTick), 5000.0f);
        QCOMPARE(tw::top(f->lblXAchse), 7000.0f);
        QCOMPARE(tw::top(f->lblYTick), 3000.0f);
        QCOMPARE(f->AchsenDurchKlick, qint16(0));
        QCOMPARE(f->AchsenKlick, 0.0f);
        QVERIFY(!f->frmAchsen->isVisible());
    }

    void closeButtonEndsTwoClickMode() {
        StartedForm f;
        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        QVERIFY(f->frmAchsen->isVisible());
        QTest::mouseClick(f->cmdAchsenClose, Qt::LeftButton);
        QCOMPARE(f->AchsenDurchKlick, qint16(0));
        QVERIFY(!f->frmAchsen->isVisible());
        QCOMPARE(f->PicAchsen->borderStyle(), 0);
        // A press on the picture now belongs to the point list again.
        const float before = tw::top(f->lblYTick);
        pressPicture(f, 1000, 3000, Qt::RightButton);
        QCOMPARE(tw::top(f->lblYTick), before);
        QCOMPARE(f->VerschiebeObjekt, static_cast<QWidget *>(f->imgBild));
    }

    void anyButtonCountsInTheMode_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void anyButtonCountsInTheMode() {
        QFETCH(Qt::MouseButton, button);
        StartedForm f;
        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        pressPicture(f, 1500, 4000, button);
        QCOMPARE(tw::top(f->lblYTick), 4000.0f);
        QCOMPARE(f->AchsenKlick, 1.0f);
        pressPicture(f, 6000, 7500, button);
        QCOMPARE(tw::left(f->lblXTick), 6000.0f);
        QCOMPARE(f->AchsenDurchKlick, qint16(0));
        QVERIFY(f->txtErg->toPlainText().isEmpty());
    }

    void pressOutsideTheMode_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("list");
        QTest::newRow("left appends") << Qt::LeftButton << "50.00\t40.00\r\n";
        QTest::newRow("right only activates") << Qt::RightButton << "";
        QTest::newRow("middle only activates") << Qt::MiddleButton << "";
    }

    void pressOutsideTheMode() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, list);
        StartedForm f;
        activate(f);
        f->txtStartX->setFocus();
        const qm::Markers before = f->markers();
        twipsMove(f->imgBild, 1814, 5114);
        QCOMPARE(f->lblCoords->text(), QStringLiteral("50.00\r\n40.00"));
        const qm::Markers attached = f->markers();
        sendMouse(f->imgBild, QEvent::MouseButtonPress, 1814, 5114, button, button);
        sendMouse(f->imgBild, QEvent::MouseButtonRelease, 1814, 5114, button, Qt::NoButton);
        QCOMPARE(Form1::boxText(f->txtErg), list);
        QCOMPARE(f->VerschiebeObjekt, static_cast<QWidget *>(f->imgBild));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->txtCoords));
        QCOMPARE(f->markers().yTick.top, attached.yTick.top);
        QCOMPARE(f->markers().xTick.left, before.xTick.left);
        QCOMPARE(f->AchsenKlick, 0.0f);
    }

    void helpModeEndsTwoClickModeButIconKeepsBorder() {
        StartedForm f;
        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        QVERIFY(f->frmAchsen->isVisible());

        QTest::mouseClick(f->picHelp, Qt::LeftButton);
        QCOMPARE(f->HelpModus, qint16(-1));
        QCOMPARE(f->AchsenDurchKlick, qint16(0));
        QVERIFY(f->frameHelp->isVisible());
        QVERIFY(!f->frmAchsen->isVisible());
        QCOMPARE(f->picHelp->borderStyle(), 1);
        QCOMPARE(f->PicAchsen->borderStyle(), 1);

        // The two-click icon's border was stale: its next click switches the mode on again.
        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        QCOMPARE(f->AchsenDurchKlick, qint16(-1));
        QCOMPARE(f->HelpModus, qint16(0));
        QVERIFY(f->frmAchsen->isVisible());
        QVERIFY(!f->frameHelp->isVisible());
        QCOMPARE(f->PicAchsen->borderStyle(), 1);
        QCOMPARE(f->picHelp->borderStyle(), 1);

        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        QCOMPARE(f->AchsenDurchKlick, qint16(0));
        QVERIFY(!f->frmAchsen->isVisible());
        QVERIFY(!f->frameHelp->isVisible());
        QCOMPARE(f->PicAchsen->borderStyle(), 0);
        QCOMPARE(f->picHelp->borderStyle(), 1);
    }

    void helpIconTogglesThePanel() {
        StartedForm f;
        QTest::mouseClick(f->picHelp, Qt::LeftButton);
        QVERIFY(f->frameHelp->isVisible());
        QCOMPARE(f->picHelp->borderStyle(), 1);
        // The panel covers the point list.
        QVERIFY(panelOverPointList(*f.get(), f->frameHelp));
        QVERIFY(f->frameHelp->geometry().contains(f->Frame2->geometry().topLeft()));
        QCOMPARE(f->frameHaupt->childAt(f->Frame2->geometry().topLeft() + QPoint(20, 40)),
                 static_cast<QWidget *>(f->frameHelp));

        QTest::mouseClick(f->picHelp, Qt::LeftButton);
        QCOMPARE(f->HelpModus, qint16(0));
        QVERIFY(!f->frameHelp->isVisible());
        QCOMPARE(f->picHelp->borderStyle(), 0);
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
        const QPoint inList = f->txtErg->mapTo(f->frameHaupt, QPoint(30, f->txtErg->height() - 30));
        const QColor listColour = f->frameHaupt->grab().toImage().pixelColor(inList);
        QTest::mouseClick(f->findChild<IconButton *>(icon), Qt::LeftButton);
        auto *over = f->findChild<QWidget *>(panel);
        QVERIFY(over->isVisible());
        const QColor seen = f->frameHaupt->grab().toImage().pixelColor(inList);
        // What shows there is the panel's own painting, not the list below it.
        const QColor panelOwn =
            over->grab().toImage().pixelColor(over->mapFrom(f->frameHaupt, inList));
        QCOMPARE(seen, panelOwn);
        QVERIFY(seen != listColour);
    }

    void helpCloseButton() {
        StartedForm f;
        QTest::mouseClick(f->picHelp, Qt::LeftButton);
        QTest::mouseClick(f->cmdHelpClose, Qt::LeftButton);
        QCOMPARE(f->HelpModus, qint16(0));
        QVERIFY(!f->frameHelp->isVisible());
        QCOMPARE(f->picHelp->borderStyle(), 0);
        QTest::mouseClick(f->picHelp, Qt::LeftButton);
        QVERIFY(f->frameHelp->isVisible());
    }

    void panelsLieOverPointList() {
        StartedForm f;
        QTest::mouseClick(f->PicAchsen, Qt::LeftButton);
        QVERIFY(panelOverPointList(*f.get(), f->frmAchsen));
        const float oldLeft = tw::left(f->Frame2);
        const float oldHeight = tw::height(f->Frame2);

        f->setFormWidth(14190);
        f->setFormHeight(10935);
        QTRY_VERIFY(tw::left(f->Frame2) != oldLeft && tw::height(f->Frame2) != oldHeight);
        QVERIFY(f->frmAchsen->isVisible());
        QVERIFY(panelOverPointList(*f.get(), f->frmAchsen));
        QVERIFY(panelOverPointList(*f.get(), f->frameHelp));
        QTest::mouseClick(f->picHelp, Qt::LeftButton);
        QVERIFY(f->frameHelp->isVisible());
        QVERIFY(panelOverPointList(*f.get(), f->frameHelp));
    }

    void f1ShowsHelpWindowAndEscHidesIt() {
        StartedForm f;
        activate(f);
        QCOMPARE(f->helpWindow(), nullptr);
        QTest::keyClick(f->txtCoords, Qt::Key_F1);
        frmHilfe *help = f->helpWindow();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(f->isEnabled());
        QCOMPARE(help->windowTitle(), QStringLiteral("Hilfe"));

        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        QVERIFY(f->isVisible());

        activate(f);
        QTest::keyClick(f->txtCoords, Qt::Key_F1);
        QCOMPARE(f->helpWindow(), help);
        QVERIFY(help->isVisible());
        QVERIFY(help->Label4->text().startsWith(QStringLiteral("Leer oder Enter")));
    }

    void helpWindowContents() {
        StartedForm f;
        f->mnuHelp->trigger();
        frmHilfe *help = f->helpWindow();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->parentWidget(), static_cast<QWidget *>(f.get()));
        QVERIFY(help->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!help->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!help->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(help->minimumSize(), help->maximumSize());
        QCOMPARE(tw::width(help), 6345.0f);
        QCOMPARE(tw::height(help), 4890.0f);

        const auto rectOf = [](const QWidget *w) {
            const qm::TwipsRect r = tw::rect(w);
            return QRectF(r.left, r.top, r.width, r.height);
        };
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
        QCOMPARE(rectOf(help->Label2), QRectF(840, 1560, 1575, 855));
        QCOMPARE(rectOf(help->Label3), QRectF(3720, 1560, 1575, 855));

        QCOMPARE(help->Label2->text(), QStringLiteral("Shift, Ctrl, Crtrl + Shift"));
        QCOMPARE(help->Label3->text(), QStringLiteral("Space, Enter"));
        for (QLabel *l : {help->Label2, help->Label3}) {
            QVERIFY(l->font().bold());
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
        for (QLabel *l : {help->Label1, help->Label4})
            QCOMPARE(l->frameStyle(), int(QFrame::Box | QFrame::Plain));
        // The help mode of the main window does not depend on the help window.
        QCOMPARE(f->HelpModus, qint16(0));
        QVERIFY(!f->frameHelp->isVisible());
    }
};

QTEST_MAIN(tst_modes)
#include "tst_modes.moc"
