/*
 * Drives the loupe through the started main window. StartedForm builds the form, optionally
 * loading a chart written by chartWithDot, and the tests reach the loupe window and its lens by
 * object name. Pointer positions go in as twips through twipsOf with twipsMove or sendMouse.
 * Results are read back from the form's properties, its coordinate label and the point list in
 * txtErg, and checked against the calibration through valuesAt and lastPoint. The tests cover
 * switching with F6 and L, the menu language, following the pointer over the picture and its
 * markers, fine clicks for points and axes, snapping, forwarded main-window keys and
 * full-resolution pixels of a reduced JPEG.
 */
#include "drawn_markers.h"
#include "form_fixture.h"
#include "window_values.h"

#include "app/frm_hilfe.h"
#include "app/picture_view.h"
#include "common/ui/twips.h"
#include "loupe/frm_loupe.h"
#include "settings/frm_settings.h"

#include <QClipboard>
#include <QFileInfo>
#include <QPainter>

namespace tw = qm::twips;

namespace {

// A chart picture with one anti-aliased black dot, written where the window can load it.
QString chartWithDot(const QTemporaryDir &dir, QSize size, QPointF dot, const char *format) {
    // The file name is chart plus the format in lower case as its extension, such as chart.png,
    // and the image is saved at quality 100.
    const QImage image = drawn::chartWithDot(size, dot);
    const QString path =
        dir.filePath(QStringLiteral("chart.") + QString::fromLatin1(format).toLower());
    image.save(path, format, 100);
    return path;
}

// Returns null until the loupe window is first built; f6AndLToggle relies on that.
frmLoupe *loupeOf(const StartedForm &f) {
    return f->findChild<frmLoupe *>(QStringLiteral("frmLoupe"));
}
QWidget *lensOf(const StartedForm &f) {
    return loupeOf(f)->findChild<QWidget *>(QStringLiteral("picLoupe"));
}

using window_values::twipsOf;
using window_values::valuesAt;

using window_values::lastPoint;
using window_values::withinTenthPixel;

void clickLens(QWidget *lens, QPoint at) {
    // sendMouse takes twips, 15 per screen pixel, so lens pixel coordinates are scaled by 15. The
    // move comes first, so the loupe has the pointer at that spot in the lens before the press.
    // The press also passes the left button as held.
    sendMouse(lens, QEvent::MouseMove, at.x() * 15.0f, at.y() * 15.0f);
    sendMouse(lens, QEvent::MouseButtonPress, at.x() * 15.0f, at.y() * 15.0f, Qt::LeftButton,
              Qt::LeftButton);
    sendMouse(lens, QEvent::MouseButtonRelease, at.x() * 15.0f, at.y() * 15.0f, Qt::LeftButton);
}

} // namespace

