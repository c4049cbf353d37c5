/*
 * Tests the loading and saving of Settings.txt and the choice of folder it lives in. Before each
 * test, init creates fresh temporary program and configuration folders, points the program folder
 * and XDG_CONFIG_HOME at them and clears the writability override, so no test sees another's
 * files. The tests drive qm::SettingsLaden, qm::SettingsSpeichern, qm::settingsFilePath and
 * qm::isSystemInstallFolder, then check gSprachIndex and the exact bytes on disk. initTestCase
 * keeps the caller's XDG_CONFIG_HOME, and cleanupTestCase puts it back together with the program
 * folder, the override and the index.
 */
#include "common/module1.h"
#include "common/program_info.h"
#include "storage/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Module1::gSprachIndex;

// Settings.txt: reading the language index, writing it, and where the file lives.
class TestSettingsFile : public QObject {
    Q_OBJECT

private:
    // Optional so that init can emplace a new folder for each test and cleanup can reset it; a
    // QTemporaryDir removes its folder when it is destroyed.
    std::optional<QTemporaryDir> m_program;
    std::optional<QTemporaryDir> m_config;
    // A null value means the variable was unset, and cleanupTestCase then unsets it rather than
    // setting it to an empty value.
    QByteArray m_oldConfigHome;

    QString programFile() const { return m_program->path() + QStringLiteral("/Settings.txt"); }
    // The tests expect the fallback file in a quillmeter subfolder of XDG_CONFIG_HOME.
    QString configFile() const {
        return m_config->path() + QStringLiteral("/quillmeter/Settings.txt");
    }

