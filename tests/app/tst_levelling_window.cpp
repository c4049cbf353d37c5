#include "form_fixture.h"
#include "window_values.h"

#include "app/picture_view.h"
#include "calibration/calibration.h"
#include "loupe/frm_loupe.h"
#include "tests/support/turned_chart.h"

#include <QFile>
#include <QMenuBar>
#include <cmath>

namespace tw = qm::twips;

namespace {

constexpr double kTurn = 1.0; // the chart's turn, counter-clockwise on screen

using window_values::twipsOf;
using window_values::valuesAt;

QString lastLine(const FormControls &c) {
    const QStringList lines = c.txtErg->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.value(lines.size() - 1);
}

using window_values::lastPoint;

// A data point of the drawn curve (a dot 13 pixels across) far from the picture's centre,
// where it lies on the chart before the turn: in the levelled picture.
QPointF dataPointLevel(QSize size) {
    const double w = size.width(), h = size.height();
    const double left = 0.11 * w, right = 0.95 * w, top = 0.09 * h, bottom = 0.87 * h;
    const double t = 50 / 60.0;
    const double v = 0.5 * (1 - std::exp(-4 * t)) + 0.15 * std::sin(9 * t) * t;
    return QPointF(left + (right - left) * t, bottom - (bottom - top) * v);
}

void press(PictureView *view, QPointF picturePoint) {
    const QPointF t = twipsOf(view, picturePoint);
    twipsMove(view, float(t.x()), float(t.y()));
    sendMouse(view, QEvent::MouseButtonPress, float(t.x()), float(t.y()), Qt::LeftButton,
              Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, float(t.x()), float(t.y()), Qt::LeftButton);
}

// A click in the loupe's middle after the pointer went to `picturePoint` on imgBild.
void pressInLoupe(const StartedForm &f, QPointF picturePoint) {
    const QPointF t = twipsOf(f.c.imgBild, picturePoint);
    twipsMove(f.c.imgBild, float(t.x()), float(t.y()));
    auto *loupe = f->findChild<frmLoupe *>(QStringLiteral("frmLoupe"));
    QVERIFY(loupe);
    QWidget *lens = loupe->findChild<QWidget *>(QStringLiteral("picLoupe"));
    QVERIFY(lens);
    const QPoint middle(lens->width() / 2, lens->height() / 2);
    sendMouse(lens, QEvent::MouseMove, middle.x() * 15.0f, middle.y() * 15.0f);
    sendMouse(lens, QEvent::MouseButtonPress, middle.x() * 15.0f, middle.y() * 15.0f,
              Qt::LeftButton, Qt::LeftButton);
    sendMouse(lens, QEvent::MouseButtonRelease, middle.x() * 15.0f, middle.y() * 15.0f,
              Qt::LeftButton);
    // The pointer leaves the loupe again, which then follows the picture's pointer.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(lens, &leave);
}

// Opens the Axes menu by keys and presses an entry's access key, as a user would.
void chooseInAxesMenu(const StartedForm &f, Qt::Key key) {
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_X, Qt::AltModifier); // "A&xes"
    QTRY_VERIFY(f.c.mnuAction->isVisible());
    QTest::keyClick(f.c.mnuAction, key);
    QTRY_VERIFY(!f.c.mnuAction->isVisible());
}

double levelAngle(const StartedForm &f) {
    return f->property("levelAngle").toDouble();
}

// Levels by two clicks near the X axis' ends, a pixel and a half beside the line.
void levelByTwoClicks(const StartedForm &f, const turned_chart::Chart &chart, bool throughLoupe) {
    f.c.txtCoords->setFocus();
    QTest::keyClick(f.c.txtCoords, Qt::Key_R);
    const QLineF axis = chart.xAxis;
    const QPointF across = QPointF(-axis.dy(), axis.dx()) / axis.length() * 1.5;
    for (double at : {0.05, 0.95}) {
        const QPointF p = axis.pointAt(at) + across;
        if (throughLoupe)
            pressInLoupe(f, p);
        else
            press(f.c.imgBild, p);
    }
}

