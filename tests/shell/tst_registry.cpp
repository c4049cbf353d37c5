/*
 * Tests modRegistry's read, write and delete calls and the file-type registration helpers against
 * FileRegistryStore, a JSON file in a temporary folder. init makes that file the store's default
 * path, so modRegistry calls land in the same file the tests then inspect directly through
 * store(), and cleanup clears the default again. Data-driven rows pin down how stored type codes
 * and bytes map to RegData variants, which variants get written, and when a default comes back.
 * Other tests cover case-insensitive names, refused paths, the keys regRegisterFileType and
 * RegisterFileType leave, charLowerAnsi, and reading and rewriting a damaged store file.
 */
#include "shell/file_type_registration.h"
#include "shell/mod_registry.h"
#include "shell/registry_store_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using modRegistry::RegData;

// Lets RegData serve as a QTest column type and pass through QFETCH.
Q_DECLARE_METATYPE(RegData)

// modRegistry and the file-type registration against the store file in a temporary folder.
class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void read_data();
    void read();
    void write_data();
    void write();
    void deleteValue();
    void deleteValueOnMissingKeyCreatesNothing();
    void deleteKeyWithSubkeysStays();
    void namesIgnoreCase();
    void invalidPathsAreRefused_data();
    void invalidPathsAreRefused();
    void registerFileTypeLayout_data();
    void registerFileTypeLayout();
    void registerFileTypeReplacesOldRegistration();
    void registerFileTypeEmptyExtension();
    void registerFileTypeReport_data();
    void registerFileTypeReport();
    void charLowerAnsi_data();
    void charLowerAnsi();
    void corruptedStoreFile_data();
    void corruptedStoreFile();

private:
    // The config subfolder does not exist until something is written, so
    // QFile::exists(storePath()) shows whether any call wrote.
    QString storePath() const { return m_dir->filePath(QStringLiteral("config/registry.json")); }
    // A new store object for each call, opened on the same file the modRegistry calls use.
    qm::FileRegistryStore store() const { return qm::FileRegistryStore(storePath()); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Two roots. deleteValueOnMissingKeyCreatesNothing uses both to show that keys under one root do
// not appear under the other.
constexpr quint32 kRoot = qm::RegistryRoot::ClassesRoot;
constexpr quint32 kUser = qm::RegistryRoot::CurrentUser;

// The case numbers follow the order of RegData's alternatives: empty, QString, qint32, QByteArray,
// qint16, and double as the last. read uses this text in its failure message.
QString describe(const RegData &d) {
    switch (d.index()) {
    case 0:
        return QStringLiteral("empty");
    case 1:
        return QStringLiteral("string \"%1\"").arg(std::get<QString>(d));
    case 2:
        return QStringLiteral("int32 %1").arg(std::get<qint32>(d));
    case 3:
        return QStringLiteral("bytes %1").arg(QString::fromLatin1(std::get<QByteArray>(d).toHex()));
    case 4:
        return QStringLiteral("int16 %1").arg(std::get<qint16>(d));
    default:
        return QStringLiteral("double %1").arg(std::get<double>(d));
    }
}

} // namespace

// Set before any modRegistry call in the test, so those calls use the temporary file.
void TestRegistry::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qm::FileRegistryStore::setDefaultFilePath(storePath());
}

// The default path is cleared before the folder is removed, so nothing later points into a deleted
// folder.
void TestRegistry::cleanup() {
    qm::FileRegistryStore::setDefaultFilePath(QString());
    m_dir.reset();
}

