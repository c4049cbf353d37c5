/*
 * Checks "Snap to marker": a click on imgBild beside a drawn dot lists the dot's centre in txtErg,
 * or the clicked place when snapping is off. The pictures are a PNG, a JPEG shown reduced and a
 * pasted bitmap, with the loupe never opened, shown, or shown then hidden. Another test makes the
 * first of the two axis clicks either by a press on the picture, which keeps the pressed place, or
 * in the loupe's middle pixel, which snaps to the dot. Places are chosen in picture pixels, turned
 * into twips by twipsOf, and checked to a tenth of a pixel.
 */
#include "drawn_markers.h"
#include "form_fixture.h"
#include "window_values.h"

#include "app/picture_view.h"
#include "common/ui/twips.h"
#include "loupe/frm_loupe.h"
#include "loupe/loupe_view.h"

#include <QClipboard>
#include <QMenuBar>
#include <QPainter>

namespace tw = qm::twips;

namespace {

// ReducedJpeg and Pasted use the 3200 × 2400 picture, Png the 800 × 600 one.
enum class Source { Png, ReducedJpeg, Pasted };
enum class Loupe { Never, Shown, ShownThenHidden };

using drawn::chartWithDot;

// Null until F6 has opened the loupe, which the test uses to tell whether the loupe was ever
// created.
frmLoupe *loupeOf(const StartedForm &f) {
    return f->findChild<frmLoupe *>(QStringLiteral("frmLoupe"));
}

using window_values::twipsOf;
using window_values::valuesAt;

using window_values::lastPoint;
using window_values::withinTenthPixel;

// Ticks "Snap to marker" in the Axes menu by keys, as a user would with the loupe hidden.
void tickSnapInTheMenu(const StartedForm &f) {
    // The window must be active for Alt+X to open its menu; the waits let the menu open before S
    // is pressed and close again once the entry is ticked.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_X, Qt::AltModifier); // "A&xes"
    QTRY_VERIFY(f.c.mnuAction->isVisible());
    QTest::keyClick(f.c.mnuAction, Qt::Key_S); // "&Snap to marker"
    QTRY_VERIFY(!f.c.mnuAction->isVisible());
}

QAction *snapEntry(const StartedForm &f) {
    return f->findChild<QAction *>(QStringLiteral("mnuSnap"));
}

} // namespace

Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(Loupe)

// "Snap to marker" on clicks in the main window: found in the picture's own pixels whether the
// loupe is shown, hidden or was never opened, for pictures from files and from the clipboard.
class TestSnapping : public QObject {
    Q_OBJECT

private slots:
    void clickBesideAMarkerListsItsCentre_data() {
        QTest::addColumn<Source>("source");
        QTest::addColumn<Loupe>("loupe");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QPointF>("offset"); // from the dot's centre, picture pixels
        QTest::newRow("PNG, loupe never opened")
            << Source::Png << Loupe::Never << true << QPointF(2.5, 0);
        QTest::newRow("PNG, loupe never opened, up and left")
            << Source::Png << Loupe::Never << true << QPointF(-1.8, -1.75);
        QTest::newRow("PNG, loupe shown") << Source::Png << Loupe::Shown << true << QPointF(0, 2.5);
        QTest::newRow("PNG, loupe shown, then hidden")
            << Source::Png << Loupe::ShownThenHidden << true << QPointF(2.5, 0);
        QTest::newRow("JPEG shown reduced, loupe never opened")
            << Source::ReducedJpeg << Loupe::Never << true << QPointF(2.5, 0);
        QTest::newRow("pasted bitmap, loupe never opened")
            << Source::Pasted << Loupe::Never << true << QPointF(-2.5, 0);
        QTest::newRow("snapping off") << Source::Png << Loupe::Never << false << QPointF(2.5, 0);
    }
    void clickBesideAMarkerListsItsCentre() {
        QFETCH(Source, source);
        QFETCH(Loupe, loupe);
        QFETCH(bool, snap);
        QFETCH(QPointF, offset);
        QTemporaryDir dir;
        const bool big = source != Source::Png;
        const QSize size = big ? QSize(3200, 2400) : QSize(800, 600);
        // The dot's centre lies off the pixel grid, so only a sub-pixel centre passes the
        // tenth-pixel check.
        const QPointF dot = big ? QPointF(1600.3, 1200.6) : QPointF(300.3, 200.6);
        const QImage chart = chartWithDot(size, dot);
        QString path;
        if (source != Source::Pasted) {
            path = dir.filePath(source == Source::Png ? QStringLiteral("chart.png")
                                                      : QStringLiteral("chart.jpg"));
            // Saved at quality 100 so JPEG compression disturbs the dot as little as it can.
            QVERIFY(chart.save(path, nullptr, 100));
        }
        StartedForm f(path);
        // The pasted picture reaches the form by Ctrl+V in txtCoords, from the clipboard.
        if (source == Source::Pasted) {
            QApplication::clipboard()->setImage(chart);
            f.c.txtCoords->setFocus();
            QTest::keyClick(f.c.txtCoords, Qt::Key_V, Qt::ControlModifier);
        }
        // pixelSize is the picture's own size even when the view holds a smaller copy, as the
        // reduced JPEG check shows.
        QCOMPARE(f.c.imgBild->pixelSize(), size);
        if (source == Source::ReducedJpeg)
            QVERIFY(f.c.imgBild->picture().width() < size.width());
        // Five decimals in txtErg are fine enough to read the point back to a tenth of a pixel.
        f.c.txtFormatX->setText(QStringLiteral("0.00000"));
        f.c.txtFormatY->setText(QStringLiteral("0.00000"));
        // F6 opens the loupe; a second F6 hides it.
        if (loupe != Loupe::Never)
            QTest::keyClick(f.get(), Qt::Key_F6);
        if (loupe == Loupe::ShownThenHidden)
            QTest::keyClick(f.get(), Qt::Key_F6);
        // Snapping starts off in each case.
        QVERIFY(snapEntry(f) && !snapEntry(f)->isChecked());
        if (snap)
            tickSnapInTheMenu(f);
        QCOMPARE(snapEntry(f)->isChecked(), snap);

        const QPointF pointed = dot + offset;
        const QPointF t = twipsOf(f.c.imgBild, pointed);
        twipsMove(f.c.imgBild, float(t.x()), float(t.y()));
        sendMouse(f.c.imgBild, QEvent::MouseButtonPress, float(t.x()), float(t.y()), Qt::LeftButton,
                  Qt::LeftButton);
        sendMouse(f.c.imgBild, QEvent::MouseButtonRelease, float(t.x()), float(t.y()),
                  Qt::LeftButton);

        // lastPoint reads the last pair in txtErg back as picture pixels; it must be the dot when
        // snapping and the pointed place otherwise, and txtErg is printed on failure.
        QVERIFY2(withinTenthPixel(f.c, lastPoint(f.c), snap ? dot : pointed),
                 qPrintable(f.c.txtErg->toPlainText()));
        // Snapping needed no loupe; a shown loupe marks the centre it snapped to.
        QCOMPARE(loupeOf(f) != nullptr, loupe != Loupe::Never);
        if (loupe == Loupe::Shown) {
            const auto *view = loupeOf(f)->findChild<LoupeView *>(QStringLiteral("picLoupe"));
            QVERIFY(view && view->mark());
            // The loupe marks the snapped centre in picture pixels, within a tenth of a pixel of
            // the dot.
            QVERIFY(std::hypot(view->mark()->x() - dot.x(), view->mark()->y() - dot.y()) < 0.1);
        }
    }