struct ChartFile {
    QTemporaryDir dir;
    turned_chart::Chart chart;
    QString path;
    explicit ChartFile(double degrees, QSize size = QSize(1600, 1200)) {
        chart = turned_chart::drawChart(size, degrees);
        path = dir.filePath(QStringLiteral("chart.png"));
        if (!chart.image.save(path))
            qWarning("chart not saved");
    }
};

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Levelling a tilted chart in the main window: by two clicks, automatically, undone, kept in
// the project, refused when the chart is turned too far.
class TestLevellingWindow : public QObject {
    Q_OBJECT

private slots:
    void twoClicksLevelThePicture_data() {
        QTest::addColumn<bool>("throughLoupe");
        QTest::newRow("clicks on the picture") << false;
        QTest::newRow("clicks in the loupe") << true;
    }
    void twoClicksLevelThePicture() {
        QFETCH(bool, throughLoupe);
        const QPointF point = dataPointLevel(QSize(1600, 1200));
        // The truth: the same dot read with snapping, beside it as below, on the same chart
        // drawn straight, in a window of its own laid out alike.
        QPointF truth, straightAt;
        {
            const ChartFile straight(0);
            StartedForm s(straight.path);
            s.c.txtFormatX->setText(QStringLiteral("0.0000"));
            s.c.txtFormatY->setText(QStringLiteral("0.0000"));
            chooseInAxesMenu(s, Qt::Key_S);
            press(s.c.imgBild, point + QPointF(2, -1.5));
            truth = lastPoint(s.c);
            straightAt = valuesAt(s.c, twipsOf(s.c.imgBild, point));
        }
        const ChartFile file(kTurn);
        StartedForm f(file.path);
        f.c.txtFormatX->setText(QStringLiteral("0.0000"));
        f.c.txtFormatY->setText(QStringLiteral("0.0000"));
        const qm::Markers before = f->markers();
        const QSize size = file.chart.image.size();
        QVERIFY(std::abs(valuesAt(f.c, twipsOf(f.c.imgBild, point)).x() - straightAt.x()) < 1e-9);
        // One picture pixel in values.
        const QPointF pixel = valuesAt(f.c, twipsOf(f.c.imgBild, QPointF(1, 1))) -
                              valuesAt(f.c, twipsOf(f.c.imgBild, QPointF(0, 0)));
        if (throughLoupe)
            QTest::keyClick(f.get(), Qt::Key_F6);
        chooseInAxesMenu(f, Qt::Key_S); // "&Snap to marker"

        // Unlevelled, the dot lies away from its place on the chart: the reading is off.
        press(f.c.imgBild, point);
        const QPointF tilted = lastPoint(f.c);
        QVERIFY2(std::abs(tilted.x() - truth.x()) > 2 * std::abs(pixel.x()) ||
                     std::abs(tilted.y() - truth.y()) > 2 * std::abs(pixel.y()),
                 qPrintable(lastLine(f.c)));

        levelByTwoClicks(f, file.chart, throughLoupe);
        QVERIFY2(std::abs(levelAngle(f) - kTurn) <= 0.02,
                 qPrintable(QString::number(levelAngle(f))));
        QVERIFY(f->windowTitle().contains(QStringLiteral("turned by 1.0")));
        // The markers kept their places; the picture its size.
        const qm::Markers after = f->markers();
        for (auto [a, b] :
             {std::pair(before.xAchse, after.xAchse), std::pair(before.xTick, after.xTick),
              std::pair(before.yAchse, after.yAchse), std::pair(before.yTick, after.yTick)})
            QVERIFY(a.left == b.left && a.top == b.top && a.width == b.width &&
                    a.height == b.height);
        QCOMPARE(f.c.imgBild->pixelSize(), size);

        // The shown copy is level: the X axis runs along its row from end to end.
        const QImage shown = f.c.imgBild->picture();
        const QLineF level = file.chart.xAxisLevel;
        for (double at : {0.1, 0.5, 0.9}) {
            const QPointF q = level.pointAt(at);
            QVERIFY2(qGray(shown.pixel(int(q.x()), int(q.y()))) < 128,
                     qPrintable(QString::number(at)));
        }

        // A click beside the dot now snaps to it where it lies on the chart.
        press(f.c.imgBild, point + QPointF(2, -1.5));
        const QPointF read = lastPoint(f.c);
        QVERIFY2(std::abs(read.x() - truth.x()) <= 0.25 * std::abs(pixel.x()) &&
                     std::abs(read.y() - truth.y()) <= 0.25 * std::abs(pixel.y()),
                 qPrintable(QStringLiteral("read %1, truth %2 %3")
                                .arg(lastLine(f.c))
                                .arg(truth.x())
                                .arg(truth.y())));
    }

    void levelAutomaticallyAndUndo() {
        const ChartFile file(kTurn);
        StartedForm f(file.path);
        f.c.txtFormatX->setText(QStringLiteral("0.00000"));
        f.c.txtFormatY->setText(QStringLiteral("0.00000"));
        const QImage asLoaded = f.c.imgBild->picture();
        chooseInAxesMenu(f, Qt::Key_S);
        const QPointF point = dataPointLevel(file.chart.image.size());
        press(f.c.imgBild, point);
        const QString readingBefore = lastLine(f.c);

        f.messages.clear();
        chooseInAxesMenu(f, Qt::Key_U); // "Level a&utomatically"
        QVERIFY2(std::abs(levelAngle(f) - kTurn) <= 0.01,
                 qPrintable(QString::number(levelAngle(f))));
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.first().contains(QStringLiteral("Turned by 1.00")),
                 qPrintable(f.messages.first()));
        QVERIFY(f.c.imgBild->picture() != asLoaded);
        press(f.c.imgBild, point);
        QVERIFY(lastLine(f.c) != readingBefore);