// Stored type codes used here: 1 string, 2 a second string kind, 3 binary, 4 dword. typeCode is
// the kind asked for; 0 and 2 are not readable kinds.
void TestRegistry::read_data() {
    QTest::addColumn<quint32>("storedType"); // 0: nothing stored, not even the key
    QTest::addColumn<QByteArray>("storedData");
    QTest::addColumn<qint32>("typeCode");
    QTest::addColumn<RegData>("defaultValue");
    QTest::addColumn<RegData>("expected");

    const RegData none;
    const RegData dflt = QStringLiteral("dflt");
    const QByteArray four("\x78\x56\x34\x12");

    QTest::newRow("string") << 1u << QByteArray("abc") << 1 << dflt
                            << RegData(QStringLiteral("abc"));
    // A string ends at its first zero byte: "ab\0cd" reads as "ab".
    QTest::newRow("string with a zero in the middle")
        << 1u << QByteArray("ab\0cd", 5) << 1 << dflt << RegData(QStringLiteral("ab"));
    // String bytes are decoded in the ANSI code page rather than UTF-8, one character per byte.
    QTest::newRow("string in ANSI")
        << 1u << QByteArray("\xE4\x80") << 1 << dflt << RegData(QStringLiteral("ä€"));
    // A stored empty string wins over the default. The default comes only when the value is
    // missing or has another type.
    QTest::newRow("empty string is no default")
        << 1u << QByteArray() << 1 << dflt << RegData(QString());
    // Only stored type 1 counts as a string, so type 2 data falls back to the default.
    QTest::newRow("REG_EXPAND_SZ gives the default")
        << 2u << QByteArray("abc") << 1 << dflt << dflt;
    QTest::newRow("missing key gives the default string")
        << 0u << QByteArray() << 1 << dflt << dflt;
    QTest::newRow("missing key without default gives empty string")
        << 0u << QByteArray() << 1 << none << RegData(QString());
    // Dwords are read little-endian: bytes 78 56 34 12 give 0x12345678.
    QTest::newRow("dword") << 4u << four << 4 << RegData(qint32(7)) << RegData(qint32(0x12345678));
    QTest::newRow("negative dword")
        << 4u << QByteArray("\xFF\xFF\xFF\xFF") << 4 << none << RegData(qint32(-1));
    // The stored type must match, so four bytes of type 3 are not a dword.
    QTest::newRow("4-byte REG_BINARY is no dword")
        << 3u << four << 4 << RegData(qint32(7)) << RegData(qint32(7));
    // The size must also match: eight bytes of type 4 give the default.
    QTest::newRow("8-byte dword gives the default")
        << 4u << four + four << 4 << RegData(qint32(7)) << RegData(qint32(7));
    QTest::newRow("missing dword without default gives 0")
        << 0u << QByteArray() << 4 << none << RegData(qint32(0));
    QTest::newRow("binary") << 3u << QByteArray("\x01\x00\x02", 3) << 3 << none
                            << RegData(QByteArray("\x01\x00\x02", 3));
    QTest::newRow("empty binary") << 3u << QByteArray() << 3 << RegData(QByteArray("x"))
                                  << RegData(QByteArray());
    QTest::newRow("missing binary gives a byte-array default")
        << 0u << QByteArray() << 3 << RegData(QByteArray("x")) << RegData(QByteArray("x"));
    // For a binary read the default is used only when it is a byte array; any other default yields
    // qint32 0.
    QTest::newRow("missing binary with a string default gives 0")
        << 0u << QByteArray() << 3 << dflt << RegData(qint32(0));
    QTest::newRow("string read as binary gives 0")
        << 1u << QByteArray("abc") << 3 << none << RegData(qint32(0));
    // Asking for kind 2 or 0 gives an empty RegData whatever is stored or passed as default.
    QTest::newRow("type code 2 gives an empty result")
        << 2u << QByteArray("abc") << 2 << dflt << none;
    QTest::newRow("type code 0 gives an empty result")
        << 1u << QByteArray("abc") << 0 << dflt << none;
}