    // The two-click axes: a press on the picture lays the axis end where it is made, a click
    // through the loupe takes the centre of the dot marking it.
    void twoClickAxesSnapThroughTheLoupe_data() {
        QTest::addColumn<bool>("throughLoupe");
        QTest::newRow("press on the picture") << false;
        QTest::newRow("click in the loupe") << true;
    }
    void twoClickAxesSnapThroughTheLoupe() {
        QFETCH(bool, throughLoupe);
        QTemporaryDir dir;
        const QPointF dot(300.3, 200.6);
        const QString path = dir.filePath(QStringLiteral("chart.png"));
        QVERIFY(chartWithDot(QSize(800, 600), dot).save(path));
        StartedForm f(path);
        // Both rows have snapping on and the loupe shown, so only where the click is made differs.
        tickSnapInTheMenu(f);
        QTest::keyClick(f.get(), Qt::Key_F6);
        f.c.txtCoords->setFocus();
        // Key A in txtCoords starts the two-click axes, which AchsenDurchKlick shows as -1.
        QTest::keyClick(f.c.txtCoords, Qt::Key_A);
        QCOMPARE(f->property("AchsenDurchKlick").toInt(), -1);

        const QPointF pointed = dot + QPointF(2.5, 0);
        const QPointF t = twipsOf(f.c.imgBild, pointed);
        twipsMove(f.c.imgBild, float(t.x()), float(t.y()));
        if (throughLoupe) {
            // The loupe follows the pointer; its middle pixel shows the pointed place.
            QWidget *lens = loupeOf(f)->findChild<QWidget *>(QStringLiteral("picLoupe"));
            const QPoint middle(lens->width() / 2, lens->height() / 2);
            // sendMouse takes twips, so the lens's pixel position is multiplied by 15.
            sendMouse(lens, QEvent::MouseMove, middle.x() * 15.0f, middle.y() * 15.0f);
            sendMouse(lens, QEvent::MouseButtonPress, middle.x() * 15.0f, middle.y() * 15.0f,
                      Qt::LeftButton, Qt::LeftButton);
            sendMouse(lens, QEvent::MouseButtonRelease, middle.x() * 15.0f, middle.y() * 15.0f,
                      Qt::LeftButton);
        } else {
            sendMouse(f.c.imgBild, QEvent::MouseButtonPress, float(t.x()), float(t.y()),
                      Qt::LeftButton, Qt::LeftButton);
        }
        // AchsenKlick at 1 shows that the first of the two clicks was taken.
        QCOMPARE(f->property("AchsenKlick").toFloat(), 1.0f);
        // The first click laid the Y axis' end at the top (the Y tick's centre and the X bar's
        // left end): on the dot, or where the press was.
        const QPointF expected = QPointF(tw::left(f.c.imgBild), tw::top(f.c.imgBild)) +
                                 twipsOf(f.c.imgBild, throughLoupe ? dot : pointed);
        // The X bar's left end and the Y tick's centre, from axisPositions, must each lie within a
        // tenth of a picture pixel, given in twips by tenth, of the expected place on the form.
        const QPointF laid(tw::left(f.c.lblXAchse), qm::axisPositions(f->markers()).tickY);
        const QPointF tenth =
            twipsOf(f.c.imgBild, QPointF(0.1, 0.1)) - twipsOf(f.c.imgBild, QPointF(0, 0));
        QVERIFY2(std::abs(laid.x() - expected.x()) <= tenth.x() &&
                     std::abs(laid.y() - expected.y()) <= tenth.y(),
                 qPrintable(QStringLiteral("laid at %1, %2; expected %3, %4")
                                .arg(laid.x())
                                .arg(laid.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }
};

QTEST_MAIN(TestSnapping)
#include "tst_snapping.moc"
