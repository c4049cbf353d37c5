/*
 * Qt Test cases that drive a real started window (StartedForm) to save its state as a ".qlm"
 * project beside the picture, and to load such files back. Project builds the expected file text:
 * 35 key/value lines, then two lists between start and end lines, all ending in CR LF and encoded
 * as Latin-1. setControls puts the same values into a window and checkControls reads them back, so
 * a save can be compared byte for byte and a load field by field. Other cases cover damaged or cut
 * files, foreign files at the project path, refused saves, failing writes and window geometry kept
 * on the primary screen. Cases that change the working folder, language index, signal handler or
 * file-size limit set them back afterwards.
 */
#include "common/ui/box_text.h"
#include "form_fixture.h"

#include "app/picture_view.h"
#include "common/module1.h"
#include "lang/language_lookup.h"
#include "settings/frm_settings.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tw = qm::twips;

namespace {

// Line end of every project line; fileEndingEarlyStops also splits and joins the text with it.
const QString kCrLf = QStringLiteral("\r\n");

// Writes a real, decodable BMP, because the tests check hasPicture and the pixel size read from
// it. It has a white background and a 3-pixel black diagonal inset by 10 pixels; for 400 × 300 it
// runs from (10, 290) to (390, 10). Returns the full path in dir.
QString paint(const QTemporaryDir &dir, const QString &name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(10, size.height() - 10, size.width() - 10, 10);
    p.end();
    const QString path = dir.filePath(name);
    // The result of save is not checked; the path is returned either way.
    image.save(path, "BMP");
    return path;
}

// Gives a null QByteArray when the file cannot be opened, so a missing file compares unequal to
// any real contents instead of stopping the test.
QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY inside this helper returns only from the helper: a failed open records a failure, but
// the caller runs on.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A project file as the program writes it: the 35 value lines by key, then the two lists.
// Every value differs from what a freshly started window shows.
struct Project {
    // The order here is the line order of the file. The loader reads by position, as
    // missingValueLineShiftsTheRest shows, so the order must match what the window reads. set and
    // drop look entries up by key.
    QStringList keys{
        "Bild:",
        "Form1.WindowState:",
        "Form.Width:",
        "Form.Height:",
        "Form.Left:",
        "Form.Top:",
        "lblXAchse.Left:",
        "lblXAchse.Width:",
        "lblXAchse.Height:",
        "lblXAchse.Top:",
        "lblXTick.Left:",
        "lblXTick.Width:",
        "lblXTick.Height:",
        "lblXTick.Top:",
        "lblYAchse.Left:",
        "lblYAchse.Width:",
        "lblYAchse.Height:",
        "lblYAchse.Top:",
        "lblYTick.Left:",
        "lblYTick.Width:",
        "lblYTick.Height:",
        "lblYTick.Top:",
        "txtStartX:",
        "txtStartY:",
        "txtEndeX:",
        "txtEndeY:",
        "chkLogX:",
        "chkLogY:",
        "txtFormatX:",
        "txtFormatY:",
        "txtAchsendicke:",
        "txtAchsenfarbe:",
        "txtMausCursorBild:",
        "txtMausCursorAchsen:",
        "chkBildStretch:",
    };
    // Thickness 3 makes the thin side of every marker 42 twips, so markers and thickness agree.
    QStringList values{
        "plot.bmp", "0",         "10500", "8250.5", "600",     "450", "900.5", "5100",  "42",
        "6600",     "5850",      "42",    "240",    "6510.25", "960", "42",    "3900",  "2700",
        "870",      "240",       "42",    "2880",   "1.5",     "-2",  "250",   "1E+03", "1",
        "0",        "0.000E+00", "0.0",   "3",      "9",       "10",  "1",     "1",
    };
    // Written between the start and the end line, each followed by one CR LF.
    QString erg = QStringLiteral("1.50\t2.00\r\n3.25\t4.75\r\n");
    // Like erg, each list line already ends in CR LF. text() adds one more, so an empty line
    // stands before each end line.
    QString avg = QStringLiteral("dX\t1.75\r\ndY\t2.75\r\n");

    // Finds the value at the key's index, so keys and values must stay aligned; set and drop keep
    // that.
    QString value(const char *key) const { return values.at(keys.indexOf(QLatin1String(key))); }
    void set(const char *key, const QString &v) { values[keys.indexOf(QLatin1String(key))] = v; }
    // Removes the key and its value together, giving a file one line shorter, so every later line
    // moves up one place.
    void drop(const char *key) {
        const qsizetype i = keys.indexOf(QLatin1String(key));
        keys.removeAt(i);
        values.removeAt(i);
    }
    // QString::toFloat gives 0 for text that is no number. For example "8250.5" gives 8250.5 and
    // "1E+03" gives 1000.
    float number(const char *key) const { return value(key).toFloat(); }

