/*
 * Checks each of the program's file writers when its file is a symbolic link to a regular file, a
 * FIFO or a device node in another folder. fileOf gives each writer's path below a temporary
 * folder and runWriter starts that writer with the same folder as its base, so their names must
 * agree. The test puts the link in place, runs the writer, compares the target's lstat mode and
 * device number from before and after, checks that a regular target still holds its bytes, and
 * checks whether the link is still a link or has become a regular file. The data function builds
 * every pair of nine writers and three target kinds, 27 rows.
 */
#include "common/module1.h"
#include "common/program_info.h"
#include "loupe/loupe_settings.h"
#include "shell/desktop_integration.h"
#include "shell/registry_store_file.h"
#include "storage/project_file.h"
#include "storage/settings_file.h"
#include "text/encoded_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// Every writer of the program, with its file as a symbolic link to a file in another folder:
// the link's target keeps its bytes and its file type, whatever it is. Writers that keep their
// own files leave the link alone; replacing a project after the user agreed, and the encoded
// text file, put a regular file in the link's place.
namespace {

enum class Target { Regular, Fifo, Device };

// Known bytes that a writer following the link would overwrite.
const QByteArray kTargetBytes = "the target's own bytes\n";

// The file each writer writes, below its folder.
QString fileOf(const QString &writer) {
    // "project" and "project replaced" write the same file.
    if (writer.startsWith(QLatin1String("project")))
        return QStringLiteral("plot.qlm");
    if (writer == QLatin1String("settings"))
        return QStringLiteral("Settings.txt");
    if (writer == QLatin1String("registry"))
        return QStringLiteral("registry.json");
    // The desktop paths come from the desktop module relative to "data", the same data folder
    // runWriter hands to integrate.
    if (writer == QLatin1String("desktop entry"))
        return qm::desktop::desktopEntryPath(QStringLiteral("data"));
    if (writer == QLatin1String("MIME type"))
        return qm::desktop::mimePackagePath(QStringLiteral("data"));
    if (writer == QLatin1String("icon"))
        return QStringLiteral("data/icons/hicolor/16x16/apps/quillmeter.png");
    if (writer == QLatin1String("loupe"))
        return QStringLiteral("loupe.txt");
    // The remaining writer, "encoded text".
    return QStringLiteral("text.txt");
}

void runWriter(const QString &writer, const QDir &dir) {
    if (writer.startsWith(QLatin1String("project"))) {
        qm::ProjectState s;
        s.picturePath = dir.filePath(QStringLiteral("plot.bmp"));
        s.txtErg = QStringLiteral("1.00\t2.00\r\n");
        // Only "project replaced" lets the save replace a non-regular entry, which is why its rows
        // expect a regular file where the link was.
        qm::ProjektSpeichern(s, writer.endsWith(QLatin1String("replaced"))
                                    ? Module1::NonRegular::Replace
                                    : Module1::NonRegular::LeaveAlone);
    } else if (writer == QLatin1String("settings")) {
        qm::setProgramFolder(dir.path());
        // Forced writable so the settings go into dir beside the link instead of the configuration
        // folder; override and program folder are cleared again so later rows start clean.
        qm::overrideProgramFolderWritable(true);
        Module1::gSprachIndex = 1;
        qm::SettingsSpeichern();
        qm::overrideProgramFolderWritable(std::nullopt);
        qm::setProgramFolder(QString());
    } else if (writer == QLatin1String("registry")) {
        qm::FileRegistryStore store(dir.filePath(fileOf(writer)));
        store.setValue(0x80000001u, QStringLiteral("Software\\Quillmeter"), QStringLiteral("v"),
                       qm::RegistryValue{1, "value"});
    } else if (writer == QLatin1String("desktop entry") || writer == QLatin1String("MIME type") ||
               writer == QLatin1String("icon")) {
        // A 16x16 picture in Icons gives integrate something to install; the same call serves all
        // three desktop rows, and each row checks its own file.
        const QString icons = dir.filePath(QStringLiteral("Icons"));
        QDir().mkpath(icons);
        QImage(16, 16, QImage::Format_RGB32).save(icons + QStringLiteral("/quillmeter-16.png"));
        qm::desktop::integrate({QStringLiteral("/opt/new/quillmeter"), icons,
                                dir.filePath(QStringLiteral("data")), nullptr});
    } else if (writer == QLatin1String("loupe")) {
        qm::writeLoupeSettings(qm::LoupeSettings{}, dir.filePath(fileOf(writer)));
    } else {
        CEncodedFile file;
        file.setPath(dir.filePath(fileOf(writer)));
        file.setText(QStringLiteral("a new text"));
        file.Save();
    }
}

// The entry's own status, a link not followed.
struct stat entryStatus(const QString &path) {
    // Zero-initialised; if lstat fails the mode stays 0, which differs from any target's mode
    // before the write.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

} // namespace

class TestWriterLinks : public QObject {
    Q_OBJECT

private slots:
    void linkedFileKeepsItsTarget_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("linkStays");
        // The bool tells whether the link must still be a link afterwards.
        const std::pair<const char *, bool> writers[] = {
            {"project", true},       {"project replaced", false},
            {"settings", true},      {"registry", true},
            {"desktop entry", true}, {"MIME type", true},
            {"icon", true},          {"loupe", true},
            {"encoded text", false},
        };
        const std::pair<const char *, Target> targets[] = {
            {"a file elsewhere", Target::Regular},
            {"a FIFO", Target::Fifo},
            {"a device node", Target::Device},
        };
        // addRow names each row from both parts, for example "icon, link to a FIFO".
        for (const auto &[writer, stays] : writers)
            for (const auto &[name, target] : targets)
                QTest::addRow("%s, link to %s", writer, name)
                    << QString::fromLatin1(writer) << target << stays;
    }

    void linkedFileKeepsItsTarget() {
        QFETCH(QString, writer);
        QFETCH(Target, target);
        QFETCH(bool, linkStays);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QVERIFY(dir.isValid() && elsewhere.isValid());
        // Any writer that falls back to the configuration folder then writes inside the temporary
        // folder.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());

        const QString targetPath = elsewhere.filePath(QStringLiteral("target"));
        const QByteArray native = QFile::encodeName(targetPath);
        switch (target) {
        case Target::Regular: {
            QFile f(targetPath);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kTargetBytes) == kTargetBytes.size());
            break;
        }
        case Target::Fifo:
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
            break;
        case Target::Device:
            // The numbers of /dev/zero.
            if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
                QSKIP("making a device node needs root");
            break;
        }
        const struct stat before = entryStatus(targetPath);

        const QString link = dir.filePath(fileOf(writer));
        // Paths such as the icon's lie several folders deep, and those folders must exist before
        // the link can be made.
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        // Creates the link at link, pointing to targetPath.
        QVERIFY(QFile::link(targetPath, link));
        runWriter(writer, QDir(dir.path()));

        const struct stat after = entryStatus(targetPath);
        // st_mode holds the file type and permissions, and st_rdev the device numbers, so a
        // replaced or retyped target shows up here.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        // Only a regular target can be read without blocking or endless data.
        if (target == Target::Regular) {
            QFile f(targetPath);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), kTargetBytes);
        }
        const QFileInfo entry(link);
        if (linkStays) {
            QVERIFY(entry.isSymLink());
            // The link must still point to the same target, not merely be some link.
            QCOMPARE(entry.symLinkTarget(), targetPath);
        } else {
            QVERIFY(!entry.isSymLink());
            QVERIFY(entry.isFile());
        }
    }
};

QTEST_GUILESS_MAIN(TestWriterLinks)
#include "tst_writer_links.moc"
