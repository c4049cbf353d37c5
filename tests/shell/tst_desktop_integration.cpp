/*
 * Exercises desktop::integrate, which installs a desktop entry, a MIME package and hicolor icons
 * below a data folder, along with the helpers execLine, dataHome and the entry and package path
 * functions. init gives every test, and every data row, a fresh temporary folder with fake source
 * icons. The integration() helper bundles that folder's paths with an executable path. Tests check
 * the returned IntegrationResult, the exact set of files written and their contents, and whether a
 * second run rewrites or answers Current. Checks that need desktop-file-validate or
 * update-mime-database skip themselves when the tool is not on the search path.
 */
#include "shell/desktop_integration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace desktop = qm::desktop;

// The desktop entry, MIME type and icons that let the desktop open project files.
class TestDesktopIntegration : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test function and before each of its data rows, so no row sees
    // files left behind by another.
    void init();
    void writesEntryTypeAndIcons();
    void entryPassesValidator();
    void laterRuns_data();
    void laterRuns();
    void unwritableDataHome();
    void cachesRebuilt();
    void execLine_data();
    void execLine();
    void dataHomeFromEnvironment_data();
    void dataHomeFromEnvironment();

private:
    // init never creates this folder, so integrate has to make it, and unwritableDataHome can put
    // a plain file in its place.
    QString home() const { return m_dir->filePath(QStringLiteral("data")); }
    // Source images written by init; their file names decide which sizes and which kinds get
    // installed.
    QString icons() const { return m_dir->filePath(QStringLiteral("Icons")); }
    // The default executable is the one the "same executable" row of laterRuns reuses, so changing
    // it here changes what that row compares. cachesRebuilt is the only test that sets
    // cacheRefreshOwner.
    desktop::Integration
    integration(const QString &exe = QStringLiteral("/opt/qm/quillmeter")) const {
        return {exe, icons(), home(), nullptr};
    }

    // Replacing the pointer in init destroys the previous QTemporaryDir, which removes the
    // previous test's folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are made first, so callers can name deep paths. A failing QVERIFY returns only
// from this helper, and the calling test keeps running.
void writeAll(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Paths come back relative to folder, as "applications/quillmeter.desktop", so comparing sets
// catches both missing and extra files.
QSet<QString> filesBelow(const QString &folder) {
    QSet<QString> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

} // namespace

// Two application sizes, one 16 px project-type icon, an .ico and an unrelated image. Only three
// of these may be installed, so integrate must pass over the .ico and other-32.
void TestDesktopIntegration::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeAll(icons() + QStringLiteral("/quillmeter-16.png"), "app16");
    writeAll(icons() + QStringLiteral("/quillmeter-48.png"), "app48");
    writeAll(icons() + QStringLiteral("/qlm-16.png"), "qlm16");
    writeAll(icons() + QStringLiteral("/qlm.ico"), "ico");
    writeAll(icons() + QStringLiteral("/other-32.png"), "other");
}

