/*
 * Checks the texts that pdfStatusMessage gives for each PdfStatus in languages 0 and 1, for one
 * path, page 7 and 1200 dpi. It also checks that MeldungLaden holds different, non-empty texts in
 * both languages for some further keys and nothing for language 2. initTestCase points the program
 * folder at the source tree's resources before any text is looked up.
 */
#include "common/program_info.h"
#include "lang/language_lookup.h"
#include "picture/pdf_messages.h"

#include <QTest>

using qm::PdfStatus;

// Registering PdfStatus as a metatype lets it serve as a QTest data column.
Q_DECLARE_METATYPE(qm::PdfStatus)

// What the window says when a PDF or its page cannot be opened, in both languages.
class TestPdfMessages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qm::setProgramFolder(QStringLiteral(QM_SOURCE_DIR "/resources")); }

    // Only some statuses use the page number (no such page, too large, too slow), and only the
    // too-large text uses the resolution. Ok and Cancelled expect no text in either language.
    void messages_data() {
        QTest::addColumn<PdfStatus>("status");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("locked")
            << PdfStatus::Locked
            << "\"/tmp/paper.pdf\" is protected by a password. Quillmeter opens only PDFs "
               "without a password."
            << QStringLiteral("\"/tmp/paper.pdf\" ist durch ein Kennwort geschützt. Quillmeter "
                              "öffnet nur PDFs ohne Kennwort.");
        QTest::newRow("damaged")
            << PdfStatus::Damaged
            << "\"/tmp/paper.pdf\" is damaged or incomplete and cannot be opened."
            << QStringLiteral(
                   "\"/tmp/paper.pdf\" ist beschädigt oder unvollständig und kann nicht geöffnet "
                   "werden.");
        QTest::newRow("unreadable")
            << PdfStatus::Unreadable << "\"/tmp/paper.pdf\" could not be read as a PDF."
            << "\"/tmp/paper.pdf\" konnte nicht als PDF gelesen werden.";
        QTest::newRow("no such page")
            << PdfStatus::NoSuchPage << "\"/tmp/paper.pdf\" has no page 7."
            << "\"/tmp/paper.pdf\" hat keine Seite 7.";
        QTest::newRow("file too large")
            << PdfStatus::FileTooLarge
            << "\"/tmp/paper.pdf\" is larger than 512 MiB and is not read."
            << QStringLiteral("\"/tmp/paper.pdf\" ist größer als 512 MiB und wird nicht gelesen.");
        QTest::newRow("page too large")
            << PdfStatus::TooLarge
            << "Page 7 of \"/tmp/paper.pdf\" is too large at 1200 dpi. A lower resolution "
               "(settings, F4) may help."
            << QStringLiteral("Seite 7 von \"/tmp/paper.pdf\" ist bei 1200 dpi zu groß. Eine "
                              "kleinere Auflösung (Einstellungen, F4) kann helfen.");
        QTest::newRow("too slow")
            << PdfStatus::TimedOut
            << "Drawing page 7 of \"/tmp/paper.pdf\" took longer than 10 seconds and was "
               "abandoned."
            << QStringLiteral("Das Zeichnen von Seite 7 von \"/tmp/paper.pdf\" dauerte länger als "
                              "10 Sekunden und wurde abgebrochen.");
        QTest::newRow("no PDF module")
            << PdfStatus::NoEngine
            << "\"/tmp/paper.pdf\" cannot be shown: the part of Quillmeter that draws PDF pages "
               "(libquillmeter-pdf.so) is missing. Please reinstall Quillmeter."
            << QStringLiteral("\"/tmp/paper.pdf\" kann nicht gezeigt werden: der Teil von "
                              "Quillmeter, der PDF-Seiten zeichnet (libquillmeter-pdf.so), fehlt. "
                              "Bitte Quillmeter neu installieren.");
        QTest::newRow("opened: nothing to say") << PdfStatus::Ok << QString() << QString();
        QTest::newRow("cancelled: nothing to say")
            << PdfStatus::Cancelled << QString() << QString();
    }
    void messages() {
        QFETCH(PdfStatus, status);
        QFETCH(QString, english);
        QFETCH(QString, german);
        const QString path = QStringLiteral("/tmp/paper.pdf");
        // The arguments are status, path, page, resolution in dpi and language index: 0 gives
        // English and 1 gives German.
        QCOMPARE(qm::pdfStatusMessage(status, path, 7, 1200, 0), english);
        QCOMPARE(qm::pdfStatusMessage(status, path, 7, 1200, 1), german);
    }

    // The file name is inserted as it stands. If the text were filled in by further QString::arg
    // calls after the name, its %1, %2 and %3 would be replaced.
    void nameIsTakenAsItIs() {
        // Placeholders in a file name stay in it.
        QCOMPARE(qm::pdfStatusMessage(PdfStatus::NoSuchPage, QStringLiteral("/tmp/%2 %3 %1.pdf"), 4,
                                      300, 0),
                 QStringLiteral("\"/tmp/%2 %3 %1.pdf\" has no page 4."));
    }

    // Keys are written in the bracketed form that MeldungLaden is given.
    void otherKeysHaveBothTexts_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("window title") << "[frmPages.Caption]";
        QTest::newRow("resolution caption") << "[lblPdfResolution.Caption]";
        QTest::newRow("resolution tip") << "[spnPdfResolution.ToolTipText]";
        QTest::newRow("parts used") << "[lblParts.Caption]";
    }
    void otherKeysHaveBothTexts() {
        QFETCH(QString, key);
        QVERIFY(!qm::lang::MeldungLaden(key, 0).isEmpty());
        QVERIFY(!qm::lang::MeldungLaden(key, 1).isEmpty());
        // Different texts show that the two languages are not sharing one fallback.
        QVERIFY(qm::lang::MeldungLaden(key, 0) != qm::lang::MeldungLaden(key, 1));
        // Index 2 is beyond the two languages and yields a null string.
        QCOMPARE(qm::lang::MeldungLaden(key, 2), QString());
    }
};

QTEST_MAIN(TestPdfMessages)
#include "tst_pdf_messages.moc"
