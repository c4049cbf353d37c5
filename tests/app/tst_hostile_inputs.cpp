/*
 * Loads each row of hostile::files() with BildOderQLMLaden after a good 400 by 300 picture is
 * already shown. For each row it checks the time taken, the outcome the row expects, the message
 * count, and that neither the pictures folder nor the program folder changed. A second test starts
 * Form1 with a random Sprachen.txt or Settings.txt in a temporary program folder, then loads a
 * good picture. snapshot and changes compare sorted file listings. waitForStartUpWrites must run
 * before the first snapshot, so that background start-up writes are not counted against the open
 * being judged.
 */
#include "form_fixture.h"
#include "hostile_files.h"

#include "app/picture_view.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>

// Broken, huge and disguised files opened through the window as the command line, the open
// dialog and drops open them: none may crash, hang, lose the shown picture or write anything.
namespace {

// The machine is shared; a hang is far longer than this.
constexpr qint64 kLimitMs = 8000;

using hostile::Expect;
using hostile::painted;
using hostile::randomBytes;
using hostile::writeFile;

// Every file below a folder with its size and time of change.
QStringList snapshot(const QString &folder) {
    QStringList list;
    // Hidden and System are included so that dot files and other special entries also count as
    // writes, and every subfolder is walked.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // Each entry is relative path, size and change time in milliseconds, so a rewrite of equal
        // size is still seen once its change time differs.
        list << QStringLiteral("%1 %2 %3")
                    .arg(QDir(folder).relativeFilePath(info.filePath()))
                    .arg(info.size())
                    .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorted so that the comparison does not depend on the order the iterator yields.
    list.sort();
    return list;
}

// A pointer move over the picture still produces a readout: the window has survived.
bool readoutWorks(const FormControls &f) {
    // Two twips points on imgBild; both must produce text, and the first empty label ends the
    // check with false.
    for (const QPoint at : {QPoint(1814, 2114), QPoint(2814, 1114)}) {
        // Cleared first so that a text left from earlier cannot pass for a fresh readout.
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
    // A file whose size or time changed shows up twice: once with + for its new entry and once
    // with - for its old one.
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
    // QProcess children of both the form and the application are collected, and each one still
    // running gets up to 5 seconds.
    QList<QProcess *> tools = f.form->findChildren<QProcess *>();
    tools += qApp->findChildren<QProcess *>();
    for (QProcess *tool : tools)
        if (tool->state() != QProcess::NotRunning)
            tool->waitForFinished(5000);
    // Lets queued finished signals and their handlers run before the caller takes its snapshot.
    QCoreApplication::processEvents();
}

} // namespace
// Needed for Expect to serve as a QTest column type and to be read back with QFETCH.
Q_DECLARE_METATYPE(Expect)

class TestHostileInputs : public QObject {
    Q_OBJECT

private slots:
    void openFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Expect>("expect");

        // Each row is named by the file's description and carries its file name, contents and
        // expected outcome.
        for (const hostile::File &file : hostile::files())
            QTest::newRow(file.description) << file.name << file.bytes << file.expect;
    }

    void openFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(Expect, expect);

        QTemporaryDir pictures;
        QVERIFY(pictures.isValid());
        const QString good = pictures.filePath(QStringLiteral("good.png"));
        // The good picture is 400 by 300, the size the later checks use to tell it apart from a
        // loaded one.
        QVERIFY(painted(QSize(400, 300), Qt::black).save(good, "PNG"));
        const QString path = pictures.filePath(name);
        QVERIFY(writeFile(path, bytes));

        StartedForm f;
        waitForStartUpWrites(f);
        f->BildOderQLMLaden(good);
        QCOMPARE(f->property("BildPixelBreite").toInt(), 400);
        QCOMPARE(f->property("BildPixelHoehe").toInt(), 300);
        // The cache key identifies the shown image, so a replaced picture is noticed even if it
        // has the same size.
        const qint64 goodKey = f.c.imgBild->picture().cacheKey();
        QVERIFY(!f.c.imgBild->picture().isNull());

        // Both snapshots are taken after the good picture is loaded, so only the hostile open is
        // judged.
        const QStringList picturesBefore = snapshot(pictures.path());
        const QStringList programBefore = snapshot(f.folder.path());

