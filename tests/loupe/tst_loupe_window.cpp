#include "common/program_info.h"
#include "loupe/frm_loupe.h"
#include "loupe/loupe_host.h"
#include "loupe/loupe_settings.h"
#include "loupe/loupe_view.h"
#include "picture/jpeg_region_source.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

// Records what the loupe tells its owner; the readout names the position it was asked for.
struct RecordingHost : LoupeHost {
    QList<QPointF> pointed;
    QList<QPointF> placed;
    int digits = 3;
    QString readoutAt(QPointF p) override {
        return QStringLiteral("X=%1\r\nY=%2").arg(p.x(), 0, 'f', digits).arg(p.y(), 0, 'f', digits);
    }
    QList<QKeyCombination> keys;
    void pointedAt(QPointF p) override { pointed << p; }
    void placeAt(QPointF p) override { placed << p; }
    // A modifier pressed before its key counts for the key only.
    void otherKey(QKeyEvent *event) override {
        if (!QList{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta}.contains(
                event->key()))
            keys << event->keyCombination();
    }
};

// A picture of coloured squares, one picture pixel each, so each magnified square is visible.
QImage checkerboard(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 128 + x % 64));
    return image;
}

// A pointer move over the widget, delivered as the window system delivers it. (QTest::mouseMove
// goes through the offscreen cursor, which places a moved tool window's contents wrongly.)
void pointerTo(QWidget *w, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

bool near(QPointF a, QPointF b, double tolerance = 1e-9) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace

// The loupe window driven with real events: the fine position under the pointer, the keys,
// the wheel, snapping, its texts and what it remembers.
class TestLoupeWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RecordingHost m_host;
    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<frmLoupe> m_loupe;
    QWidget *m_view = nullptr;

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("config/loupe.txt")); }

    void open(const QImage &picture) {
        m_loupe = std::make_unique<frmLoupe>(m_host, m_owner.get(), settingsPath());
        m_loupe->setPicture(qm::PictureDocument(picture));
        m_loupe->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_loupe.get()));
        if (m_loupe->frameGeometry().intersects(m_owner->frameGeometry()))
            m_loupe->move(m_owner->frameGeometry().right() + 20, 40);
        m_view = m_loupe->findChild<QWidget *>(QStringLiteral("picLoupe"));
        QVERIFY(m_view);
        m_host = RecordingHost();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qm::setProgramFolder(QStringLiteral(QM_SOURCE_DIR "/resources"));
        m_owner = std::make_unique<QWidget>();
        // Small and aside, so the pointer over the loupe is never over the owner too.
        m_owner->setGeometry(0, 0, 200, 150);
        m_owner->show();
    }
    void init() { open(checkerboard(QSize(200, 150))); }
    void cleanup() {
        m_loupe.reset();
        QFile::remove(settingsPath());
    }
    void cleanupTestCase() { qm::setProgramFolder(QString()); }

    void windowIsAToolOfItsOwner() {
        QVERIFY(m_loupe->windowFlags() & Qt::Tool);
        QCOMPARE(m_loupe->parentWidget(), m_owner.get());
        QVERIFY(std::abs(m_view->width() - 240) <= 16);
        QVERIFY(m_loupe->findChild<QCheckBox *>(QStringLiteral("chkSnap")));
        QVERIFY(!m_loupe->snapEnabled()); // off by default
    }

    void fineIsCentrePlusOffsetOverMagnification_data() {
        QTest::addColumn<int>("wheelSteps");
        QTest::addColumn<int>("magnification");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("8x, default") << 0 << 8 << QPoint(13, -7);
        QTest::newRow("one notch in: 12x") << 1 << 12 << QPoint(-30, 25);
        QTest::newRow("far in: 32x") << 10 << 32 << QPoint(1, 1);
        QTest::newRow("far out: 2x") << -10 << 2 << QPoint(-50, 40);
    }
    // The offset counts whole screen pixels from the middle pixel, which shows the centre.
    void fineIsCentrePlusOffsetOverMagnification() {
        QFETCH(int, wheelSteps);
        QFETCH(int, magnification);
        QFETCH(QPoint, offset);
        m_loupe->setCentre(QPointF(100.25, 70.5));
        const QPoint middle(m_view->width() / 2, m_view->height() / 2);
        for (int i = 0; i < std::abs(wheelSteps); ++i) {
            QWheelEvent wheel(QPointF(middle), m_view->mapToGlobal(QPointF(middle)), QPoint(),
                              QPoint(0, wheelSteps > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(m_view, &wheel);
        }
        const QPoint at = middle + offset;
        pointerTo(m_view, at);
        const QPointF expected = QPointF(100.25, 70.5) + QPointF(offset) / magnification;
        QVERIFY(near(m_loupe->finePosition(), expected));
        QVERIFY(!m_host.pointed.isEmpty());
        QVERIFY(near(m_host.pointed.last(), expected));
        // The readout under the loupe is the owner's readout of the fine position, on one line.
        const QString readout =
            m_loupe->findChild<QLabel *>(QStringLiteral("lblLoupeCoords"))->text();
        QVERIFY2(readout.startsWith(m_host.readoutAt(expected).replace(QStringLiteral("\r\n"),
                                                                       QStringLiteral("   "))),
                 qPrintable(readout));

        // While the pointer is over the loupe its centre stays where it was.
        m_loupe->setCentre(QPointF(5, 5));
        QCOMPARE(m_loupe->centre(), QPointF(100.25, 70.5));
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(m_host.placed.size(), 1);
        QVERIFY(near(m_host.placed.first(), expected));
        QTest::mouseClick(m_view, Qt::RightButton, Qt::NoModifier, at);
        QCOMPARE(m_host.placed.size(), 1);
    }

    // However long the readout, the window and its lens keep their size, so the magnified
    // picture stays under a resting pointer; a readout too long for the window is elided and
    // whole in the tool tip.
    void longReadoutKeepsTheLensInPlace_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << 3 << false;
        QTest::newRow("longer than the window") << 40 << true;
    }
    void longReadoutKeepsTheLensInPlace() {
        QFETCH(int, digits);
        QFETCH(bool, elided);
        const QSize window = m_loupe->size();
        const QRect lens = m_view->geometry();
        m_host.digits = digits;
        m_loupe->setCentre(QPointF(100.25, 70.5));
        pointerTo(m_view, QPoint(m_view->width() / 2, m_view->height() / 2));
        QApplication::processEvents();
        QCOMPARE(m_loupe->size(), window);
        QCOMPARE(m_view->geometry(), lens);
        auto *label = m_loupe->findChild<QLabel *>(QStringLiteral("lblLoupeCoords"));
        const QString values =
            m_host.readoutAt(m_loupe->finePosition()).replace(QStringLiteral("\r\n"), "   ");
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0] == values, !elided);
        QCOMPARE(lines[0].endsWith(QChar(0x2026)), elided);
        QCOMPARE(label->toolTip(), elided ? values : QString());
        for (const QString &line : lines)
            QVERIFY(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width());
    }

    // The arrows move, Space and Enter place; every other key goes to the owner, Tab included.
    void keysMoveTheCentreAndPlace_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<bool>("places");
        QTest::addColumn<bool>("toOwner");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << QPointF(1, 0) << false << false;
        QTest::newRow("Up") << int(Qt::Key_Up) << none << QPointF(0, -1) << false << false;
        QTest::newRow("Shift+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                    << QPointF(-0.125, 0) << false << false;
        QTest::newRow("Shift+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                    << QPointF(0, 0.125) << false << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << QPointF() << true << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << QPointF() << true << false;
        QTest::newRow("A") << int(Qt::Key_A) << none << QPointF() << false << true;
        QTest::newRow("H") << int(Qt::Key_H) << none << QPointF() << false << true;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << QPointF() << false << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << QPointF() << false << true;
        QTest::newRow("F2") << int(Qt::Key_F2) << none << QPointF() << false << true;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << QPointF() << false << true;
    }
    void keysMoveTheCentreAndPlace() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QPointF, move);
        QFETCH(bool, places);
        QFETCH(bool, toOwner);
        const QPointF start(60.5, 40.5);
        m_loupe->setCentre(start);
        m_view->setFocus();
        QTest::keyClick(m_view, Qt::Key(key), modifiers);
        QVERIFY(near(m_loupe->centre(), start + move));
        QCOMPARE(m_host.placed.size(), places ? 1 : 0);
        if (places)
            QVERIFY(near(m_host.placed.first(), start));
        const QList<QKeyCombination> expected{QKeyCombination(modifiers, Qt::Key(key))};
        QCOMPARE(m_host.keys, toOwner ? expected : QList<QKeyCombination>());
        // The lens keeps the keyboard.
        QCOMPARE(m_loupe->focusWidget(), m_view);
    }

    // Each picture pixel is a sharp square of magnification × magnification screen pixels.
    void pixelsAreSharpSquares() {
        // Pixel edges fall on whole screen pixels: the middle pixel centre shows 50.0625.
        m_loupe->setCentre(QPointF(50.0625, 50.0625));
        const QImage shot = m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int dpr = int(m_view->devicePixelRatioF());
        const QPoint mid(m_view->width() / 2 * dpr, m_view->height() / 2 * dpr);
        // Picture pixel (47, 46) starts 24 and 32 screen pixels up-left of the middle pixel.
        const QPoint inside = mid + QPoint(-3 * 8 + 1, -4 * 8 + 1) * dpr;
        const QRgb colour = shot.pixel(inside);
        QCOMPARE(colour, checkerboard(QSize(200, 150)).pixel(47, 46));
        for (int dy = 0; dy < 6 * dpr; ++dy)
            for (int dx = 0; dx < 6 * dpr; ++dx)
                QCOMPARE(shot.pixel(inside + QPoint(dx, dy)), colour);
        // Its neighbour to the right starts exactly 8 screen pixels on, with no blend between.
        QCOMPARE(shot.pixel(inside + QPoint(8 * dpr - 2, 0)), colour);
        QCOMPARE(shot.pixel(inside + QPoint(8 * dpr - 1, 0)),
                 checkerboard(QSize(200, 150)).pixel(48, 46));
    }

    // The loupe shows and keeps the snap choice; finding the marker is its owner's, so a click
    // is handed on where it was made, and the owner's snapped centre is marked.
    void snapChoiceIsKeptAndClicksArePassedOnUnsnapped() {
        QImage chart(200, 150, QImage::Format_RGB32);
        chart.fill(Qt::white);
        QPainter p(&chart);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QPointF dot(80.37, 60.81);
        p.drawEllipse(dot, 3.5, 3.5);
        p.end();
        open(chart);
        m_loupe->setCentre(QPointF(80, 60));
        QSignalSpy toggled(m_loupe.get(), &frmLoupe::snapToggled);
        auto *snap = m_loupe->findChild<QCheckBox *>(QStringLiteral("chkSnap"));
        QTest::mouseClick(snap, Qt::LeftButton, Qt::NoModifier, QPoint(8, snap->height() / 2));
        QVERIFY(m_loupe->snapEnabled());
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.first().first().toBool(), true);
        const QPoint middle(m_view->width() / 2, m_view->height() / 2);
        pointerTo(m_view, middle + QPoint(10, 9));
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, middle + QPoint(10, 9));
        QCOMPARE(m_host.placed.size(), 1);
        QVERIFY(near(m_host.placed.first(), QPointF(80, 60) + QPointF(10, 9) / 8.0));

        auto *view = qobject_cast<LoupeView *>(m_view);
        QVERIFY(view && !view->mark());
        m_loupe->markSnapped(dot);
        QCOMPARE(view->mark(), std::optional<QPointF>(dot));
        // A new picture takes the mark away.
        m_loupe->setPicture(qm::PictureDocument(chart));
        QVERIFY(!view->mark());

        // A new window, as at the next start, has snapping on again.
        m_loupe.reset();
        QVERIFY(qm::readLoupeSettings(settingsPath()).snap);
        open(chart);
        QVERIFY(m_loupe->snapEnabled());
        // Cleared from outside, as the menu does: the box follows and the choice is kept.
        m_loupe->setSnapEnabled(false);
        QVERIFY(!m_loupe->findChild<QCheckBox *>(QStringLiteral("chkSnap"))->isChecked());
        QVERIFY(!qm::readLoupeSettings(settingsPath()).snap);
    }

    void remembersItsPlace() {
        m_loupe->move(400, 145);
        m_loupe->resize(300, 330);
        m_loupe->hide();
        const qm::LoupeSettings stored = qm::readLoupeSettings(settingsPath());
        QCOMPARE(stored.geometry, QRect(m_loupe->pos(), QSize(300, 330)));
        const QPoint place = m_loupe->pos();
        m_loupe.reset();
        open(checkerboard(QSize(20, 20)));
        QCOMPARE(m_loupe->pos(), place);
        QCOMPARE(m_loupe->size(), QSize(300, 330));
    }

    void settingsFileIsReadWithCareAndWrittenWhole_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("magnification");
        QTest::newRow("all set") << QByteArray("snap=1\nmagnification=16\ngeometry=10 20 300 280\n")
                                 << true << QRect(10, 20, 300, 280) << 16;
        QTest::newRow("garbage") << QByteArray("snap=yes\nmagnification=99\ngeometry=1 2 x 4\n")
                                 << false << QRect() << 8;
        QTest::newRow("absurd size")
            << QByteArray("geometry=0 0 -5 99999\n") << false << QRect() << 8;
        QTest::newRow("huge file") << QByteArray(1 << 20, 'x') + "\nsnap=1\n"
                                   << false << QRect() << 8;
    }
    void settingsFileIsReadWithCareAndWrittenWhole() {
        QFETCH(QByteArray, content);
        QFETCH(bool, snap);
        QFETCH(QRect, geometry);
        QFETCH(int, magnification);
        const QString path = m_dir.filePath(QStringLiteral("read/loupe.txt"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const qm::LoupeSettings read = qm::readLoupeSettings(path);
        QCOMPARE(read.snap, snap);
        QCOMPARE(read.geometry, geometry);
        QCOMPARE(read.magnification, magnification);
        // Written back, it reads the same.
        QVERIFY(qm::writeLoupeSettings(read, path));
        const qm::LoupeSettings again = qm::readLoupeSettings(path);
        QCOMPARE(again.snap, snap);
        QCOMPARE(again.geometry, geometry);
        QCOMPARE(again.magnification, magnification);
    }

    void settingsLiveInTheUsersConfigurationFolder() {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("xdg")).toLocal8Bit());
        QCOMPARE(qm::loupeSettingsPath(),
                 m_dir.filePath(QStringLiteral("xdg/quillmeter/loupe.txt")));
        // A folder where the file should be: nothing is written, nothing is lost.
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("xdg/quillmeter/loupe.txt"))));
        QVERIFY(!qm::writeLoupeSettings(qm::LoupeSettings{}));
        QCOMPARE(qm::readLoupeSettings().magnification, 8);
        qputenv("XDG_CONFIG_HOME", saved);
    }

    void textsFollowTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("snap");
        QTest::newRow("English") << 0 << "Loupe"
                                 << "Snap to marker";
        QTest::newRow("German") << 1 << "Lupe"
                                << "Auf Marker einrasten";
    }
    void textsFollowTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, snap);
        m_loupe->applyLanguage(qint16(language));
        QCOMPARE(m_loupe->windowTitle(), title);
        QCOMPARE(m_loupe->findChild<QCheckBox *>(QStringLiteral("chkSnap"))->text(), snap);
    }

    // A reduced JPEG: the loupe first shows the shown copy's coarse pixels, then its own.
    void showsFullResolutionPixelsOfAReducedJpeg() {
        QImage picture = checkerboard(QSize(1200, 900));
        const QString path = m_dir.filePath(QStringLiteral("big.jpg"));
        QVERIFY(picture.save(path, "JPEG", 100));
        const QImage decoded = QImage(path).convertToFormat(QImage::Format_RGB32);
        const QImage reduced = decoded.scaled(300, 225);
        m_loupe->setPicture(qm::PictureDocument(
            qm::LoadedPicture{reduced, picture.size(),
                              std::make_shared<qm::JpegRegionSource>(path, picture.size())}));
        m_loupe->setCentre(QPointF(600, 450));
        // Picture pixels (600, 450) and (601, 450): one dark, one white, a checkerboard apart.
        auto twoNeighbours = [&] {
            const int dpr = int(m_view->devicePixelRatioF());
            const QPoint mid(m_view->width() / 2 * dpr, m_view->height() / 2 * dpr);
            const QImage shot = m_view->grab().toImage();
            return std::pair{shot.pixel(mid + QPoint(4, 4) * dpr),
                             shot.pixel(mid + QPoint(12, 4) * dpr)};
        };
        auto showsOwnPixels = [&] {
            const auto [a, b] = twoNeighbours();
            return std::abs(qGray(a) - qGray(decoded.pixel(600, 450))) <= 12 &&
                   std::abs(qGray(b) - qGray(decoded.pixel(601, 450))) <= 12;
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsOwnPixels(), 5000);

        const auto [a, b] = twoNeighbours();
        QVERIFY(std::abs(qGray(a) - qGray(b)) > 100);
    }
};

QTEST_MAIN(TestLoupeWindow)
#include "tst_loupe_window.moc"