    // Lines come in the order of keys, then both lists. Because the lists end in CR LF, the added
    // kCrLf leaves an empty line. erg becomes "1.50\t2.00\r\n3.25\t4.75\r\n\r\n" before "txtErg
    // Ende:".
    QString text() const {
        QString t;
        for (qsizetype i = 0; i < keys.size(); ++i)
            t += keys[i] + values[i] + kCrLf;
        t += QStringLiteral("//txtErg Anfang:") + kCrLf + erg + kCrLf;
        t += QStringLiteral("txtErg Ende:\\\\") + kCrLf;
        t += QStringLiteral("//txtAvg Anfang:") + kCrLf + avg + kCrLf;
        t += QStringLiteral("txtAvg Ende:\\\\") + kCrLf;
        return t;
    }
    // Latin-1, matching how the tests read saved files back with fromLatin1.
    QByteArray bytes() const { return text().toLatin1(); }
    void save(const QString &path) const { writeBytes(path, bytes()); }
};

// Pairs a key prefix with a pointer to a FormControls member, so a single loop over kMarkers can
// set or check each of the four marker labels through f.c.*m.member.
struct MarkerOf {
    const char *name;
    MarkerLabel *FormControls::*member;
};
const MarkerOf kMarkers[] = {{"lblXAchse", &FormControls::lblXAchse},
                             {"lblXTick", &FormControls::lblXTick},
                             {"lblYAchse", &FormControls::lblYAchse},
                             {"lblYTick", &FormControls::lblYTick}};

// Builds a key such as "lblXTick.Top:" from "lblXTick" and "Top". The temporary QByteArray lives
// to the end of the full expression, so passing it to Project::number is enough.
QByteArray key(const char *marker, const char *side) {
    return QByteArray(marker) + '.' + side + ':';
}

// Sets every control the project names as the user would leave them.
void setControls(StartedForm &f, const Project &p) {
    // Window size and position go through the form's accessors as twips numbers, the same values
    // checkControls and the save read back.
    f->setFormWidth(p.number("Form.Width:"));
    f->setFormHeight(p.number("Form.Height:"));
    f->setFormLeft(p.number("Form.Left:"));
    f->setFormTop(p.number("Form.Top:"));
    // Axis thickness, colour, cursor and stretch settings live on the separate settings form, not
    // in f.c.
    frmSettings *store = f->settingsStore();
    store->txtAchsendicke->setText(p.value("txtAchsendicke:"));
    store->txtAchsenfarbe->setText(p.value("txtAchsenfarbe:"));
    store->txtMausCursorBild->setText(p.value("txtMausCursorBild:"));
    store->txtMausCursorAchsen->setText(p.value("txtMausCursorAchsen:"));
    // A check box counts as checked only for the exact value "1"; checkControls and the save use
    // the same rule.
    store->chkBildStretch->setChecked(p.value("chkBildStretch:") == QLatin1String("1"));
    // Each marker label gets the four twips values stored under its own name, so the file's
    // Left/Width/Height/Top lines all come from the window.
    for (const MarkerOf &m : kMarkers)
        tw::setRect(f.c.*m.member,
                    {p.number(key(m.name, "Left")), p.number(key(m.name, "Top")),
                     p.number(key(m.name, "Width")), p.number(key(m.name, "Height"))});
    f.c.txtStartX->setText(p.value("txtStartX:"));
    f.c.txtStartY->setText(p.value("txtStartY:"));
    f.c.txtEndeX->setText(p.value("txtEndeX:"));
    f.c.txtEndeY->setText(p.value("txtEndeY:"));
    f.c.chkLogX->setChecked(p.value("chkLogX:") == QLatin1String("1"));
    f.c.chkLogY->setChecked(p.value("chkLogY:") == QLatin1String("1"));
    f.c.txtFormatX->setText(p.value("txtFormatX:"));
    f.c.txtFormatY->setText(p.value("txtFormatY:"));
    // The two lists are set last. In the file they follow all value lines.
    qm::setBoxText(f.c.txtErg, p.erg);
    qm::setBoxText(f.c.txtAvg, p.avg);
}

// What the user sees after p was loaded into f.
void checkControls(StartedForm &f, const Project &p, const QString &picture) {
    // The label holds the full path of the picture, while the project stores only its name, e.g.
    // "plot.bmp".
    QCOMPARE(f.c.lblpfad->text(), picture);
    QVERIFY(f.c.imgBild->hasPicture());
    // The project stores "0" for the window state, so a normal window is expected.
    QCOMPARE(f->windowStateValue(), 0);
    QCOMPARE(f->formWidth(), p.number("Form.Width:"));
    QCOMPARE(f->formHeight(), p.number("Form.Height:"));
    QCOMPARE(f->formLeft(), p.number("Form.Left:"));
    QCOMPARE(f->formTop(), p.number("Form.Top:"));
    for (const MarkerOf &m : kMarkers) {
        const qm::TwipsRect r = tw::rect(f.c.*m.member);
        QCOMPARE(r.left, p.number(key(m.name, "Left")));
        QCOMPARE(r.width, p.number(key(m.name, "Width")));
        QCOMPARE(r.height, p.number(key(m.name, "Height")));
        QCOMPARE(r.top, p.number(key(m.name, "Top")));
    }
    QCOMPARE(f.c.txtStartX->text(), p.value("txtStartX:"));
    QCOMPARE(f.c.txtStartY->text(), p.value("txtStartY:"));
    QCOMPARE(f.c.txtEndeX->text(), p.value("txtEndeX:"));
    QCOMPARE(f.c.txtEndeY->text(), p.value("txtEndeY:"));
    QCOMPARE(f.c.chkLogX->isChecked(), p.value("chkLogX:") == QLatin1String("1"));
    QCOMPARE(f.c.chkLogY->isChecked(), p.value("chkLogY:") == QLatin1String("1"));
    QCOMPARE(f.c.txtFormatX->text(), p.value("txtFormatX:"));
    QCOMPARE(f.c.txtFormatY->text(), p.value("txtFormatY:"));
    frmSettings *store = f->settingsStore();
    QCOMPARE(store->txtAchsendicke->text(), p.value("txtAchsendicke:"));
    QCOMPARE(store->txtAchsenfarbe->text(), p.value("txtAchsenfarbe:"));
    QCOMPARE(store->txtMausCursorBild->text(), p.value("txtMausCursorBild:"));
    QCOMPARE(store->txtMausCursorAchsen->text(), p.value("txtMausCursorAchsen:"));
    QCOMPARE(store->chkBildStretch->isChecked(), p.value("chkBildStretch:") == QLatin1String("1"));
}

// keyClick sends Ctrl+S to the window, and the shortcut only fires once the window is active,
// hence the wait. If the wait fails, QVERIFY leaves this helper before the key is sent.
void pressCtrlS(StartedForm &f) {
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
}

} // namespace

