/*
 * Checks LoupeLink against a PictureView that shows a 1600 x 1200 chart in a 400 x 300 area, so
 * each screen pixel covers 4 picture pixels. Before each test, init points the configuration
 * folder at a fresh temporary directory, builds the view and the link, and logs each move and
 * place callback into m_calls; cleanup destroys them again. The tests convert between picture
 * pixels and twips, drive the view and the lens with synthetic mouse events, and check the menu
 * entries, the language texts and the shared snap choice.
 */
#include "app/loupe_link.h"
#include "app/picture_view.h"
#include "common/program_info.h"
#include "common/ui/twips.h"
#include "loupe/frm_loupe.h"
#include "loupe/loupe_settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sends a mouse event directly to w at the local position pos, with the global position mapped
// from it. Only a press reports its button as held; moves and releases carry no held buttons.
void send(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::NoButton) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button,
                  type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// The loupe tied to a picture view: following the pointer, and positions handed on as twips.
class TestLoupeLink : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    // Top-level parent of the picture view, so destroying it also destroys m_picture, which is its
    // Qt child.
    std::unique_ptr<QWidget> m_owner;
    PictureView *m_picture = nullptr;
    std::unique_ptr<LoupeLink> m_link;
    QStringList m_calls; // "move X Y" and "place X Y", in twips

