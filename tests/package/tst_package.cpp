#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The Debian package as a user gets it: lintian's verdict, its files and dependencies, its
// desktop files, and the program started from the unpacked package.
class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lintianFindsNoErrors();
    void files();
    void extractorReadsALine();
    void dependencies_data();
    void dependencies();
    void desktopFilesValid();
    void startShowsPicture_data();
    void startShowsPicture();
    void startWritesOnlyItsSettings_data();
    void startWritesOnlyItsSettings();

private:
    QString m_deb;
    QTemporaryDir m_tree; // the package unpacked with dpkg -x
};

namespace {

struct Run {
    int exitCode = -1;
    QByteArray output; // standard output and error together
};

// Runs a tool to its end; a missing tool fails the test that needs it.
Run run(const QString &tool, const QStringList &args, const QProcessEnvironment &env = {}) {
    Run result;
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        result.output = tool.toUtf8() + " is not installed: run scripts/setup-debian";
        return result;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(program, args);
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output += process.readAll();
    return result;
}

constexpr int kBlue = 97;

// A picture whose colour tells the place: red counts the columns, green the rows.
QImage gradient() {
    QImage image(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, kBlue));
    return image;
}

// The share of points on a grid over the shown picture whose colour is the picture's at that
// place. The picture may be shown scaled; the markers may cover a few points.
double shownShare(const QImage &shot, const QSize &picture) {
    // The rows and columns that hold many of the picture's colour; a stray pixel of it in the
    // rest of the window does not count.
    QList<int> rows(shot.height()), columns(shot.width());
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qBlue(shot.pixel(x, y)) == kBlue) {
                ++rows[y];
                ++columns[x];
            }
    QRect shown;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (rows[y] >= picture.width() / 2 && columns[x] >= picture.height() / 2)
                shown |= QRect(x, y, 1, 1);
    if (shown.width() < picture.width() / 2 || shown.height() < picture.height() / 2)
        return 0;
    int same = 0;
    constexpr int steps = 40;
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j) {
            const double u = (i + 0.5) / steps, v = (j + 0.5) / steps;
            const QRgb seen = shot.pixel(shown.left() + int(u * shown.width()),
                                         shown.top() + int(v * shown.height()));
            same += std::abs(qRed(seen) - u * picture.width()) <= 3 &&
                    std::abs(qGreen(seen) - v * picture.height()) <= 3;
        }
    return double(same) / (steps * steps);
}

} // namespace

void TestPackage::initTestCase() {
    const QStringList debs = QDir(QStringLiteral(QM_PACKAGE_DIR))
                                 .entryList({QStringLiteral("quillmeter_" QM_VERSION "_*.deb")});
    QVERIFY2(debs.size() == 1, "cpack builds the package before this test (scripts/package)");
    m_deb = QDir(QStringLiteral(QM_PACKAGE_DIR)).filePath(debs.first());
    QVERIFY(m_tree.isValid());
    const Run unpacked =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_tree.path()});
    QVERIFY2(unpacked.exitCode == 0, unpacked.output.constData());
}

void TestPackage::lintianFindsNoErrors() {
    const Run lintian = run(QStringLiteral("lintian"),
                            {QStringLiteral("--fail-on"), QStringLiteral("error"), m_deb});
    QVERIFY2(lintian.exitCode == 0, lintian.output.constData());
}