// Saving the window into its project file and loading a project back into a real window.
class TestProjectWindow : public QObject {
    Q_OBJECT

private slots:
    // The project name comes from the picture: plot.bmp in dir gives plot.qlm beside it. The whole
    // text must equal p.text(), which also shows that "Bild:" holds only the file name.
    void ctrlSWritesTheProjectBesideThePicture() {
        QTemporaryDir dir;
        const QString picture = paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        StartedForm f(picture);
        Project p;
        setControls(f, p);
        pressCtrlS(f);
        QCOMPARE(QString::fromLatin1(readBytes(dir.filePath(QStringLiteral("plot.qlm")))),
                 p.text());
        // The fixture's recorded messages must be empty: a good save shows nothing.
        QVERIFY(f.messages.isEmpty());
    }

    // Save in one window, load in a fresh one: everything comes back; empty list lines are
    // dropped and a last line without its line end gets one.
    void saveThenLoadBringsEverythingBack() {
        // Window a lives only inside the block, so it is gone before window b opens the saved
        // file.
        QTemporaryDir dir;
        const QString picture = paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        Project p;
        {
            StartedForm a(picture);
            setControls(a, p);
            // A list with an empty line and no final line end; the load below must return two
            // lines, each ending in CR LF.
            qm::setBoxText(a.c.txtErg, QStringLiteral("1.50\t2.00\r\n\r\n3.25\t4.75"));
            // This save goes through the menu action, not Ctrl+S; both must write the same file.
            a.c.mnuSaveSettings->trigger();
            QVERIFY(a.messages.isEmpty());
        }
        // A window started with the project path loads it, together with the picture it names.
        StartedForm b(dir.filePath(QStringLiteral("plot.qlm")));
        checkControls(b, p, picture);
        // The picture's pixel size comes from the image file itself (400 × 300 from paint).
        QCOMPARE(b->property("BildPixelBreite").toInt(), 400);
        QCOMPARE(b->property("BildPixelHoehe").toInt(), 300);
        QCOMPARE(qm::boxText(b.c.txtErg), QStringLiteral("1.50\t2.00\r\n3.25\t4.75\r\n"));
        QCOMPARE(qm::boxText(b.c.txtAvg), p.avg);
        // The stretched picture fills its area under the loaded window size.
        QCOMPARE(tw::height(b.c.imgBild), b->formHeight() - tw::top(b.c.imgBild) - 1000);
    }

    // A flag's change sets its axis' format, but the stored format comes after it and wins.
    void storedFormatWinsOverTheLogFlag_data() {
        // In the first two rows checkedBefore differs from the stored flag, so loading changes the
        // check box. In the last row the box is already checked and stays so.
        QTest::addColumn<QString>("logX");
        QTest::addColumn<QString>("formatX");
        QTest::addColumn<bool>("checkedBefore");
        QTest::newRow("flag on, plain format") << "1"
                                               << "0.00" << false;
        QTest::newRow("flag off, scientific format") << "0"
                                                     << "0.00E+00" << true;
        QTest::newRow("flag unchanged") << "1"
                                        << "#0.0" << true;
    }

    // The window starts without a file. The flag is set before loading, so only a real change
    // during the load can touch the X format.
    void storedFormatWinsOverTheLogFlag() {
        QFETCH(QString, logX);
        QFETCH(QString, formatX);
        QFETCH(bool, checkedBefore);
        QTemporaryDir dir;
        paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        Project p;
        p.set("chkLogX:", logX);
        p.set("txtFormatX:", formatX);
        const QString path = dir.filePath(QStringLiteral("plot.qlm"));
        p.save(path);
        StartedForm f;
        f.c.chkLogX->setChecked(checkedBefore);
        f->ProjektLaden(path);
        QCOMPARE(f.c.chkLogX->isChecked(), logX == QLatin1String("1"));
        // In every row the format is the stored one, even after the flag's change set its own.
        QCOMPARE(f.c.txtFormatX->text(), formatX);
    }

