/*
 * Checks the language file shipped in the resources folder against the program's own lookup.
 * initTestCase reads its raw bytes once and points the program folder at that folder, so every
 * MeldungLaden call below reads the same file the byte checks inspect. One test enforces the byte
 * format and line ends, a data-driven test collects every key used by the key tables and message
 * constants and demands an English and a German text for each, and a last test compares the copy
 * in the build output with the source.
 */
#include "common/ansi_codec.h"
#include "common/program_info.h"
#include "lang/language_lookup.h"
#include "lang/message_texts.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace qm::lang;

// The Sprachen.txt shipped with the program: its bytes and a text for every key in both
// languages.
class TestLanguageFile : public QObject {
    Q_OBJECT

private:
    const QString m_folder = QStringLiteral(QM_SOURCE_DIR "/resources");
    QByteArray m_bytes;

private slots:
    void initTestCase() {
        QFile file(m_folder + QStringLiteral("/Sprachen.txt"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        m_bytes = file.readAll();
        QVERIFY(!m_bytes.isEmpty());
        // Set after the read succeeds so later lookups resolve Sprachen.txt in the resources
        // folder; cleanupTestCase clears it again.
        qm::setProgramFolder(m_folder);
    }

    void cleanupTestCase() { qm::setProgramFolder(QString()); }

    void bytesAreWindows1252WithCrLf() {
        QVERIFY2(!m_bytes.startsWith("\xef\xbb\xbf"), "no byte-order mark");
        QVERIFY(m_bytes.endsWith("\r\n"));
        bool sawUmlaut = false;
        for (qsizetype i = 0; i < m_bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(m_bytes[i]);
            const QByteArray where = "byte " + QByteArray::number(i);
            // A CR must be followed by LF and an LF preceded by CR, so a lone line end in either
            // direction fails at its byte position; tab is the only other control byte allowed.
            if (b == '\r')
                QVERIFY2(i + 1 < m_bytes.size() && m_bytes[i + 1] == '\n', where);
            else if (b == '\n')
                QVERIFY2(i > 0 && m_bytes[i - 1] == '\r', where);
            else if (b < 0x20)
                QVERIFY2(b == '\t', where);
            // Positions the code page leaves undefined.
            QVERIFY2(b != 0x81 && b != 0x8d && b != 0x8f && b != 0x90 && b != 0x9d, where);
            // One such byte anywhere in the file is enough to pass.
            if (b == 0xe4 || b == 0xf6 || b == 0xfc || b == 0xc4 || b == 0xd6 || b == 0xdc ||
                b == 0xdf)
                sawUmlaut = true;
        }
        QVERIFY2(sawUmlaut, "German texts are written with Windows-1252 umlauts");
        // Goes through the real lookup, so the file's bytes and the program's decoder must agree
        // for the umlaut to come back.
        QCOMPARE(MeldungLaden(QStringLiteral("[mnuAbout]"), 1), QStringLiteral("Ü&ber"));
    }

    void everyKeyHasBothTexts_data() {
        QTest::addColumn<QString>("key");
        QSet<QString> seen;
        // A key can sit in several tables; the set turns each key into exactly one row.
        auto add = [&](const QString &key) {
            if (!seen.contains(key)) {
                seen.insert(key);
                QTest::newRow(qPrintable(key)) << key;
            }
        };
        for (const LanguageKey &k : mainWindowKeys())
            add(k.key);
        for (const LanguageKey &k : settingsDialogKeys())
            add(k.key);
        for (const char *key :
             {kFileTypesNotAssociatedKey, kNothingToSaveKey, kControlCharacterKey,
              kReplaceForeignKey, kReplaceLinkKey, kReplaceKey, kKeepKey, kFileTooLargeKey})
            add(QString::fromLatin1(key));
        add(QStringLiteral("[lblLupe.Caption]"));
        for (const qm::lang::MessageKey &m :
             {qm::lang::kPictureNotReadable, qm::lang::kNotAProject, qm::lang::kProjectNotReadable,
              qm::lang::kPictureWithoutProject, qm::lang::kProjectNotSaved})
            add(QString::fromLatin1(m.key));
    }
    void everyKeyHasBothTexts() {
        QFETCH(QString, key);
        const QString english = MeldungLaden(key, 0);
        const QString german = MeldungLaden(key, 1);
        QVERIFY2(!english.trimmed().isEmpty(), "English text");
        QVERIFY2(!german.trimmed().isEmpty(), "German text");
        QCOMPARE(MeldungLaden(key, 2), QString()); // exactly two languages

        // The first occurrence must be the key's own line, not a mention elsewhere.
        const QString text = normaliseLanguageText(qm::ansi::decode(m_bytes));
        const qsizetype at = text.indexOf(key);
        // The lookup takes the first occurrence of the key, so that occurrence must start the text
        // or follow a CR LF; a mention inside an earlier text would otherwise be read instead.
        QVERIFY(at == 0 || text.mid(at - 2, 2) == QStringLiteral("\r\n"));
        const QString line = QStringLiteral("\r\n") + key;
        // Equal first and last positions mean at most one line starts with the key; a key at
        // position 0 finds no such line and gives -1 twice, which also passes.
        QCOMPARE(text.indexOf(line), text.lastIndexOf(line));

        // No stray "[ENTER]" or access-key mistakes left in a text.
        for (const QString &t : {english, german}) {
            QVERIFY2(!t.contains(QLatin1Char('[')), qPrintable(t));
            QVERIFY2(!t.endsWith(QLatin1Char('&')), qPrintable(t));
            // At most one access-key marker per text, and never at the end where it would mark
            // nothing.
            QVERIFY2(t.count(QLatin1Char('&')) <= 1, qPrintable(t));
        }
    }

    void copiedBesideTheExecutable() {
        QFile copy(QStringLiteral(QM_OUTPUT_DIR "/Sprachen.txt"));
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
        // A byte-for-byte match fails on a stale copy left by an earlier build.
        QCOMPARE(copy.readAll(), m_bytes);
    }
};

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "tst_language_file.moc"