// The blank in the executable path forces Exec to be quoted.
void TestDesktopIntegration::writesEntryTypeAndIcons() {
    QCOMPARE(desktop::integrate(integration(QStringLiteral("/home/a b/quillmeter"))),
             desktop::IntegrationResult::Written);

    // Only these files, all below the data folder.
    const QSet<QString> expected{
        QStringLiteral("applications/quillmeter.desktop"),
        QStringLiteral("mime/packages/quillmeter.xml"),
        QStringLiteral("icons/hicolor/16x16/apps/quillmeter.png"),
        QStringLiteral("icons/hicolor/48x48/apps/quillmeter.png"),
        QStringLiteral("icons/hicolor/16x16/mimetypes/application-x-quillmeter-project.png"),
    };
    // Exact set equality: any further file below the data folder fails the test.
    QCOMPARE(filesBelow(home()), expected);
    // Each size is copied from its own source file, so the 48 px icon holds "app48", not "app16".
    QCOMPARE(readAll(home() + QStringLiteral("/icons/hicolor/48x48/apps/quillmeter.png")),
             QByteArray("app48"));
    QCOMPARE(readAll(home() +
                     QStringLiteral(
                         "/icons/hicolor/16x16/mimetypes/application-x-quillmeter-project.png")),
             QByteArray("qlm16"));

    // Splitting on newlines lets each key be matched as a whole line in any order.
    const QList<QByteArray> entry = readAll(desktop::desktopEntryPath(home())).split('\n');
    QCOMPARE(entry.first(), QByteArray("[Desktop Entry]"));
    for (const char *line :
         {"Type=Application", "Name=Quillmeter", "Exec=\"/home/a b/quillmeter\" %f",
          "Icon=quillmeter", "MimeType=application/x-quillmeter-project;application/pdf;"})
        QVERIFY2(entry.contains(QByteArray(line)), line);
    // PDFs are only listed: no default is set for them, and their type is not redefined.
    QVERIFY(!QFile::exists(home() + QStringLiteral("/applications/mimeapps.list")));
    QVERIFY(!readAll(desktop::mimePackagePath(home())).contains("pdf"));

    // The MIME type: the right name, the glob and a comment.
    QXmlStreamReader xml(readAll(desktop::mimePackagePath(home())));
    QString type, glob, comment;
    // Only start elements matter. The comment.isEmpty() test keeps the first comment element and
    // ignores any later ones.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            type = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("glob"))
            glob = xml.attributes().value(QLatin1String("pattern")).toString();
        else if (xml.name() == QLatin1String("comment") && comment.isEmpty())
            comment = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(type, QStringLiteral("application/x-quillmeter-project"));
    QCOMPARE(glob, QStringLiteral("*.qlm"));
    QVERIFY(!comment.isEmpty());
}

void TestDesktopIntegration::entryPassesValidator() {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (scripts/setup-debian installs it)");
    QCOMPARE(desktop::integrate(integration(QStringLiteral("/home/a b/quillmeter"))),
             desktop::IntegrationResult::Written);
    QProcess process;
    // Merged channels make output on standard error count as well.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {desktop::desktopEntryPath(home())});
    // Fails if the validator cannot start or does not finish within the default wait.
    QVERIFY(process.waitForFinished());
    // Not even a hint: errors, warnings and hints all print a line.
    const QByteArray output = process.readAll();
    QVERIFY2(output.isEmpty(), output.constData());
    QCOMPARE(process.exitCode(), 0);
}

// Reruns: the same executable leaves everything alone (Current). A moved executable or a deleted
// MIME package brings a full rewrite (Written).
void TestDesktopIntegration::laterRuns_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("deleteMimeType");
    QTest::addColumn<bool>("written");
    QTest::newRow("same executable") << QStringLiteral("/opt/qm/quillmeter") << false << false;
    QTest::newRow("moved executable")
        << QStringLiteral("/usr/lib/quillmeter/quillmeter") << false << true;
    QTest::newRow("MIME type removed") << QStringLiteral("/opt/qm/quillmeter") << true << true;
}

void TestDesktopIntegration::laterRuns() {
    QFETCH(QString, executable);
    QFETCH(bool, deleteMimeType);
    QFETCH(bool, written);
    // The first run in a fresh folder is always Written.
    QCOMPARE(desktop::integrate(integration()), desktop::IntegrationResult::Written);
    // Marks that a rewrite would remove.
    const QString icon = home() + QStringLiteral("/icons/hicolor/16x16/apps/quillmeter.png");
    // Hand-edited icon content shows whether the second run rewrote the files.
    writeAll(icon, "changed by hand");
    const QString mime = desktop::mimePackagePath(home());
    if (deleteMimeType)
        QVERIFY(QFile::remove(mime));

    QCOMPARE(desktop::integrate(integration(executable)),
             written ? desktop::IntegrationResult::Written : desktop::IntegrationResult::Current);
    QCOMPARE(readAll(icon), written ? QByteArray("app16") : QByteArray("changed by hand"));
    // The package exists in every row, so a deleted one has been written again.
    QVERIFY(QFileInfo(mime).isFile());
    // execLine yields the text the entry holds after "Exec=", so this row's executable must appear
    // there.
    const QByteArray exec = "Exec=" + desktop::execLine(executable).toUtf8();
    QVERIFY(readAll(desktop::desktopEntryPath(home())).split('\n').contains(exec));
}