void TestRegistry::read() {
    QFETCH(quint32, storedType);
    QFETCH(QByteArray, storedData);
    QFETCH(qint32, typeCode);
    QFETCH(RegData, defaultValue);
    QFETCH(RegData, expected);

    const QString path = QStringLiteral("Quill\\Values");
    // Raw type and bytes go straight into the store. Rows with type 0 write nothing, so the file
    // does not exist.
    if (storedType != 0)
        QVERIFY(store().setValue(kRoot, path, QStringLiteral("v"), {storedType, storedData}));

    const RegData got =
        modRegistry::regGetValue(kRoot, path, QStringLiteral("v"), typeCode, defaultValue);
    QVERIFY2(got == expected,
             qPrintable(describe(got) + QStringLiteral(" != ") + describe(expected)));

    // The typed readers directly, where the row fits one.
    if (typeCode == 1 && std::holds_alternative<QString>(defaultValue))
        QCOMPARE(modRegistry::regGetString(kRoot, path, QStringLiteral("v"),
                                           std::get<QString>(defaultValue)),
                 std::get<QString>(expected));
    if (typeCode == 4 && std::holds_alternative<qint32>(defaultValue))
        QCOMPARE(modRegistry::regGetDword(kRoot, path, QStringLiteral("v"),
                                          std::get<qint32>(defaultValue)),
                 std::get<qint32>(expected));
    // regGetBinary takes and returns RegData, so every type-3 row checks it, including rows that
    // fall back to qint32 0.
    if (typeCode == 3)
        QVERIFY(modRegistry::regGetBinary(kRoot, path, QStringLiteral("v"), defaultValue) ==
                expected);

    // Readers never create what they look for.
    if (storedType == 0) {
        // Both the key and the file itself must be absent.
        QVERIFY(!store().keyExists(kRoot, QStringLiteral("Quill")));
        QVERIFY(!QFile::exists(storePath()));
    }
}

// type 0 means nothing may be stored; otherwise type and bytes are the exact stored record.
void TestRegistry::write_data() {
    QTest::addColumn<RegData>("data");
    QTest::addColumn<quint32>("type"); // 0: nothing written
    QTest::addColumn<QByteArray>("bytes");

    // Strings are stored in the ANSI code page with no terminating zero byte.
    QTest::newRow("string as ANSI without a zero")
        << RegData(QStringLiteral("Grüße €")) << 1u << QByteArray::fromHex("4772FCDF652080");
    QTest::newRow("empty string") << RegData(QString()) << 1u << QByteArray();
    // Trace: 0x01020304 is stored low byte first as 04 03 02 01.
    QTest::newRow("32-bit integer little-endian")
        << RegData(qint32(0x01020304)) << 4u << QByteArray("\x04\x03\x02\x01");
    QTest::newRow("negative 32-bit integer")
        << RegData(qint32(-2)) << 4u << QByteArray("\xFE\xFF\xFF\xFF");
    QTest::newRow("byte array") << RegData(QByteArray("\x00\xFF\x10", 3)) << 3u
                                << QByteArray("\x00\xFF\x10", 3);
    QTest::newRow("empty byte array") << RegData(QByteArray()) << 3u << QByteArray();
    // qint16, double and empty values have no stored form and are dropped.
    QTest::newRow("16-bit integer writes nothing") << RegData(qint16(5)) << 0u << QByteArray();
    QTest::newRow("double writes nothing") << RegData(2.5) << 0u << QByteArray();
    QTest::newRow("empty value writes nothing") << RegData() << 0u << QByteArray();
}

void TestRegistry::write() {
    QFETCH(RegData, data);
    QFETCH(quint32, type);
    QFETCH(QByteArray, bytes);

    // The default value of a key whose parents do not exist yet either.
    const QString path = QStringLiteral("New\\Deep\\Key");
    // An empty value name addresses the key's default value. All parent keys are created along the
    // way.
    modRegistry::regSaveValue(kRoot, path, QString(), data);

    const auto stored = store().queryValue(kRoot, path, QString());
    // For dropped variants not even the top parent key appears.
    if (type == 0) {
        QVERIFY(!stored);
        QVERIFY(!store().keyExists(kRoot, QStringLiteral("New")));
        return;
    }
    QVERIFY(stored);
    QCOMPARE(stored->type, type);
    QCOMPARE(stored->data, bytes);
    // The intermediate key exists as a key in its own right.
    QVERIFY(store().keyExists(kRoot, QStringLiteral("New\\Deep")));
    // Round trip: the string read back equals the string written, not the default.
    if (type == 1)
        QCOMPARE(modRegistry::regGetString(kRoot, path, QString(), QStringLiteral("dflt")),
                 std::get<QString>(data));
}