    // Without line 8 every later line is read one place early: numbers meet a foreign key and
    // keep their value, texts take the whole next line, and the first list line is lost.
    void missingValueLineShiftsTheRest() {
        // Drops the 8th value line (lblXAchse.Width), leaving 34 value lines, so the file's
        // txtStartY line lands in the slot read for txtStartX, and so on.
        QTemporaryDir dir;
        paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        Project p;
        p.drop("lblXAchse.Width:");
        const QString path = dir.filePath(QStringLiteral("plot.qlm"));
        p.save(path);

        StartedForm f;
        // Markers are recorded before loading so the shifted, foreign-keyed number lines can be
        // shown to have left them alone.
        const qm::Markers before = f->markers();
        f->ProjektLaden(path);

        // Lines before the gap are still read in place, so size, position and the X axis marker's
        // left apply.
        QCOMPARE(f->formWidth(), p.number("Form.Width:"));
        QCOMPARE(f->formTop(), p.number("Form.Top:"));
        QCOMPARE(tw::left(f.c.lblXAchse), p.number("lblXAchse.Left:"));
        const qm::Markers after = f->markers();
        // Positions and long sides only: the thickness setting may reshape the thin sides.
        QCOMPARE(after.xAchse.width, before.xAchse.width);
        QCOMPARE(after.xAchse.top, before.xAchse.top);
        QCOMPARE(after.xTick.left, before.xTick.left);
        QCOMPARE(after.xTick.top, before.xTick.top);
        QCOMPARE(after.xTick.height, before.xTick.height);
        QCOMPARE(after.yAchse.left, before.yAchse.left);
        QCOMPARE(after.yAchse.height, before.yAchse.height);
        QCOMPARE(after.yTick.width, before.yTick.width);
        QCOMPARE(after.yTick.top, before.yTick.top);
        // Each text control takes its neighbour's whole line, key included. txtStartX gets
        // "txtStartY:-2" and txtEndeY gets "chkLogX:1".
        QCOMPARE(f.c.txtStartX->text(), QStringLiteral("txtStartY:-2"));
        QCOMPARE(f.c.txtStartY->text(), QStringLiteral("txtEndeX:250"));
        QCOMPARE(f.c.txtEndeY->text(), QStringLiteral("chkLogX:1"));
        // This slot now reads "chkLogY:0", a line whose key is not its own; the box is expected
        // unchecked.
        QVERIFY(!f.c.chkLogX->isChecked());
        QCOMPARE(f.c.txtFormatX->text(), QStringLiteral("txtFormatY:0.0"));
        QCOMPARE(f.c.txtFormatY->text(), QStringLiteral("txtAchsendicke:3"));
        // The stretch flag's slot now holds the point list's start line, so it is expected
        // unchecked.
        QVERIFY(!f->settingsStore()->chkBildStretch->isChecked());
        // The start line was used up as a value, so the first list line is lost and only
        // "3.25\t4.75" remains.
        QCOMPARE(qm::boxText(f.c.txtErg), QStringLiteral("3.25\t4.75\r\n"));
        QCOMPARE(qm::boxText(f.c.txtAvg), p.avg);
    }

    // A copy under another name still names plot.bmp; the next save follows the picture.
    void copiedProjectLoadsItsPictureAndSavesUnderThePictureName() {
        // A picture size different from the other cases (320 × 200) shows that the size comes from
        // this picture.
        QTemporaryDir dir;
        const QString picture = paint(dir, QStringLiteral("plot.bmp"), {320, 200});
        Project p;
        const QString copy = dir.filePath(QStringLiteral("plot2.qlm"));
        // The project is saved under plot2.qlm, but its "Bild:" line still says plot.bmp.
        p.save(copy);
        StartedForm f(copy);
        // The picture name is resolved in the project's own folder, giving the full path of
        // dir/plot.bmp.
        QCOMPARE(f.c.lblpfad->text(), picture);
        QVERIFY(f.c.imgBild->hasPicture());
        QCOMPARE(f->property("BildPixelBreite").toInt(), 320);
        QCOMPARE(f.c.txtStartX->text(), p.value("txtStartX:"));

        // After an edit, Ctrl+S writes plot.qlm, named after the picture; the copy it was loaded
        // from must stay byte for byte as before.
        f.c.txtStartX->setText(QStringLiteral("42"));
        pressCtrlS(f);
        const QString saved =
            QString::fromLatin1(readBytes(dir.filePath(QStringLiteral("plot.qlm"))));
        QVERIFY(saved.startsWith(QStringLiteral("Bild:plot.bmp\r\n")));
        QVERIFY(saved.contains(QStringLiteral("\r\ntxtStartX:42\r\n")));
        QCOMPARE(readBytes(copy), p.bytes());
    }

    // A picture with a project of its name beside it opens as that project.
    void pictureWithCompanionOpensTheProject_data() {
        // Rows open either through the start path or through BildOderQLMLaden. "plot" names no
        // existing file, yet the project beside it must still be found.
        QTest::addColumn<bool>("fromCommandLine");
        QTest::addColumn<QString>("pictureName");
        QTest::newRow("command line") << true << "plot.bmp";
        QTest::newRow("picture or project") << false << "plot.bmp";
        QTest::newRow("picture without extension") << false << "plot";
    }

    void pictureWithCompanionOpensTheProject() {
        QFETCH(bool, fromCommandLine);
        QFETCH(QString, pictureName);
        QTemporaryDir dir;
        const QString picture = paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        Project p;
        p.save(dir.filePath(QStringLiteral("plot.qlm")));
        const QString opened = dir.filePath(pictureName);
        // An empty path starts the window with nothing loaded, so the second kind of row opens the
        // file afterwards.
        StartedForm f(fromCommandLine ? opened : QString());
        if (!fromCommandLine)
            f->BildOderQLMLaden(opened);
        QCOMPARE(f.c.lblpfad->text(), picture);
        QVERIFY(f.c.imgBild->hasPicture());
        QCOMPARE(f.c.txtEndeY->text(), p.value("txtEndeY:"));
        QCOMPARE(tw::top(f.c.lblXTick), p.number("lblXTick.Top:"));
        // The list matches the stored one, showing that the project was read, not just the
        // picture.
        QCOMPARE(qm::boxText(f.c.txtErg), p.erg);
    }

    // Without a picture file there is nothing to save: a message says so and nothing is
    // written, not even a hidden ".qlm" in the working folder.
    void withoutPictureNothingIsSaved_data() {
        // The German row checks that the refusal message follows the language index.
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("language");
        QTest::newRow("nothing opened") << "nothing" << 0;
        QTest::newRow("nothing opened, German") << "nothing" << 1;
        QTest::newRow("picture pasted, no file") << "pasted" << 0;
        QTest::newRow("project naming no picture") << "project" << 0;
    }

