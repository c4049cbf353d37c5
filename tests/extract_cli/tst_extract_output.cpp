#include "curve_charts.h"
#include "tests/extract_cli/extract_run.h"

#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using extract_run::extract;
using extract_run::Run;

// Where quillmeter-extract's output goes and what it says: output that never reaches its file,
// the usage text, and its messages in both languages, with the language file and without.
class TestExtractOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lostOutput_data();
    void lostOutput();
    void usage_data();
    void usage();
    void messages_data();
    void messages();

private:
    QTemporaryDir m_dir;
    QString m_sine;      // a red sine, 2 px, on a 600 × 400 PNG
    QStringList m_trace; // the arguments that print the sine's points, ten a pixel
};

void TestExtractOutput::initTestCase() {
    QVERIFY(m_dir.isValid());
    const charts::CurveChart chart = charts::drawCurveChart(charts::Kind::Sine, 2, QSize(600, 400));
    m_sine = m_dir.filePath(QStringLiteral("sine.png"));
    QVERIFY(chart.image.save(m_sine, "PNG"));
    m_trace = QStringList{m_sine,
                          QStringLiteral("--line"),
                          QStringLiteral("--at"),
                          QStringLiteral("%1,%2").arg(chart.click.x()).arg(chart.click.y()),
                          QStringLiteral("--x"),
                          QStringLiteral("48=0,564=10"),
                          QStringLiteral("--y"),
                          QStringLiteral("340=0,30=10"),
                          QStringLiteral("--every"),
                          QStringLiteral("0.1")};
}

// Output that does not reach its file fails the run, however much of it was found: a full
// device, the file-size limit with its signal ignored as a shell may leave it, and the same
// limit with the signal as it comes (which used to kill the tool).
void TestExtractOutput::lostOutput_data() {
    QTest::addColumn<QStringList>("arguments"); // TRACE stands for the sine's trace
    QTest::addColumn<QString>("target");        // FILE: a file in the test's folder
    QTest::addColumn<qint64>("limit");          // RLIMIT_FSIZE of the child; 0: none
    QTest::addColumn<bool>("signalIgnored");    // SIGXFSZ ignored before the tool starts
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // the one line on standard error; empty: none
    const QStringList trace{QStringLiteral("TRACE")};
    QTest::newRow("/dev/full") << trace << "/dev/full" << qint64(0) << false << 2
                               << "The output could not be written: No space left on device";
    QTest::newRow("file-size limit, signal ignored")
        << trace << "FILE" << qint64(4096) << true << 2
        << "The output could not be written: File too large";
    QTest::newRow("file-size limit, signal as it comes")
        << trace << "FILE" << qint64(4096) << false << 2
        << "The output could not be written: File too large";
    QTest::newRow("file-size limit the points fit under")
        << trace << "FILE" << qint64(64 << 20) << false << 0 << QString();
    QTest::newRow("--print-level to /dev/full")
        << QStringList{"SINE", "--print-level"} << "/dev/full" << qint64(0) << false << 2
        << "The output could not be written: No space left on device";
    QTest::newRow("--help to /dev/full")
        << QStringList{"--help"} << "/dev/full" << qint64(0) << false << 2
        << "The output could not be written: No space left on device";
}

void TestExtractOutput::lostOutput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(qint64, limit);
    QFETCH(bool, signalIgnored);
    QFETCH(int, status);
    QFETCH(QString, message);
    if (!QFileInfo(QStringLiteral("/dev/full")).exists() && target == QLatin1String("/dev/full"))
        QSKIP("no /dev/full here");
    if (arguments == QStringList{QStringLiteral("TRACE")})
        arguments = m_trace;
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^SINE$")), m_sine);
    const QString file = m_dir.filePath(QStringLiteral("points.tsv"));
    QFile::remove(file);
    const QString output = target == QLatin1String("FILE") ? file : target;
    const Run r = extract(arguments, QStringLiteral(QM_EXTRACT_PROGRAM), [&](QProcess &p) {
        p.setStandardOutputFile(output);
        p.setChildProcessModifier([limit, signalIgnored] {
            std::signal(SIGXFSZ, signalIgnored ? SIG_IGN : SIG_DFL);
            if (limit > 0) {
                const rlimit l{rlim_t(limit), rlim_t(limit)};
                setrlimit(RLIMIT_FSIZE, &l);
            }
        });
    });
    QCOMPARE(r.status, status);
    if (message.isEmpty())
        QVERIFY2(r.err.isEmpty(), r.err.constData());
    else
        QCOMPARE(QString::fromUtf8(r.err),
                 QStringLiteral("quillmeter-extract: ") + message + QLatin1Char('\n'));
    if (target != QLatin1String("FILE"))
        return;
    // What reached the file is whole lines of the points, up to the limit; all of them when
    // the run succeeded.
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.size() <= limit);
    const Run piped = extract(m_trace);
    QCOMPARE(piped.status, 0);
    QVERIFY(piped.out.size() > 4096);
    if (status == 0)
        QCOMPARE(bytes, piped.out);
    else
        QVERIFY(piped.out.startsWith(bytes));
}