// Deleting one value leaves its sibling value and the key in place.
void TestRegistry::deleteValue() {
    modRegistry::regSaveString(kRoot, QStringLiteral("K"), QStringLiteral("a"),
                               QStringLiteral("1"));
    modRegistry::regSaveDword(kRoot, QStringLiteral("K"), QStringLiteral("b"), 2);
    modRegistry::regDeleteValue(kRoot, QStringLiteral("K"), QStringLiteral("a"));
    QCOMPARE(modRegistry::regGetString(kRoot, QStringLiteral("K"), QStringLiteral("a"),
                                       QStringLiteral("gone")),
             QStringLiteral("gone"));
    QCOMPARE(modRegistry::regGetDword(kRoot, QStringLiteral("K"), QStringLiteral("b")), 2);
    QVERIFY(store().keyExists(kRoot, QStringLiteral("K")));
}

void TestRegistry::deleteValueOnMissingKeyCreatesNothing() {
    // With no store file yet, deleting must not create one.
    modRegistry::regDeleteValue(kRoot, QStringLiteral("Missing\\Key"), QStringLiteral("v"));
    QVERIFY(!QFile::exists(storePath()));

    // Once a file exists, deleting under a missing key still adds nothing to kRoot.
    modRegistry::regCreateKey(kUser, QStringLiteral("Other"));
    modRegistry::regDeleteValue(kRoot, QStringLiteral("Missing\\Key"), QStringLiteral("v"));
    QVERIFY(!store().keyExists(kRoot, QStringLiteral("Missing")));
    QVERIFY(store().keyExists(kUser, QStringLiteral("Other")));
    QVERIFY(!store().keyExists(kRoot, QStringLiteral("Other")));
}

// regDeleteKey does nothing to a key that still has subkeys, not even to its values. Deleting from
// the deepest key upward removes the whole branch.
void TestRegistry::deleteKeyWithSubkeysStays() {
    modRegistry::regCreateKey(kRoot, QStringLiteral("a\\b\\c"));
    modRegistry::regSaveString(kRoot, QStringLiteral("a"), QString(), QStringLiteral("top"));

    // a has the subkey b, so both it and its "top" value stay.
    modRegistry::regDeleteKey(kRoot, QStringLiteral("a"));
    QVERIFY(store().keyExists(kRoot, QStringLiteral("a\\b\\c")));
    QCOMPARE(modRegistry::regGetString(kRoot, QStringLiteral("a"), QString()),
             QStringLiteral("top"));

    modRegistry::regDeleteKey(kRoot, QStringLiteral("a\\b\\c"));
    modRegistry::regDeleteKey(kRoot, QStringLiteral("a\\b"));
    modRegistry::regDeleteKey(kRoot, QStringLiteral("a"));
    QVERIFY(!store().keyExists(kRoot, QStringLiteral("a")));
    QCOMPARE(modRegistry::regGetString(kRoot, QStringLiteral("a"), QString(), QStringLiteral("-")),
             QStringLiteral("-"));
}