void TestDesktopIntegration::unwritableDataHome() {
    // A file where the data folder should be: nothing can be created below it.
    writeAll(home(), "not a folder");
    // Failed, and the blocking file is left as it was.
    QCOMPARE(desktop::integrate(integration()), desktop::IntegrationResult::Failed);
    QCOMPARE(readAll(home()), QByteArray("not a folder"));

    // Once the folder can be made, the next run writes everything.
    QVERIFY(QFile::remove(home()));
    // A failed run leaves no state behind that stops a later one from writing.
    QCOMPARE(desktop::integrate(integration()), desktop::IntegrationResult::Written);
    QVERIFY(QFileInfo(desktop::desktopEntryPath(home())).isFile());
}

void TestDesktopIntegration::cachesRebuilt() {
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        QSKIP("update-mime-database is not installed");
    {
        QObject owner; // waits for the tools when it goes
        desktop::Integration i = integration();
        i.cacheRefreshOwner = &owner;
        QCOMPARE(desktop::integrate(i), desktop::IntegrationResult::Written);
    }
    // globs2 is produced by update-mime-database from the package, so this line proves the tool
    // ran before the owner was destroyed.
    QVERIFY(readAll(home() + QStringLiteral("/mime/globs2"))
                .contains("application/x-quillmeter-project:*.qlm"));
}

// Each row pairs an executable path with the exact Exec value. Paths with no special characters
// stay unquoted.
void TestDesktopIntegration::execLine_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringLiteral("/usr/lib/quillmeter/quillmeter")
                           << QStringLiteral("/usr/lib/quillmeter/quillmeter %f");
    QTest::newRow("blank") << QStringLiteral("/home/a b/quillmeter")
                           << QStringLiteral("\"/home/a b/quillmeter\" %f");
    // A literal percent is doubled so it is not read as a field code such as the trailing %f.
    QTest::newRow("percent") << QStringLiteral("/opt/50%/quillmeter")
                             << QStringLiteral("/opt/50%%/quillmeter %f");
    // Inside quotes a dollar, a quote and a backslash are escaped, and the backslash of that
    // escape is escaped again as the entry's strings require.
    QTest::newRow("dollar and quote") << QStringLiteral("/x/$y\"z/quillmeter")
                                      << QStringLiteral("\"/x/\\\\$y\\\\\"z/quillmeter\" %f");
    // One backslash becomes four: a\b turns into a\\b inside quotes, then into a\\\\b as an entry
    // string.
    QTest::newRow("backslash") << QStringLiteral("/x/a\\b/quillmeter")
                               << QStringLiteral("\"/x/a\\\\\\\\b/quillmeter\" %f");
}

void TestDesktopIntegration::execLine() {
    QFETCH(QString, executable);
    QFETCH(QString, line);
    QCOMPARE(desktop::execLine(executable), line);
}

void TestDesktopIntegration::dataHomeFromEnvironment_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute") << QByteArray("/srv/data") << QStringLiteral("/srv/data");
    // Unset and relative values both fall back to .local/share under the home folder. A relative
    // XDG_DATA_HOME is ignored.
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + QStringLiteral("/.local/share");
    QTest::newRow("relative") << QByteArray("data")
                              << QDir::homePath() + QStringLiteral("/.local/share");
}

void TestDesktopIntegration::dataHomeFromEnvironment() {
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    // The old value and whether it was set are saved separately, because qgetenv returns empty
    // bytes both for an unset variable and for an empty one.
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    const bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    if (value.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", value);
    // The environment is restored before QCOMPARE, since a failing compare returns at once and
    // would leave the variable changed for later rows.
    const QString result = desktop::dataHome();
    if (had)
        qputenv("XDG_DATA_HOME", old);
    else
        qunsetenv("XDG_DATA_HOME");
    QCOMPARE(result, expected);
}

QTEST_GUILESS_MAIN(TestDesktopIntegration)
#include "tst_desktop_integration.moc"