        chooseInAxesMenu(f, Qt::Key_D); // "Un&do levelling"
        QCOMPARE(levelAngle(f), 0.0);
        QVERIFY(!f->windowTitle().contains(QStringLiteral("turned")));
        QVERIFY(f.c.imgBild->picture() == asLoaded);
        press(f.c.imgBild, point);
        QCOMPARE(lastLine(f.c), readingBefore);
    }

    void noLineFoundChangesNothing() {
        QTemporaryDir dir;
        QImage blank(800, 600, QImage::Format_RGB32);
        blank.fill(Qt::white);
        const QString path = dir.filePath(QStringLiteral("blank.png"));
        QVERIFY(blank.save(path));
        StartedForm f(path);
        f.messages.clear();
        chooseInAxesMenu(f, Qt::Key_U);
        QCOMPARE(levelAngle(f), 0.0);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.first().contains(QStringLiteral("No long straight line")),
                 qPrintable(f.messages.first()));
        QVERIFY(f.c.imgBild->picture() == blank);
    }

    void escapeCancelsTheClicks() {
        const ChartFile file(kTurn);
        StartedForm f(file.path);
        f.c.txtCoords->setFocus();
        QTest::keyClick(f.c.txtCoords, Qt::Key_R);
        QVERIFY(f->windowTitle().contains(QStringLiteral("click two points")));
        QTest::keyClick(f.c.txtCoords, Qt::Key_Escape);
        QVERIFY(!f->windowTitle().contains(QStringLiteral("click two points")));
        // Back in the usual mode: clicks append points and level nothing.
        press(f.c.imgBild, file.chart.xAxis.pointAt(0.05));
        press(f.c.imgBild, file.chart.xAxis.pointAt(0.95));
        QCOMPARE(levelAngle(f), 0.0);
        QCOMPARE(f.c.txtErg->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);
    }

    void turnedTooFarIsRefused() {
        const ChartFile file(12);
        StartedForm f(file.path);
        const QImage asLoaded = f.c.imgBild->picture();
        f.messages.clear();
        levelByTwoClicks(f, file.chart, false);
        QCOMPARE(levelAngle(f), 0.0);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.first().contains(QStringLiteral("turn the file")),
                 qPrintable(f.messages.first()));
        QVERIFY(f.c.imgBild->picture() == asLoaded);
        QVERIFY(!f->windowTitle().contains(QStringLiteral("turned")));
    }

    void projectKeepsTheAngle() {
        const ChartFile file(kTurn);
        const QString project = file.dir.filePath(QStringLiteral("chart.qlm"));
        QByteArray unlevelled, levelled, undone;
        QImage shownLevelled;
        double angle = 0;
        {
            StartedForm f(file.path);
            QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
            unlevelled = fileBytes(project);
            chooseInAxesMenu(f, Qt::Key_U);
            angle = levelAngle(f);
            shownLevelled = f.c.imgBild->picture();
            QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
            levelled = fileBytes(project);
            chooseInAxesMenu(f, Qt::Key_D);
            QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
            undone = fileBytes(project);
        }
        QVERIFY(!unlevelled.isEmpty());
        QVERIFY(!unlevelled.contains("Quillmeter Anfang"));
        // Undone, the project is written byte for byte as one never levelled.
        QCOMPARE(undone, unlevelled);
        QVERIFY(levelled.startsWith(unlevelled));
        QVERIFY2(levelled.contains("Bild.Drehung:" + QByteArray::number(angle, 'f', 6)),
                 levelled.constData());

        QFile out(project);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(levelled);
        out.close();
        StartedForm g(project);
        QVERIFY(std::abs(levelAngle(g) - angle) < 1e-6);
        QVERIFY(g->windowTitle().contains(QStringLiteral("turned by")));
        const QImage shown = g.c.imgBild->picture();
        QCOMPARE(shown.size(), shownLevelled.size());
        // The same turn to six decimals: the same pixels within rounding.
        int off = 0;
        for (int y = 0; y < shown.height(); y += 7)
            for (int x = 0; x < shown.width(); x += 7)
                off = std::max(
                    off, std::abs(qGray(shown.pixel(x, y)) - qGray(shownLevelled.pixel(x, y))));
        QVERIFY2(off <= 2, qPrintable(QString::number(off)));
    }
};

QTEST_MAIN(TestLevellingWindow)
#include "tst_levelling_window.moc"