// Key and value names match regardless of case, including non-ASCII letters such as ä and Ä. ä and
// a still count as different letters.
void TestRegistry::namesIgnoreCase() {
    modRegistry::regSaveString(kRoot, QStringLiteral("Foo\\Bär"), QStringLiteral("Name"),
                               QStringLiteral("x"));
    QCOMPARE(modRegistry::regGetString(kRoot, QStringLiteral("FOO\\bÄR"), QStringLiteral("nAME")),
             QStringLiteral("x"));
    // Writing under another case replaces the value instead of adding a second key.
    modRegistry::regSaveString(kRoot, QStringLiteral("foo\\BÄR"), QStringLiteral("NAME"),
                               QStringLiteral("y"));
    modRegistry::regDeleteKey(kRoot, QStringLiteral("FOO\\BAR")); // another key: stays apart
    // Succeeds only because the second save replaced the value in the existing key instead of
    // adding a second key.
    modRegistry::regDeleteKey(kRoot, QStringLiteral("FOO\\bär"));
    QVERIFY(!store().keyExists(kRoot, QStringLiteral("Foo\\Bär")));
    // Foo lost its only subkey, so it can now be deleted.
    modRegistry::regDeleteKey(kRoot, QStringLiteral("fOO"));
    QVERIFY(!store().keyExists(kRoot, QStringLiteral("Foo")));
}

// An empty path component, a leading or trailing backslash, or a value that is no known root makes
// a path invalid.
void TestRegistry::invalidPathsAreRefused_data() {
    QTest::addColumn<quint32>("root");
    QTest::addColumn<QString>("path");
    QTest::newRow("empty part") << kRoot << QStringLiteral("a\\\\b");
    QTest::newRow("leading backslash") << kRoot << QStringLiteral("\\a");
    QTest::newRow("trailing backslash") << kRoot << QStringLiteral("a\\");
    QTest::newRow("not a root key") << 0x1234u << QStringLiteral("a");
}

// Every operation refuses the path, and none of them creates the store file.
void TestRegistry::invalidPathsAreRefused() {
    QFETCH(quint32, root);
    QFETCH(QString, path);
    qm::FileRegistryStore s = store();
    QVERIFY(!s.setValue(root, path, QString(), {1, "x"}));
    QVERIFY(!s.createKey(root, path));
    QVERIFY(!s.queryValue(root, path, QString()));
    QVERIFY(!QFile::exists(storePath()));
}

// The extension is accepted with or without its dot and in any case. Every row must produce the
// same ".qlm" and "qlmfile" keys.
void TestRegistry::registerFileTypeLayout_data() {
    QTest::addColumn<QString>("extension");
    QTest::newRow("qlm") << QStringLiteral("qlm");
    QTest::newRow(".qlm") << QStringLiteral(".qlm");
    QTest::newRow("QLM") << QStringLiteral("QLM");
    QTest::newRow(".QLM") << QStringLiteral(".QLM");
}

// The command value is program, a blank, then the argument template, with no quotes even though
// the program path contains blanks.
void TestRegistry::registerFileTypeLayout() {
    QFETCH(QString, extension);
    const QString program = QStringLiteral("C:\\Program Files\\Quillmeter\\Quillmeter.exe");
    const QString icon = QStringLiteral("C:\\Program Files\\Quillmeter\\Icons\\qlm.ico");

    modRegistry::regRegisterFileType(extension, program, QStringLiteral("%1"), icon);

    qm::FileRegistryStore s = store();
    const auto ext = s.queryValue(kRoot, QStringLiteral(".qlm"), QString());
    QVERIFY(ext);
    QCOMPARE(ext->type, 1u);
    QCOMPARE(ext->data, QByteArray("qlmfile"));
    const auto command =
        s.queryValue(kRoot, QStringLiteral("qlmfile\\shell\\open\\command"), QString());
    QVERIFY(command);
    QCOMPARE(command->type, 1u);
    QCOMPARE(command->data, QByteArray("C:\\Program Files\\Quillmeter\\Quillmeter.exe %1"));
    QCOMPARE(modRegistry::regGetString(kRoot, QStringLiteral("qlmfile\\DefaultIcon"), QString()),
             icon);
    // The parents carry no values: no description of the type.
    QVERIFY(!s.queryValue(kRoot, QStringLiteral("qlmfile"), QString()));
    QVERIFY(!s.queryValue(kRoot, QStringLiteral("qlmfile\\shell"), QString()));
    QVERIFY(!s.queryValue(kRoot, QStringLiteral("qlmfile\\shell\\open"), QString()));
}

