#include "form_fixture.h"

#include "picture/picture_view.h"

#include <QBuffer>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

// Broken, huge and disguised files opened through the window as the command line, the open
// dialog and drops open them: none may crash, hang, lose the shown picture or write anything.
namespace {

// The machine is shared; a hang is far longer than this.
constexpr qint64 kLimitMs = 8000;
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

QImage painted(QSize size, QColor line) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(line, 3));
    p.drawLine(10, size.height() - 10, size.width() - 10, 10);
    return image;
}

QByteArray encoded(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray randomBytes(qsizetype n) {
    QByteArray bytes(n, Qt::Uninitialized);
    // A fixed seed keeps a failure reproducible.
    QRandomGenerator gen(20240613u + quint32(n));
    gen.fillRange(reinterpret_cast<quint32 *>(bytes.data()), n / 4);
    for (qsizetype i = n / 4 * 4; i < n; ++i)
        bytes[i] = char(gen.generate());
    return bytes;
}

// A PNG whose header claims a size no memory holds, with a valid CRC so decoders believe it.
QByteArray hugePngHeader() {
    QByteArray ihdr("IHDR");
    char dims[8];
    qToBigEndian<quint32>(100000, dims);
    qToBigEndian<quint32>(100000, dims + 4);
    ihdr.append(dims, 8);
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8 bit RGB
    // CRC-32 over type and data, as PNG computes it.
    quint32 crc = 0xffffffffu;
    for (char c : ihdr) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    char len[4];
    qToBigEndian<quint32>(13, len);
    png.append(len, 4);
    png.append(ihdr);
    char crcBytes[4];
    qToBigEndian<quint32>(crc, crcBytes);
    png.append(crcBytes, 4);
    // A little image data that never completes the picture.
    png.append(randomBytes(4096));
    return png;
}

// A project as the program writes it: 35 value lines, then the point list and the statistics.
QByteArray project(const QByteArray &pictureLine, const QByteArray &pointList) {
    const char *rest[] = {
        "Form1.WindowState:0",
        "Form.Width:10500",
        "Form.Height:8250",
        "Form.Left:600",
        "Form.Top:450",
        "lblXAchse.Left:900",
        "lblXAchse.Width:5100",
        "lblXAchse.Height:42",
        "lblXAchse.Top:6600",
        "lblXTick.Left:5850",
        "lblXTick.Width:42",
        "lblXTick.Height:240",
        "lblXTick.Top:6510",
        "lblYAchse.Left:960",
        "lblYAchse.Width:42",
        "lblYAchse.Height:3900",
        "lblYAchse.Top:2700",
        "lblYTick.Left:870",
        "lblYTick.Width:240",
        "lblYTick.Height:42",
        "lblYTick.Top:2880",
        "txtStartX:0",
        "txtStartY:0",
        "txtEndeX:100",
        "txtEndeY:100",
        "chkLogX:0",
        "chkLogY:0",
        "txtFormatX:0.00",
        "txtFormatY:0.00",
        "txtAchsendicke:3",
        "txtAchsenfarbe:9",
        "txtMausCursorBild:10",
        "txtMausCursorAchsen:1",
        "chkBildStretch:0",
    };
    QByteArray t = pictureLine + kCrLf;
    for (const char *line : rest)
        t += QByteArray(line) + kCrLf;
    t += "//txtErg Anfang:" + kCrLf + pointList + kCrLf;
    t += "txtErg Ende:\\\\" + kCrLf;
    t += "//txtAvg Anfang:" + kCrLf + kCrLf;
    t += "txtAvg Ende:\\\\" + kCrLf;
    return t;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every file below a folder with its size and time of change.
QStringList snapshot(const QString &folder) {
    QStringList list;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        list << QStringLiteral("%1 %2 %3")
                    .arg(QDir(folder).relativeFilePath(info.filePath()))
                    .arg(info.size())
                    .arg(info.lastModified().toMSecsSinceEpoch());
    }
    list.sort();
    return list;
}

// A pointer move over the picture still produces a readout: the window has survived.
bool readoutWorks(const FormControls &f) {
    for (const QPoint at : {QPoint(1814, 2114), QPoint(2814, 1114)}) {
        f.lblCoords->clear();
        twipsMove(f.imgBild, at.x(), at.y());
        if (f.lblCoords->text().isEmpty())
            return false;
    }
    return true;
}

// Names the files that appeared, vanished or changed.
QString changes(const QStringList &before, const QStringList &after) {
    QStringList out;
    for (const QString &s : after)
        if (!before.contains(s))
            out << QStringLiteral("+ ") + s;
    for (const QString &s : before)
        if (!after.contains(s))
            out << QStringLiteral("- ") + s;
    return out.join(QLatin1Char('\n'));
}

// The start rebuilds the desktop's caches in the background; their writes belong to the start.
void waitForStartUpWrites(const FormControls &f) {
    QList<QProcess *> tools = f.form->findChildren<QProcess *>();
    tools += qApp->findChildren<QProcess *>();
    for (QProcess *tool : tools)
        if (tool->state() != QProcess::NotRunning)
            tool->waitForFinished(5000);
    QCoreApplication::processEvents();
}

enum class Expect { KeepsPicture, LoadsPicture, Project, NotAProject };

} // namespace
Q_DECLARE_METATYPE(Expect)