// The loupe in the main window: switched by F6 and L, following imgBild, placing points and
// axis ends at fine positions, snapping, and full-resolution pixels of a reduced JPEG.
class TestMainWindowLoupe : public QObject {
    Q_OBJECT

private slots:
    void f6AndLToggle_data() {
        QTest::addColumn<int>("off");
        QTest::newRow("F6 from anywhere") << 0;
        QTest::newRow("L in the key sink") << 1;
        QTest::newRow("F6 in the loupe") << 2;
    }
    void f6AndLToggle() {
        QFETCH(int, off);
        // off picks how the loupe is switched off: 0 is F6 on a main-window field, 1 is L in
        // txtCoords, and 2 is F6 in the lens with the loupe active.
        StartedForm f;
        // Start-up builds no loupe window; the first switch does.
        QVERIFY(!loupeOf(f));
        const auto press = [&f](int how) {
            if (how == 1) {
                f.c.txtCoords->setFocus();
                QTest::keyClick(f.c.txtCoords, Qt::Key_L);
            } else if (how == 2) {
                loupeOf(f)->activateWindow();
                // Waiting for activation makes the key click reach the loupe window rather than
                // the main window.
                QVERIFY(QTest::qWaitForWindowActive(loupeOf(f)));
                QTest::keyClick(lensOf(f), Qt::Key_F6);
            } else {
                f->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(f.get()));
                f.c.txtStartX->setFocus();
                QTest::keyClick(f.c.txtStartX, Qt::Key_F6);
            }
        };
        // Row 1 opens the loupe with L and the other rows with F6 in the main window, so row 2
        // opens it from the main window and closes it from the loupe itself.
        press(off == 1 ? 1 : 0);
        QVERIFY(loupeOf(f) && loupeOf(f)->isVisible());
        press(off);
        QVERIFY(!loupeOf(f)->isVisible());
    }

    void menuTextFollowsTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << 0 << "&Loupe"
                                 << "Loupe";
        QTest::newRow("German") << 1 << "&Lupe"
                                << "Lupe";
    }
    void menuTextFollowsTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, entry);
        QFETCH(QString, title);
        StartedForm f;
        // mnuLanguage is indexed by language number, matching the data rows.
        f.c.mnuLanguage[size_t(language)]->trigger();
        auto *action = f->findChild<QAction *>(QStringLiteral("mnuLoupe"));
        QVERIFY(action && f.c.mnuAction->actions().contains(action));
        QCOMPARE(action->text(), entry);
        // Triggering the entry builds and shows the loupe, so its title can be read.
        action->trigger();
        QCOMPARE(loupeOf(f)->windowTitle(), title);
    }

    // The centre follows imgBild, stays while the pointer is in the loupe, and a click there
    // appends the readout of the fine position as the calibration gives it.
    void followsThenAppendsTheFineReadout() {
        QTemporaryDir dir;
        StartedForm f(chartWithDot(dir, QSize(800, 600), QPointF(300.3, 200.6), "PNG"));
        // Four decimals keep the listed and shown values fine enough for the 1e-3 comparisons
        // below.
        f.c.txtFormatX->setText(QStringLiteral("0.0000"));
        f.c.txtFormatY->setText(QStringLiteral("0.0000"));
        QTest::keyClick(f.get(), Qt::Key_F6);
        frmLoupe *loupe = loupeOf(f);
        // twipsOf gives the twips in imgBild over picture pixel (300, 200); moving the pointer
        // there centres the shown loupe on that pixel.
        const QPointF over = twipsOf(f.c.imgBild, QPointF(300, 200));
        twipsMove(f.c.imgBild, float(over.x()), float(over.y()));
        QVERIFY(std::hypot(loupe->centre().x() - 300, loupe->centre().y() - 200) < 1e-3);

        QWidget *lens = lensOf(f);
        // An offset of (5, -3) lens pixels from the middle; at 8 lens pixels per picture pixel
        // this is (0.625, -0.375) picture pixels.
        const QPoint at(lens->width() / 2 + 5, lens->height() / 2 - 3);
        sendMouse(lens, QEvent::MouseMove, at.x() * 15.0f, at.y() * 15.0f);
        const QPointF fine = loupe->centre() + QPointF(5, -3) / 8.0;
        QVERIFY(std::hypot(loupe->finePosition().x() - fine.x(),
                           loupe->finePosition().y() - fine.y()) < 1e-9);
        loupe->setCentre(QPointF(10, 10)); // the pointer is in the loupe: the centre stays
        QVERIFY(std::hypot(loupe->centre().x() - 300, loupe->centre().y() - 200) < 1e-3);
        // The expected values are the calibration's at the fine position, not at the centre;
        // lblCoords shows them as CR LF separated lines, X first.
        const QPointF expected = valuesAt(f.c, twipsOf(f.c.imgBild, fine));
        const QStringList shown = f.c.lblCoords->text().split(QStringLiteral("\r\n"));
        QVERIFY2(std::abs(shown.value(0).toDouble() - expected.x()) < 1e-3,
                 qPrintable(f.c.lblCoords->text()));

        // The click appends one point, which must carry the same values as the readout.
        clickLens(lens, at);
        const QPointF appended = lastPoint(f.c);
        QVERIFY2(std::abs(appended.x() - expected.x()) < 1e-3 &&
                     std::abs(appended.y() - expected.y()) < 1e-3,
                 qPrintable(f.c.txtErg->toPlainText()));
    }

    // In the two-click mode, loupe clicks are the axis clicks, at fractional twips.
    void twoClickThroughTheLoupe() {
        QTemporaryDir dir;
        StartedForm f(chartWithDot(dir, QSize(800, 600), QPointF(300.3, 200.6), "PNG"));
        // The loupe is opened before two-click mode is entered, so both axis clicks go through the
        // lens.
        QTest::keyClick(f.get(), Qt::Key_F6);
        f.c.txtCoords->setFocus();
        QTest::keyClick(f.c.txtCoords, Qt::Key_A);
        // A in txtCoords enters two-click mode, shown by AchsenDurchKlick being -1; after both
        // clicks it is back to 0.
        QCOMPARE(f->property("AchsenDurchKlick").toInt(), -1);
        QWidget *lens = lensOf(f);
        const QPoint middle(lens->width() / 2, lens->height() / 2);
        loupeOf(f)->setCentre(QPointF(100, 50));
        clickLens(lens, middle + QPoint(3, 1));
        // First click: (100, 50) plus (3, 1) / 8 gives the picture position (100.375, 50.125).
        const QPointF first = twipsOf(f.c.imgBild, QPointF(100, 50) + QPointF(3, 1) / 8.0);
        // The centre stays put while the pointer counts as being in the loupe, so a Leave event is
        // sent before the centre is set for the second click.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(lens, &leave);
        loupeOf(f)->setCentre(QPointF(700, 550));
        clickLens(lens, middle + QPoint(-2, 5));
        // Second click: (700, 550) plus (-2, 5) / 8 gives (699.75, 550.625).
        const QPointF second = twipsOf(f.c.imgBild, QPointF(700, 550) + QPointF(-2, 5) / 8.0);
        QCOMPARE(f->property("AchsenDurchKlick").toInt(), 0);
        // The tick centres and the X axis' centre line lie on the fine positions clicked.
        const qm::AxisPositions p = qm::axisPositions(f->markers());
        // Marker positions are in the form's twips, so imgBild's left and top offsets are added to
        // the twips within the view.
        QCOMPARE(float(p.tickY), float(first.y()) + tw::top(f.c.imgBild));
        QCOMPARE(float(p.tickX), float(second.x()) + tw::left(f.c.imgBild));
        QCOMPARE(float(p.originY), float(second.y()) + tw::top(f.c.imgBild));
        // Not whole pixels: 1/8 of a picture pixel is a fraction of a screen pixel's 15 twips.
        QVERIFY(std::fmod(p.tickX, 15.0) != 0.0);
    }

    void snappingPressOnThePicture_data() {
        QTest::addColumn<QPointF>("pointed");
        QTest::addColumn<bool>("snaps");
        // The near row points about 3.7 picture pixels from the dot at (300.3, 200.6) (dx 2.7, dy
        // -2.6) and is expected to snap; the blank row points at empty white.
        QTest::newRow("near the dot") << QPointF(303, 198) << true;
        QTest::newRow("blank") << QPointF(500, 400) << false;
    }
    void snappingPressOnThePicture() {
        QFETCH(QPointF, pointed);
        QFETCH(bool, snaps);
        QTemporaryDir dir;
        const QPointF dot(300.3, 200.6);
        StartedForm f(chartWithDot(dir, QSize(800, 600), dot, "PNG"));
        // Five decimals keep the listed values fine enough for the tenth-pixel comparison.
        f.c.txtFormatX->setText(QStringLiteral("0.00000"));
        f.c.txtFormatY->setText(QStringLiteral("0.00000"));
        QTest::keyClick(f.get(), Qt::Key_F6);
        // Snapping is switched on through the loupe's own check box.
        loupeOf(f)->findChild<QCheckBox *>(QStringLiteral("chkSnap"))->setChecked(true);
        const QPointF t = twipsOf(f.c.imgBild, pointed);
        // The pointer is moved to the spot before the press, and the press on imgBild itself
        // places the point.
        twipsMove(f.c.imgBild, float(t.x()), float(t.y()));
        sendMouse(f.c.imgBild, QEvent::MouseButtonPress, float(t.x()), float(t.y()), Qt::LeftButton,
                  Qt::LeftButton);
        QVERIFY2(withinTenthPixel(f.c, lastPoint(f.c), snaps ? dot : pointed),
                 qPrintable(f.c.txtErg->toPlainText()));
    }

    // Over a marker lying on the picture the loupe follows the pointer as over the picture
    // itself; a press and a drag on the marker still move the marker.
    void followsOverTheMarkers_data() {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QPoint>("drag");
        // Each row names a marker and a drag of 6 screen pixels along one direction.
        QTest::newRow("X axis") << "lblXAchse" << QPoint(0, 6);
        QTest::newRow("X tick") << "lblXTick" << QPoint(6, 0);
        QTest::newRow("Y axis") << "lblYAchse" << QPoint(6, 0);
        QTest::newRow("Y tick") << "lblYTick" << QPoint(0, 6);
    }
    void followsOverTheMarkers() {
        QFETCH(QString, marker);
        QFETCH(QPoint, drag);
        QTemporaryDir dir;
        StartedForm f(chartWithDot(dir, QSize(800, 600), QPointF(300.3, 200.6), "PNG"));
        QTest::keyClick(f.get(), Qt::Key_F6);
        frmLoupe *loupe = loupeOf(f);
        QVERIFY(loupe->isVisible());
        PictureView *picture = f.c.imgBild;
        // The axes laid over the picture by two clicks on it.
        f.c.txtCoords->setFocus();
        QTest::keyClick(f.c.txtCoords, Qt::Key_A);
        // In two-click mode, these two clicks, 200 by 150 pixels either side of the view's middle,
        // lay the axes and ticks over the picture.
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center() - QPoint(200, 150));
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center() + QPoint(200, 150));
        QCOMPARE(f->property("AchsenDurchKlick").toInt(), 0);

        // First elsewhere on the picture (a move there re-attaches the bars), then onto the
        // marker.
        QTest::mouseMove(picture, picture->rect().center() + QPoint(17, 13));
        auto *m = f->findChild<MarkerLabel *>(marker);
        const QPoint on = m->rect().center();
        // The marker's middle, mapped into the picture view, must fall inside the picture's
        // contents for the pointer to be over the picture.
        const QPoint over = picture->mapFromGlobal(m->mapToGlobal(on));
        QVERIFY(picture->contentsRect().contains(over));
        QTest::mouseMove(m, on);
        // The marker is the topmost widget at that point, so the move went to the marker and not
        // to the picture beneath it.
        QCOMPARE(QApplication::widgetAt(m->mapToGlobal(on)), m);
        const QRect area = picture->contentsRect();
        const QSize pixels = picture->pixelSize();
        // The expected centre is the pointer's offset within the contents, scaled by picture
        // pixels per screen pixel, the same as if the pointer were on the picture itself.
        const QPointF expected(double(over.x() - area.left()) * pixels.width() / area.width(),
                               double(over.y() - area.top()) * pixels.height() / area.height());
        QVERIFY2(std::hypot(loupe->centre().x() - expected.x(),
                            loupe->centre().y() - expected.y()) < 1e-3,
                 qPrintable(QStringLiteral("centre %1, %2; pointer over %3, %4")
                                .arg(loupe->centre().x())
                                .arg(loupe->centre().y())
                                .arg(expected.x())
                                .arg(expected.y())));

        const QPointF before(tw::left(m), tw::top(m));
        QTest::mousePress(m, Qt::LeftButton, {}, on);
        QTest::mouseMove(m, on + drag);
        QTest::mouseRelease(m, Qt::LeftButton, {}, on + drag);
        // Dragging still moves the marker: each screen pixel of drag is 15 twips, so the 6-pixel
        // drag shifts it by 90 twips.
        QCOMPARE(QPointF(tw::left(m), tw::top(m)), before + QPointF(drag) * 15);
    }

    // After a click in the loupe the main window's keys that the loupe does not use act as
    // they do in the main window.
    void mainWindowKeysFromTheLoupe_data() {
        // Each row gives the keys pressed in the lens and the effect looked for afterwards.
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QString>("effect");
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            return QKeyCombination(m, k);
        };
        QTest::newRow("A") << QList{key(Qt::Key_A)} << "two-click mode";
        QTest::newRow("H") << QList{key(Qt::Key_H)} << "help mode";
        QTest::newRow("F2") << QList{key(Qt::Key_F2)} << "lblXAchse";
        // F2 selects lblXAchse as the marker to move, and Tab then passes on to lblYAchse, as read
        // from VerschiebeObjekt.
        QTest::newRow("F2, Tab") << QList{key(Qt::Key_F2), key(Qt::Key_Tab)} << "lblYAchse";
        QTest::newRow("L") << QList{key(Qt::Key_L)} << "loupe off";
        QTest::newRow("F1") << QList{key(Qt::Key_F1)} << "help window";
        QTest::newRow("F4") << QList{key(Qt::Key_F4)} << "settings";
        QTest::newRow("Ctrl+S") << QList{key(Qt::Key_S, Qt::ControlModifier)} << "saved";
        QTest::newRow("Ctrl+V") << QList{key(Qt::Key_V, Qt::ControlModifier)} << "pasted";
        // The access key of "&Add".
        QTest::newRow("Alt+A") << QList{key(Qt::Key_A, Qt::AltModifier)} << "added";
    }
    void mainWindowKeysFromTheLoupe() {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QString, effect);
        QTemporaryDir dir;
        const QString path = chartWithDot(dir, QSize(800, 600), QPointF(300.3, 200.6), "PNG");
        StartedForm f(path);
        QTest::keyClick(f.get(), Qt::Key_F6);
        frmLoupe *loupe = loupeOf(f);
        QWidget *lens = lensOf(f);
        // One click in the lens appends a point first, so the later line count shows whether the
        // keys added any.
        clickLens(lens, QPoint(lens->width() / 2, lens->height() / 2));
        QCOMPARE(f.c.txtErg->toPlainText().count(QLatin1Char('\n')), 1);
        // A click on a window makes it the active one.
        loupe->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(loupe));
        const QImage pasted(64, 48, QImage::Format_RGB32);
        // The clipboard holds a 64 x 48 image, so Ctrl+V can be checked by the view's new pixel
        // size.
        QApplication::clipboard()->setImage(pasted);

        for (const QKeyCombination k : keys)
            QTest::keyClick(lens, k.key(), k.keyboardModifiers());
        if (effect == QLatin1String("two-click mode"))
            QCOMPARE(f->property("AchsenDurchKlick").toInt(), -1);
        else if (effect == QLatin1String("help mode"))
            QCOMPARE(f->property("HelpModus").toInt(), -1);
        else if (effect.startsWith(QLatin1String("lbl")))
            QCOMPARE(f->property("VerschiebeObjekt").toString(), effect);
        else if (effect == QLatin1String("loupe off"))
            QVERIFY(!loupe->isVisible());
        else if (effect == QLatin1String("help window"))
            QVERIFY(f->helpWindow() && f->helpWindow()->isVisible());
        else if (effect == QLatin1String("settings"))
            QVERIFY(f->settingsStore()->isVisible());
        else if (effect == QLatin1String("saved"))
            QVERIFY(QFileInfo(dir.filePath(QStringLiteral("chart.qlm"))).isFile());
        else if (effect == QLatin1String("pasted"))
            QCOMPARE(f.c.imgBild->pixelSize(), pasted.size());
        else if (effect != QLatin1String("added"))
            QFAIL("unknown effect");
        // Nothing else was appended: the keys were not taken as loupe clicks. (An access key
        // clicks its button after a short animation.)
        QTRY_COMPARE(f.c.txtErg->toPlainText().count(QLatin1Char('\n')),
                     effect == QLatin1String("added") ? 2 : 1);
        // Only the A row may leave two-click mode on; every other key must not have started it.
        if (effect != QLatin1String("two-click mode"))
            QCOMPARE(f->property("AchsenDurchKlick").toInt(), 0);
    }

    // A JPEG shown reduced: the loupe shows its own pixels once they arrive.
    void reducedJpegShowsFullResolution() {
        QTemporaryDir dir;
        // Columns alternate black and white every pixel, so any reduction blends them towards
        // grey, and only full-resolution pixels keep the contrast.
        QImage stripes(3200, 2400, QImage::Format_RGB32);
        for (int y = 0; y < stripes.height(); ++y)
            for (int x = 0; x < stripes.width(); ++x)
                stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        const QString path = dir.filePath(QStringLiteral("stripes.jpg"));
        QVERIFY(stripes.save(path, "JPEG", 100));
        StartedForm f(path);
        QVERIFY(f.c.imgBild->picture().width() < 3200); // shown reduced
        QTest::keyClick(f.get(), Qt::Key_F6);
        // Picture position (1600.5, 1200.5) is the middle of column 1600, which is black because
        // 1600 is even.
        const QPointF t = twipsOf(f.c.imgBild, QPointF(1600.5, 1200.5));
        twipsMove(f.c.imgBild, float(t.x()), float(t.y()));
        // The full-resolution pixels arrive later, so the test waits up to five seconds for the
        // loupe to switch to them.
        QTRY_VERIFY_WITH_TIMEOUT(loupeOf(f)->showsOwnPixels(), 5000);
        QWidget *lens = lensOf(f);
        const QImage shot = lens->grab().toImage();
        // With the centre at x 1600.5 in the lens middle, 2 lens pixels to the right is 1600.75,
        // still in black column 1600, and 10 pixels to the right is 1601.75, in white column 1601.
        // A grey difference above 150 holds only for pixels that have not been blended.
        const QPoint mid(lens->width() / 2, lens->height() / 2);
        // Neighbouring picture pixels, 8 screen pixels apart beside the cross-hair: one black,
        // one white.
        QVERIFY(std::abs(qGray(shot.pixel(mid + QPoint(2, 2))) -
                         qGray(shot.pixel(mid + QPoint(10, 2)))) > 150);
    }
};

QTEST_MAIN(TestMainWindowLoupe)
#include "tst_main_window_loupe.moc"