void TestPackage::files() {
    QSet<QString> expected{
        "usr/bin/quillmeter",
        "usr/bin/quillmeter-extract",
        "usr/lib/quillmeter/quillmeter",
        "usr/lib/quillmeter/quillmeter-extract",
        "usr/lib/quillmeter/libquillmeter-pdf.so",
        "usr/lib/quillmeter/Sprachen.txt",
        "usr/lib/quillmeter/README.md",
        "usr/lib/quillmeter/docs/screenshot.png",
        "usr/lib/quillmeter/Icons/qlm.ico",
        "usr/share/applications/quillmeter.desktop",
        "usr/share/mime/packages/quillmeter.xml",
        "usr/share/metainfo/org.quillmeter.quillmeter.metainfo.xml",
        "usr/share/man/man1/quillmeter.1.gz",
        "usr/share/man/man1/quillmeter-extract.1.gz",
        "usr/share/doc/quillmeter/copyright",
        "usr/share/doc/quillmeter/changelog.gz",
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString s = QString::number(size);
        expected << "usr/lib/quillmeter/Icons/quillmeter-" + s + ".png"
                 << "usr/lib/quillmeter/Icons/qlm-" + s + ".png"
                 << "usr/share/icons/hicolor/" + s + "x" + s + "/apps/quillmeter.png"
                 << "usr/share/icons/hicolor/" + s + "x" + s +
                        "/mimetypes/application-x-quillmeter-project.png";
    }
    QSet<QString> found;
    QDirIterator it(m_tree.path(), QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(m_tree.path()).relativeFilePath(it.next());
    QCOMPARE(found - expected, QSet<QString>());
    QCOMPARE(expected - found, QSet<QString>());

    for (const QString &program :
         {QStringLiteral("quillmeter"), QStringLiteral("quillmeter-extract")}) {
        const QFileInfo link(m_tree.filePath(QStringLiteral("usr/bin/") + program));
        QVERIFY(link.isSymLink());
        QCOMPARE(QFile::symLinkTarget(link.filePath()),
                 m_tree.filePath(QStringLiteral("usr/lib/quillmeter/") + program));
        QVERIFY(QFileInfo(m_tree.filePath(QStringLiteral("usr/lib/quillmeter/") + program))
                    .permission(QFile::ExeOther));
    }
}

void TestPackage::extractorReadsALine() {
    // A straight red line from (20.5, 150.5) to (280.5, 30.5), without a display.
    QTemporaryDir dir;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 20; x <= 280; ++x)
        for (int dy = -1; dy <= 1; ++dy) {
            const int y = int(std::lround(150 - (x - 20) * 120.0 / 260)) + dy;
            image.setPixel(x, y, dy == 0 ? qRgb(220, 0, 0) : qRgb(255, 200, 200));
        }
    const QString picture = dir.filePath(QStringLiteral("line.tif"));
    QVERIFY(image.save(picture, "TIFF"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    const Run extracted = run(
        m_tree.filePath(QStringLiteral("usr/bin/quillmeter-extract")),
        {picture, QStringLiteral("--line"), QStringLiteral("--at"), QStringLiteral("150.5,90.5"),
         QStringLiteral("--x"), QStringLiteral("0=0,300=3"), QStringLiteral("--y"),
         QStringLiteral("200=0,0=2"), QStringLiteral("--every"), QStringLiteral("10")},
        env);
    QVERIFY2(extracted.exitCode == 0, extracted.output.constData());
    const QList<QByteArray> lines = extracted.output.trimmed().split('\n');
    QVERIFY2(lines.size() >= 25, extracted.output.constData());
    QCOMPARE(lines.first().split('\t').size(), 4);
}

void TestPackage::dependencies_data() {
    QTest::addColumn<QString>("package");
    // Found in the program by dpkg-shlibdeps.
    QTest::newRow("C library") << QStringLiteral("libc6");
    QTest::newRow("Qt Core") << QStringLiteral("libqt6core6");
    QTest::newRow("Qt Widgets") << QStringLiteral("libqt6widgets6");
    QTest::newRow("Poppler for PDF pages") << QStringLiteral("libpoppler-qt6-3");
    // Loaded by Qt at run time.
    QTest::newRow("platform plugins") << QStringLiteral("qt6-qpa-plugins");
    QTest::newRow("TIFF and WebP readers") << QStringLiteral("qt6-image-formats-plugins");
}

void TestPackage::dependencies() {
    QFETCH(QString, package);
    const Run depends =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
    QCOMPARE(depends.exitCode, 0);
    QStringList names;
    for (const QByteArray &item : depends.output.trimmed().split(','))
        names << QString::fromUtf8(item.trimmed().split(' ').first());
    QVERIFY2(names.contains(package), depends.output.constData());
}

void TestPackage::desktopFilesValid() {
    // The metadata together with the desktop entry it names; warnings count too.
    const Run appstream = run(QStringLiteral("appstreamcli"),
                              {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                               QStringLiteral("--strict"), m_tree.path()});
    QVERIFY2(appstream.exitCode == 0, appstream.output.constData());
    const Run entry =
        run(QStringLiteral("desktop-file-validate"),
            {m_tree.filePath(QStringLiteral("usr/share/applications/quillmeter.desktop"))});
    QVERIFY2(entry.exitCode == 0 && entry.output.isEmpty(), entry.output.constData());
    // PDFs are among the types it opens, listed in the entry and the metadata alike.
    QFile desktopEntry(
        m_tree.filePath(QStringLiteral("usr/share/applications/quillmeter.desktop")));
    QVERIFY(desktopEntry.open(QIODevice::ReadOnly));
    QVERIFY(desktopEntry.readAll().split('\n').contains(
        "MimeType=application/x-quillmeter-project;application/pdf;"));
    QFile metainfo(m_tree.filePath(
        QStringLiteral("usr/share/metainfo/org.quillmeter.quillmeter.metainfo.xml")));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QVERIFY(metainfo.readAll().contains("<mediatype>application/pdf</mediatype>"));

    // The MIME type as the desktop's database reads it, in a copy of its own.
    QTemporaryDir mime;
    const QString packages = mime.filePath(QStringLiteral("packages"));
    QVERIFY(QDir().mkpath(packages));
    QVERIFY(QFile::copy(m_tree.filePath(QStringLiteral("usr/share/mime/packages/quillmeter.xml")),
                        packages + QStringLiteral("/quillmeter.xml")));
    const Run database = run(QStringLiteral("update-mime-database"), {mime.path()});
    QVERIFY2(database.exitCode == 0, database.output.constData());
    QFile globs(mime.filePath(QStringLiteral("globs2")));
    QVERIFY(globs.open(QIODevice::ReadOnly));
    QVERIFY(globs.readAll().contains("application/x-quillmeter-project:*.qlm"));
}

void TestPackage::startShowsPicture_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("TIFF") << QByteArray("tiff");
    QTest::newRow("WebP") << QByteArray("webp");
}

void TestPackage::startShowsPicture() {
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("a chart.") + QString::fromLatin1(format));
    QImageWriter writer(picture, format);
    writer.setQuality(100); // lossless WebP
    const QImage image = gradient();
    QVERIFY2(writer.write(image), qPrintable(writer.errorString()));

    // Started through the link, as the desktop and the shell start it, as installed below /usr.
    const QString shot = dir.filePath(QStringLiteral("shot.png"));
    const QString home = dir.filePath(QStringLiteral("data"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLMETER_SCREENSHOT"), shot);
    env.insert(QStringLiteral("QUILLMETER_INSTALL_ROOT"), m_tree.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_DIRS"), dir.filePath(QStringLiteral("no-system-data")));
    const Run started = run(m_tree.filePath(QStringLiteral("usr/bin/quillmeter")), {picture}, env);
    QVERIFY2(started.exitCode == 0, started.output.constData());

    const QImage screen = QImage(shot).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!screen.isNull());
    const double share = shownShare(screen, image.size());
    QVERIFY2(share > 0.95, qPrintable(QStringLiteral("%1 of the picture shown").arg(share)));
    // The package's own desktop entry serves; nothing is registered in the user's data folder.
    QVERIFY(!QFileInfo::exists(home));
}

namespace {

// Every file and folder below root, relative to it, with the size of each file: what a start
// adds or changes shows as a difference.
QStringList contents(const QString &root) {
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        found << QDir(root).relativeFilePath(info.filePath()) +
                     (info.isFile() ? QStringLiteral(" %1").arg(info.size()) : QString());
    }
    found.sort();
    return found;
}

bool makeOwned(const QString &path, uint uid, QFile::Permissions permissions) {
    return ::chown(QFile::encodeName(path).constData(), uid, uid) == 0 &&
           QFile::setPermissions(path, permissions);
}

} // namespace

void TestPackage::startWritesOnlyItsSettings_data() {
    QTest::addColumn<uint>("uid");
    QTest::newRow("root") << 0u;
    // A user id that no account has, made for this test.
    QTest::newRow("another user") << 64023u;
}

// Installed below /usr, the program writes nothing beside itself, whoever starts it (root can
// write there), and nothing into the home folder but its settings in ~/.config/quillmeter/.
void TestPackage::startWritesOnlyItsSettings() {
    QFETCH(uint, uid);
    if (::geteuid() != 0)
        QSKIP("starting the program as root and as another user needs root");
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther;
    // Everyone may read the unpacked package and the picture, as below /usr.
    QVERIFY(QFile::setPermissions(m_tree.path(), open));
    QTemporaryDir pictures;
    QVERIFY(QFile::setPermissions(pictures.path(), open));
    const QString picture = pictures.filePath(QStringLiteral("chart.png"));
    QVERIFY(gradient().save(picture));
    QVERIFY(QFile::setPermissions(picture, open));
    QTemporaryDir home;
    QVERIFY(makeOwned(home.path(), uid, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QTemporaryDir out;
    QVERIFY(makeOwned(out.path(), uid, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString shot = out.filePath(QStringLiteral("shot.png"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys())
        if (name.startsWith(QLatin1String("XDG_")))
            env.remove(name);
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLMETER_SCREENSHOT"), shot);
    env.insert(QStringLiteral("QUILLMETER_INSTALL_ROOT"), m_tree.path());
    // The runtime folder belongs to the user who starts the program; it lies outside the home.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), out.path());

    const QStringList packageBefore = contents(m_tree.path());
    const QString program = m_tree.filePath(QStringLiteral("usr/bin/quillmeter"));
    const QString id = QString::number(uid);
    // setpriv changes the user without a login: no account is needed for the id.
    const Run started = uid == 0
                            ? run(program, {picture}, env)
                            : run(QStringLiteral("setpriv"),
                                  {QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                                   QStringLiteral("--clear-groups"), program, picture},
                                  env);
    QVERIFY2(started.exitCode == 0, started.output.constData());
    QVERIFY(QFileInfo(shot).isFile()); // it started and showed its window

    QCOMPARE(contents(m_tree.path()), packageBefore);
    QStringList outside;
    for (const QString &entry : contents(home.path()))
        if (!entry.startsWith(QLatin1String(".config/quillmeter/")) &&
            entry != QLatin1String(".config") && entry != QLatin1String(".config/quillmeter"))
            outside << entry;
    QCOMPARE(outside, QStringList());
    QVERIFY(QFileInfo(home.filePath(QStringLiteral(".config/quillmeter/Settings.txt"))).isFile());
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