class TestHostileInputs : public QObject {
    Q_OBJECT

private slots:
    void openFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Expect>("expect");

        const QByteArray jpeg = encoded(painted(QSize(640, 480), Qt::blue), "JPEG");
        QTest::newRow("JPEG cut in half")
            << "cut.jpg" << jpeg.left(jpeg.size() / 2) << Expect::KeepsPicture;
        QTest::newRow("zero-byte picture") << "empty.png" << QByteArray() << Expect::KeepsPicture;
        QTest::newRow("PNG named .jpg")
            << "disguised.jpg" << encoded(painted(QSize(123, 77), Qt::red), "PNG")
            << Expect::LoadsPicture;
        QTest::newRow("text named .png")
            << "text.png" << QByteArray("this is no picture\r\nat all\r\n") << Expect::KeepsPicture;
        QTest::newRow("PNG header of 100000 x 100000")
            << "huge.png" << hugePngHeader() << Expect::KeepsPicture;
        QTest::newRow("5 MB of random bytes as .qlm")
            << "random.qlm" << randomBytes(5 << 20) << Expect::NotAProject;

        QByteArray points;
        points.reserve(200000 * 14);
        for (int i = 0; i < 200000; ++i)
            points += QByteArray::number(i) + "\t" + QByteArray::number(i % 977) + ".5" + kCrLf;
        points.chop(2);
        QTest::newRow("200000 points in .qlm")
            << "points.qlm" << project("Bild:good.png", points) << Expect::Project;
        QTest::newRow("20 MB first line in .qlm")
            << "longline.qlm" << project("Bild:" + QByteArray(20 << 20, 'A'), "1\t2")
            << Expect::Project;

