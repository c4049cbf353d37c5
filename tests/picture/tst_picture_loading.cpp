/*
 * Checks how the form opens pictures and projects from the start path, dropped files, the open
 * dialog and direct calls to BildOderQLMLaden, and that a failed load leaves the shown picture,
 * its size and the widget layout as they were. Small helpers in the anonymous namespace build the
 * inputs in a temporary directory: pictures drawn with QPainter, raw bytes, a GIF written by hand,
 * and PNGs whose headers claim sizes their data does not have, with the header CRC recomputed so
 * only the claimed size is wrong. Each test starts its own StartedForm, then reads back lblpfad,
 * the BildPixelBreite and BildPixelHoehe properties, the picture's cache key and f.messages.
 */
#include "form_fixture.h"
#include "peak_memory.h"

#include "app/picture_view.h"
#include "picture/picture_loader.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>
#include <functional>

namespace {

// Draws a 3-pixel black diagonal from bottom left to top right, 10 pixels in from the edges, on
// white. The path is returned even if saving fails, so callers that may ask for an unwritable
// format check that the file exists.
QString paint(const QTemporaryDir &dir, const QString &name, QSize size, const char *format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(10, size.height() - 10, size.width() - 10, 10);
    p.end();
    const QString path = dir.filePath(name);
    image.save(path, format);
    return path;
}

// The QFile is closed, and its bytes flushed, when it goes out of scope at the end of this
// function.
QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Bitwise CRC-32 as carried by PNG chunks, without a lookup table. `0u - (crc & 1u)` is all ones
// when the low bit is set and zero otherwise, so the polynomial is XORed in only for odd values.
quint32 crc32Of(const QByteArray &bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims a huge picture and whose data is a few bytes.
QByteArray hugePngHeader(quint32 w, quint32 h) {
    // The CRC must cover the chunk type and its data but not the length, so the type is kept in
    // the same array as the dimensions.
    QByteArray ihdr("IHDR");
    char dims[8];
    qToBigEndian(w, dims);
    qToBigEndian(h, dims + 4);
    ihdr.append(dims, 8);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    char len[4];
    // 13 is the IHDR data length: 8 bytes of width and height plus the 5 bytes appended above.
    qToBigEndian<quint32>(13, len);
    png.append(len, 4).append(ihdr);
    char crc[4];
    qToBigEndian<quint32>(crc32Of(ihdr), crc);
    png.append(crc, 4);
    // Zero padding follows the header in place of any pixel data, so the file is a few dozen bytes
    // while claiming, for 100000 × 100000, about 37 GiB at 4 bytes a pixel.
    png.append(QByteArray(64, '\0'));
    return png;
}

// The picture as a GIF (Qt writes none): its colours in a 256-entry table, a graphic control
// extension, and LZW data of plain 9-bit codes with a clear code every 250 pixels, so the code
// width never grows.
QByteArray gifBytes(const QImage &picture) {
    // Indexed conversion gives one byte per pixel, which is written straight out as a code below.
    const QImage image = picture.convertToFormat(QImage::Format_Indexed8);
    QByteArray gif("GIF89a");
    const auto word = [&gif](int v) { gif.append(char(v & 0xFF)).append(char(v >> 8)); };
    word(image.width());
    word(image.height());
    gif.append("\xF7\x00\x00", 3); // global table of 256 colours
    for (int i = 0; i < 256; ++i) {
        // Entries past the picture's own colours are padded with black so the table always has the
        // 256 entries the header announces.
        const QRgb c = i < image.colorCount() ? image.color(i) : 0;
        gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    gif.append("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
    gif.append("\x2C\x00\x00\x00\x00", 5);
    word(image.width());
    word(image.height());
    gif.append("\x00\x08", 2); // no local table; 8-bit pixels
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    // Packs each 9-bit code into the stream low bit first, emitting whole bytes and keeping the
    // remainder in `bits`. For example, the first clear code 256 emits one zero byte and leaves
    // one set bit waiting, with `count` at 1.
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            codes.append(char(bits & 0xFF));
    };
    // Starting at 250 makes the very first pixel be preceded by a clear code.
    int sinceClear = 250;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear == 250) {
                // 256 is the clear code for 8-bit pixels. With at most 250 codes between clears,
                // the decoder's table stays below 512 entries, so 9 bits remain enough throughout.
                put(256);
                sinceClear = 0;
            }
            put(image.constScanLine(y)[x]);
            ++sinceClear;
        }
    }
    // 257 ends the LZW data.
    put(257);
    // Any bits left over form a final partial byte, padded with zeros.
    if (count > 0)
        codes.append(char(bits & 0xFF));
    // The code stream is split into sub-blocks of at most 255 bytes, each preceded by its length
    // byte.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    return gif.append("\x00\x3B", 2);
}

