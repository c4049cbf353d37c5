#include "common/module1.h"
#include "common/program_info.h"
#include "shell/desktop_integration.h"
#include "shell/registry_store_file.h"
#include "storage/project_file.h"
#include "storage/settings_file.h"
#include "text/encoded_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// Every writer, run in a child process whose file-size limit is below what it writes (as on
// a full disk), either reports the failure and leaves the old file byte for byte, or, without
// the limit, writes the complete new file.
namespace {

constexpr rlim_t kLimitBytes = 8; // below the shortest file any writer writes

// The files each writer replaces, below its folder.
QStringList filesOf(const QString &writer) {
    if (writer == QLatin1String("desktop")) // sorted
        return {QStringLiteral("applications/quillmeter.desktop"),
                QStringLiteral("mime/packages/quillmeter.xml")};
    if (writer == QLatin1String("project"))
        return {QStringLiteral("plot.qlm")};
    if (writer == QLatin1String("settings"))
        return {QStringLiteral("Settings.txt")};
    if (writer == QLatin1String("registry"))
        return {QStringLiteral("registry.json")};
    return {QStringLiteral("text.txt")};
}

// One write of the named writer into folder; its own report of success.
bool runWriter(const QString &writer, const QString &folder) {
    const QDir dir(folder);
    if (writer == QLatin1String("project")) {
        qm::ProjectState s;
        s.picturePath = dir.filePath(QStringLiteral("plot.bmp"));
        s.txtStartX = QStringLiteral("0");
        s.txtErg = QStringLiteral("1.00\t2.00\r\n");
        return bool(qm::ProjektSpeichern(s));
    }
    if (writer == QLatin1String("settings")) {
        qm::setProgramFolder(folder);
        qm::overrideProgramFolderWritable(true);
        Module1::gSprachIndex = 1;
        return qm::SettingsSpeichern();
    }
    if (writer == QLatin1String("registry")) {
        qm::FileRegistryStore store(dir.filePath(QStringLiteral("registry.json")));
        return store.setValue(0x80000001u, QStringLiteral("Software\\Quillmeter"),
                              QStringLiteral("new"), qm::RegistryValue{1, "value"});
    }
    if (writer == QLatin1String("desktop")) {
        const qm::desktop::Integration integration{QStringLiteral("/opt/new/quillmeter"), QString(),
                                                   folder, nullptr};
        return qm::desktop::integrate(integration) == qm::desktop::IntegrationResult::Written;
    }
    CEncodedFile file;
    file.setPath(dir.filePath(QStringLiteral("text.txt")));
    file.setText(QStringLiteral("a new text longer than the limit"));
    file.setEncoding(CEncodedFile::Utf16LE);
    return file.Save();
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every file below folder, relative to it, sorted.
QStringList allFiles(const QString &folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// The exit code of this program run as the writer's child: 0 success, 1 reported failure.
int runChild(const QString &writer, const QString &folder, bool limited) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--write"), writer, folder});
    child.setChildProcessModifier([limited] {
        // Ignored, the signal turns into a failing write() with EFBIG, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        if (limited) {
            const rlimit limit{kLimitBytes, kLimitBytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
    });
    child.start();
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void writer_data() {
        QTest::addColumn<QString>("writer");
        for (const char *w : {"project", "settings", "registry", "desktop", "encoded text"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }

    void writer() {
        QFETCH(QString, writer);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList files = filesOf(writer);
        // Old files longer than the limit: only their replacement is limited.
        for (const QString &f : files)
            QVERIFY(writeFile(dir.filePath(f), "old " + f.toUtf8() + QByteArray(100, '.')));

        QCOMPARE(runChild(writer, dir.path(), true), 1);
        for (const QString &f : files)
            QCOMPARE(readFile(dir.filePath(f)), "old " + f.toUtf8() + QByteArray(100, '.'));
        QCOMPARE(allFiles(dir.path()), files); // no temporary file left behind

        // Without the limit the same write completes: the files are what a write into an
        // empty folder gives.
        QTemporaryDir fresh;
        QVERIFY(fresh.isValid());
        QCOMPARE(runChild(writer, fresh.path(), false), 0);
        QCOMPARE(runChild(writer, dir.path(), false), 0);
        for (const QString &f : files) {
            QCOMPARE(readFile(dir.filePath(f)), readFile(fresh.filePath(f)));
            QVERIFY(readFile(dir.filePath(f)).size() > qint64(kLimitBytes));
        }
    }
};

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--write") == 0)
        return runWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    TestFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_full_disk.moc"