        QByteArray odd = project("Bild:good.png", QByteArray("1\t2\0"
                                                             "3\r4\t5\n6\t7",
                                                             13));
        odd.replace("Form.Top:450\r\n", QByteArray("Form.Top:4\0"
                                                   "50\r",
                                                   12));
        odd.replace("txtStartX:0\r\n", "txtStartX:0\n");
        odd.insert(20, QByteArray("\0\0\0", 3));
        QTest::newRow("NUL bytes and lone CR or LF in .qlm")
            << "odd.qlm" << odd << Expect::NotAProject;
    }

    void openFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(Expect, expect);

        QTemporaryDir pictures;
        QVERIFY(pictures.isValid());
        const QString good = pictures.filePath(QStringLiteral("good.png"));
        QVERIFY(painted(QSize(400, 300), Qt::black).save(good, "PNG"));
        const QString path = pictures.filePath(name);
        QVERIFY(writeFile(path, bytes));

        StartedForm f;
        waitForStartUpWrites(f);
        f->BildOderQLMLaden(good);
        QCOMPARE(f->property("BildPixelBreite").toInt(), 400);
        QCOMPARE(f->property("BildPixelHoehe").toInt(), 300);
        const qint64 goodKey = f.c.imgBild->picture().cacheKey();
        QVERIFY(!f.c.imgBild->picture().isNull());

        const QStringList picturesBefore = snapshot(pictures.path());
        const QStringList programBefore = snapshot(f.folder.path());

        QElapsedTimer timer;
        timer.start();
        f->BildOderQLMLaden(path);
        QCoreApplication::processEvents();
        const qint64 elapsed = timer.elapsed();
        qDebug("%s took %lld ms", qPrintable(name), elapsed);
        QVERIFY2(elapsed < kLimitMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));

        switch (expect) {
        case Expect::KeepsPicture:
            QCOMPARE(f.c.imgBild->picture().cacheKey(), goodKey);
            QCOMPARE(f->property("BildPixelBreite").toInt(), 400);
            QCOMPARE(f->property("BildPixelHoehe").toInt(), 300);
            break;
        case Expect::LoadsPicture:
            QVERIFY(f.c.imgBild->picture().cacheKey() != goodKey);
            QCOMPARE(f->property("BildPixelBreite").toInt(), 123);
            QCOMPARE(f->property("BildPixelHoehe").toInt(), 77);
            break;
        case Expect::Project:
        case Expect::NotAProject:
            QVERIFY(f->isVisible());
            QVERIFY(readoutWorks(f));
            break;
        }
        // What cannot be read is named in a message; the path shown stays the good picture's.
        if (expect == Expect::KeepsPicture || expect == Expect::NotAProject) {
            QCOMPARE(f.messages.size(), 1);
            QVERIFY2(f.messages.first().contains(name), qPrintable(f.messages.first()));
            QCOMPARE(f.c.lblpfad->text(), good);
        } else {
            QVERIFY(f.messages.isEmpty());
        }

        const QStringList picturesAfter = snapshot(pictures.path());
        QVERIFY2(picturesAfter == picturesBefore,
                 qPrintable(changes(picturesBefore, picturesAfter)));
        const QStringList programAfter = snapshot(f.folder.path());
        QVERIFY2(programAfter == programBefore, qPrintable(changes(programBefore, programAfter)));
    }

    void startWithBrokenFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Sprachen.txt of random bytes") << "Sprachen.txt";
        QTest::newRow("Settings.txt of random bytes") << "Settings.txt";
    }

    // A start with a damaged file of the program's own, in a program folder of the test's own.
    void startWithBrokenFile() {
        QFETCH(QString, name);
        QTemporaryDir folder;
        QTemporaryDir pictures;
        QVERIFY(folder.isValid() && pictures.isValid());
        if (name != QLatin1String("Sprachen.txt"))
            QVERIFY(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/resources/Sprachen.txt"),
                                folder.filePath(QStringLiteral("Sprachen.txt"))));
        const QByteArray garbage = randomBytes(64 * 1024 + 3);
        QVERIFY(writeFile(folder.filePath(name), garbage));
        const QString good = pictures.filePath(QStringLiteral("good.png"));
        QVERIFY(painted(QSize(400, 300), Qt::black).save(good, "PNG"));

        QStringList messages;
        qm::setMessageRecorder([&messages](const QString &text, const QString &title,
                                           QMessageBox::Icon) { messages << title + ": " + text; });
        qm::setProgramFolder(folder.path());
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());

        QElapsedTimer timer;
        timer.start();
        {
            Form1 form;
            form.Form_Load(QString());
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            const qint64 elapsed = timer.elapsed();
            qDebug("start with %s took %lld ms", qPrintable(name), elapsed);
            QVERIFY2(elapsed < kLimitMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));

            // The program never writes its language file.
            if (name == QLatin1String("Sprachen.txt")) {
                QFile f(folder.filePath(name));
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), garbage);
            }

            waitForStartUpWrites(FormControls(&form));
            const QStringList programBefore = snapshot(folder.path());
            const QStringList picturesBefore = snapshot(pictures.path());
            form.BildOderQLMLaden(good);
            QCOMPARE(form.property("BildPixelBreite").toInt(), 400);
            QVERIFY(!FormControls(&form).imgBild->picture().isNull());
            QVERIFY(readoutWorks(FormControls(&form)));
            const QStringList programAfter = snapshot(folder.path());
            QVERIFY2(programAfter == programBefore,
                     qPrintable(changes(programBefore, programAfter)));
            const QStringList picturesAfter = snapshot(pictures.path());
            QVERIFY2(picturesAfter == picturesBefore,
                     qPrintable(changes(picturesBefore, picturesAfter)));
            if (!messages.isEmpty())
                qDebug("shown: %s", qPrintable(messages.join(QLatin1String(" | "))));
        }
        qm::setMessageRecorder({});
    }
};

QTEST_MAIN(TestHostileInputs)
#include "tst_hostile_inputs.moc"
