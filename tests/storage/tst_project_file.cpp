/*
 * Tests the project file code end to end: writeProject turns a ProjectState into bytes,
 * readProject and readProjectFile turn bytes or a file back into a ProjectRead whose fields are
 * optionals, ProjektSpeichern saves next to the picture, and projectSaveTarget sorts whatever
 * already sits at the save path. The helpers sample and sampleLines hold one known state and the
 * exact lines it must produce, crlfFile encodes those lines, and compareAll checks every field
 * that comes back. The file format is read by line position, so many tests edit single entries of
 * sampleLines by index and then check how the reader handles the change. The default locale is
 * reset around each test, and the FIFO and device cases need POSIX mkfifo and /dev/zero.
 */
#include "common/ansi_codec.h"
#include "common/file_helpers.h"
#include "storage/project_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <sys/stat.h>

using namespace qm;

namespace {

// A known state and the file it must give, written out by hand.
ProjectState sample(const QString &picturePath = QStringLiteral("/pics/plot.bmp")) {
    // The fractional values 7200.5, 0.25, 4515.5 and 545.125 are exact in binary float, so a round
    // trip can compare them exactly. 0.1f is not exact, yet sampleLines expects "0.1", so the
    // writer must print the shortest form that reads back to the same float.
    ProjectState s;
    s.picturePath = picturePath;
    s.windowState = 2;
    s.formWidth = 9600;
    s.formHeight = 7200.5f;
    s.formLeft = -120;
    s.formTop = 0.25f;
    // Marker braces are in the order left, width, height, top, matching the Left, Width, Height,
    // Top lines in sampleLines; for example xAchse gives lblXAchse.Left:734 and
    // lblXAchse.Top:4515.5.
    s.xAchse = {734, 6000, 30, 4515.5f};
    s.xTick = {6704, 0.1f, 180, 4440};
    s.yAchse = {734, 30, 4000, 545};
    s.yTick = {659, 180, 30, 545.125f};
    s.txtStartX = QStringLiteral("0");
    s.txtStartY = QStringLiteral("-1.5");
    s.txtEndeX = QStringLiteral("100");
    s.txtEndeY = QStringLiteral("80");
    s.chkLogX = 1;
    s.chkLogY = 0;
    s.txtFormatX = QStringLiteral("0.00E+00");
    s.txtFormatY = QStringLiteral("0.00");
    s.txtAchsendicke = QStringLiteral("2");
    s.txtAchsenfarbe = QStringLiteral("12");
    s.txtMausCursorBild = QStringLiteral("2");
    s.txtMausCursorAchsen = QStringLiteral("5");
    s.chkBildStretch = 1;
    // Each point line ends in CR LF, so this list is written as two point lines plus the empty
    // line that its final CR LF and the writer's own line end produce together.
    s.txtErg = QStringLiteral("1.00\t2.00\r\n3.50\t4.25\r\n");
    // The micro and euro signs both fit in Windows-1252, so this text keeps the file single-byte;
    // writesTheFormatByteForByte checks for their one-byte forms.
    s.txtAvg = QStringLiteral("Mittelwert \u00b5\t2.50 \u20ac\r\n");
    return s;
}

QStringList sampleLines() {
    return {
        QStringLiteral("Bild:plot.bmp"),
        QStringLiteral("Form1.WindowState:2"),
        QStringLiteral("Form.Width:9600"),
        QStringLiteral("Form.Height:7200.5"),
        QStringLiteral("Form.Left:-120"),
        QStringLiteral("Form.Top:0.25"),
        QStringLiteral("lblXAchse.Left:734"),
        QStringLiteral("lblXAchse.Width:6000"),
        QStringLiteral("lblXAchse.Height:30"),
        QStringLiteral("lblXAchse.Top:4515.5"),
        QStringLiteral("lblXTick.Left:6704"),
        QStringLiteral("lblXTick.Width:0.1"),
        QStringLiteral("lblXTick.Height:180"),
        QStringLiteral("lblXTick.Top:4440"),
        QStringLiteral("lblYAchse.Left:734"),
        QStringLiteral("lblYAchse.Width:30"),
        QStringLiteral("lblYAchse.Height:4000"),
        QStringLiteral("lblYAchse.Top:545"),
        QStringLiteral("lblYTick.Left:659"),
        QStringLiteral("lblYTick.Width:180"),
        QStringLiteral("lblYTick.Height:30"),
        QStringLiteral("lblYTick.Top:545.125"),
        QStringLiteral("txtStartX:0"),
        QStringLiteral("txtStartY:-1.5"),
        QStringLiteral("txtEndeX:100"),
        QStringLiteral("txtEndeY:80"),
        QStringLiteral("chkLogX:1"),
        QStringLiteral("chkLogY:0"),
        QStringLiteral("txtFormatX:0.00E+00"),
        QStringLiteral("txtFormatY:0.00"),
        QStringLiteral("txtAchsendicke:2"),
        QStringLiteral("txtAchsenfarbe:12"),
        QStringLiteral("txtMausCursorBild:2"),
        QStringLiteral("txtMausCursorAchsen:5"),
        QStringLiteral("chkBildStretch:1"),
        QStringLiteral("//txtErg Anfang:"),
        QStringLiteral("1.00\t2.00"),
        QStringLiteral("3.50\t4.25"),
        QString(),
        QStringLiteral("txtErg Ende:\\\\"),
        QStringLiteral("//txtAvg Anfang:"),
        QStringLiteral("Mittelwert \u00b5\t2.50 \u20ac"),
        QString(),
        QStringLiteral("txtAvg Ende:\\\\"),
    };
}

// Lines joined with CR LF after each, in Windows-1252.
QByteArray crlfFile(const QStringList &lines) {
    // Every line gets a CR LF, the last one too, so n lines give n pairs and an empty QString
    // becomes a bare CR LF.
    QString text;
    for (const QString &l : lines)
        text += l + QLatin1String("\r\n");
    return ansi::encode(text);
}

// The read side is optional, so each expected float is wrapped; a value the reader left absent
// then fails the check instead of matching a default.
void compareMarker(const ProjectMarkerRead &r, const ProjectMarker &s) {
    QCOMPARE(r.left, std::optional<float>(s.left));
    QCOMPARE(r.width, std::optional<float>(s.width));
    QCOMPARE(r.height, std::optional<float>(s.height));
    QCOMPARE(r.top, std::optional<float>(s.top));
}

// Every value of s came back.
void compareAll(const ProjectRead &r, const ProjectState &s) {
    // The picture is compared as a full path, so the state must name a picture in the folder of
    // the project path given to the reader, for example /pics/plot.bmp with /pics/plot.qlm.
    QCOMPARE(r.picturePath, std::optional<QString>(s.picturePath));
    QCOMPARE(r.windowState, std::optional<int>(s.windowState));
    QCOMPARE(r.formWidth, std::optional<float>(s.formWidth));
    QCOMPARE(r.formHeight, std::optional<float>(s.formHeight));
    QCOMPARE(r.formLeft, std::optional<float>(s.formLeft));
    QCOMPARE(r.formTop, std::optional<float>(s.formTop));
    compareMarker(r.xAchse, s.xAchse);
    compareMarker(r.xTick, s.xTick);
    compareMarker(r.yAchse, s.yAchse);
    compareMarker(r.yTick, s.yTick);
    QCOMPARE(r.txtStartX, std::optional<QString>(s.txtStartX));
    QCOMPARE(r.txtStartY, std::optional<QString>(s.txtStartY));
    QCOMPARE(r.txtEndeX, std::optional<QString>(s.txtEndeX));
    QCOMPARE(r.txtEndeY, std::optional<QString>(s.txtEndeY));
    QCOMPARE(r.chkLogX, std::optional<int>(s.chkLogX));
    QCOMPARE(r.chkLogY, std::optional<int>(s.chkLogY));
    QCOMPARE(r.txtFormatX, std::optional<QString>(s.txtFormatX));
    QCOMPARE(r.txtFormatY, std::optional<QString>(s.txtFormatY));
    QCOMPARE(r.txtAchsendicke, std::optional<QString>(s.txtAchsendicke));
    QCOMPARE(r.txtAchsenfarbe, std::optional<QString>(s.txtAchsenfarbe));
    QCOMPARE(r.txtMausCursorBild, std::optional<QString>(s.txtMausCursorBild));
    QCOMPARE(r.txtMausCursorAchsen, std::optional<QString>(s.txtMausCursorAchsen));
    QCOMPARE(r.chkBildStretch, std::optional<int>(s.chkBildStretch));
    QCOMPARE(r.txtErg, std::optional<QString>(s.txtErg));
    QCOMPARE(r.txtAvg, std::optional<QString>(s.txtAvg));
}

// Returns true only when the file opens and every byte is written. An empty array counts as
// success, which is how empty files are made.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An empty array comes back both for a file that cannot be opened and for an empty file; the
// comparisons here do not tell the two apart.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each slot is a test case, and a slot ending in _data supplies the rows for the slot of the same
// name without that suffix.
class tst_ProjectFile : public QObject {
    Q_OBJECT

private slots:
    // roundTrip switches the default locale to German, and the writer follows the default locale's
    // decimal sign. Resetting to C before and after every test stops a comma from leaking into the
    // byte comparisons of other tests.
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The whole output must equal the hand-written lines, so any change to key names, order,
    // number format, line ends or encoding fails here first.
    void writesTheFormatByteForByte() {
        const QByteArray bytes = writeProject(sample());
        QCOMPARE(bytes, crlfFile(sampleLines()));
        // Windows-1252, one byte each for the micro and euro signs
        QVERIFY(bytes.contains("Mittelwert \xb5\t2.50 \x80\r\n"));
    }