        QElapsedTimer timer;
        // The timed span covers the open and one pass of pending events, so work the open queues
        // is counted as well.
        timer.start();
        f->BildOderQLMLaden(path);
        QCoreApplication::processEvents();
        const qint64 elapsed = timer.elapsed();
        qDebug("%s took %lld ms", qPrintable(name), elapsed);
        QVERIFY2(elapsed < kLimitMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));

        switch (expect) {
        // The hostile open must leave the earlier image and its 400 by 300 size untouched.
        case Expect::KeepsPicture:
            QCOMPARE(f.c.imgBild->picture().cacheKey(), goodKey);
            QCOMPARE(f->property("BildPixelBreite").toInt(), 400);
            QCOMPARE(f->property("BildPixelHoehe").toInt(), 300);
            break;
        // Rows expected to load carry a 123 by 77 picture, so a new key and those sizes show the
        // load took effect.
        case Expect::LoadsPicture:
            QVERIFY(f.c.imgBild->picture().cacheKey() != goodKey);
            QCOMPARE(f->property("BildPixelBreite").toInt(), 123);
            QCOMPARE(f->property("BildPixelHoehe").toInt(), 77);
            break;
        // For project rows only survival is checked: the window is still visible and a pointer
        // move still gives a readout.
        case Expect::Project:
        case Expect::NotAProject:
            QVERIFY(f->isVisible());
            QVERIFY(readoutWorks(f));
            break;
        }
        // What cannot be read is named in a message; the path shown stays the good picture's.
        if (expect == Expect::KeepsPicture || expect == Expect::NotAProject) {
            // Exactly one message; QVERIFY2 prints its text if the file name is missing from it.
            QCOMPARE(f.messages.size(), 1);
            QVERIFY2(f.messages.first().contains(name), qPrintable(f.messages.first()));
            QCOMPARE(f.c.lblpfad->text(), good);
        } else {
            // Picture loads and readable projects must show no message at all.
            QVERIFY(f.messages.isEmpty());
        }

        const QStringList picturesAfter = snapshot(pictures.path());
        // On a mismatch the failure text lists the changed entries as + and - lines.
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
        // For the Settings.txt row a real language file is copied in, so only the named file is
        // damaged.
        if (name != QLatin1String("Sprachen.txt"))
            QVERIFY(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/resources/Sprachen.txt"),
                                folder.filePath(QStringLiteral("Sprachen.txt"))));
        // 64 KiB plus 3 bytes of random data.
        const QByteArray garbage = randomBytes(64 * 1024 + 3);
        QVERIFY(writeFile(folder.filePath(name), garbage));
        const QString good = pictures.filePath(QStringLiteral("good.png"));
        QVERIFY(painted(QSize(400, 300), Qt::black).save(good, "PNG"));

        QStringList messages;
        // Message boxes are recorded into messages rather than shown. The lambda holds a reference
        // to that list, so the recorder is reset only after the form's block has ended.
        qm::setMessageRecorder([&messages](const QString &text, const QString &title,
                                           QMessageBox::Icon) { messages << title + ": " + text; });
        qm::setProgramFolder(folder.path());
        // Configuration and data written under the XDG variables go into the temporary folder, so
        // those writes fall inside the snapshot.
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());

        QElapsedTimer timer;
        // The time runs until the window is first exposed, which covers reading the damaged file
        // during Form_Load.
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
                // Read back byte for byte against the garbage that was written.
                QFile f(folder.filePath(name));
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), garbage);
            }

            // Start-up background writes must finish before the snapshot, or they would show up as
            // changes made by the picture load.
            waitForStartUpWrites(FormControls(&form));
            const QStringList programBefore = snapshot(folder.path());
            const QStringList picturesBefore = snapshot(pictures.path());
            // After the damaged start a picture must still load and give a readout, with no write
            // to either folder.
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
            // The start may or may not show a message; its text is only logged, not checked.
            if (!messages.isEmpty())
                qDebug("shown: %s", qPrintable(messages.join(QLatin1String(" | "))));
        }
        // Reset after the form is destroyed, so that anything reported during destruction still
        // goes into the live list.
        qm::setMessageRecorder({});
    }
};

QTEST_MAIN(TestHostileInputs)
#include "tst_hostile_inputs.moc"