// A PNG of `width` × 2 white pixels whose header claims `height` rows, its CRC made to fit.
QByteArray claimedHeightPng(int width, quint32 height) {
    // Only two real rows are encoded, so the file stays small however large the claimed height is.
    QImage image(width, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // IHDR comes first: its type at 12, the height at 20, its CRC at 29.
    qToBigEndian(height, png.data() + 20);
    // 17 bytes starting at offset 12 are the chunk type and its 13 data bytes, which ends exactly
    // at the CRC at 29.
    qToBigEndian(crc32Of(png.mid(12, 17)), png.data() + 29);
    return png;
}

// Drag enter is sent before the drop, as in a real drag. Both are sent synchronously, so the load
// has finished when this returns.
void dropFiles(QWidget *target, const QStringList &paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

// Loading tests for the form; all of them start from a StartedForm and use files made in a
// temporary directory.
class TestPictureLoading : public QObject {
    Q_OBJECT

private slots:
    // After a good picture, a file is dropped. What cannot be read (a broken picture, a file
    // that is no project, an unreadable project) changes nothing and a message names it; an
    // empty companion project or one naming a missing picture does not block its picture.
    void openAfterAGoodPicture_data() {
        QTest::addColumn<QString>("dropped");
        // A null string means no companion file is written, while an empty string writes a
        // zero-byte one; the two cases are told apart by isNull.
        QTest::addColumn<QString>("companion"); // bytes of dropped's ".qlm"; null: none
        QTest::addColumn<QString>("shownPath"); // lblpfad afterwards, relative; "": unchanged
        QTest::addColumn<int>("pictureWidth");  // 0: the good picture stays
        QTest::addColumn<QString>("txtStartX");
        QTest::addColumn<QString>("message"); // part of the one message; empty: none
        // Each row fills %1 with the picture name, empty or missing. The txtStartX value 5 lets a
        // row see that the companion was applied: "5" instead of the default "0".
        const QString project = QStringLiteral("Bild:%1\r\nForm1.WindowState:0\r\n") +
                                QStringLiteral("x\r\n").repeated(20) + "txtStartX:5\r\n";
        QTest::newRow("text named .png") << "text.png" << QString() << "" << 0 << "0"
                                         << "text.png\" could not be read as a picture";
        QTest::newRow("zero-byte picture") << "zero.png" << QString() << "" << 0 << "0"
                                           << "zero.png\" could not be read as a picture";
        QTest::newRow("binary named .qlm") << "binary.qlm" << QString() << "" << 0 << "0"
                                           << "binary.qlm\" is not a Quillmeter project";
        QTest::newRow("zero-byte companion") << "other.png"
                                             << ""
                                             << "other.png" << 123 << "0"
                                             << "";
        QTest::newRow("companion naming no picture")
            << "other.png" << project.arg(QString()) << "other.png" << 123 << "5"
            << "";
        QTest::newRow("companion naming a missing picture")
            << "other.png" << project.arg("gone.png") << "other.png" << 123 << "5"
            << "";
        QTest::newRow("companion not a project")
            << "other.png"
            << "\xff\xfe garbage"
            << "other.png" << 123 << "0"
            << "other.qlm\" is not a Quillmeter project. The picture is opened without it.";
    }
    void openAfterAGoodPicture() {
        QFETCH(QString, dropped);
        QFETCH(QString, companion);
        QFETCH(QString, shownPath);
        QFETCH(int, pictureWidth);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString good = paint(dir, QStringLiteral("good.png"), QSize(400, 300), "PNG");
        paint(dir, QStringLiteral("other.png"), QSize(123, 77), "PNG");
        writeBytes(dir, QStringLiteral("text.png"), "this is no picture\r\n");
        writeBytes(dir, QStringLiteral("zero.png"), QByteArray());
        writeBytes(dir, QStringLiteral("binary.qlm"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
        if (!companion.isNull())
            writeBytes(dir, QFileInfo(dropped).completeBaseName() + ".qlm", companion.toLatin1());

        StartedForm f(good);
        QCOMPARE(f->property("BildPixelBreite").toInt(), 400);
        // The cache key, the picture's geometry and the tick label's geometry are taken before the
        // drop so a failed load can be shown to have changed none of them.
        const qint64 goodPicture = f.c.imgBild->picture().cacheKey();
        const QRect xTick = f.c.lblXTick->geometry();
        const QRect picture = f.c.imgBild->geometry();

        dropFiles(f.c.imgBild, {dir.filePath(dropped)});

        // An empty shownPath means lblpfad must still show the good picture's full path.
        QCOMPARE(f.c.lblpfad->text(), shownPath.isEmpty() ? good : dir.filePath(shownPath));
        QTEST(f.c.txtStartX->text(), "txtStartX");
        if (pictureWidth == 0) {
            QCOMPARE(f.c.imgBild->picture().cacheKey(), goodPicture);
            QCOMPARE(f->property("BildPixelBreite").toInt(), 400);
            QCOMPARE(f.c.imgBild->geometry(), picture);
            QCOMPARE(f.c.lblXTick->geometry(), xTick);
        } else {
            QCOMPARE(f->property("BildPixelBreite").toInt(), pictureWidth);
        }
        if (message.isEmpty()) {
            // On failure the collected messages are printed, so an unexpected message is visible
            // in the test log.
            QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
        } else {
            QCOMPARE(f.messages.size(), 1);
            QVERIFY2(f.messages.first().contains(message), qPrintable(f.messages.first()));
        }
    }

    void commandLineLoadsPicture() {
        QTemporaryDir dir;
        const QString path = paint(dir, QStringLiteral("plot.png"), {640, 480}, "PNG");
        StartedForm f(path);
        QCOMPARE(f.c.lblpfad->text(), path);
        QVERIFY(f.c.imgBild->hasPicture());
        QCOMPARE(f->property("BildPixelBreite").toInt(), 640);
        QCOMPARE(f->property("BildPixelHoehe").toInt(), 480);
    }

    void formatsBeyondTheClassicThree_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        for (const char *f : {"bmp", "jpg", "gif", "png", "tif", "webp"})
            QTest::newRow(f) << QStringLiteral("chart.") + QLatin1String(f) << QByteArray(f);
    }

    void formatsBeyondTheClassicThree() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        QString path = paint(dir, name, {300, 200}, format.constData());
        // Saving fails for GIF, and for that format only is the failure allowed here; the file is
        // then built byte by byte.
        if (!QFile::exists(path)) {
            // Qt writes no GIF; one is made from its bytes.
            QVERIFY(format == "gif");
            QImage picture(300, 200, QImage::Format_RGB32);
            picture.fill(Qt::white);
            path = writeBytes(dir, name, gifBytes(picture));
        }
        StartedForm f(path);
        QVERIFY(f.c.imgBild->hasPicture());
        QVERIFY(f->property("BildPixelBreite").toInt() > 0);
    }

    void badPicturesKeepThePreviousOne_data() {
        QTest::addColumn<QString>("kind");
        for (const char *k : {"missing", "zero bytes", "truncated jpeg", "text named jpg",
                              "huge png header", "truncated png", "png with a bad crc",
                              "truncated gif", "truncated tiff", "truncated webp", "quoted path"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void badPicturesKeepThePreviousOne() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString good = paint(dir, QStringLiteral("good.png"), {800, 600}, "PNG");
        QString bad;
        // A path inside the temporary directory that is never written.
        if (kind == QLatin1String("missing")) {
            bad = dir.filePath(QStringLiteral("nothing-here.png"));
        } else if (kind == QLatin1String("zero bytes")) {
            bad = writeBytes(dir, QStringLiteral("empty.jpg"), {});
        } else if (kind == QLatin1String("truncated jpeg")) {
            const QString jpeg = paint(dir, QStringLiteral("whole.jpg"), {800, 600}, "JPEG");
            QFile f(jpeg);
            f.open(QIODevice::ReadOnly);
            // Only the first half of a complete JPEG is kept.
            bad = writeBytes(dir, QStringLiteral("cut.jpg"), f.readAll().left(f.size() / 2));
        } else if (kind == QLatin1String("text named jpg")) {
            bad = writeBytes(dir, QStringLiteral("notes.jpg"), "these are no pixels\r\n");
        } else if (kind == QLatin1String("truncated png") ||
                   kind == QLatin1String("png with a bad crc")) {
            // Large enough to be shown reduced, so the tiled path fails part way.
            const QString png = paint(dir, QStringLiteral("whole.png"), {4000, 3000}, "PNG");
            QFile f(png);
            f.open(QIODevice::ReadOnly);
            QByteArray bytes = f.readAll();
            if (kind == QLatin1String("truncated png"))
                bytes.truncate(bytes.size() * 2 / 3);
            else
                bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
            bad = writeBytes(dir, QStringLiteral("broken.png"), bytes);
        } else if (kind.startsWith(QLatin1String("truncated "))) {
            // The first 1500 bytes: a valid header, the first rows of pixels.
            const QString format = kind.mid(10);
            // Grey noise, so that no format packs it into fewer bytes.
            QImage picture(800, 600, QImage::Format_RGB32);
            picture.fill(Qt::white);
            // A fixed seed makes the noise, and so the file sizes, the same on every run.
            QRandomGenerator noise(7);
            for (int y = 100; y < 300; ++y)
                for (int x = 100; x < 300; ++x) {
                    const int v = noise.bounded(256);
                    picture.setPixel(x, y, qRgb(v, v, v));
                }
            QByteArray bytes;
            if (format == QLatin1String("gif")) {
                bytes = gifBytes(picture);
            } else {
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                QVERIFY(picture.save(&buffer, qPrintable(format)));
            }
            // With more than 3000 bytes, the 1500-byte cut drops at least half of the file.
            QVERIFY(bytes.size() > 3000);
            bad = writeBytes(dir, QStringLiteral("cut.") + format, bytes.left(1500));
        } else if (kind == QLatin1String("huge png header")) {
            bad = writeBytes(dir, QStringLiteral("huge.png"), hugePngHeader(100000, 100000));
        } else {
            // The good path wrapped in double quotes; the message must name this quoted form.
            bad = QLatin1Char('"') + good + QLatin1Char('"');
        }
        StartedForm f(good);
        const qint64 shown = f.c.imgBild->picture().cacheKey();
        QElapsedTimer clock;
        clock.start();
        // Called directly instead of through the UI, so the time measured is the load alone.
        f->BildOderQLMLaden(bad);
        QVERIFY(clock.elapsed() < 5000);
        // Nothing changes, so the work is not filed under the broken name; a message names it.
        QCOMPARE(f.c.lblpfad->text(), good);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.first().contains(QDir::toNativeSeparators(bad)),
                 qPrintable(f.messages.first()));
        QCOMPARE(f.c.imgBild->picture().cacheKey(), shown);
        QCOMPARE(f->property("BildPixelBreite").toInt(), 800);
        QCOMPARE(f->property("BildPixelHoehe").toInt(), 600);
        // 1024 * 1024 KiB is 1 GiB, far below what the huge PNG header would need if its pixels
        // were allocated.
        QVERIFY(peakMemoryKiB() < 1024 * 1024);
    }

    // A picture refused for its size says so, with its size and the limits, in the language
    // chosen; the shown picture stays.
    void tooLargePictureSaysItsSize_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << 0
                                 << QStringLiteral(
                                        "\"%1\" is too large to open: 40000 × 40000 "
                                        "pixels. Quillmeter opens pictures of up to "
                                        "1000 megapixels whose pixels fit into 1024 MiB.");
        QTest::newRow("German") << 1
                                << QStringLiteral("\"%1\" ist zu groß zum Öffnen: 40000 × 40000 "
                                                  "Pixel. Quillmeter öffnet Bilder mit bis zu 1000 "
                                                  "Megapixeln, deren Pixel in 1024 MiB passen.");
    }
    void tooLargePictureSaysItsSize() {
        QFETCH(int, language);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString good = paint(dir, QStringLiteral("good.png"), {400, 300}, "PNG");
        // The header claims 40000 × 40000, 1600 megapixels, above the 1000-megapixel limit quoted
        // in the expected text.
        const QString huge =
            writeBytes(dir, QStringLiteral("huge.png"), claimedHeightPng(40000, 40000));
        StartedForm f(good);
        // The language menu entry is triggered as a user would, so the refusal text must follow
        // the current choice.
        f.c.mnuLanguage[language]->trigger();
        // Cleared so that the comparison below sees only the message from the load.
        f.messages.clear();
        f->BildOderQLMLaden(huge);
        QCOMPARE(f.messages, QStringList{QStringLiteral("Quillmeter: ") +
                                         text.arg(QDir::toNativeSeparators(huge))});
        QCOMPARE(f.c.lblpfad->text(), good);
        QCOMPARE(f->property("BildPixelBreite").toInt(), 400);
    }

    void dropLoadsOnlyTheFirstFile() {
        QTemporaryDir dir;
        const QString first = paint(dir, QStringLiteral("first.png"), {400, 100}, "PNG");
        const QString second = paint(dir, QStringLiteral("second.png"), {100, 400}, "PNG");
        StartedForm f;
        // The second file is listed twice. The first file's 400 × 100 shape distinguishes it from
        // the second's 100 × 400, so the checks show which file was loaded.
        dropFiles(f.c.imgBild, {first, second, second});
        QCOMPARE(f.c.lblpfad->text(), first);
        QCOMPARE(f->property("BildPixelBreite").toInt(), 400);
        QCOMPARE(f->property("BildPixelHoehe").toInt(), 100);
    }

    void openDialogLoadsAndCancelChangesNothing() {
        QTemporaryDir dir;
        const QString path = paint(dir, QStringLiteral("dialog.png"), {500, 250}, "PNG");
        StartedForm f;
        QStringList filters;
        // Answers the open dialog once it is up; the key press below runs it modally.
        std::function<void(bool)> answerDialog = [&](bool accept) {
            QTimer::singleShot(20, [&, accept] {
                QFileDialog *dialog = nullptr;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                        dialog = d;
                if (!dialog) {
                    answerDialog(accept);
                    return;
                }
                filters = dialog->nameFilters();
                if (accept) {
                    // "fileNameEdit" is the object name of the file name field in Qt's own file
                    // dialog; typing the full path and pressing Return accepts it.
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    name->setText(path);
                    QTest::keyClick(name, Qt::Key_Return);
                } else {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                }
            });
        };
        // The answer is scheduled before the key press because the key press does not return until
        // the dialog has closed.
        answerDialog(true);
        QTest::keyClick(f.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.c.lblpfad->text(), path);
        QCOMPARE(f->property("BildPixelBreite").toInt(), 500);
        // The first name filter must offer both projects and the newer picture formats.
        QVERIFY(filters.first().contains(QStringLiteral("*.qlm")));
        QVERIFY(filters.first().contains(QStringLiteral("*.webp")));

        // Cancelling with Escape must leave the path and the picture from the first load
        // unchanged.
        answerDialog(false);
        QTest::keyClick(f.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.c.lblpfad->text(), path);
        QCOMPARE(f->property("BildPixelBreite").toInt(), 500);
    }

    void largeJpegDecodedReducedWithItsOwnSize() {
        QTemporaryDir dir;
        const QString path = paint(dir, QStringLiteral("big.jpg"), {4000, 3000}, "JPEG");
        // Reducing 4000 × 3000 by 4 gives 1000 × 750, which covers the 1000 × 700 screen while
        // keeping the 4:3 proportions; pixelSize still reports the file's own size.
        const auto loaded = qm::loadPictureFile(path, QSize(1000, 700));
        QVERIFY(loaded);
        QCOMPARE(loaded->pixelSize, QSize(4000, 3000));
        QCOMPARE(loaded->image.size(), QSize(1000, 750));
        // Without a screen size the picture is decoded at full resolution.
        const auto full = qm::loadPictureFile(path);
        QVERIFY(full);
        QCOMPARE(full->image.size(), QSize(4000, 3000));
    }
};

// Produces main, which runs each private slot in turn; a slot's _data slot runs first and supplies
// its rows.
QTEST_MAIN(TestPictureLoading)
#include "tst_picture_loading.moc"
