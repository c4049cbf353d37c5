/*
 * Checks the program's main window. The tests cover the texts, markers and control places it
 * starts with, how its layout follows a set window size and a loaded picture, dragging of the axis
 * markers, exact twip read-back, and the program's scroll-bar style against the style it wraps.
 * Each test starts its own StartedForm, optionally with a picture path, and pictures are written
 * into a QTemporaryDir. Helpers read /proc/self/maps and /proc/self/task to see which libraries
 * and threads the process has. The first slot relies on QtTest running slots in their declared
 * order. Places are compared in twips through the tw functions, which read back exactly the values
 * they were set to.
 */
#include "form_fixture.h"

#include "app/marker_label.h"
#include "app/picture_view.h"
#include "common/module1.h"
#include "common/ui/drawings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <memory>

namespace tw = qm::twips;

class TestForm1 : public QObject {
    Q_OBJECT

private:
    // Writes a white picture of the given pixel size as PNG, the format following from the .png
    // suffix, and returns its path. The size in the file name keeps pictures apart within one
    // folder.
    static QString paintedPicture(const QTemporaryDir &dir, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = dir.filePath(QStringLiteral("chart-%1x%2.png").arg(w).arg(h));
        image.save(path);
        return path;
    }

    // True when an image format plugin (JPEG, GIF, TIFF ...) is mapped into this process.
    static bool imagePluginLoaded() {
        // Any mapped file whose path contains /imageformats/ counts. When the file cannot be
        // opened, the answer is false.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    }

    // An 8-bit RGB PNG file of one colour.
    static QByteArray whitePng(quint32 w, quint32 h) {
        // Builds one chunk from three parts. First comes the data length as a big-endian 32-bit
        // number, then the type and data. Last comes a CRC computed bit by bit over type and data,
        // starting from all ones and inverted at the end.
        auto chunk = [](const QByteArray &type, const QByteArray &data) {
            const QByteArray body = type + data;
            quint32 crc = 0xFFFFFFFFu;
            for (char c : body) {
                crc ^= quint8(c);
                for (int k = 0; k < 8; ++k)
                    crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
            QByteArray out(4, '\0');
            qToBigEndian(quint32(data.size()), out.data());
            out += body + QByteArray(4, '\0');
            qToBigEndian(~crc, out.data() + out.size() - 4);
            return out;
        };
        // The 13-byte header holds the big-endian width and height, the bit depth and the colour
        // type; its last three bytes stay zero.
        QByteArray header(13, '\0');
        qToBigEndian(w, header.data());
        qToBigEndian(h, header.data() + 4);
        header[8] = 8; // bits
        header[9] = 2; // RGB
        // Each row starts with a zero filter byte, then three 0xff bytes per pixel. At 2000 pixels
        // wide that is 6001 bytes per row, so 1500 rows make 9001500 bytes before compression.
        const QByteArray row = QByteArray(1, '\0') + QByteArray(int(w) * 3, '\xff');
        // qCompress gives a zlib stream behind a 4-byte length.
        const QByteArray data = qCompress(row.repeated(h)).mid(4);
        // The signature comes first, then the header, the data and an empty end chunk.
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) +
               chunk("IEND", {});
    }

    // The threads of this process.
    static int threadCount() {
        // Each entry under /proc/self/task is one thread; an unreadable folder gives 0.
        return int(QDir(QStringLiteral("/proc/self/task"))
                       .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                       .size());
    }

    // The shared libraries mapped into this process.
    static QSet<QByteArray> mappedLibraries() {
        // The path starts at the first '/' of a maps line, and only lines containing ".so" count.
        // The set keeps one entry for a library that is mapped several times.
        QSet<QByteArray> names;
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (maps.open(QIODevice::ReadOnly))
            for (const QByteArray &line : maps.readAll().split('\n'))
                if (const qsizetype at = line.indexOf('/'); at >= 0 && line.contains(".so"))
                    names.insert(line.mid(at));
        return names;
    }

private slots:
    // First, before any other test has decoded a picture in this process.
    void startUpWithoutPictureLoadsNoImagePlugin() {
        QVERIFY(!imagePluginLoaded());
        // Baseline taken before the form starts, to compare with after painting.
        const int threadsBefore = threadCount();
        {
            StartedForm f;
            // Lets pending events run so the window is shown and painted before the checks.
            QTest::qWait(0);
            QVERIFY(f->menuBar()->isVisible());
            QVERIFY(!imagePluginLoaded());
            // Painting the window, its scroll bars too, starts no helper thread.
            QCOMPARE(threadCount(), threadsBefore);
            // Nor does it build the windows nobody opened yet.
            for (const char *name : {"frmSettings", "frmLoupe", "frmAbout"})
                QVERIFY2(!f->findChild<QWidget *>(QLatin1String(name)), name);
        }
        // A PNG, even a large one shown reduced, is decoded with the PNG library Qt has mapped
        // already: it brings in no plugin and no library.
        QTemporaryDir dir;
        // Taken after the first form is gone, so only what the PNG load maps shows up as added.
        const QSet<QByteArray> atStart = mappedLibraries();
        {
            // Written by hand: Qt's writer would look for plugins itself.
            const QString png = dir.filePath(QStringLiteral("chart.png"));
            QFile file(png);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(whitePng(2000, 1500)) > 0);
            file.close();
            StartedForm f(png);
            QVERIFY(f.c.imgBild->hasPicture());
            // The property reports the picture's full pixel width, although the picture is shown
            // reduced.
            QCOMPARE(f->property("BildPixelBreite").toInt(), 2000);
            QVERIFY(!imagePluginLoaded());
            const QSet<QByteArray> added = mappedLibraries() - atStart;
            // On failure the message lists the added library paths.
            QVERIFY2(added.isEmpty(), QList<QByteArray>(added.begin(), added.end()).join(' '));
        }
        // The first picture of another format brings them in.
        const QString jpeg = dir.filePath(QStringLiteral("chart.jpg"));
        {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::white);
            QVERIFY(image.save(jpeg, "JPEG"));
        }
        StartedForm f(jpeg);
        QVERIFY(f.c.imgBild->hasPicture());
        QVERIFY(imagePluginLoaded());
    }

    // The program's style paints a long scroll bar in pieces (so that no helper thread is
    // woken for it), as the style it stands over paints it whole.
    void scrollBarsPaintAsTheirStyle_data() {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("value"); // of 0 to 99, or -1 for a bar with nothing to scroll
        QTest::newRow("tall, top") << Qt::Vertical << QSize(17, 489) << 0;
        QTest::newRow("tall, middle") << Qt::Vertical << QSize(17, 489) << 30;
        QTest::newRow("tall, bottom") << Qt::Vertical << QSize(17, 489) << 99;
        QTest::newRow("wide, left") << Qt::Horizontal << QSize(137, 17) << 0;
        QTest::newRow("wide, middle") << Qt::Horizontal << QSize(137, 17) << 45;
        QTest::newRow("wide, right") << Qt::Horizontal << QSize(300, 17) << 99;
        QTest::newRow("thick") << Qt::Vertical << QSize(150, 300) << 99;
        QTest::newRow("short") << Qt::Vertical << QSize(17, 40) << 50;
        QTest::newRow("tall, nothing to scroll") << Qt::Vertical << QSize(17, 489) << -1;
        QTest::newRow("wide, nothing to scroll") << Qt::Horizontal << QSize(137, 17) << -1;
    }

    void scrollBarsPaintAsTheirStyle() {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QSize, size);
        QFETCH(int, value);
        StartedForm f; // puts the program's style in place
        // StartedForm installed the program's style as a QProxyStyle; plain is a fresh instance of
        // its base style, created by name.
        auto *program = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(program);
        // The unique_ptr owns that style and outlives every bar using it, since each bar is
        // destroyed when the lambda returns.
        std::unique_ptr<QStyle> plain(QStyleFactory::create(program->baseStyle()->name()));
        QVERIFY(plain);
        auto painted = [&](QStyle *style) {
            QScrollBar bar(orientation);
            if (style)
                bar.setStyle(style);
            // A negative value gives the range 0 to 0, nothing to scroll; otherwise the range is 0
            // to 99 with a page step of 20.
            bar.setRange(0, value < 0 ? 0 : 99);
            bar.setPageStep(20);
            bar.setValue(std::max(value, 0));
            bar.resize(size);
            // A transparent premultiplied image leaves every unpainted pixel at zero on both sides
            // of the comparison.
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            bar.render(&image);
            return image;
        };
        const QImage pieces = painted(nullptr);
        const QImage whole = painted(plain.get());
        // The middle pixel must be fully opaque, showing the bar did paint there.
        QCOMPARE(qAlpha(pieces.pixel(size.width() / 2, size.height() / 2)), 255);
        if (orientation == Qt::Vertical) {
            // Vertical bars must match pixel for pixel.
            QCOMPARE(pieces, whole);
            return;
        }
        // Cut along its length, a bar's anti-aliased corners may come out a few levels
        // different: a handful of pixels, none visibly.
        int worst = 0, differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = whole.pixel(x, y), b = pieces.pixel(x, y);
                worst =
                    std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                // differing counts pixels that differ at all, while worst holds the largest
                // difference in any single channel.
                differing += a != b;
            }
        // Up to 4 pixels may differ, none by more than 20 levels in any channel.
        QVERIFY2(differing <= 4, qPrintable(QString::number(differing)));
        QVERIFY2(worst <= 20, qPrintable(QString::number(worst)));
    }

    void startUpCaptionAndMarkers() {
        StartedForm f;
        QCOMPARE(f->windowTitle(), QStringLiteral("Quillmeter 2.2.2"));
        const qm::Markers m = f->markers();
        auto check = [](const qm::TwipsRect &r, float l, float t, float w, float h) {
            QCOMPARE(r.left, l);
            QCOMPARE(r.top, t);
            QCOMPARE(r.width, w);
            QCOMPARE(r.height, h);
        };
        // Expected values are in twips: left, top, width, height.
        check(m.xAchse, 734, 8040, 2400, 28);
        check(m.xTick, 3120, 7935, 28, 210);
        check(m.yAchse, 720, 6494, 28, 1560);
        check(m.yTick, 630, 6480, 180, 28);
        // AchsenStartPos[0] must hold the markers' tops and [1] their lefts, in the order X axis,
        // X tick, Y axis, Y tick.
        const qint16 tops[4] = {8040, 7935, 6494, 6480};
        const qint16 lefts[4] = {734, 3120, 720, 630};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(Module1::AchsenStartPos[0][i], tops[i]);
            QCOMPARE(Module1::AchsenStartPos[1][i], lefts[i]);
        }
        // The X-axis marker is the active object at start.
        QCOMPARE(activeObject(f), static_cast<QWidget *>(f.c.lblXAchse));
        QVERIFY(f.c.Timer1->isActive());
        QCOMPARE(f.c.Timer1->interval(), 400);
        QVERIFY(f.c.lblpfad->text().isEmpty());
        QVERIFY(!f.c.imgBild->hasPicture());
    }

    // Task bars and window switchers show the program's own icon, at the sizes they ask for.
    void windowIconIsTheProgramsIcon() {
        StartedForm f;
        const QIcon icon = f->windowIcon();
        QVERIFY(!icon.isNull());
        // Both images are converted to ARGB32 before each comparison, so only pixel values count,
        // not the storage format.
        for (int size : {16, 32, 48, 64}) {
            const QImage shown =
                icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(shown,
                     qm::drawings::appIcon(size).toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }

    void controlsStandAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("twips");
        // The row tag doubles as the object name looked up. The text is read as UTF-8, and the
        // rectangle is in twips.
        auto row = [](const char *name, const char *text, qreal l, qreal t, qreal w, qreal h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text)
                                << QRectF(l, t, w, h);
        };
        row("txtStartX", "0", 720, 480, 852, 288);
        row("txtEndeX", "100", 2400, 480, 852, 288);
        row("txtStartY", "0", 720, 840, 852, 288);
        row("txtEndeY", "80", 2400, 840, 852, 288);
        row("txtFormatX", "0.00", 4020, 516, 1212, 288);
        row("txtFormatY", "0.00", 4020, 828, 1212, 288);
        row("chkLogX", "log", 3360, 528, 612, 252);
        row("chkLogY", "log", 3360, 852, 612, 252);
        row("lblCoords", "", 120, 1320, 1995, 585);
        row("PicAchsen", "", 4200, 1200, 375, 330);
        row("picHelp", "", 4680, 1200, 375, 330);
        row("picSEM", "", 5160, 1200, 375, 330);
        row("frameSem", "", 6480, 480, 1575, 1455);
        row("txtWinkel", "45", 120, 960, 375, 285);
        row("txtCoords", "", 120, 2280, 150, 288);
        // The & stays in the text because it marks the mnemonic letter.
        row("cmdAdd", "&Add", 120, 240, 612, 252);
        row("cmdCls", "cl&s", 840, 252, 372, 252);
        row("cmdCopy", "&copy", 1320, 240, 492, 252);
        row("PicDummy", "", 2160, 2520, 1932, 1452);
        row("ImgKlick0", "", 120, 840, 2055, 2175);
        row("ImgKlick1", "", 120, 3120, 2055, 2175);
    }

    void controlsStandAsDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRectF, twips);
        StartedForm f;
        auto *w = f->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        const qm::TwipsRect r = tw::rect(w);
        QCOMPARE(QRectF(r.left, r.top, r.width, r.height), twips);
        // Text is compared only for line edits and buttons; other widgets are checked for place
        // alone.
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            QCOMPARE(edit->text(), text);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            QCOMPARE(button->text(), text);
    }

    void hiddenPanelsAndMenus() {
        // Without a language file the window keeps its design texts.
        StartedForm f(QString(), false);
        // Exactly one message: the one for the missing language file.
        QCOMPARE(f.messages, QStringList{QStringLiteral("Error: Language file not found")});
        QVERIFY(!f.c.frmAchsen->isVisible());
        QVERIFY(!f.c.frameHelp->isVisible());
        QVERIFY(!f.c.frameSem->isVisible());
        QVERIFY(!f.c.PicDummy->isVisible());
        QCOMPARE(f.c.frmAchsen->title(), QStringLiteral("Achsen Modus"));
        QCOMPARE(f.c.frameHelp->title(), QStringLiteral("Help Modus"));
        QCOMPARE(f.c.mnuSaveSettings->text(), QStringLiteral("&Speichern"));
        QCOMPARE(f.c.mnuSaveSettings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(f.c.mnuLoadSettings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(f.c.mnuSwapAchse->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(f.c.mnuCropAxes->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(f.c.mnuEinstellungen->shortcut(), QKeySequence(Qt::Key_F4));
        QVERIFY(!f.c.mnuFileAssoc->isVisible());
        QVERIFY(!f.c.mnuFileAssoc->isEnabled());
        QVERIFY(!f.c.mnuHelp->isVisible());
        QVERIFY(f.c.mnuAbout->isVisible());
        // Markers lie above the picture.
        const QWidgetList kids = [&] {
            QWidgetList l;
            for (QObject *o : f.c.frameHaupt->children())
                if (auto *w = qobject_cast<QWidget *>(o))
                    l << w;
            return l;
        }();
        QVERIFY(kids.indexOf(f.c.lblXAchse) > kids.indexOf(f.c.imgBild));
    }

    // The window's worked example: 12690 × 9435 twips.
    void layoutWorkedExample_data() {
        QTest::addColumn<int>("pixelWidth");
        QTest::addColumn<int>("pixelHeight");
        QTest::addColumn<float>("imageWidth");
        QTest::addColumn<float>("imageHeight");
        // Each row gives the picture size and the image's expected width and height in twips; "no
        // picture" has 0 × 0 pixels.
        QTest::newRow("no picture") << 0 << 0 << 7575.0f << 6283.0f;
        QTest::newRow("800 x 600") << 800 << 600 << float(800.0 * 6583 / 600) << 6283.0f;
        // A wide picture takes the full 9998 twips of Frame1, and its height follows the ratio:
        // 9998 × 600 / 1600 = 3749.25.
        QTest::newRow("1600 x 600") << 1600 << 600 << 9998.0f << 3749.25f;
    }

    void layoutWorkedExample() {
        QFETCH(int, pixelWidth);
        QFETCH(int, pixelHeight);
        QFETCH(float, imageWidth);
        QFETCH(float, imageHeight);
        QTemporaryDir dir;
        const QString picture =
            pixelWidth ? paintedPicture(dir, pixelWidth, pixelHeight) : QString();
        StartedForm f(picture);
        QCOMPARE(f->property("BildPixelBreite").toInt(), pixelWidth);
        QCOMPARE(f->property("BildPixelHoehe").toInt(), pixelHeight);
        // The window size is set and checked to read back before the children are checked.
        f->setFormWidth(12690);
        f->setFormHeight(9435);
        QCOMPARE(f->formWidth(), 12690.0f);
        QCOMPARE(f->formHeight(), 9435.0f);
        // The expected places hang together. frameHaupt is 700 twips shorter than the form, and
        // Frame2 is 100 shorter than frameHaupt. Frame2 ends at 10248 + 2292 = 12540, which is 150
        // inside the width, and lblpfad is 300 narrower than Frame1.
        QCOMPARE(tw::width(f.c.frameHaupt), 12690.0f);
        QCOMPARE(tw::height(f.c.frameHaupt), 8735.0f);
        QCOMPARE(tw::left(f.c.Frame2), 10248.0f);
        QCOMPARE(tw::height(f.c.Frame2), 8635.0f);
        QCOMPARE(tw::height(f.c.txtErg), 7103.0f);
        QCOMPARE(tw::top(f.c.txtAvg), 7803.0f);
        QCOMPARE(tw::width(f.c.Frame1), 9998.0f);
        QCOMPARE(tw::width(f.c.lblpfad), 9698.0f);
        QCOMPARE(tw::width(f.c.imgBild), imageWidth);
        QCOMPARE(tw::height(f.c.imgBild), imageHeight);
        QCOMPARE(tw::left(f.c.imgBild), 120.0f);
        QCOMPARE(tw::top(f.c.imgBild), 2160.0f);
        QCOMPARE(tw::height(f.c.Frame1), 2052.0f);
        QCOMPARE(tw::width(f.c.Frame2), 2292.0f);
    }

    // The load keeps the picture's width of the first layout (7575) and sets the window just
    // below the picture's proportional height, unless that would hide a marker: then the window
    // is only as tall as it takes to show every marker whole, and each can be dragged.
    void pictureLoadFitsWindowHeight_data() {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<bool>("fitsPicture");
        QTest::newRow("tall 600 x 800") << QSize(600, 800) << true;
        QTest::newRow("4:3 800 x 600") << QSize(800, 600) << false;
        QTest::newRow("wide 1600 x 600") << QSize(1600, 600) << false;
        QTest::newRow("panorama 2000 x 300") << QSize(2000, 300) << false;
    }
    void pictureLoadFitsWindowHeight() {
        QFETCH(QSize, pixels);
        QFETCH(bool, fitsPicture);
        QTemporaryDir dir;
        StartedForm f(paintedPicture(dir, pixels.width(), pixels.height()));
        // The height the picture alone would need. For 600 × 800 it is 2160 + 7575 × 800 / 600 +
        // 500 = 12760 twips. For 800 × 600 it is 8341.25, and the window must be taller than that.
        const float pictureFit = float(2160 + 7575.0 * pixels.height() / pixels.width() + 500);
        if (fitsPicture)
            QCOMPARE(f->formHeight(), pictureFit);
        else
            QVERIFY(f->formHeight() > pictureFit);

        const std::array<MarkerLabel *, 4> markers{f.c.lblXAchse, f.c.lblXTick, f.c.lblYAchse,
                                                   f.c.lblYTick};
        int lowest = 0;
        for (MarkerLabel *m : markers) {
            // The marker's whole rectangle must be visible, and the widget at its centre must be
            // the marker itself, so nothing covers it.
            QCOMPARE(m->visibleRegion(), QRegion(m->rect()));
            const QPoint centre = m->rect().center();
            QCOMPARE(QApplication::widgetAt(m->mapToGlobal(centre)), m);
            // bottomLeft is inclusive, so adding 1 gives the first row below the marker, in client
            // coordinates.
            lowest = std::max(lowest, m->mapTo(f.c.client, m->rect().bottomLeft()).y() + 1);
        }
        // No taller than that: the lowest marker's end lies a few pixels above what is seen.
        const int seen = std::min(f.c.client->height(), f.c.frameHaupt->height());
        if (!fitsPicture)
            QVERIFY2(seen - lowest <= 10, qPrintable(QString::number(seen - lowest)));

        // Dragged by the mouse across its bar; its place across the bar stays after the release.
        for (MarkerLabel *m : markers) {
            // The X-axis marker and the Y tick move up and down, the other two left and right.
            // Each is dragged 10 pixels toward the top or the left.
            const bool across = m == f.c.lblXAchse || m == f.c.lblYTick;
            const QPoint drag = across ? QPoint(0, -10) : QPoint(-10, 0);
            const QPoint centre = m->rect().center();
            const float before = across ? tw::top(m) : tw::left(m);
            QTest::mousePress(m, Qt::LeftButton, {}, centre);
            QTest::mouseMove(m, centre + drag);
            QTest::mouseRelease(m, Qt::LeftButton, {}, centre + drag);
            // 10 pixels are 150 twips at 15 twips per pixel, which is the 96 dpi the expected
            // values assume.
            QCOMPARE(across ? tw::top(m) : tw::left(m), before - 150);
        }
    }

    void twipsReadBackExactly() {
        StartedForm f;
        // Values with fractions, 1/3 among them, must read back unchanged rather than rounded to a
        // pixel.
        for (float v : {734.0f, 8777.333f, 0.5f, 1.0f / 3.0f, 12345.678f}) {
            QVERIFY(tw::setLeft(f.c.lblXTick, v));
            QCOMPARE(tw::left(f.c.lblXTick), v);
        }
        // A negative width is refused, and the marker keeps its 28 twips.
        QVERIFY(!tw::setWidth(f.c.lblXTick, -1));
        QCOMPARE(tw::width(f.c.lblXTick), 28.0f);
        // 734 twips stand at pixel 49 at 96 dpi.
        QVERIFY(tw::setLeft(f.c.lblXAchse, 734));
        // 734 / 15 = 48.93, which rounds to the nearest pixel, 49.
        QCOMPARE(f.c.lblXAchse->x(), 49);
    }

    void tooSmallWindowKeepsSizes() {
        StartedForm f;
        const float ergHeight = tw::height(f.c.txtErg);
        // 1500 twips is too short for the frames and boxes below it.
        f->setFormHeight(1500);
        // Frame2 would get a negative height: it and the boxes below keep theirs.
        QVERIFY(tw::height(f.c.Frame2) >= 0);
        QVERIFY(tw::height(f.c.txtErg) >= 0);
        // Beyond staying non-negative, txtErg must keep exactly the height it had before.
        QCOMPARE(tw::height(f.c.txtErg), ergHeight);
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
