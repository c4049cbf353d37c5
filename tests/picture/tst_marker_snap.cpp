#include "picture/marker_snap.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>

namespace {

// A chart background with one anti-aliased round marker centred at `centre`.
QImage chartWithDot(QPointF centre, double diameter, QColor colour, QColor background) {
    QImage image(96, 80, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, diameter / 2, diameter / 2);
    return image;
}

QImage throughJpeg(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return QImage::fromData(bytes, "JPEG");
}

std::optional<QPointF> snapIn(const QImage &picture, QPointF pointed) {
    const QRect area = qm::snapArea(pointed).intersected(picture.rect());
    return qm::snapToMarker(picture.copy(area), area.topLeft(), pointed);
}

} // namespace

// Snapping finds the true centre of a drawn marker and leaves a blank place alone.
class TestMarkerSnap : public QObject {
    Q_OBJECT

private slots:
    void findsTheCentreOfAnAntiAliasedDot_data() {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QPointF>("pointerOffset");
        QTest::addColumn<bool>("jpeg");
        const QColor white(Qt::white);
        QTest::newRow("5 px black, pointed at the centre")
            << QPointF(40.3, 30.7) << 5.0 << QColor(Qt::black) << white << QPointF(0, 0) << false;
        QTest::newRow("7 px red, pointed 3 px off")
            << QPointF(41.55, 33.15) << 7.0 << QColor(220, 20, 30) << white << QPointF(3, -2)
            << false;
        QTest::newRow("9 px blue on grey, pointed at its rim")
            << QPointF(47.81, 38.42) << 9.0 << QColor(20, 40, 200) << QColor(200, 200, 200)
            << QPointF(4.2, 0.5) << false;
        QTest::newRow("6 px yellow on white") << QPointF(44.05, 35.95) << 6.0 << QColor(240, 200, 0)
                                              << white << QPointF(-1.5, 1.5) << false;
        QTest::newRow("white dot on black")
            << QPointF(38.62, 31.24) << 8.0 << white << QColor(Qt::black) << QPointF(1, 1) << false;
        QTest::newRow("8 px dark green, JPEG")
            << QPointF(45.37, 36.81) << 8.0 << QColor(0, 110, 40) << white << QPointF(2, 2) << true;
    }
    void findsTheCentreOfAnAntiAliasedDot() {
        QFETCH(QPointF, centre);
        QFETCH(double, diameter);
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(QPointF, pointerOffset);
        QFETCH(bool, jpeg);
        QImage picture = chartWithDot(centre, diameter, colour, background);
        if (jpeg)
            picture = throughJpeg(picture);
        const std::optional<QPointF> found = snapIn(picture, centre + pointerOffset);
        QVERIFY(found);
        const QPointF error = *found - centre;
        QVERIFY2(std::hypot(error.x(), error.y()) <= 0.1,
                 qPrintable(QStringLiteral("off by (%1, %2)").arg(error.x()).arg(error.y())));
    }

    void leavesThePositionWhenNothingStandsOut_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QPointF>("pointed");
        QImage blank(96, 80, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QTest::newRow("blank") << blank << QPointF(40.5, 30.5);
        QImage faint = blank;
        faint.setPixelColor(41, 31, QColor(250, 250, 250)); // scanner dust, not a marker
        QTest::newRow("faint speck") << faint << QPointF(40.5, 30.5);
        QTest::newRow("dot beyond the radius")
            << chartWithDot(QPointF(70.5, 30.5), 7, Qt::black, Qt::white) << QPointF(40.5, 30.5);
        QTest::newRow("at the picture's corner") << blank << QPointF(0.2, 0.2);
    }
    void leavesThePositionWhenNothingStandsOut() {
        QFETCH(QImage, picture);
        QFETCH(QPointF, pointed);
        QVERIFY(!snapIn(picture, pointed));
    }

    void takesTheMarkerNearestThePointer() {
        QImage picture = chartWithDot(QPointF(36.4, 30.6), 6, Qt::black, Qt::white);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(50.7, 30.2), 3, 3);
        p.end();
        const std::optional<QPointF> found = snapIn(picture, QPointF(47, 31));
        QVERIFY(found);
        QVERIFY2(std::hypot(found->x() - 50.7, found->y() - 30.2) <= 0.1,
                 qPrintable(QStringLiteral("%1, %2").arg(found->x()).arg(found->y())));
    }
};

QTEST_MAIN(TestMarkerSnap)
#include "tst_marker_snap.moc"