// Values written by hand beforehand, under the extension key and throughout the type's tree, that
// the registration must remove.
void TestRegistry::registerFileTypeReplacesOldRegistration() {
    const QString command = QStringLiteral("qlmfile\\shell\\open\\command");
    modRegistry::regSaveString(kRoot, QStringLiteral(".qlm"), QStringLiteral("Content Type"),
                               QStringLiteral("text/plain"));
    modRegistry::regSaveString(kRoot, QStringLiteral("qlmfile"), QString(),
                               QStringLiteral("Old description"));
    modRegistry::regSaveString(kRoot, command, QString(), QStringLiteral("old.exe %1"));
    modRegistry::regSaveString(kRoot, command, QStringLiteral("extra"), QStringLiteral("x"));
    modRegistry::regSaveString(kRoot, QStringLiteral("qlmfile\\DefaultIcon"),
                               QStringLiteral("extra"), QStringLiteral("x"));

    // regRegisterFileType deletes the old keys before writing the new ones.
    modRegistry::regRegisterFileType(QStringLiteral("qlm"), QStringLiteral("/opt/q/Quillmeter.exe"),
                                     QStringLiteral("%1"), QStringLiteral("/opt/q/Icons/qlm.ico"));

    // Deleted deepest first, so even the type's own key went with its old description.
    QCOMPARE(
        modRegistry::regGetString(kRoot, QStringLiteral("qlmfile"), QString(), QStringLiteral("-")),
        QStringLiteral("-"));
    QCOMPARE(
        modRegistry::regGetString(kRoot, command, QStringLiteral("extra"), QStringLiteral("-")),
        QStringLiteral("-"));
    QCOMPARE(modRegistry::regGetString(kRoot, QStringLiteral("qlmfile\\DefaultIcon"),
                                       QStringLiteral("extra"), QStringLiteral("-")),
             QStringLiteral("-"));
    // The extension key loses its other values too, not just its default.
    QCOMPARE(modRegistry::regGetString(kRoot, QStringLiteral(".qlm"),
                                       QStringLiteral("Content Type"), QStringLiteral("-")),
             QStringLiteral("-"));
    QCOMPARE(modRegistry::regGetString(kRoot, command, QString()),
             QStringLiteral("/opt/q/Quillmeter.exe %1"));

    // A foreign subkey keeps its parents; the three values are written all the same.
    modRegistry::regCreateKey(kRoot, QStringLiteral("qlmfile\\shell\\print\\command"));
    modRegistry::regSaveString(kRoot, QStringLiteral("qlmfile\\shell"), QStringLiteral("kept"),
                               QStringLiteral("yes"));
    modRegistry::regRegisterFileType(QStringLiteral("qlm"), QStringLiteral("/new/Quillmeter.exe"),
                                     QStringLiteral("%1"), QStringLiteral("/new/qlm.ico"));
    // The foreign subkey survives, and so does the value on its blocked parent.
    QVERIFY(store().keyExists(kRoot, QStringLiteral("qlmfile\\shell\\print\\command")));
    QCOMPARE(
        modRegistry::regGetString(kRoot, QStringLiteral("qlmfile\\shell"), QStringLiteral("kept")),
        QStringLiteral("yes"));
    // The command and the icon are replaced even though their parents could not be deleted.
    QCOMPARE(modRegistry::regGetString(kRoot, command, QString()),
             QStringLiteral("/new/Quillmeter.exe %1"));
    QCOMPARE(modRegistry::regGetString(kRoot, QStringLiteral("qlmfile\\DefaultIcon"), QString()),
             QStringLiteral("/new/qlm.ico"));
}