    // heightLine is the line the file must contain under the row's locale: C writes "7200.5",
    // German writes "7200,5". The rest of roundTrip then checks that the reader, under the same
    // locale, gets 7200.5 back.
    void roundTrip_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QByteArray>("heightLine");
        QTest::newRow("point") << QLocale::c() << QByteArray("Form.Height:7200.5\r\n");
        QTest::newRow("German comma")
            << QLocale(QLocale::German, QLocale::Germany) << QByteArray("Form.Height:7200,5\r\n");
    }
    // This case goes through real files: ProjektSpeichern chooses the file name from the picture,
    // and readProjectFile resolves the picture name against the project's own folder.
    void roundTrip() {
        QFETCH(QLocale, locale);
        QFETCH(QByteArray, heightLine);
        QLocale::setDefault(locale);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const ProjectState s = sample(dir.filePath(QStringLiteral("plot.bmp")));
        const Module1::WriteResult written = ProjektSpeichern(s);
        // WriteResult tests true on success; on failure, reason holds the text shown in the test
        // log.
        QVERIFY2(written, qPrintable(written.reason));
        // The project file is the picture's path with its extension changed to .qlm, as
        // projectPath_data spells out.
        const QString project = dir.filePath(QStringLiteral("plot.qlm"));
        QVERIFY(readFile(project).contains(heightLine));
        const std::optional<ProjectRead> r = readProjectFile(project).project;
        QVERIFY(r);
        compareAll(*r, s);
    }