    // Returns false if the file cannot be opened or fewer bytes were written; Truncate replaces
    // any older, longer content.
    static bool writeBytes(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }
    // An unopenable path yields an empty array, so a comparison with expected content fails
    // instead of aborting the test.
    static QByteArray readBytes(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Read once, before any test changes it.
    void initTestCase() { m_oldConfigHome = qgetenv("XDG_CONFIG_HOME"); }

    void init() {
        m_program.emplace();
        m_config.emplace();
        // isValid is false when the temporary folder could not be created.
        QVERIFY(m_program->isValid() && m_config->isValid());
        qm::setProgramFolder(m_program->path());
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
        // nullopt leaves writability to the file system, as the -1 rows of filePath_data expect.
        qm::overrideProgramFolderWritable(std::nullopt);
        gSprachIndex = 77; // loading must start from 0
    }

    void cleanup() {
        // filePath can leave the folder read-only, and its files could not be deleted then, so
        // owner write access comes back before the folder is removed.
        QFile::setPermissions(m_program->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner);
        // Destroying the folders here means the next init always starts from empty folders.
        m_program.reset();
        m_config.reset();
    }

    void cleanupTestCase() {
        qm::setProgramFolder(QString());
        qm::overrideProgramFolderWritable(std::nullopt);
        if (m_oldConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        // Later tests in the same process then start from the default language.
        gSprachIndex = 0;
    }

    // An expected value of null for after means the file must stay byte for byte as written. Rows
    // marked rewritten find no usable "[Language]" key followed by a tab, and loading replaces the
    // whole file with the default entry; a key with an unreadable value ("German") gives 0 but
    // leaves the file as it was.
    void laden_data() {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("after"); // null: the file stays as it was

        const QByteArray same;
        const QByteArray rewritten = "[Language]\t0\r\n";
        QTest::newRow("no file") << QByteArray() << 0 << rewritten;
        QTest::newRow("english") << QByteArray("[Language]\t0\r\n") << 0 << same;
        QTest::newRow("german") << QByteArray("[Language]\t1\r\n") << 1 << same;
        QTest::newRow("two tabs") << QByteArray("[Language]\t\t1\r\n") << 1 << same;
        QTest::newRow("only the first field") << QByteArray("[Language]\t1\t0\r\n") << 1 << same;
        QTest::newRow("no tab after the key") << QByteArray("[Language]1\r\n") << 0 << rewritten;
        QTest::newRow("key at the very end") << QByteArray("x\r\n[Language]") << 0 << rewritten;
        QTest::newRow("no entry") << QByteArray("Quillmeter\r\n") << 0 << rewritten;
        QTest::newRow("not a number") << QByteArray("[Language]\tGerman\r\n") << 0 << same;
        QTest::newRow("entry on the third line")
            << QByteArray("Quillmeter settings\r\n\r\n\r\n[Language]\t1\r\nmore\r\n") << 1 << same;
        // QByteArray("") is empty but not null, so a zero-byte file is written and must stay
        // unchanged, unlike the "no file" row.
        QTest::newRow("zero bytes") << QByteArray("") << 0 << same;
        QTest::newRow("no line end") << QByteArray("[Language]\t1") << 1 << same;
        QTest::newRow("LF only") << QByteArray("[Language]\t1\nother\n") << 1 << same;
        QTest::newRow("number then text") << QByteArray("[Language]\t1 (German)\r\n") << 1 << same;
        QTest::newRow("leading blank") << QByteArray("[Language]\t 1\r\n") << 1 << same;
        QTest::newRow("unknown language 5") << QByteArray("[Language]\t5\r\n") << 5 << same;
        QTest::newRow("negative -1") << QByteArray("[Language]\t-1\r\n") << -1 << same;
        // The half-to-even rows show halves rounding to the even neighbour: 0.5 gives 0, 1.5 and
        // 2.5 give 2.
        QTest::newRow("half to even 0.5") << QByteArray("[Language]\t0.5\r\n") << 0 << same;
        QTest::newRow("half to even 1.5") << QByteArray("[Language]\t1.5\r\n") << 2 << same;
        QTest::newRow("half to even 2.5") << QByteArray("[Language]\t2.5\r\n") << 2 << same;
        QTest::newRow("hexadecimal") << QByteArray("[Language]\t&H1\r\n") << 1 << same;
        // A value outside the int range gives 0, and the file is still left unchanged.
        QTest::newRow("beyond 32 bits") << QByteArray("[Language]\t3000000000\r\n") << 0 << same;
    }
    void laden() {
        QFETCH(QByteArray, content);
        QFETCH(int, index);
        QFETCH(QByteArray, after);
        // A null content stands for a missing file, so nothing is written first.
        if (!content.isNull())
            QVERIFY(writeBytes(programFile(), content));

        qm::SettingsLaden();

        QCOMPARE(gSprachIndex, index);
        // Loading with no valid entry creates the file, and with a writable program folder nothing
        // may appear in the configuration folder.
        QVERIFY(QFileInfo::exists(programFile()));
        QCOMPARE(readBytes(programFile()), after.isNull() ? content : after);
        QVERIFY(!QFileInfo::exists(configFile()));
    }

    void speichernReplacesTheWholeFile_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("english") << 0 << QByteArray("[Language]\t0\r\n");
        QTest::newRow("german") << 1 << QByteArray("[Language]\t1\r\n");
        QTest::newRow("negative") << -1 << QByteArray("[Language]\t-1\r\n");
        QTest::newRow("large") << 123456 << QByteArray("[Language]\t123456\r\n");
    }
    void speichernReplacesTheWholeFile() {
        QFETCH(int, index);
        QFETCH(QByteArray, expected);
        // The older file has extra lines before and after the entry, and all of them must be gone
        // after saving.
        QVERIFY(writeBytes(programFile(), "comment\r\n[Language]\t7\r\nmore text\r\n"));
        gSprachIndex = index;
        qm::SettingsSpeichern();
        QCOMPARE(readBytes(programFile()), expected);

        // The next start reads it back.
        gSprachIndex = 42;
        qm::SettingsLaden();
        QCOMPARE(gSprachIndex, index);
    }

    void unreadableFileIsLeftAlone() {
        // A folder named Settings.txt cannot be read as a file; loading keeps 0 and must not
        // replace the folder with a file.
        QVERIFY(QDir(m_program->path()).mkdir(QStringLiteral("Settings.txt")));
        qm::SettingsLaden();
        QCOMPARE(gSprachIndex, 0);
        QVERIFY(QFileInfo(programFile()).isDir());

        // Writing fails quietly and the running program keeps its index.
        gSprachIndex = 1;
        qm::SettingsSpeichern();
        QVERIFY(QFileInfo(programFile()).isDir());
        QCOMPARE(gSprachIndex, 1);
    }

    // Only a regular file is read, and of it at most the first 64 KiB; anything else counts as
    // unreadable: the language stays 0. Nothing is rewritten, and nothing blocks or grows
    // without end.
    void onlyRegularFilesUpTo64KiB_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::newRow("FIFO") << "fifo" << 0;
        QTest::newRow("link to /dev/zero") << "device" << 0;
        // The entry sits at the start, so it is read even when the file is larger than the 64 KiB
        // the loader reads.
        QTest::newRow("64 KiB") << "64 KiB" << 1;
        QTest::newRow("one byte more") << "64 KiB + 1" << 1;
        QTest::newRow("1 MiB") << "1024 KiB" << 1;
    }
    void onlyRegularFilesUpTo64KiB() {
        QFETCH(QString, kind);
        const QByteArray entry = "[Language]\t1\r\n";
        QByteArray content;
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(programFile()).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), programFile()));
        } else {
            // The size is the first word of kind times 1024: "64 KiB" gives 65536 bytes, a 14-byte
            // entry plus 65522 spaces, and "64 KiB + 1" adds one space for 65537.
            content =
                entry +
                QByteArray(kind.section(QLatin1Char(' '), 0, 0).toInt() * 1024 - entry.size(), ' ');
            if (kind.endsWith(QLatin1String("+ 1")))
                content += ' ';
            QVERIFY(writeBytes(programFile(), content));
        }

        qm::SettingsLaden();

        // QTEST fetches the "index" column itself and compares it.
        QTEST(int(gSprachIndex), "index");
        // The FIFO and device rows leave content empty, so only regular files are compared byte
        // for byte.
        if (!content.isEmpty())
            QCOMPARE(readBytes(programFile()), content);
        QVERIFY(!QFileInfo::exists(configFile()));
    }

    void filePath_data() {
        QTest::addColumn<int>("writable"); // 1 yes, 0 no, -1 ask the file system
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<bool>("writableFileThere");
        QTest::addColumn<bool>("inProgramFolder");
        QTest::newRow("writable folder") << -1 << false << false << true;
        QTest::newRow("read-only folder") << -1 << true << false << false;
        // An existing writable Settings.txt keeps the program folder in use even though the folder
        // itself is read-only.
        QTest::newRow("read-only folder, writable file") << -1 << true << true << true;
        QTest::newRow("forced writable") << 1 << false << false << true;
        QTest::newRow("forced read-only") << 0 << false << false << false;
    }
    void filePath() {
        QFETCH(int, writable);
        QFETCH(bool, readOnlyFolder);
        QFETCH(bool, writableFileThere);
        QFETCH(bool, inProgramFolder);
        // Root can write into a folder without write permission, so these rows would not show a
        // read-only folder.
        if (readOnlyFolder && ::geteuid() == 0)
            QSKIP("root writes into read-only folders; the forced rows cover this case");
        // At -1 the override stays at nullopt from init.
        if (writable >= 0)
            qm::overrideProgramFolderWritable(writable == 1);
        if (writableFileThere)
            QVERIFY(writeBytes(programFile(), "[Language]\t1\r\n"));
        // The permissions change after the file is written, since the file could not be created in
        // a read-only folder.
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(m_program->path(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        QCOMPARE(qm::settingsFilePath(), inProgramFolder ? programFile() : configFile());
    }

    void readOnlyProgramFolderUsesTheConfigFolder() {
        qm::overrideProgramFolderWritable(false);
        // With the folder forced read-only, this file is ignored, so its 1 must not be loaded.
        QVERIFY(writeBytes(programFile(), "[Language]\t1\r\n")); // not ours to use

        qm::SettingsLaden();
        QCOMPARE(gSprachIndex, 0);
        // Loading finds no file in the configuration folder and creates it there with the default
        // entry.
        QCOMPARE(readBytes(configFile()), QByteArray("[Language]\t0\r\n"));

        gSprachIndex = 1;
        qm::SettingsSpeichern();
        QCOMPARE(readBytes(configFile()), QByteArray("[Language]\t1\r\n"));
        gSprachIndex = 0;
        qm::SettingsLaden();
        QCOMPARE(gSprachIndex, 1);
        // The program folder's file is still untouched after loading and saving.
        QCOMPARE(readBytes(programFile()), QByteArray("[Language]\t1\r\n"));
    }

    // A program below /usr is a system install by its place alone, even where it could write
    // (as root can): its settings live in the user's configuration folder. An install root
    // stands for "/" of an unpacked package.
    void systemInstallByPlace_data() {
        QTest::addColumn<QString>("folder"); // {tmp}: the test's program folder
        QTest::addColumn<QString>("installRoot");
        QTest::addColumn<bool>("system");
        QTest::newRow("/usr/lib") << "/usr/lib/quillmeter"
                                  << "" << true;
        QTest::newRow("/usr/local/lib") << "/usr/local/lib/quillmeter"
                                        << "" << true;
        QTest::newRow("/usr/bin") << "/usr/bin"
                                  << "" << true;
        // The path is not cleaned, yet it still counts as below /usr.
        QTest::newRow("/usr, not cleaned") << "/opt/../usr/lib/quillmeter"
                                           << "" << true;
        // /usrx shares only a prefix with /usr and is not a system folder.
        QTest::newRow("/usrx") << "/usrx/lib/quillmeter"
                               << "" << false;
        QTest::newRow("/opt") << "/opt/quillmeter"
                              << "" << false;
        QTest::newRow("unpacked package") << "{tmp}/usr/lib/quillmeter"
                                          << "{tmp}" << true;
        QTest::newRow("unpacked, root with slash") << "{tmp}/usr/lib/quillmeter"
                                                   << "{tmp}/" << true;
        QTest::newRow("unpacked, no root") << "{tmp}/usr/lib/quillmeter"
                                           << "" << false;
        QTest::newRow("root elsewhere") << "{tmp}/usr/lib/quillmeter"
                                        << "/nowhere" << false;
        QTest::newRow("beside the root's usr") << "{tmp}/opt/quillmeter"
                                               << "{tmp}" << false;
        // A relative install root is not applied, so the unpacked folder is not a system install.
        QTest::newRow("relative root") << "{tmp}/usr/lib/quillmeter"
                                       << "relative" << false;
        QTest::newRow("/usr with a root") << "/usr/lib/quillmeter"
                                          << "{tmp}" << true;
    }
    void systemInstallByPlace() {
        QFETCH(QString, folder);
        QFETCH(QString, installRoot);
        QFETCH(bool, system);
        // {tmp} becomes the test's own program folder, so the unpacked-package rows work wherever
        // the temporary folder is.
        folder.replace(QStringLiteral("{tmp}"), m_program->path());
        installRoot.replace(QStringLiteral("{tmp}"), m_program->path());
        // Only folders below the temporary folder are created; the real /usr and /opt paths are
        // never touched.
        if (folder.startsWith(m_program->path()))
            QVERIFY(QDir().mkpath(folder));
        QCOMPARE(qm::isSystemInstallFolder(folder, installRoot), system);

        qm::setProgramFolder(folder);
        // settingsFilePath reads the install root from this variable.
        qputenv("QUILLMETER_INSTALL_ROOT", installRoot.toLocal8Bit());
        // With writability forced on, only the folder's place decides where the file goes.
        qm::overrideProgramFolderWritable(true); // as for root
        const QString expected = system ? configFile() : folder + QStringLiteral("/Settings.txt");
        QCOMPARE(qm::settingsFilePath(), expected);
        // Unset here so no later test is treated as an unpacked package.
        qunsetenv("QUILLMETER_INSTALL_ROOT");
    }

    // Started as root from an unpacked package, the program writes nothing beside itself.
    void systemInstallWritesNothingBesideItself() {
        const QString folder = m_program->filePath(QStringLiteral("usr/lib/quillmeter"));
        QVERIFY(QDir().mkpath(folder));
        qm::setProgramFolder(folder);
        // The temporary folder acts as "/", making the folder below it a system install, though
        // the folder is writable.
        qputenv("QUILLMETER_INSTALL_ROOT", m_program->path().toLocal8Bit());
        qm::SettingsLaden();
        gSprachIndex = 1;
        qm::SettingsSpeichern();
        qunsetenv("QUILLMETER_INSTALL_ROOT");
        // Hidden entries are listed too, so a stray temporary or dot file would also fail the
        // test.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(readBytes(configFile()), QByteArray("[Language]\t1\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