private slots:
    void init() {
        // Points the configuration folder at the temporary directory and removes any loupe
        // settings file there, so each test starts without a stored snap choice.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QFile::remove(qm::loupeSettingsPath());
        m_owner = std::make_unique<QWidget>();
        m_owner->setGeometry(0, 0, 420, 340);
        m_picture = new PictureView(m_owner.get());
        m_picture->setGeometry(10, 10, 402, 302); // 400 x 300 inside the border
        QImage chart(1600, 1200, QImage::Format_RGB32);
        chart.fill(Qt::white);
        QPainter p(&chart);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // A small anti-aliased dot of radius 4 at a fractional position near the chart's middle.
        p.drawEllipse(QPointF(802.3, 601.6), 4, 4);
        p.end();
        m_picture->setPicture(chart);
        m_calls.clear();
        LoupeLink::Calls calls;
        // The readout joins the two coordinates with CR LF, the same line split the main window
        // tests read back from lblCoords.
        calls.readout = [](float X, float Y) -> std::optional<QString> {
            return QStringLiteral("%1\r\n%2").arg(X).arg(Y);
        };
        // Both callbacks format float arguments with arg, just as the expected strings in
        // clickInTheLoupeMovesThenPresses do, so that comparison can be exact.
        calls.move = [this](float X, float Y) {
            m_calls << QStringLiteral("move %1 %2").arg(X).arg(Y);
        };
        calls.place = [this](float X, float Y) {
            m_calls << QStringLiteral("place %1 %2").arg(X).arg(Y);
        };
        m_link = std::make_unique<LoupeLink>(m_picture, m_owner.get(), calls);
        m_link->setPicture(qm::PictureDocument(chart));
        m_owner->show();
        // The window must be exposed before events are sent, so that mapToGlobal and the lens
        // sizes refer to a shown, laid-out window.
        QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
    }
    void cleanup() {
        // The link is destroyed first, while the picture view and owner it was given still exist.
        m_link.reset();
        m_owner.reset();
    }

    void twipsAndPicturePixelsRoundTrip_data() {
        QTest::addColumn<QPointF>("position");
        QTest::newRow("corner") << QPointF(0, 0);
        QTest::newRow("fraction") << QPointF(801.375, 600.625);
        QTest::newRow("far corner") << QPointF(1600, 1200);
    }
    void twipsAndPicturePixelsRoundTrip() {
        QFETCH(QPointF, position);
        // For the fraction row: 801.375 / 4 = 200.34375 screen pixels, plus the 1-pixel border
        // gives 201.34375, and times 15 that is 3020.15625 twips; y gives (1 + 150.15625) * 15 =
        // 2267.34375.
        const QPointF t = m_link->twipsPosition(position);
        // One screen pixel of the view is 4 picture pixels; its border is one pixel (15 twips).
        QCOMPARE(t, QPointF((1 + position.x() / 4) * 15, (1 + position.y() / 4) * 15));
        // Converting back must land within a thousandth of a picture pixel of the start, at the
        // corners and at fractions alike.
        const QPointF back = m_link->picturePosition(float(t.x()), float(t.y()));
        QVERIFY(std::abs(back.x() - position.x()) < 1e-3 &&
                std::abs(back.y() - position.y()) < 1e-3);
    }

    // Hidden, the loupe does not draw; it opens where the pointer last was, then follows.
    void centreFollowsThePointerOnlyWhileShown() {
        // (101, 76) minus the border is (100, 75) screen pixels, which at 4 picture pixels each is
        // (400, 300); while the loupe is hidden, the centre stays at its default (0, 0).
        send(m_picture, QEvent::MouseMove, QPointF(101, 76));
        QCOMPARE(m_link->window()->centre(), QPointF());
        m_link->toggle();
        QVERIFY(m_link->window()->isVisible());
        QCOMPARE(m_link->window()->centre(), QPointF(400, 300));
        // (51, 26) gives (50, 25) * 4 = (200, 100) in picture pixels.
        send(m_picture, QEvent::MouseMove, QPointF(51, 26));
        QCOMPARE(m_link->window()->centre(), QPointF(200, 100));
        m_link->toggle();
        QVERIFY(!m_link->window()->isVisible());
    }

    // A click in the loupe is a pointer move and a placing press at the fine position, in twips.
    void clickInTheLoupeMovesThenPresses() {
        m_link->toggle();
        m_link->window()->setCentre(QPointF(800, 600));
        QWidget *lens = m_link->window()->findChild<QWidget *>(QStringLiteral("picLoupe"));
        const QPoint middle(lens->width() / 2, lens->height() / 2);
        m_calls.clear();
        send(lens, QEvent::MouseButtonPress, QPointF(middle + QPoint(3, -5)), Qt::LeftButton);
        // One lens pixel is 1/8 of a picture pixel, so the offset (3, -5) gives (800.375,
        // 599.375), which in twips is (3016.40625, 2262.65625).
        const QPointF fine = QPointF(800, 600) + QPointF(3, -5) / 8.0;
        const QPointF t = m_link->twipsPosition(fine);
        // The move must come before the place, and both must carry the same twips.
        QCOMPARE(m_calls,
                 QStringList({QStringLiteral("move %1 %2").arg(float(t.x())).arg(float(t.y())),
                              QStringLiteral("place %1 %2").arg(float(t.x())).arg(float(t.y()))}));
    }

    void menuEntryTogglesAndFollowsTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("snap");
        QTest::newRow("English") << 0 << "&Loupe"
                                 << "Loupe"
                                 << "&Snap to marker";
        QTest::newRow("German") << 1 << "&Lupe"
                                << "Lupe"
                                << "Auf &Marker einrasten";
    }
    void menuEntryTogglesAndFollowsTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, snap);
        // Language texts are read from the source tree's resources folder; the folder setting is
        // cleared at the end of the test.
        qm::setProgramFolder(QStringLiteral(QM_SOURCE_DIR "/resources"));
        QMenu menu;
        QAction *action = m_link->addMenuEntry(&menu);
        QAction *snapEntry = m_link->addSnapEntry(&menu);
        QCOMPARE(action->objectName(), QStringLiteral("mnuLoupe"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F6));
        // Language 0 gives the English texts and 1 the German ones, as in the data rows; the loupe
        // window's title changes with them.
        m_link->applyLanguage(qint16(language));
        QCOMPARE(action->text(), entry);
        QCOMPARE(snapEntry->text(), snap);
        QCOMPARE(m_link->window()->windowTitle(), title);
        // Each trigger flips the loupe's visibility.
        action->trigger();
        QVERIFY(m_link->window()->isVisible());
        action->trigger();
        QVERIFY(!m_link->window()->isVisible());
        qm::setProgramFolder(QString());
    }

    // "Snap to marker" in the menu and in the loupe is one choice, made and kept with the loupe
    // hidden or never opened.
    void snapChoiceOfMenuAndLoupeIsOne() {
        QMenu menu;
        QAction *entry = m_link->addSnapEntry(&menu);
        QCOMPARE(entry->objectName(), QStringLiteral("mnuSnap"));
        // With the settings file removed in init, the entry starts unchecked.
        QVERIFY(entry->isCheckable() && !entry->isChecked() && !m_link->snapEnabled());
        entry->trigger();
        QVERIFY(entry->isChecked() && m_link->snapEnabled());
        // No loupe was made for it, and the choice is kept where the loupe keeps its settings.
        QVERIFY(!m_owner->findChild<frmLoupe *>());
        QVERIFY(qm::readLoupeSettings().snap);

        m_link->toggle();
        auto *box = m_link->window()->findChild<QCheckBox *>(QStringLiteral("chkSnap"));
        QVERIFY(box->isChecked());
        // The click lands near the box's left edge, at half its height.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        QVERIFY(!box->isChecked() && !entry->isChecked() && !m_link->snapEnabled());
        m_link->toggle();
        // With the loupe hidden again, the menu entry still changes the box and the stored
        // setting.
        entry->trigger();
        QVERIFY(box->isChecked() && m_link->snapEnabled());
        QVERIFY(qm::readLoupeSettings().snap);
    }
};

QTEST_MAIN(TestLoupeLink)
#include "tst_loupe_link.moc"