// -h and --help print the usage on standard output and succeed, whatever else is given.
void TestExtractOutput::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("--help after a picture") << QStringList{"chart.png", "--line", "--help"};
    QTest::newRow("-h beside an unknown option") << QStringList{"--fast", "-h"};
}

void TestExtractOutput::usage() {
    QFETCH(QStringList, arguments);
    const Run r = extract(arguments);
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QString text = QString::fromUtf8(r.out);
    QVERIFY2(text.startsWith(QStringLiteral("Usage: quillmeter-extract PICTURE")),
             qPrintable(text));
    for (const char *option : {"--line", "--markers", "--at", "--x", "--y", "--log-x", "--box",
                               "--colour", "--tolerance", "--step", "--every", "--gap", "--level",
                               "--print-level", "--page", "--dpi"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
    QVERIFY(text.contains(QStringLiteral("At most 10000000 points")));
    QVERIFY(!text.contains(QLatin1Char('\r')) && text.endsWith(QLatin1Char('\n')));
}

// The messages in the language the program was last used in; without the language file, or
// with one that lacks the key, the English text with its values, never the bare key.
void TestExtractOutput::messages_data() {
    QTest::addColumn<QString>("languageFile");  // "shipped", "none" or "other keys only"
    QTest::addColumn<int>("language");          // in Settings.txt beside the tool
    QTest::addColumn<QStringList>("arguments"); // SINE stands for the sine chart
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text"); // standard error without the program's name; for
                                       // status 0 the start of standard output
    const QStringList tooSmall{"SINE",       "--line", "--at",       "1,1",    "--x",
                               "0=0,600=10", "--y",    "0=0,400=10", "--step", "1e-9"};
    QTest::newRow("English") << "shipped" << 0 << QStringList{"SINE", "--fast"} << 2
                             << "Unknown option --fast";
    QTest::newRow("German") << "shipped" << 1 << QStringList{"SINE", "--fast"} << 2
                            << "Unbekannte Option --fast";
    QTest::newRow("German with values")
        << "shipped" << 1 << tooSmall << 2 << "--step 1e-09 ergäbe mehr als 10000000 Punkte";
    QTest::newRow("German usage") << "shipped" << 1 << QStringList{"--help"} << 0
                                  << "Aufruf: quillmeter-extract BILD";
    QTest::newRow("no language file")
        << "none" << 0 << QStringList{"SINE", "--fast"} << 2 << "Unknown option --fast";
    QTest::newRow("no language file, German chosen")
        << "none" << 1 << tooSmall << 2 << "--step 1e-09 would give more than 10000000 points";
    QTest::newRow("no language file, usage")
        << "none" << 1 << QStringList{"-h"} << 0 << "Usage: quillmeter-extract PICTURE";
    QTest::newRow("language file without the key")
        << "other keys only" << 1 << QStringList{"SINE", "--at", "1,1", "--at", "1,1"} << 2
        << "--at is given twice";
    // Values go in once: a name that holds "%2" is not filled again.
    QTest::newRow("a name with %2")
        << "shipped" << 0
        << QStringList{"missing%2.png", "--line", "--at", "1,1", "--x", "0=0,9=1", "--y", "0=0,9=1"}
        << 2 << "Cannot read the picture missing%2.png";
}

void TestExtractOutput::messages() {
    QFETCH(QString, languageFile);
    QFETCH(int, language);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, text);
    // The tool copied into a folder of its own, with its settings and language file there.
    const QString folder = m_dir.filePath(QStringLiteral("alone ") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/quillmeter-extract");
    QFile::remove(program);
    QVERIFY(QFile::copy(QStringLiteral(QM_EXTRACT_PROGRAM), program));
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(folder + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    };
    write(QStringLiteral("Settings.txt"), "[Language]\t" + QByteArray::number(language) + "\r\n");
    QFile::remove(folder + QStringLiteral("/Sprachen.txt"));
    if (languageFile == QLatin1String("shipped"))
        QVERIFY(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/resources/Sprachen.txt"),
                            folder + QStringLiteral("/Sprachen.txt")));
    else if (languageFile == QLatin1String("other keys only"))
        write(QStringLiteral("Sprachen.txt"), "Texts\r\n[mnuDatei]\t&File\t&Datei\r\n");
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^SINE$")), m_sine);
    const Run r = extract(arguments, program);
    QCOMPARE(r.status, status);
    if (status == 0) {
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QVERIFY2(QString::fromUtf8(r.out).startsWith(text), r.out.constData());
        return;
    }
    QVERIFY2(r.out.isEmpty(), r.out.constData());
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("quillmeter-extract: ") + text + QLatin1Char('\n'));
}

QTEST_MAIN(TestExtractOutput)
#include "tst_extract_output.moc"
