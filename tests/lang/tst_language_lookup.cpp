/*
 * Tests the language-key lookup: normalising raw text, reading one tab-separated column after a
 * key, reading an info field, and MeldungLaden, which loads Sprachen.txt from the program folder
 * and decodes it again only when the file changes. init gives each test the same temporary program
 * folder with nothing of that name in it, and prepare then builds a file, a folder, a FIFO or a
 * file at the size limit before a lookup or status query. The last test checks the tables that tie
 * keys to windows, controls and properties.
 */
#include "common/program_info.h"
#include "lang/language_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace qm::lang;

// Lets the status enum serve as a QTest data column.
Q_DECLARE_METATYPE(LanguageFileStatus)

// The key lookup over a text and over the language file beside the program.
class TestLanguageLookup : public QObject {
    Q_OBJECT

private:
    // One folder for the whole class; init empties the Sprachen.txt slot in it before every test.
    QTemporaryDir m_folder;

    QString filePath() const { return m_folder.path() + QStringLiteral("/Sprachen.txt"); }

    // Truncate keeps a shorter rewrite from leaving old bytes behind; success needs every byte
    // written.
    bool writeFile(const QByteArray &bytes) {
        QFile file(filePath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }

    // Prepares the program folder: no file (null bytes), a folder of the file's name
    // ("<folder>"), a FIFO ("<fifo>"), a file of the limit's size or one byte more, starting
    // with a key ("<limit>", "<limit+1>"), or a file with the given bytes.
    bool prepare(const QByteArray &bytes) {
        // A null array means no file, while QByteArray("") is empty but not null and so still
        // creates a file of zero bytes.
        if (bytes.isNull())
            return true;
        if (bytes == "<folder>")
            return QDir(m_folder.path()).mkdir(QStringLiteral("Sprachen.txt"));
        if (bytes == "<fifo>")
            return ::mkfifo(QFile::encodeName(filePath()).constData(), 0600) == 0;
        // Writes a valid key line first, then grows the file to the limit or one byte past it, so
        // only the size decides the status.
        if (bytes.startsWith("<limit")) {
            QFile file(filePath());
            return writeFile("[mnuDatei]\t&File\r\n") &&
                   file.resize(kMaxLanguageFileBytes + (bytes == "<limit+1>" ? 1 : 0));
        }
        return writeFile(bytes);
    }

private slots:
    void init() {
        QVERIFY(m_folder.isValid());
        // Rows create either a file or a folder of that name, so both are removed; rmdir simply
        // fails when there is no folder.
        QFile::remove(filePath());
        QDir(m_folder.path()).rmdir(QStringLiteral("Sprachen.txt"));
        QVERIFY(!QFileInfo::exists(filePath()));
        qm::setProgramFolder(m_folder.path());
    }

    void cleanupTestCase() { qm::setProgramFolder(QString()); }

    void normalise_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Tab runs collapse to one tab and runs of CR LF to one CR LF, e.g.
        // "a\r\n\r\n\r\n\r\nb\r\n" becomes "a\r\nb\r\n"; lone LF or CR runs are left as they are.
        QTest::newRow("five tabs become one") << "a\t\t\t\t\tb"
                                              << "a\tb";
        QTest::newRow("empty lines vanish") << "a\r\n\r\n\r\n\r\nb\r\n"
                                            << "a\r\nb\r\n";
        QTest::newRow("both at once") << "[k]\t\tA\t\t\tB\r\n\r\n[m]\tC\r\n"
                                      << "[k]\tA\tB\r\n[m]\tC\r\n";
        QTest::newRow("lone LF and CR stay") << "a\n\nb\r\rc"
                                             << "a\n\nb\r\rc";
        QTest::newRow("empty") << ""
                               << "";
    }
    void normalise() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normaliseLanguageText(text), expected);
    }

    void sprachenDatenHolen_data() {
        QTest::addColumn<QString>("file"); // raw file text, normalised before the lookup
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");

        // English is column 0 and German column 1 after the key.
        const QString two = QStringLiteral("[a]\tHello\tHallo\r\n[b]\tBye\tTschüss\r\n");
        QTest::newRow("english") << two << "[a]" << 0 << "Hello";
        QTest::newRow("german") << two << "[a]" << 1 << "Hallo";
        QTest::newRow("second line german") << two << "[b]" << 1 << "Tschüss";
        // Out-of-range or negative columns, unknown keys, other capitals and empty input all give
        // an empty string.
        QTest::newRow("column beyond the line") << two << "[a]" << 2 << "";
        QTest::newRow("negative index") << two << "[a]" << -1 << "";
        QTest::newRow("key not in file") << two << "[c]" << 0 << "";
        QTest::newRow("key with other capitals") << two << "[A]" << 0 << "";
        QTest::newRow("empty key") << two << "" << 0 << "";
        QTest::newRow("empty text") << ""
                                    << "[a]" << 0 << "";

        const QString dup = QStringLiteral("[a]\tOne\tEins\r\n[a]\tTwo\tZwei\r\n");
        QTest::newRow("duplicate: first wins") << dup << "[a]" << 1 << "Eins";
        // The key is found anywhere, even inside another line: "see [a]" is followed by a tab, so
        // column 0 is "siehe".
        QTest::newRow("first occurrence inside another text")
            << "[b]\tsee [a]\tsiehe\r\n[a]\tOne\tEins\r\n"
            << "[a]" << 0 << "siehe";

        const QString runs = QStringLiteral("[a]\t\t\tHello\t\tHallo\r\n");
        // Normalisation turns the tab runs into single tabs before counting columns.
        QTest::newRow("tab runs english") << runs << "[a]" << 0 << "Hello";
        QTest::newRow("tab runs german") << runs << "[a]" << 1 << "Hallo";

        const QString noEnglish = QStringLiteral("[a]\t\tHallo\r\n");
        // An empty English field cannot be expressed: the double tab collapses, so German moves to
        // index 0 and index 1 is empty.
        QTest::newRow("english left out: index 0") << noEnglish << "[a]" << 0 << "Hallo";
        QTest::newRow("english left out: index 1") << noEnglish << "[a]" << 1 << "";

        // Only the exact uppercase placeholder becomes a line break.
        QTest::newRow("ENTER becomes CR LF") << "[a]\tone[ENTER]two\tx\r\n"
                                             << "[a]" << 0 << "one\r\ntwo";
        QTest::newRow("ENTER in other cases stays") << "[a]\tone[Enter]two[enter]three\tx\r\n"
                                                    << "[a]" << 0 << "one[Enter]two[enter]three";

        const QString lf = QStringLiteral("[a]\tHello\tHallo\n[b]\tBye\tTschüss\n");
        QTest::newRow("LF only: english right") << lf << "[a]" << 0 << "Hello";
        // Columns end at CR LF, not at a lone LF: German runs on into the next line up to its tab,
        // and the last column keeps its trailing LF.
        QTest::newRow("LF only: german runs on") << lf << "[a]" << 1 << "Hallo\n[b]";
        QTest::newRow("LF only: last column to the end") << lf << "[b]" << 1 << "Tschüss\n";

        QTest::newRow("empty lines between keys") << "[a]\tA\tAA\r\n\r\n\r\n\r\n[b]\tB\tBB\r\n"
                                                  << "[b]" << 1 << "BB";
        // Text between the key and the first tab is skipped.
        QTest::newRow("word between key and tab") << "[a] caption\tHello\tHallo\r\n"
                                                  << "[a]" << 0 << "Hello";
        // Without a tab on the key's line the result is empty; the lookup does not borrow the tab
        // of the next line.
        QTest::newRow("line without tab") << "[a] Hello\r\n[b]\tx\r\n"
                                          << "[a]" << 0 << "";
        QTest::newRow("key at the very end") << "text [a]"
                                             << "[a]" << 0 << "";
        // A last column without a line end runs to the end of the text.
        QTest::newRow("last line without CR LF") << "[a]\tHello\tHallo"
                                                 << "[a]" << 1 << "Hallo";
        // Fields are not trimmed.
        QTest::newRow("trailing spaces belong to the text") << "[a]\tHello  \tHallo \r\n"
                                                            << "[a]" << 0 << "Hello  ";
        QTest::newRow("comment lines ignored")
            << "Texts of the program\r\n\r\n[a]\tHello\tHallo\r\n"
            << "[a]" << 0 << "Hello";
    }
    void sprachenDatenHolen() {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QCOMPARE(SprachenDatenHolen(key, normaliseLanguageText(file), qint16(index)), expected);
    }

    void getInfoFromString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // An empty text gives "0", while a non-empty text lacking the key gives an empty string.
        QTest::newRow("empty text") << ""
                                    << "0";
        QTest::newRow("text without the key") << "other\r\n"
                                              << "";
        QTest::newRow("only empty lines") << "\r\n\r\n"
                                          << "";
        QTest::newRow("tab runs") << "[Language]\t\t1\r\n"
                                  << "1";
        // Only the first field after the key is returned, e.g. "1" from "1\t0".
        QTest::newRow("only the first field") << "[Language]\t1\t0\r\n"
                                              << "1";
        // A tab must follow the key directly.
        QTest::newRow("no tab after the key") << "[Language]1\r\n"
                                              << "";
    }
    void getInfoFromString() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(GetInfoFromString(QStringLiteral("[Language]"), text), expected);
    }

    void meldungLaden_data() {
        QTest::addColumn<QByteArray>("bytes"); // null: no file; "<folder>": a folder
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");

        // Contains a line without a key, an empty line, a Windows-1252 byte and tab runs, so
        // decoding and normalisation both take part in the lookup.
        const QByteArray file = "Texts\r\n[mnuDatei]\t&File\t&Datei\r\n\r\n"
                                "[mnuAbout]\t&About\t\xdc&ber\r\n"
                                "[mnuHelp]\t\t\tHelp\t\tHilfe\r\n";
        QTest::newRow("english") << file << "[mnuDatei]" << 0 << "&File";
        QTest::newRow("german from Windows-1252 bytes") << file << "[mnuAbout]" << 1 << "Ü&ber";
        QTest::newRow("no such column") << file << "[mnuDatei]" << 2 << "";
        QTest::newRow("tab runs in the file") << file << "[mnuHelp]" << 1 << "Hilfe";
        QTest::newRow("key missing") << file << "[mnuAction]" << 0 << "";
        // A missing file, a file of zero bytes and a folder of that name all yield an empty text.
        QTest::newRow("file missing") << QByteArray() << "[mnuDatei]" << 0 << "";
        QTest::newRow("file of zero bytes") << QByteArray("") << "[mnuDatei]" << 0 << "";
        QTest::newRow("folder of that name") << QByteArray("<folder>") << "[mnuDatei]" << 0 << "";
    }
    void meldungLaden() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QVERIFY(prepare(bytes));
        QCOMPARE(MeldungLaden(key, qint16(index)), expected);
    }

    // Each call sees the file as it is now: a rewrite gives the new text, and removal gives an
    // empty one rather than the cached text.
    void meldungLadenReadsTheFileAgain() {
        QVERIFY(writeFile("[mnuDatei]\t&File\t&Datei\r\n"));
        QCOMPARE(MeldungLaden(QStringLiteral("[mnuDatei]"), 1), QStringLiteral("&Datei"));
        QVERIFY(writeFile("[mnuDatei]\tF&ile\tD&atei\r\n"));
        QCOMPARE(MeldungLaden(QStringLiteral("[mnuDatei]"), 1), QStringLiteral("D&atei"));
        QFile::remove(filePath());
        QCOMPARE(MeldungLaden(QStringLiteral("[mnuDatei]"), 1), QString());
    }

    // However often a window looks keys up, unchanged bytes are decoded once.
    void decodesOncePerChange() {
        const QByteArray file = "[mnuDatei]\t&File\t&Datei\r\n" + QByteArray(100000, ' ');
        QVERIFY(writeFile(file));
        // The counter rises once per decode; 50 lookups on unchanged bytes must add exactly one.
        const int before = languageFileDecodes();
        for (int i = 0; i < 50; ++i)
            QCOMPARE(MeldungLaden(QStringLiteral("[mnuDatei]"), 1), QStringLiteral("&Datei"));
        QCOMPARE(languageFileDecodes(), before + 1);

        QByteArray changed = file;
        // Both strings have the same length, so the rewrite keeps the file size; this row itself
        // does not wait between writes.
        changed.replace("&Datei", "D&atei");
        QVERIFY(writeFile(changed));
        for (int i = 0; i < 50; ++i)
            QCOMPARE(MeldungLaden(QStringLiteral("[mnuDatei]"), 1), QStringLiteral("D&atei"));
        QCOMPARE(languageFileDecodes(), before + 2);
    }

    // A file left alone for a while is known by its size and times; a later change of the
    // same size is still seen.
    void changeAfterQuietPeriod() {
        QVERIFY(writeFile("[mnuDatei]\t&File\t&Datei\r\n"));
        // The wait puts the file's times well in the past before the first lookup; the later
        // rewrite keeps the same size, so the change must still be seen.
        QTest::qWait(2500);
        QCOMPARE(MeldungLaden(QStringLiteral("[mnuDatei]"), 1), QStringLiteral("&Datei"));
        QCOMPARE(MeldungLaden(QStringLiteral("[mnuDatei]"), 1), QStringLiteral("&Datei"));
        QVERIFY(writeFile("[mnuDatei]\t&File\tD&atei\r\n"));
        QCOMPARE(MeldungLaden(QStringLiteral("[mnuDatei]"), 1), QStringLiteral("D&atei"));
    }

    void status_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<LanguageFileStatus>("expected");
        QTest::newRow("missing") << QByteArray() << LanguageFileStatus::Missing;
        QTest::newRow("folder of that name")
            << QByteArray("<folder>") << LanguageFileStatus::Unreadable;
        // A FIFO is reported unreadable instead of blocking the read.
        QTest::newRow("FIFO, which would block")
            << QByteArray("<fifo>") << LanguageFileStatus::Unreadable;
        // The size limit is inclusive: exactly kMaxLanguageFileBytes is Ok, one byte more is
        // Unreadable.
        QTest::newRow("16 MiB") << QByteArray("<limit>") << LanguageFileStatus::Ok;
        QTest::newRow("one byte more") << QByteArray("<limit+1>") << LanguageFileStatus::Unreadable;
        QTest::newRow("zero bytes") << QByteArray("") << LanguageFileStatus::Empty;
        // Zero bytes count as Empty, but line ends alone are Ok.
        QTest::newRow("only a line end") << QByteArray("\r\n\r\n") << LanguageFileStatus::Ok;
        QTest::newRow("texts") << QByteArray("[mnuDatei]\t&File\t&Datei\r\n")
                               << LanguageFileStatus::Ok;
    }
    void status() {
        QFETCH(QByteArray, bytes);
        QFETCH(LanguageFileStatus, expected);
        QVERIFY(prepare(bytes));
        QCOMPARE(languageFileStatus(), expected);
    }

    void keyTables() {
        const auto &main = mainWindowKeys();
        const auto &dialog = settingsDialogKeys();
        // Adding or removing a table entry means updating these counts.
        QCOMPARE(main.size(), size_t(52));
        QCOMPARE(dialog.size(), size_t(17));

        // One key serves all four axis value boxes, first in the table.
        const QStringList axisBoxes = {QStringLiteral("txtStartX"), QStringLiteral("txtStartY"),
                                       QStringLiteral("txtEndeX"), QStringLiteral("txtEndeY")};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(main[i].key, QStringLiteral("[Start value of axis]"));
            QCOMPARE(main[i].control, axisBoxes[i]);
            QCOMPARE(main[i].property, TextProperty::ToolTipText);
        }
        QCOMPARE(
            std::count_if(main.begin(), main.end(),
                          [](const LanguageKey &k) { return k.key == "[Start value of axis]"; }),
            4);
        // The About window's description closes the main table.
        QCOMPARE(main.back().window, QStringLiteral("frmAbout"));
        QCOMPARE(main.back().control, QStringLiteral("lblDescription"));

        // Across both tables each window, control and property target may appear once, so no two
        // keys write the same property.
        QSet<QString> targets;
        for (const auto *table : {&main, &dialog}) {
            for (const LanguageKey &k : *table) {
                QVERIFY2(k.key.startsWith('[') && k.key.endsWith(']'), qPrintable(k.key));
                // Every property other than Caption is labelled "Tip" here; only the two kinds are
                // told apart.
                const QString target = k.window + '.' + k.control + '.' +
                                       (k.property == TextProperty::Caption ? "Caption" : "Tip");
                QVERIFY2(!targets.contains(target), qPrintable(target));
                targets.insert(target);
            }
        }
        // Every settings-dialog key targets the settings window.
        for (const LanguageKey &k : dialog)
            QCOMPARE(k.window, QStringLiteral("frmSettings"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageLookup)
#include "tst_language_lookup.moc"