// An empty extension registers nothing. RegisterFileType then returns an empty report, and no
// store file is created.
void TestRegistry::registerFileTypeEmptyExtension() {
    modRegistry::regRegisterFileType(QString(), QStringLiteral("p"), QStringLiteral("%1"),
                                     QStringLiteral("i"));
    QCOMPARE(qm::RegisterFileType(QString(), QStringLiteral("p"), QStringLiteral("%1"),
                                  QStringLiteral("i")),
             QString());
    QVERIFY(!QFile::exists(storePath()));
}

// The report is three lines joined by CR LF. The extension is lowercased with charLowerAnsi, so
// ÄÖÜ becomes äöü in both the extension and the type name.
void TestRegistry::registerFileTypeReport_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("report");

    const QString tail =
        QStringLiteral("\r\nopen-Anweisung: C:\\Program Files\\Q\\Quillmeter.exe %1");
    QTest::newRow("QLM") << QStringLiteral("QLM")
                         << QStringLiteral("Dateityp: .qlm\r\nRegistriert auf: qlmfile") + tail;
    QTest::newRow(".Qlm") << QStringLiteral(".Qlm")
                          << QStringLiteral("Dateityp: .qlm\r\nRegistriert auf: qlmfile") + tail;
    QTest::newRow("ÄÖÜ") << QStringLiteral("ÄÖÜ")
                         << QStringLiteral("Dateityp: .äöü\r\nRegistriert auf: äöüfile") + tail;
}

void TestRegistry::registerFileTypeReport() {
    QFETCH(QString, extension);
    QFETCH(QString, report);

    // fileTypeKeys gives the extension key and the type name, so the test uses the same names
    // RegisterFileType writes under.
    const auto keys = qm::fileTypeKeys(extension);
    const QString command = keys.typeName + QStringLiteral("\\shell\\open\\command");
    // An earlier registration: RegisterFileType deletes nothing of it.
    modRegistry::regSaveString(kRoot, command, QStringLiteral("extra"), QStringLiteral("stays"));

    const QString exe = QStringLiteral("C:\\Program Files\\Q\\Quillmeter.exe");
    // Unlike regRegisterFileType, RegisterFileType returns a report. Here the icon is the
    // executable followed by ",0".
    QCOMPARE(qm::RegisterFileType(extension, exe, QStringLiteral("%1"), exe + QStringLiteral(",0")),
             report);

    QCOMPARE(modRegistry::regGetString(kRoot, keys.extensionKey, QString()), keys.typeName);
    QCOMPARE(modRegistry::regGetString(kRoot, command, QString()), exe + QStringLiteral(" %1"));
    QCOMPARE(modRegistry::regGetString(kRoot, keys.typeName + QStringLiteral("\\DefaultIcon"),
                                       QString()),
             exe + QStringLiteral(",0"));
    // The earlier extra value survives, because RegisterFileType only writes over the existing
    // keys.
    QCOMPARE(modRegistry::regGetString(kRoot, command, QStringLiteral("extra")),
             QStringLiteral("stays"));
}

// Only letters inside Windows-1252 are lowered. The × and ÷ signs and ß stay, and Cyrillic or
// Greek capitals outside the code page are left as they are.
void TestRegistry::charLowerAnsi_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lower");
    QTest::newRow("ASCII") << QStringLiteral("QLM.Txt-09") << QStringLiteral("qlm.txt-09");
    QTest::newRow("Latin-1 capitals")
        << QStringLiteral("ÀÆÇÉÑÖØÜÝÞ") << QStringLiteral("àæçéñöøüýþ");
    QTest::newRow("multiplication sign and ß stay")
        << QStringLiteral("×ß÷") << QStringLiteral("×ß÷");
    QTest::newRow("Windows-1252 extras") << QStringLiteral("ŠŒŽŸ") << QStringLiteral("šœžÿ");
    QTest::newRow("outside the code page stays") << QStringLiteral("ЖΩ") << QStringLiteral("ЖΩ");
}