    // The working folder is switched to the temporary folder, so a stray ".qlm" written relative
    // to it would show up in the listing below.
    void withoutPictureNothingIsSaved() {
        QFETCH(QString, start);
        QFETCH(int, language);
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // Name used only by the "project" row, which writes its project under it.
        const QString project = dir.filePath(QStringLiteral(".qlm"));
        QByteArray projectBytes;
        {
            StartedForm f;
            // A pasted clipboard image gives a picture with no file behind it.
            if (start == QLatin1String("pasted")) {
                QImage image(50, 40, QImage::Format_RGB32);
                image.fill(Qt::blue);
                QApplication::clipboard()->setImage(image);
                f->BildAusClipboardEinfügen();
                QVERIFY(f.c.imgBild->hasPicture());
            } else if (start == QLatin1String("project")) {
                Project p;
                p.set("Bild:", QString());
                p.save(project);
                projectBytes = p.bytes();
                f->BildOderQLMLaden(project);
                QCOMPARE(f.c.lblpfad->text(), dir.path() + QLatin1Char('/'));
            }
            // The language is set just for this save and reset before the comparisons, because a
            // failing QCOMPARE returns at once and would otherwise leave it changed.
            Module1::gSprachIndex = language;
            f.c.txtStartY->setText(QStringLiteral("-7"));
            pressCtrlS(f);
            Module1::gSprachIndex = 0;
            // Exactly one message: the "Quillmeter: " prefix plus the nothing-to-save text in the
            // chosen language.
            QCOMPARE(f.messages,
                     QStringList{QStringLiteral("Quillmeter: ") +
                                 qm::lang::MeldungLaden(QLatin1String(qm::lang::kNothingToSaveKey),
                                                        qint16(language))});
        }
        // Restored after the block, so the window is already destroyed when the folder changes
        // back.
        QDir::setCurrent(previous);
        // Hidden files are listed too, so a ".qlm" would be seen. Only the "project" row may leave
        // one, and its bytes must be the test's own.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, projectBytes.isNull() ? QStringList() : QStringList{QStringLiteral(".qlm")});
        if (!projectBytes.isNull())
            QCOMPARE(readBytes(project), projectBytes);
    }

    // A control character in the picture's name would break the project's lines: the save is
    // refused with a message that says why, and nothing is written.
    void controlCharacterInPictureNameIsNotSaved_data() {
        // Each row puts one control character into the picture's file name.
        QTest::addColumn<QString>("name");
        QTest::newRow("line feed") << QStringLiteral("a\nb.png");
        QTest::newRow("carriage return") << QStringLiteral("a\rb.png");
        QTest::newRow("tab") << QStringLiteral("a\tb.png");
        // Built by replace so the NUL becomes the second character of the name.
        QTest::newRow("NUL") << QString(QStringLiteral("a_b.png")).replace(u'_', QChar(0));
        // The literal is split so that "b" is not read as another hex digit of the \x1b escape.
        QTest::newRow("escape") << QStringLiteral("a\x1b"
                                                  "b.png");
    }

