/*
 * Tests the small file that keeps the PDF page resolution between runs. pdfSettingsPath places it
 * under XDG_CONFIG_HOME. readPdfSettings falls back to the default for unusable content or a path
 * that is not a regular file, and never blocks. writePdfSettings creates missing folders and
 * replaces an older value, but refuses a folder, a pipe or a symbolic link in the file's place.
 */
#include "storage/pdf_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// The resolution of PDF pages, kept in pdf.txt from one run to the next.
class TestPdfSettings : public QObject {
    Q_OBJECT

private slots:
    void pathInTheConfigurationFolder() {
        QTemporaryDir dir;
        // The variable is set for the whole process, so it is removed again to keep it out of the
        // later tests.
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QCOMPARE(qm::pdfSettingsPath(), dir.path() + QStringLiteral("/quillmeter/pdf.txt"));
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The accepted range is 72 to 1200 inclusive. Blanks around key and value and a CR before the
    // LF are trimmed, and the key may sit among other lines. A value out of range, a fraction, a
    // word, an int overflow, an empty file or binary bytes all give 300.
    void reading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("dpi");
        QTest::newRow("as written") << QByteArray("dpi=600\n") << 600;
        QTest::newRow("lowest") << QByteArray("dpi=72\n") << 72;
        QTest::newRow("highest") << QByteArray("dpi=1200\n") << 1200;
        QTest::newRow("spaces and CR LF") << QByteArray("  dpi = 150 \r\n") << 150;
        QTest::newRow("among other lines") << QByteArray("x=1\ndpi=96\nother\n") << 96;
        QTest::newRow("below the range") << QByteArray("dpi=71\n") << 300;
        QTest::newRow("above the range") << QByteArray("dpi=1201\n") << 300;
        QTest::newRow("no number") << QByteArray("dpi=high\n") << 300;
        QTest::newRow("fraction") << QByteArray("dpi=300.5\n") << 300;
        QTest::newRow("huge number") << QByteArray("dpi=99999999999999999999\n") << 300;
        QTest::newRow("empty") << QByteArray() << 300;
        QTest::newRow("binary") << QByteArray("\0\xff\xfe=dpi", 7) << 300;
    }
    void reading() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, dpi);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pdf.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the bytes before the reader opens the same path.
        f.close();
        QCOMPARE(qm::readPdfSettings(path).dpi, dpi);
    }

    void notAFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("pipe") << "pipe";
    }
    void notAFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pdf.txt"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        // Opening a FIFO for reading blocks until a writer appears, so a reader that opened it
        // plainly would hang here instead of failing.
        if (kind == QLatin1String("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Never waits for a writer, never fails: the default.
        QCOMPARE(qm::readPdfSettings(path).dpi, qm::kDefaultPdfDpi);
        // Nothing is written in place of what is there.
        if (kind != QLatin1String("missing"))
            QVERIFY(!qm::writePdfSettings({600}, path));
    }

    void writeAndReadBack() {
        QTemporaryDir dir;
        // The quillmeter folder does not exist yet, so the first write must create it.
        const QString path = dir.filePath(QStringLiteral("quillmeter/pdf.txt"));
        QVERIFY(qm::writePdfSettings({1200}, path));
        QCOMPARE(qm::readPdfSettings(path).dpi, 1200);
        // A second write replaces the first value; both ends of the range survive the trip.
        QVERIFY(qm::writePdfSettings({72}, path));
        QCOMPARE(qm::readPdfSettings(path).dpi, 72);
    }

    // The write must fail and the link's target must keep its text, so nothing is written through
    // the link.
    void linkIsNotFollowed() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("keep me\n");
        t.close();
        const QString path = dir.filePath(QStringLiteral("pdf.txt"));
        QVERIFY(QFile::link(target, path));
        QVERIFY(!qm::writePdfSettings({600}, path));
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("keep me\n"));
    }
};

QTEST_MAIN(TestPdfSettings)
#include "tst_pdf_settings.moc"