    // written lists the file lines between the opener and the end line. The list text is written
    // with its line breaks as CR LF, followed by one more CR LF. So "a\r\n" gives the lines "a"
    // and "", and an empty list gives a single empty line. On reading, empty lines are dropped and
    // every kept line gets a CR LF. For example, "\r\na\r\n\r\n\r\nb" is written as five lines but
    // reads back as "a\r\nb\r\n".
    void pointList_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("readBack");
        const QString two = QStringLiteral("1.00\t2.00\r\n3.00\t4.00\r\n");
        QTest::newRow("two lines")
            << two
            << QStringList{QStringLiteral("1.00\t2.00"), QStringLiteral("3.00\t4.00"), QString()}
            << two;
        QTest::newRow("empty") << QString() << QStringList{QString()} << QString();
        QTest::newRow("empty lines dropped, last line ended")
            << QStringLiteral("\r\na\r\n\r\n\r\nb")
            << QStringList{QString(), QStringLiteral("a"), QString(), QString(),
                           QStringLiteral("b")}
            << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("bare LF written as CR LF")
            << QStringLiteral("a\nb\n")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()}
            << QStringLiteral("a\r\nb\r\n");
    }
    // The expected file keeps sample lines up to the point-list opener and then rebuilds both
    // blocks from the row's lines, because txtErg and txtAvg both get the same list.
    void pointList() {
        QFETCH(QString, list);
        QFETCH(QStringList, written);
        QFETCH(QString, readBack);
        ProjectState s = sample();
        s.txtErg = list;
        s.txtAvg = list;
        QStringList lines = sampleLines().mid(0, 36);
        lines << written << QStringLiteral("txtErg Ende:\\\\") << QStringLiteral("//txtAvg Anfang:")
              << written << QStringLiteral("txtAvg Ende:\\\\");
        const QByteArray bytes = writeProject(s);
        QCOMPARE(bytes, crlfFile(lines));
        const std::optional<ProjectRead> r =
            readProject(bytes, QStringLiteral("/pics/plot.qlm")).project;
        QVERIFY(r);
        QCOMPARE(r->txtErg, std::optional<QString>(readBack));
        QCOMPARE(r->txtAvg, std::optional<QString>(readBack));
    }

    // Lines are taken by position: without line 4 every later line lands one place early.
    void missingValueLine() {
        // Form.Width still matches its slot. From there on, each slot holds the following key, so
        // every numeric and check field fails on the key and stays absent. Each text field instead
        // keeps the whole foreign line, for example txtStartX gets "txtStartY:-1.5". The reader
        // does not resynchronise: the slot of the point-list opener takes "1.00\t2.00", so only
        // the second point reaches txtErg.
        QStringList lines = sampleLines();
        lines.removeAt(3); // Form.Height
        const std::optional<ProjectRead> r =
            readProject(crlfFile(lines), QStringLiteral("/pics/plot.qlm")).project;
        QVERIFY(r);
        QCOMPARE(r->picturePath, std::optional<QString>(QStringLiteral("/pics/plot.bmp")));
        QCOMPARE(r->windowState, std::optional<int>(2));
        QCOMPARE(r->formWidth, std::optional<float>(9600));
        for (const std::optional<float> *f :
             {&r->formHeight, &r->formLeft, &r->formTop, &r->xAchse.left, &r->xAchse.width,
              &r->xAchse.height, &r->xAchse.top, &r->xTick.left, &r->xTick.width, &r->xTick.height,
              &r->xTick.top, &r->yAchse.left, &r->yAchse.width, &r->yAchse.height, &r->yAchse.top,
              &r->yTick.left, &r->yTick.width, &r->yTick.height, &r->yTick.top})
            QVERIFY(!f->has_value());
        // The check slots receive "chkLogY:0", "txtFormatX:0.00E+00" and "//txtErg Anfang:", none
        // of which carries the slot's own key.
        QVERIFY(!r->chkLogX && !r->chkLogY && !r->chkBildStretch);
        QCOMPARE(r->txtStartX, std::optional<QString>(QStringLiteral("txtStartY:-1.5")));
        QCOMPARE(r->txtStartY, std::optional<QString>(QStringLiteral("txtEndeX:100")));
        QCOMPARE(r->txtEndeX, std::optional<QString>(QStringLiteral("txtEndeY:80")));
        QCOMPARE(r->txtEndeY, std::optional<QString>(QStringLiteral("chkLogX:1")));
        QCOMPARE(r->txtFormatX, std::optional<QString>(QStringLiteral("txtFormatY:0.00")));
        QCOMPARE(r->txtFormatY, std::optional<QString>(QStringLiteral("txtAchsendicke:2")));
        QCOMPARE(r->txtAchsendicke, std::optional<QString>(QStringLiteral("txtAchsenfarbe:12")));
        QCOMPARE(r->txtAchsenfarbe, std::optional<QString>(QStringLiteral("txtMausCursorBild:2")));
        QCOMPARE(r->txtMausCursorBild,
                 std::optional<QString>(QStringLiteral("txtMausCursorAchsen:5")));
        QCOMPARE(r->txtMausCursorAchsen,
                 std::optional<QString>(QStringLiteral("chkBildStretch:1")));
        // the first point was taken for line 36
        QCOMPARE(r->txtErg, std::optional<QString>(QStringLiteral("3.50\t4.25\r\n")));
        QCOMPARE(r->txtAvg,
                 std::optional<QString>(QStringLiteral("Mittelwert \u00b5\t2.50 \u20ac\r\n")));
    }

    // The rows pin how values are read. Integers round half to even (2.5 to 2, 1.5 to 2). "-0" is
    // accepted as a float. An empty value gives an empty text but no number. Every copy of the key
    // is removed, not only a leading one. Text after the key is kept exactly, blanks included.
    // Under a foreign or differently cased key a number is absent while a text keeps the whole
    // line. 1e12 does not fit an int and 1e39 lies beyond the largest float, so both are absent.
    void valueConversion_data() {
        QTest::addColumn<QString>("line2");  // Form1.WindowState
        QTest::addColumn<QString>("line3");  // Form.Width
        QTest::addColumn<QString>("line23"); // txtStartX
        QTest::addColumn<std::optional<int>>("windowState");
        QTest::addColumn<std::optional<float>>("formWidth");
        QTest::addColumn<QString>("txtStartX");
        using OI = std::optional<int>;
        using OF = std::optional<float>;
        // The two C++ string literals become the QString columns through Qt's conversion from
        // const char*.
        QTest::newRow("halves to even 2.5") << "Form1.WindowState:2.5"
                                            << "Form.Width:1.5"
                                            << "txtStartX:0" << OI(2) << OF(1.5f) << "0";
        QTest::newRow("halves to even 1.5") << "Form1.WindowState:1.5"
                                            << "Form.Width:-0"
                                            << "txtStartX:" << OI(2) << OF(0.0f) << "";
        QTest::newRow("key twice") << "Form1.WindowState:Form1.WindowState:1"
                                   << "Form.Width:Form.Width:12"
                                   << "txtStartX:txtStartX:7" << OI(1) << OF(12) << "7";
        QTest::newRow("no number") << "Form1.WindowState:abc"
                                   << "Form.Width:"
                                   << "txtStartX: 5 junk" << OI() << OF() << " 5 junk";
        QTest::newRow("other key") << "Form.Width:3"
                                   << "Form.Height:4"
                                   << "txtEndeX:5" << OI() << OF() << "txtEndeX:5";
        QTest::newRow("too large for its type") << "Form1.WindowState:1e12"
                                                << "Form.Width:1e39"
                                                << "txtStartX:1e39" << OI() << OF() << "1e39";
        QTest::newRow("key in other case") << "form1.windowstate:1"
                                           << "FORM.WIDTH:1"
                                           << "TXTSTARTX:1" << OI() << OF() << "TXTSTARTX:1";
    }
    void valueConversion() {
        QFETCH(QString, line2);
        QFETCH(QString, line3);
        QFETCH(QString, line23);
        QStringList lines = sampleLines();
        lines[1] = line2;
        lines[2] = line3;
        lines[22] = line23;
        const std::optional<ProjectRead> r =
            readProject(crlfFile(lines), QStringLiteral("/pics/plot.qlm")).project;
        QVERIFY(r);
        QTEST(r->windowState, "windowState");
        QTEST(r->formWidth, "formWidth");
        QTEST(*r->txtStartX, "txtStartX");
        // Because lines are taken by position, a bad value must use up exactly its own line; a
        // shifted reader would spoil Form.Height.
        QCOMPARE(r->formHeight, std::optional<float>(7200.5f)); // the neighbours are untouched
    }

    // Only the file-name part of the Bild value is used, joined to the folder of the project path.
    // Folder parts are dropped, including "..", so "../../etc/x.bmp" becomes /pics/x.bmp. The
    // result is an empty path when no name is left, when the name exceeds 255 characters (251 +
    // ".bmp" is 255 and passes, 256 does not), or when it holds a control character: C0, tab, DEL
    // or C1.
    void picturePath_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("picture");
        QTest::newRow("copied project keeps its picture") << "/pics/plot2.qlm"
                                                          << "Bild:plot.bmp"
                                                          << "/pics/plot.bmp";
        QTest::newRow("folder of the project, not of the picture") << "/elsewhere/plot.qlm"
                                                                   << "Bild:/pics/plot.bmp"
                                                                   << "/elsewhere/plot.bmp";
        QTest::newRow("no way out of the folder") << "/pics/plot.qlm"
                                                  << "Bild:../../etc/x.bmp"
                                                  << "/pics/x.bmp";
        QTest::newRow("dot dot alone") << "/pics/plot.qlm"
                                       << "Bild:.."
                                       << "";
        QTest::newRow("empty clears the picture") << "/pics/plot.qlm"
                                                  << "Bild:"
                                                  << "";
        QTest::newRow("longest file name") << "/pics/plot.qlm"
                                           << "Bild:" + QString(251, u'a') + ".bmp"
                                           << "/pics/" + QString(251, u'a') + ".bmp";
        QTest::newRow("name longer than any file system holds")
            << "/pics/plot.qlm"
            << "Bild:" + QString(252, u'a') + ".bmp"
            << "";
        QTest::newRow("control character") << "/pics/plot.qlm"
                                           << "Bild:plot\x01.bmp"
                                           << "";
        QTest::newRow("tab") << "/pics/plot.qlm"
                             << "Bild:plot\t.bmp"
                             << "";
        QTest::newRow("delete") << "/pics/plot.qlm"
                                << "Bild:\x7f.bmp"
                                << "";
        QTest::newRow("C1 control") << "/pics/plot.qlm" << QStringLiteral("Bild:a\u0081.bmp") << "";
        QTest::newRow("folder only") << "/pics/plot.qlm"
                                     << "Bild:sub/"
                                     << "";
        // All three copies of "Bild:" are removed, even inside the name, leaving "plot.bmp".
        QTest::newRow("every key removed") << "/pics/plot.qlm"
                                           << "Bild:Bild:plot.Bild:bmp"
                                           << "/pics/plot.bmp";
        // A relative project path yields a relative picture path with no folder in front.
        QTest::newRow("relative project") << "plot.qlm"
                                          << "Bild:plot.bmp"
                                          << "plot.bmp";
    }
    void picturePath() {
        QFETCH(QString, project);
        QFETCH(QString, line1);
        QStringList lines = sampleLines();
        lines[0] = line1;
        const std::optional<ProjectRead> r = readProject(crlfFile(lines), project).project;
        QVERIFY(r);
        // value_or turns an absent path into "<absent>", which differs from the empty string the
        // rejected rows expect; no row expects absence.
        QTEST(r->picturePath.value_or(QStringLiteral("<absent>")), "picture");
    }

    // projectPathFor replaces only the extension after the last dot of the file name, or appends
    // .qlm when there is none. A dot in a folder name does not count, and ".QLM" becomes ".qlm".
    // An empty picture gives ".qlm". line1 is the first line the writer must produce: "Bild:" plus
    // name and extension only.
    void projectPath_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("line1");
        QTest::newRow("extension exchanged") << "/pics/plot.bmp"
                                             << "/pics/plot.qlm"
                                             << "Bild:plot.bmp";
        QTest::newRow("no extension") << "/pics/plot"
                                      << "/pics/plot.qlm"
                                      << "Bild:plot";
        QTest::newRow("dot in the folder") << "/my.pics/plot"
                                           << "/my.pics/plot.qlm"
                                           << "Bild:plot";
        QTest::newRow("only the last extension") << "/a.bmp/b.tar.gz"
                                                 << "/a.bmp/b.tar.qlm"
                                                 << "Bild:b.tar.gz";
        QTest::newRow("project itself") << "/pics/plot.QLM"
                                        << "/pics/plot.qlm"
                                        << "Bild:plot.QLM";
        QTest::newRow("empty") << ""
                               << ".qlm"
                               << "Bild:";
    }
    void projectPath() {
        QFETCH(QString, picture);
        QFETCH(QString, line1);
        QTEST(projectPathFor(picture), "project");
        const QByteArray bytes = writeProject(sample(picture));
        QVERIFY(bytes.startsWith(line1.toUtf8() + "\r\nForm1.WindowState:"));
    }

    // Windows-1252 whenever it can hold every text, else UTF-8 with a byte-order mark.
    void encoding_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("utf8");
        // Each row varies the picture name and the point list, because either one alone can force
        // UTF-8.
        QTest::newRow("Western European") << QStringLiteral("/p/Kurve_\u00e4\u20ac.bmp")
                                          << QStringLiteral("\u00b5m\t\u00b0C\r\n") << false;
        QTest::newRow("Cyrillic picture")
            << QStringLiteral("/p/\u0433\u0440\u0430\u0444\u0438\u043a.bmp")
            << QStringLiteral("1\t2\r\n") << true;
        QTest::newRow("Chinese point list")
            << QStringLiteral("/p/plot.bmp") << QStringLiteral("\u56fe\t\u00e4\r\n") << true;
        // U+0081 does not force UTF-8: ansi::encode holds it, and the check on txtErg proves that
        // it decodes back to the same character.
        QTest::newRow("undefined 1252 byte position")
            << QStringLiteral("/p/plot.bmp") << QStringLiteral("\u0081\r\n") << false;
    }
    void encoding() {
        QFETCH(QString, picture);
        QFETCH(QString, list);
        QFETCH(bool, utf8);
        ProjectState s = sample(picture);
        s.txtErg = list;
        const QByteArray bytes = writeProject(s);

        // The expected file keeps the first 36 sample lines with the picture line rebuilt from
        // PfadZerlegen's name and endung. The row's list is split on CR LF, and its trailing empty
        // element becomes the empty line before the end line. Then comes everything from the
        // txtErg end line on (index 39).
        QStringList lines = sampleLines().mid(0, 36);
        lines[0] = QLatin1String("Bild:") + Module1::PfadZerlegen(picture).name +
                   Module1::PfadZerlegen(picture).endung;
        lines << list.split(QLatin1String("\r\n")) << sampleLines().mid(39);
        QString text;
        for (const QString &l : lines)
            text += l + QLatin1String("\r\n");
        // EF BB BF is the UTF-8 byte-order mark, and it is the only difference from the
        // Windows-1252 form apart from the encoding of the text.
        QCOMPARE(bytes, utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : ansi::encode(text));

        // Every row's picture sits in /p, so resolving its name against /p/x.qlm must give back
        // the full original path.
        const std::optional<ProjectRead> r = readProject(bytes, QStringLiteral("/p/x.qlm")).project;
        QVERIFY(r);
        QCOMPARE(r->picturePath, std::optional<QString>(picture));
        QCOMPARE(r->txtErg, std::optional<QString>(list));
    }

    // A file that ends before its last end line gives what it holds; nothing is waited for.
    void endsEarly_data() {
        // formTop and chkBildStretch are expected presence flags; the two point-list columns are
        // expected optionals.
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("lastLineEnded");
        QTest::addColumn<bool>("formTop");
        QTest::addColumn<bool>("chkBildStretch");
        QTest::addColumn<std::optional<QString>>("txtErg");
        QTest::addColumn<std::optional<QString>>("txtAvg");
        using OS = std::optional<QString>;
        const OS fullErg = QStringLiteral("1.00\t2.00\r\n3.50\t4.25\r\n");
        // Five lines end with Form.Left, so formLeft is present and formTop is not.
        QTest::newRow("five lines") << 5 << true << false << false << OS() << OS();
        QTest::newRow("value lines only") << 35 << true << true << true << OS() << OS();
        // A last value line without CR LF is still read.
        QTest::newRow("last value line unended") << 35 << false << true << true << OS() << OS();
        // Stopping inside a list gives the lines read so far, each ending in CR LF.
        QTest::newRow("inside the point list")
            << 37 << true << true << true << OS(QStringLiteral("1.00\t2.00\r\n")) << OS();
        QTest::newRow("after the point list") << 40 << true << true << true << fullErg << OS();
        // Once the statistics opener has been read, txtAvg is present even when it is empty.
        QTest::newRow("statistics started")
            << 41 << true << true << true << fullErg << OS(QString());
        // An unended statistics line is kept and still gets its CR LF.
        QTest::newRow("statistics unended")
            << 42 << false << true << true << fullErg
            << OS(QStringLiteral("Mittelwert \u00b5\t2.50 \u20ac\r\n"));
    }
    void endsEarly() {
        QFETCH(int, lineCount);
        QFETCH(bool, lastLineEnded);
        // chop(2) removes the final CR LF to make an unended last line.
        QByteArray bytes = crlfFile(sampleLines().mid(0, lineCount));
        if (!lastLineEnded)
            bytes.chop(2);
        const std::optional<ProjectRead> r =
            readProject(bytes, QStringLiteral("/pics/plot.qlm")).project;
        QVERIFY(r);
        QCOMPARE(r->picturePath, std::optional<QString>(QStringLiteral("/pics/plot.bmp")));
        QCOMPARE(r->formLeft, std::optional<float>(-120));
        QTEST(r->formTop.has_value(), "formTop");
        QTEST(r->chkBildStretch.has_value(), "chkBildStretch");
        QTEST(r->txtErg, "txtErg");
        QTEST(r->txtAvg, "txtAvg");
    }

    // Index 35 is the point-list opener and index 40 is the line after the txtErg end line.
    // Neither ends a block when it looks like an end line: the point list still reads normally,
    // and "kept", inserted after index 40, becomes the first statistics line.
    void skippedLines() {
        QStringList lines = sampleLines();
        lines[35] = QStringLiteral("txtErg Ende:\\ anything"); // line 36, not examined
        lines[40] = QStringLiteral("txtAvg Ende:\\\\");        // the line after the end line
        lines.insert(41, QStringLiteral("kept"));
        const std::optional<ProjectRead> r =
            readProject(crlfFile(lines), QStringLiteral("/pics/plot.qlm")).project;
        QVERIFY(r);
        QCOMPARE(r->txtErg, std::optional<QString>(QStringLiteral("1.00\t2.00\r\n3.50\t4.25\r\n")));
        QCOMPARE(r->txtAvg, std::optional<QString>(
                                QStringLiteral("kept\r\nMittelwert \u00b5\t2.50 \u20ac\r\n")));

        // line 36 as the end line: the point list is empty and the next line is skipped
        lines = sampleLines().mid(0, 35);
        lines << QStringLiteral("txtErg Ende:\\\\") << QStringLiteral("skipped")
              << QStringLiteral("stat") << QStringLiteral("txtAvg Ende:\\\\");
        const std::optional<ProjectRead> r2 =
            readProject(crlfFile(lines), QStringLiteral("/pics/plot.qlm")).project;
        QVERIFY(r2);
        QCOMPARE(r2->txtErg, std::optional<QString>(QString()));
        QCOMPARE(r2->txtAvg, std::optional<QString>(QStringLiteral("stat\r\n")));
    }

    // Lone CR and lone LF end lines too; past the head lines a NUL is an ordinary character.
    void lineEndsAndNul() {
        // Replaces "3.50\t4.25" with a 10-byte value that holds a NUL; the explicit length keeps
        // the NUL, which the character literal alone would cut off.
        QByteArray bytes = crlfFile(sampleLines());
        bytes.replace("3.50\t4.25", QByteArray("3.50\t4\0.25", 10));
        QByteArray mixed;
        bool lf = false;
        // Every line end of crlfFile is CR LF. Dropping each LF and turning every other CR into LF
        // makes the line ends alternate lone LF, lone CR, starting with LF.
        for (char c : bytes) {
            if (c == '\n')
                continue;
            mixed += c == '\r' ? ((lf = !lf) ? '\n' : '\r') : c;
        }
        const std::optional<ProjectRead> r =
            readProject(mixed, QStringLiteral("/pics/plot.qlm")).project;
        QVERIFY(r);
        ProjectState expected = sample();
        // 23 is 11 characters for "1.00\t2.00\r\n" plus 12 for the line with the NUL; the reader
        // restores CR LF on both lines.
        expected.txtErg = QString::fromLatin1("1.00\t2.00\r\n3.50\t4\0.25\r\n", 23);
        compareAll(*r, expected);
    }

    // A byte-order mark chooses the decoding; what does not start with its picture line, or
    // holds NUL characters before the point list, is no project and gives no values.
    void projectOrNot_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ProjectFileStatus>("status");
        // The decoded sample text is re-encoded below as UTF-8 and UTF-16, so every encoding row
        // holds the same content.
        const QString text = ansi::decode(crlfFile(sampleLines()));
        const auto utf16 = [&](QStringConverter::Encoding e) {
            return QByteArray(QStringEncoder(e)(text));
        };
        const auto read = ProjectFileStatus::Read;
        const auto notOne = ProjectFileStatus::NotAProject;
        const QByteArray file = crlfFile(sampleLines());
        QTest::newRow("Windows-1252") << file << read;
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << read;
        QTest::newRow("UTF-16 LE with mark")
            << "\xFF\xFE" + utf16(QStringConverter::Utf16LE) << read;
        QTest::newRow("UTF-16 BE with mark")
            << "\xFE\xFF" + utf16(QStringConverter::Utf16BE) << read;
        // Without a mark the reader does not try UTF-16, and a mark that does not match the byte
        // order does not decode to a picture line.
        QTest::newRow("UTF-16 LE without mark") << utf16(QStringConverter::Utf16LE) << notOne;
        QTest::newRow("UTF-16 BE with the LE mark")
            << "\xFF\xFE" + utf16(QStringConverter::Utf16BE) << notOne;
        // No bytes gives the separate status Empty, not NotAProject.
        QTest::newRow("empty") << QByteArray() << ProjectFileStatus::Empty;
        QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << notOne;
        QTest::newRow("another program's text") << QByteArray("[Language]\t1\r\n") << notOne;
        // mid(15) drops "Bild:plot.bmp" and its CR LF (13 + 2 bytes), so only the key's case
        // differs.
        QTest::newRow("key in other case") << "bild:plot.bmp\r\n" + file.mid(15) << notOne;
        QTest::newRow("blank before the key") << " " + file << notOne;
        QTest::newRow("empty first line") << "\r\n" + file << notOne;
        // The picture line alone, without a line end, is enough for Read.
        QTest::newRow("picture line alone") << QByteArray("Bild:plot.bmp") << read;
        QByteArray nul2 = file;
        // The replacement is the same key with a NUL in place of the value's single digit, 18 + 1
        // bytes.
        nul2.replace("Form1.WindowState:2", QByteArray("Form1.WindowState:\0", 19));
        QTest::newRow("NUL in line 2") << nul2 << notOne;
        QTest::newRow("NUL in line 1") << QByteArray("Bild:a\0.bmp\r\n", 13) << notOne;
        QStringList lines = sampleLines();
        lines[35] = QString::fromLatin1("\0", 1);
        QTest::newRow("NUL in line 36") << crlfFile(lines) << notOne;
        lines = sampleLines();
        lines[36] = QString::fromLatin1("\0", 1);
        QTest::newRow("NUL in line 37") << crlfFile(lines) << read;
    }
    void projectOrNot() {
        QFETCH(QByteArray, bytes);
        QFETCH(ProjectFileStatus, status);
        const ProjectFileRead r = readProject(bytes, QStringLiteral("/pics/plot.qlm"));
        QCOMPARE(r.status, status);
        // A project is given exactly when the status is Read.
        QCOMPARE(r.project.has_value(), status == ProjectFileStatus::Read);
        // Only full sample files are compared: size above 100 excludes "picture line alone", and
        // the NUL rows hold content that differs from sample().
        if (r.project && bytes.size() > 100 && !QByteArray(QTest::currentDataTag()).contains("NUL"))
            compareAll(*r.project, sample());
    }

    // Damaged or huge input never crashes or hangs, and reading stays linear.
    void hostileInput_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("project");
        QByteArray random(5 * 1024 * 1024, Qt::Uninitialized);
        // A fixed seed makes the random rows the same on every run.
        QRandomGenerator gen(4711);
        for (char &c : random)
            c = static_cast<char>(gen.bounded(256));
        QTest::newRow("5 MB random") << random << false;
        QTest::newRow("5 MB random after the key") << "Bild:" + random << false;

        // Each entry is "1.00\t2.00" plus CR LF and an empty line, 13 bytes. Empty lines are
        // dropped on reading, so txtErg must hold 200000 × 11 characters.
        QByteArray longList = crlfFile(sampleLines().mid(0, 36));
        longList.reserve(longList.size() + 200000 * 13);
        for (int i = 0; i < 200000; ++i)
            longList += "1.00\t2.00\r\n\r\n";
        longList += "txtErg Ende:\\\\\r\n";
        QTest::newRow("200000-line point list") << longList << true;

        // The first line is longer than any allowed name, yet the status stays Read; the test
        // checks only that picturePath is present, not that it is non-empty.
        QTest::newRow("20 MB first line") << "Bild:" + QByteArray(20 * 1024 * 1024, 'x') + "\r\n"
                                          << true;
        // Removing every copy of the key from this line leaves nothing, and the removal must stay
        // linear rather than rescanning after each copy.
        QTest::newRow("20 MB of keys")
            << "Bild:" + QByteArray("Bild:").repeated(4 * 1024 * 1024) << true;
        // The window-state value is far outside int range; the file must still be a project.
        QTest::newRow("20 MB number line")
            << "Bild:a\r\nForm1.WindowState:" + QByteArray(20 * 1024 * 1024, '1') << true;
        QTest::newRow("20 MB UTF-16 first line")
            << "\xFF\xFE" + QByteArray("B\0i\0l\0d\0:\0", 10) + QByteArray(20 * 1024 * 1024, 'x')
            << true;
        // A file of only NUL bytes is no project, while the same bytes after the point-list opener
        // still give Read.
        QTest::newRow("NUL bytes") << QByteArray(1024 * 1024, '\0') << false;
        QTest::newRow("NUL bytes in the point list")
            << crlfFile(sampleLines().mid(0, 36)) + QByteArray(1024 * 1024, '\0') << true;
        // A million lone CR followed by a million lone LF make many empty lines, and they must not
        // make splitting quadratic.
        QTest::newRow("lone line ends")
            << "Bild:" + QByteArray(1024 * 1024, '\r') + QByteArray(1024 * 1024, '\n') << true;
        QTest::newRow("BOM and broken UTF-8") << "\xEF\xBB\xBF"
                                                 "Bild:" +
                                                     QByteArray(1024, '\xff')
                                              << true;
    }
    void hostileInput() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, project);
        // processor time, so a busy machine does not fail the test; quadratic work takes minutes
        const std::clock_t start = std::clock();
        const ProjectFileRead r = readProject(bytes, QStringLiteral("/pics/x.qlm"));
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        // Every row expects either Read or NotAProject, never Empty or an error status.
        QCOMPARE(r.status, project ? ProjectFileStatus::Read : ProjectFileStatus::NotAProject);
        // The short-circuit dereferences r.project only on rows that expect a project.
        QVERIFY(!project || r.project->picturePath);
        QVERIFY2(seconds < 3, qPrintable(QString::number(seconds)));
        // Only this row checks a size, because it is the one whose point list has a known length.
        if (QTest::currentDataTag() == QLatin1String("200000-line point list"))
            QCOMPARE(r.project->txtErg->size(), 200000 * 11);
    }

    // Only a regular file is opened: a FIFO would block and a device would never end.
    void readingFiles() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto status = [](const QString &path) { return readProjectFile(path).status; };
        const QString missing = dir.filePath(QStringLiteral("missing.qlm"));
        // A missing path is reported without the file being created, and an empty path counts as
        // missing.
        QCOMPARE(status(missing), ProjectFileStatus::Missing);
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(status(QString()), ProjectFileStatus::Missing);
        // A directory is Unreadable rather than Missing.
        QCOMPARE(status(dir.path()), ProjectFileStatus::Unreadable);

        const QString empty = dir.filePath(QStringLiteral("empty.qlm"));
        QVERIFY(writeFile(empty, {}));
        QCOMPARE(status(empty), ProjectFileStatus::Empty);

        // over the size limit: refused as unreadable, though it starts like a project
        const QString huge = dir.filePath(QStringLiteral("huge.qlm"));
        QVERIFY(writeFile(huge, "Bild:plot.bmp\r\n"));
        QFile f(huge);
        // Resizing pads the file with zero bytes one past Module1::kMaxTextFileBytes, so the file
        // is refused by its size even though its first line is a valid picture line.
        QVERIFY(f.resize(Module1::kMaxTextFileBytes + 1));
        QCOMPARE(status(huge), ProjectFileStatus::Unreadable);

        const QString fifo = dir.filePath(QStringLiteral("fifo.qlm"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // A FIFO that the reader opened for reading would block with no writer and hang the test
        // here.
        QCOMPARE(status(fifo), ProjectFileStatus::Unreadable);
        const QString zero = dir.filePath(QStringLiteral("zero.qlm"));
        // The link points at a device, so the check must apply to what the link leads to, not to
        // the link itself.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
        QCOMPARE(status(zero), ProjectFileStatus::Unreadable);

        const QString picture = dir.filePath(QStringLiteral("picture.qlm"));
        QVERIFY(writeFile(picture, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
        QCOMPARE(status(picture), ProjectFileStatus::NotAProject);
        QVERIFY(!readProjectFile(picture).project);

        const QString good = dir.filePath(QStringLiteral("good.qlm"));
        QVERIFY(writeFile(good, crlfFile(sampleLines())));
        QCOMPARE(status(good), ProjectFileStatus::Read);
        const std::optional<ProjectRead> r = readProjectFile(good).project;
        QVERIFY(r);
        // The good file's picture line is resolved against the temporary folder, so the expected
        // state uses that folder's plot.bmp.
        compareAll(*r, sample(dir.filePath(QStringLiteral("plot.bmp"))));
    }

    void saving() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString project = dir.filePath(QStringLiteral("plot.qlm"));

        // an older, longer file is replaced whole
        QVERIFY(writeFile(project, QByteArray(100000, 'z')));
        ProjectState s = sample(dir.filePath(QStringLiteral("plot.bmp")));
        QVERIFY(ProjektSpeichern(s));
        QCOMPARE(readFile(project), writeProject(s));
        // Only plot.qlm may remain, so a save leaves no other file beside the project.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plot.qlm")});

        // a folder that does not exist: a failure with a reason
        s.picturePath = dir.filePath(QStringLiteral("no/such/folder/plot.bmp"));
        Module1::WriteResult written = ProjektSpeichern(s);
        QVERIFY(!written);
        QVERIFY(!written.reason.isEmpty());

        // the project name taken by a folder: that folder and its content stay
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("taken.qlm")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("taken.qlm/inside")), "keep"));
        s.picturePath = dir.filePath(QStringLiteral("taken.bmp"));
        written = ProjektSpeichern(s);
        QVERIFY(!written);
        QVERIFY(!written.reason.isEmpty());
        QCOMPARE(readFile(dir.filePath(QStringLiteral("taken.qlm/inside"))), QByteArray("keep"));
        // The failed saves above must not touch the project that was saved earlier.
        QCOMPARE(readFile(project), writeProject(sample(dir.filePath(QStringLiteral("plot.bmp")))));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plot.qlm")});
    }

    // A control character in the picture's name would break line 1 into several lines (or, a
    // NUL, cut the file name): nothing is written.
    void controlCharacterInPictureName_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("line feed") << QStringLiteral("a\nb.png");
        QTest::newRow("carriage return") << QStringLiteral("a\rb.png");
        QTest::newRow("tab") << QStringLiteral("a\tb.png");
        // Puts a NUL character in place of the underscore, giving a name with a NUL in the middle.
        QTest::newRow("NUL") << QString(QStringLiteral("a_b.png")).replace(u'_', QChar(0));
        // The literal is split because the hex escape would otherwise swallow the following b, a
        // hex digit; the same applies to \x7f below.
        QTest::newRow("escape") << QStringLiteral("a\x1b"
                                                  "b.png");
        QTest::newRow("delete") << QStringLiteral("a\x7f"
                                                  "b.png");
        // U+0085 is the C1 next-line character.
        QTest::newRow("next line") << QStringLiteral("a\u0085b.png");
        QTest::newRow("in the extension") << QStringLiteral("ab.p\nng");
    }
    void controlCharacterInPictureName() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const ProjectState s = sample(dir.filePath(name));
        // pictureNameSavable looks only at the file name, and ProjektSpeichern refuses with
        // BadPath before anything reaches the disk.
        QVERIFY(!pictureNameSavable(s.picturePath));
        const Module1::WriteResult written = ProjektSpeichern(s);
        QVERIFY(!written);
        QCOMPARE(written.failure, Module1::WriteFailure::BadPath);
        // Listing hidden and system entries too shows that not even a temporary file was left
        // behind.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
        // A control character in a folder's name does not reach the file.
        QVERIFY(pictureNameSavable(QStringLiteral("/a\nb/plot.png")));
    }

    // What a save finds at the project's path decides whether the user is asked first.
    void saveTarget_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<ProjectSaveTarget>("target");
        // Nothing, an empty file, a project and a folder count as Ours; other text, a picture and
        // a FIFO are Foreign; any symbolic link is Link, even one whose target is gone.
        QTest::newRow("nothing") << "nothing" << ProjectSaveTarget::Ours;
        QTest::newRow("empty file") << "empty" << ProjectSaveTarget::Ours;
        QTest::newRow("a project") << "project" << ProjectSaveTarget::Ours;
        QTest::newRow("a folder") << "folder" << ProjectSaveTarget::Ours;
        QTest::newRow("another program's text") << "text" << ProjectSaveTarget::Foreign;
        QTest::newRow("a picture") << "picture" << ProjectSaveTarget::Foreign;
        QTest::newRow("a FIFO") << "fifo" << ProjectSaveTarget::Foreign;
        QTest::newRow("link to a project") << "link" << ProjectSaveTarget::Link;
        QTest::newRow("dangling link") << "dangling" << ProjectSaveTarget::Link;
    }
    void saveTarget() {
        QFETCH(QString, what);
        QFETCH(ProjectSaveTarget, target);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("plot.qlm"));
        const QString other = dir.filePath(QStringLiteral("other.qlm"));
        // other.qlm gives the "link" row a real project to point at, so a link is reported as Link
        // whatever its target holds.
        QVERIFY(writeFile(other, writeProject(sample())));
        // The "nothing" row matches no branch and leaves the path absent.
        if (what == QLatin1String("empty"))
            QVERIFY(writeFile(path, {}));
        else if (what == QLatin1String("project"))
            QVERIFY(writeFile(path, writeProject(sample())));
        else if (what == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plot.qlm")));
        else if (what == QLatin1String("text"))
            QVERIFY(writeFile(path, "[Desktop Entry]\nName=x\n"));
        else if (what == QLatin1String("picture"))
            QVERIFY(writeFile(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
        else if (what == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (what == QLatin1String("link"))
            QVERIFY(QFile::link(other, path));
        else if (what == QLatin1String("dangling"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.qlm")), path));
        QCOMPARE(projectSaveTarget(path), target);
    }

    // Replacing a link, once the user agreed, puts the project in the link's place.
    void replacingALinkKeepsItsTarget() {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QVERIFY(dir.isValid() && elsewhere.isValid());
        const QString target = elsewhere.filePath(QStringLiteral("plot.qlm"));
        QVERIFY(writeFile(target, "someone else's work"));
        const QString path = dir.filePath(QStringLiteral("plot.qlm"));
        QVERIFY(QFile::link(target, path));
        const ProjectState s = sample(dir.filePath(QStringLiteral("plot.bmp")));

        // A plain save stops at the link with NotRegular and leaves the link as it is.
        const Module1::WriteResult refused = ProjektSpeichern(s);
        QCOMPARE(refused.failure, Module1::WriteFailure::NotRegular);
        QVERIFY(QFileInfo(path).isSymLink());
        // With NonRegular::Replace, the link itself is replaced by a regular file, and the file it
        // pointed to in the other folder keeps its content.
        QVERIFY(ProjektSpeichern(s, Module1::NonRegular::Replace));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readFile(path), writeProject(s));
        QCOMPARE(readFile(target), QByteArray("someone else's work"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_ProjectFile)
#include "tst_project_file.moc"