void TestRegistry::charLowerAnsi() {
    QFETCH(QString, text);
    QFETCH(QString, lower);
    QCOMPARE(qm::charLowerAnsi(text), lower);
}

void TestRegistry::corruptedStoreFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("good"); // what "Good" holds afterwards, or "dflt"

    // A fixed seed makes these 4096 bytes the same on every run.
    QByteArray random(4096, Qt::Uninitialized);
    QRandomGenerator gen(20240611);
    for (char &c : random)
        c = static_cast<char>(gen.bounded(256));

    QTest::newRow("random bytes") << random << QStringLiteral("dflt");
    // Truncated JSON, a top-level array and a wrong format name each reject the whole file, even
    // where the rest of it is well formed.
    QTest::newRow("cut-off JSON") << QByteArray(R"({"format": "quillmeter-registry", "roots": [)")
                                  << QStringLiteral("dflt");
    QTest::newRow("JSON array") << QByteArray("[1, 2, 3]") << QStringLiteral("dflt");
    QTest::newRow("another format") << QByteArray(R"({"format": "other", "roots": [
        {"root": "80000000", "keys": [
            {"name": "Good", "values": [{"name": "", "type": 1, "data": "a2VwdA=="}]}]}]})")
                                    << QStringLiteral("dflt");
    // "a2VwdA==" is "kept"; every entry but the last "Good" is malformed.
    QTest::newRow("bad entries beside a good one") << QByteArray(R"({
        "format": "quillmeter-registry",
        "roots": [7, {"root": "zz"}, {"root": "80000000", "values": {"x": 1}, "keys": [
            {"name": 5}, {"name": "a\\b"}, "text",
            {"name": "Bad", "keys": 3, "values": [
                {"name": "", "type": "1", "data": "a2VwdA=="},
                {"name": "v", "type": 1.5, "data": ""},
                {"name": "w", "type": 1, "data": "!!"}]},
            {"name": "Good", "values": [{"name": "", "type": 1, "data": "a2VwdA=="}]}]}]})")
                                                   << QStringLiteral("kept");
}

// The raw content is written straight to the store path before anything reads it.
void TestRegistry::corruptedStoreFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, good);

    QVERIFY(QDir().mkpath(QFileInfo(storePath()).absolutePath()));
    {
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    }

    QCOMPARE(
        modRegistry::regGetString(kRoot, QStringLiteral("Good"), QString(), QStringLiteral("dflt")),
        good);
    // None of the malformed entries may yield a value, not even the default value of Bad, whose
    // type is given as a string.
    for (const char *name : {"a", "a\\b", "Bad"}) {
        const QString key = QString::fromLatin1(name);
        QVERIFY2(!store().queryValue(kRoot, key, QString()), name);
        QVERIFY2(!store().queryValue(kRoot, key, QStringLiteral("v")), name);
        QVERIFY2(!store().queryValue(kRoot, key, QStringLiteral("w")), name);
    }
    // 9 comes back in every row: Good is missing, or its value holds a string rather than a dword.
    QCOMPARE(modRegistry::regGetDword(kRoot, QStringLiteral("Good"), QString(), 9), 9);

    // A write replaces the damaged file by a valid one that keeps what could be read.
    modRegistry::regSaveDword(kRoot, QStringLiteral("After"), QStringLiteral("n"), 42);
    // The new value goes into the rewritten file.
    QCOMPARE(modRegistry::regGetDword(kRoot, QStringLiteral("After"), QStringLiteral("n")), 42);
    // Whatever was readable from the damaged file is still there after the rewrite.
    QCOMPARE(
        modRegistry::regGetString(kRoot, QStringLiteral("Good"), QString(), QStringLiteral("dflt")),
        good);
    QFile f(storePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is now a JSON object, whatever it held before.
    QVERIFY(QJsonDocument::fromJson(f.readAll()).isObject());
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