    void controlCharacterInPictureNameIsNotSaved() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString picture = paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        StartedForm f(picture);
        // Only the label changes; the loaded picture stays plot.bmp, so the save sees the bad
        // name.
        f.c.lblpfad->setText(dir.filePath(name)); // as if that picture had been opened
        pressCtrlS(f);
        // The message is in language 0, as the index is left at its default here.
        QCOMPARE(f.messages, QStringList{QStringLiteral("Quillmeter: ") +
                                         qm::lang::MeldungLaden(
                                             QLatin1String(qm::lang::kControlCharacterKey), 0)});
        // System entries are listed too, so any odd entry the save might create would show; only
        // the painted picture may be there.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("plot.bmp")});
    }

    // A file at the project's path that is no project of ours (or a link) is replaced only
    // when the user says so; Keep is the default and Escape's answer, and the next save asks
    // again.
    void foreignFileIsReplacedOnlyWhenAgreed_data() {
        // Enter presses the default button, which must be Keep, so that row, like Escape, keeps
        // the file.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("text, Escape") << "text"
                                      << "Escape" << 0 << false;
        QTest::newRow("text, Enter") << "text"
                                     << "Enter" << 0 << false;
        QTest::newRow("text, Keep") << "text"
                                    << "Keep" << 0 << false;
        QTest::newRow("text, Replace") << "text"
                                       << "Replace" << 0 << true;
        QTest::newRow("text, German, Escape") << "text"
                                              << "Escape" << 1 << false;
        QTest::newRow("picture bytes, Replace") << "picture"
                                                << "Replace" << 0 << true;
        QTest::newRow("FIFO, Escape") << "fifo"
                                      << "Escape" << 0 << false;
        QTest::newRow("FIFO, Replace") << "fifo"
                                       << "Replace" << 0 << true;
        QTest::newRow("link, Escape") << "link"
                                      << "Escape" << 0 << false;
        QTest::newRow("link, German, Replace") << "link"
                                               << "Replace" << 1 << true;
    }

    // For each kind of foreign entry, checks that the question is asked, that the answer is
    // obeyed, and that a second save asks again.
    void foreignFileIsReplacedOnlyWhenAgreed() {
        QFETCH(QString, what);
        QFETCH(QString, answer);
        QFETCH(int, language);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        // The link's target sits in its own folder, so writing through the link would change a
        // file outside dir.
        QTemporaryDir elsewhere;
        const QString picture = paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        const QString path = dir.filePath(QStringLiteral("plot.qlm"));
        const QString target = elsewhere.filePath(QStringLiteral("work.qlm"));
        // Foreign contents are either the picture's own bytes or a short text; neither is a
        // project.
        const QByteArray foreign = what == QLatin1String("picture")
                                       ? readBytes(picture)
                                       : QByteArray("someone else's notes\r\n");
        // A FIFO at the project path: opening it for writing could block, and it is no regular
        // file.
        if (what == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (what == QLatin1String("link")) {
            // path becomes a symbolic link to a real project elsewhere.
            Project().save(target); // a project of ours, elsewhere
            QVERIFY(QFile::link(target, path));
        } else {
            writeBytes(path, foreign);
        }
        const QByteArray targetBytes = readBytes(target);

        // The start finds plot.qlm beside the picture, but it is no project, and that notice is
        // cleared.
        StartedForm f(picture);
        f.messages.clear(); // the opening said that the file is no project
        Module1::gSprachIndex = language;
        const auto text = [language](const char *key) {
            return qm::lang::MeldungLaden(QLatin1String(key), qint16(language));
        };
        QStringList asked;
        // The question box runs its own event loop inside pressCtrlS, so this timer polls every 20
        // ms for the modal box and answers it. The first box gets the row's answer and the second
        // gets Escape.
        QTimer answerer;
        QStringList answers{answer, QStringLiteral("Escape")};
        connect(&answerer, &QTimer::timeout, &answerer, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Ignores ticks with no visible box, and boxes after both answers are used.
            if (!box || !box->isVisible() || answers.isEmpty())
                return;
            asked << box->text();
            // A failing QCOMPARE here returns only from the lambda; the box is then left
            // unanswered.
            QCOMPARE(box->buttons().size(), 2);
            QAbstractButton *keep = box->escapeButton();
            // Keep must be both the escape and the default button, so Escape and Enter both keep
            // the file.
            QVERIFY(keep && keep == box->defaultButton());
            QCOMPARE(keep->text(), text(qm::lang::kKeepKey));
            const QString a = answers.takeFirst();
            if (a == QLatin1String("Escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (a == QLatin1String("Enter")) {
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                // Keep and Replace are found by their translated captions.
                const QString caption =
                    text(a == QLatin1String("Keep") ? qm::lang::kKeepKey : qm::lang::kReplaceKey);
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == caption)
                        QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        answerer.start(20);
        pressCtrlS(f);
        // After a Replace the second save finds our own project, so it is not asked again; in the
        // other rows it asks again.
        pressCtrlS(f); // the answer is not remembered
        answerer.stop();
        Module1::gSprachIndex = 0;

        // The question names the project path in native separators; links have their own wording.
        const QString question = text(what == QLatin1String("link") ? qm::lang::kReplaceLinkKey
                                                                    : qm::lang::kReplaceForeignKey)
                                     .arg(QDir::toNativeSeparators(path));
        // With a replace, one question was asked; otherwise the same question was asked twice.
        QCOMPARE(asked, QStringList(replaced ? 1 : 2, question));
        QVERIFY(f.messages.isEmpty());
        const QFileInfo entry(path);
        if (replaced) {
            // The link or FIFO is replaced by a regular file, not written through.
            QVERIFY(entry.isFile() && !entry.isSymLink());
            QVERIFY(readBytes(path).startsWith("Bild:plot.bmp\r\n"));
        } else if (what == QLatin1String("fifo")) {
            // A kept FIFO still exists and is still no regular file.
            QVERIFY(!entry.isFile() && entry.exists());
        } else if (what == QLatin1String("link")) {
            QCOMPARE(entry.symLinkTarget(), target);
        } else {
            QCOMPARE(readBytes(path), foreign);
        }
        QCOMPARE(readBytes(target), targetBytes); // a link's target is never written
    }

    // A save cut by the file-size limit names the reason in the user's language; the old
    // project stays.
    void fileSizeLimitIsNamed_data() {
        // The reason must appear in English and in German.
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("German") << 1;
    }

    // A first save without a limit gives the reference project, which is over 64 bytes, so a
    // 64-byte limit must cut the next write.
    void fileSizeLimitIsNamed() {
        QFETCH(int, language);
        QTemporaryDir dir;
        const QString picture = paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        const QString project = dir.filePath(QStringLiteral("plot.qlm"));
        StartedForm f(picture);
        pressCtrlS(f);
        const QByteArray saved = readBytes(project);
        QVERIFY(saved.size() > 64);

        Module1::gSprachIndex = language;
        // Changes the list so the blocked save would differ from the file on disk.
        qm::setBoxText(f.c.txtErg, QStringLiteral("1.00\t2.00\r\n"));
        // Ignored, the signal turns into a failing write, as a full disk does.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Only the soft limit is lowered; the hard limit stays, so the old limits can be set back.
        const rlimit limited{64, old.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        pressCtrlS(f);
        // Limit, handler and language are restored before any comparison, since a failing QCOMPARE
        // returns at once.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        Module1::gSprachIndex = 0;

        // One message whose end is ": " plus the translated file-too-large reason.
        QCOMPARE(f.messages.size(), 1);
        const QString reason =
            qm::lang::MeldungLaden(QLatin1String(qm::lang::kFileTooLargeKey), qint16(language));
        QVERIFY2(f.messages.first().endsWith(QStringLiteral(": ") + reason),
                 qPrintable(f.messages.first()));
        // The old project must be byte for byte intact, so the cut save must not leave a partly
        // written file in its place.
        QCOMPARE(readBytes(project), saved);
    }

    // Reading stops at the end of the file; what was read before applies.
    void fileEndingEarlyStops_data() {
        // Counting the project's lines: 1–35 are values, 36–40 the point list (start, two lines,
        // empty line, end) and 41–45 the statistics. Cutting after 37 keeps only "1.50\t2.00", and
        // cutting after 42 keeps only "dX\t1.75".
        QTest::addColumn<int>("cutAfterLine");
        QTest::addColumn<QString>("txtStartX");
        QTest::addColumn<QString>("erg");
        QTest::addColumn<QString>("avg");
        const QString untouched = QStringLiteral("untouched\r\n");
        const QString erg = QStringLiteral("1.50\t2.00\r\n3.25\t4.75\r\n");
        const QString avg = QStringLiteral("dX\t1.75\r\ndY\t2.75\r\n");
        // 12 lines end inside the marker values, before txtStartX, which keeps the window's "0".
        QTest::newRow("within the markers") << 12 << "0" << untouched << untouched;
        QTest::newRow("after the value lines") << 35 << "1.5" << untouched << untouched;
        QTest::newRow("inside the point list")
            << 37 << "1.5" << QStringLiteral("1.50\t2.00\r\n") << untouched;
        QTest::newRow("before the statistics start") << 40 << "1.5" << erg << untouched;
        QTest::newRow("inside the statistics")
            << 42 << "1.5" << erg << QStringLiteral("dX\t1.75\r\n");
        // The whole text, with only the final CR LF of the end line missing.
        QTest::newRow("end line without line end") << -1 << "1.5" << erg << avg;
    }

    void fileEndingEarlyStops() {
        QFETCH(int, cutAfterLine);
        QFETCH(QString, txtStartX);
        QFETCH(QString, erg);
        QFETCH(QString, avg);
        QTemporaryDir dir;
        const QString picture = paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        Project p;
        // After the final CR LF, split leaves an empty last element; removeLast drops it.
        QStringList lines = p.text().split(kCrLf);
        lines.removeLast(); // after the last CR LF
        const QString text =
            cutAfterLine < 0 ? lines.join(kCrLf) : lines.mid(0, cutAfterLine).join(kCrLf) + kCrLf;
        const QString path = dir.filePath(QStringLiteral("cut.qlm"));
        writeBytes(path, text.toLatin1());

        StartedForm f;
        // Both lists start as "untouched" so unread lists can be told apart from read ones.
        qm::setBoxText(f.c.txtErg, QStringLiteral("untouched\r\n"));
        qm::setBoxText(f.c.txtAvg, QStringLiteral("untouched\r\n"));
        // Loading must finish within 10 seconds: at the file's end, reading has to stop rather
        // than wait for more lines.
        QElapsedTimer clock;
        clock.start();
        f->ProjektLaden(path);
        QVERIFY(clock.elapsed() < 10000);
        // The picture line is the first line, so it is read in every row.
        QCOMPARE(f.c.lblpfad->text(), picture);
        QCOMPARE(f->formWidth(), p.number("Form.Width:"));
        QCOMPARE(tw::left(f.c.lblXTick), p.number("lblXTick.Left:"));
        QCOMPARE(f.c.txtStartX->text(), txtStartX);
        QCOMPARE(qm::boxText(f.c.txtErg), erg);
        QCOMPARE(qm::boxText(f.c.txtAvg), avg);
    }

    // A project that cannot be written is reported; the window goes on as it was.
    void saveFailureIsReportedAndTheProgramGoesOn_data() {
        // The project's folder either does not exist or is a plain file.
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder missing") << "missing";
        QTest::newRow("folder is a file") << "afile";
    }

    void saveFailureIsReportedAndTheProgramGoesOn() {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        // The plain file that the "afile" row uses in place of a folder.
        writeBytes(dir.filePath(QStringLiteral("afile")), "x");
        const QString picture = paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        StartedForm f(picture);
        // Only the label points into the bad folder, so the save aims at dir/<folder>/plot.qlm.
        f.c.lblpfad->setText(dir.filePath(folder + QStringLiteral("/plot.bmp")));
        pressCtrlS(f);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages.first().startsWith(QStringLiteral("Quillmeter: ")));
        // The message must name the project path that failed.
        QVERIFY2(f.messages.first().contains(dir.filePath(folder + QStringLiteral("/plot.qlm"))),
                 qPrintable(f.messages.first()));
        // After the failure the window is still shown and still holds its picture.
        QVERIFY(f->isVisible());
        QVERIFY(f.c.imgBild->hasPicture());

        // With a good path again the save succeeds. The count stays at one, so it adds no message.
        f.c.lblpfad->setText(picture);
        pressCtrlS(f);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("plot.qlm"))));
    }

    // A window stored where no screen shows all of it is brought wholly onto the screen,
    // keeping its size where that fits.
    void windowOffScreenComesBack_data() {
        // Positions and sizes are twips, 15 per pixel in these rows: a width of 10500 is 700
        // pixels.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        // Rows depend on the primary screen. For an area 1920 pixels wide starting at x = 0,
        // right() is 1919, so the "right part" row stores a left of (1920 − 200) × 15 = 25800.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("far right") << "500000"
                                   << "450" << 10500.0f << 4500.0f;
        QTest::newRow("far left") << "-500000"
                                  << "450" << 10500.0f << 4500.0f;
        QTest::newRow("far below") << "600"
                                   << "400000" << 10500.0f << 4500.0f;
        QTest::newRow("title bar above the screen") << "600"
                                                    << "-3000" << 10500.0f << 4500.0f;
        QTest::newRow("wider than the screen") << "500000"
                                               << "450" << 200000.0f << 4500.0f;
        // 200 pixels of the 700-pixel-wide window stand beyond the right edge.
        QTest::newRow("right part beyond the edge")
            << QString::number((area.right() + 1 - 200) * 15) << "450" << 10500.0f << 4500.0f;
        // The screen's whole height, 96 pixels down: the bottom lies below the screen.
        QTest::newRow("as high as the screen, placed lower")
            << "600" << QString::number((area.top() + 96) * 15) << 10500.0f
            << float(area.height() * 15);
    }

    void windowOffScreenComesBack() {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(float, width);
        QFETCH(float, height);
        QTemporaryDir dir;
        paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        Project p;
        // Width and height are stored as text the way QString::number writes the floats.
        p.set("Form.Width:", QString::number(width));
        p.set("Form.Height:", QString::number(height));
        p.set("Form.Left:", left);
        p.set("Form.Top:", top);
        const QString path = dir.filePath(QStringLiteral("plot.qlm"));
        p.save(path);
        StartedForm f(path);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The whole frame, title bar included, must lie in the available area; the message prints
        // its geometry when it does not.
        QVERIFY2(area.contains(f->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(f->frameGeometry().x())
                                .arg(f->frameGeometry().y())
                                .arg(f->frameGeometry().width())
                                .arg(f->frameGeometry().height())));
        // Its size stays where it fits.
        QCOMPARE(f->formWidth(), std::min(width, float(area.width() * 15)));
        // The height is expected unchanged in every row, also for the row as high as the screen.
        QCOMPARE(f->formHeight(), height);
    }

    // A stored size is applied only where the window stays usable: its panels' controls shown
    // and no side beyond the largest screen. Any other value keeps the size the window had.
    void damagedSizeKeepsTheWindow_data() {
        // Each row says whether the stored width and height may be applied.
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("widthApplies");
        QTest::addColumn<bool>("heightApplies");
        QTest::newRow("usable") << "10500"
                                << "4500" << true << true;
        QTest::newRow("1e30 wide") << "1e30"
                                   << "4500" << false << true;
        QTest::newRow("3.4e37 wide") << "3.4E+37"
                                     << "4500" << false << true;
        QTest::newRow("no width") << "0"
                                  << "4500" << false << true;
        QTest::newRow("99999999 wide") << "99999999"
                                       << "4500" << false << true;
        QTest::newRow("negative width") << "-10500"
                                        << "4500" << false << true;
        QTest::newRow("too narrow for the top panel") << "6000"
                                                      << "4500" << false << true;
        QTest::newRow("no height") << "10500"
                                   << "0" << true << false;
        QTest::newRow("only the menu bar high") << "10500"
                                                << "900" << true << false;
        QTest::newRow("too low for the list") << "10500"
                                              << "2800" << true << false;
        QTest::newRow("higher than any screen") << "10500"
                                                << "400000" << true << false;
    }

    // Compares loading damaged values with loading the same project with those values empty, which
    // must leave the size as it was.
    void damagedSizeKeepsTheWindow() {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(bool, widthApplies);
        QFETCH(bool, heightApplies);
        QTemporaryDir dir;
        paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        // The window as a project without the refused values leaves it (an empty value is no
        // value), beside the window loading the project as stored.
        const auto load = [&dir](StartedForm &f, const QString &w, const QString &h) {
            f->setFormWidth(11000);
            f->setFormHeight(6000);
            Project p;
            p.set("Form.Width:", w);
            p.set("Form.Height:", h);
            const QString path = dir.filePath(QStringLiteral("plot.qlm"));
            p.save(path);
            // QVERIFY here returns only from the lambda when loading fails.
            QVERIFY(f->ProjektLaden(path));
        };
        StartedForm kept;
        // The reference window loads only the values expected to apply.
        load(kept, widthApplies ? width : QString(), heightApplies ? height : QString());
        StartedForm f;
        load(f, width, height);
        // A refused value must give exactly the size the reference window ended with.
        QCOMPARE(f->formWidth(), widthApplies ? width.toFloat() : kept->formWidth());
        QCOMPARE(f->formHeight(), heightApplies ? height.toFloat() : kept->formHeight());
        // Whatever was stored, the window, the list and the readout stay on the screen.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.contains(f->frameGeometry()));
        // The list must keep a real height, and the readout must stay shown.
        QVERIFY(f.c.txtErg->isVisible() && f.c.txtErg->height() > 0);
        QVERIFY(f.c.lblCoords->isVisible());
    }

    // A window that lies on the screen stays where it was put, also at the screen's edges.
    void windowOnTheScreenStays() {
        QTemporaryDir dir;
        paint(dir, QStringLiteral("plot.bmp"), {400, 300});
        // For an area 1080 pixels high starting at 0, bottom() is 1079, so top is (1080 − 300) ×
        // 15 = 11700 twips.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        Project p;
        p.set("Form.Width:", QStringLiteral("10500"));
        p.set("Form.Height:", QStringLiteral("4500"));
        // The 700 × 300-pixel window touches the right and the bottom edge.
        const float left = float(area.right() + 1 - 700) * 15;
        // A window flush with the right and the bottom edge lies wholly on the screen, so it must
        // not be moved.
        const float top = float(area.bottom() + 1 - 300) * 15;
        p.set("Form.Left:", QString::number(left));
        p.set("Form.Top:", QString::number(top));
        const QString path = dir.filePath(QStringLiteral("plot.qlm"));
        p.save(path);
        // The window is started with the project, which sets size and position on loading.
        StartedForm f(path);
        // Exact equality: the stored twips must come back unchanged.
        QCOMPARE(f->formLeft(), left);
        QCOMPARE(f->formTop(), top);
    }
};

// Creates the application object and runs each private slot, feeding each test the rows of its
// _data slot.
QTEST_MAIN(TestProjectWindow)
#include "tst_project_window.moc"
