#include "common/module1.h"
#include "common/program_info.h"
#include "settings/frm_settings.h"
#include "settings/settings_host.h"
#include "storage/pdf_settings.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for the main window: the box for the resolution needs none of it.
class Host : public SettingsHost {
public:
    qm::Markers markers() const override { return m_markers; }
    void setMarkers(const qm::Markers &m) override { m_markers = m; }
    void setMarkerColour(const QColor &) override {}
    void Form_Resize() override {}
    void frmSettingsEinAus() override {}
    QWidget *hostWindow() override { return &m_window; }

private:
    qm::Markers m_markers;
    QWidget m_window;
};

// Selects the whole text of the box and types `keys`, one key at a time.
void typeInto(QSpinBox *box, const QString &keys) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, keys);
}

} // namespace

// The resolution of PDF pages in the settings dialog: read from pdf.txt, written back when the
// user changes it, kept to 72 to 1200 dpi.
class TestPdfResolutionBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qm::setProgramFolder(QStringLiteral(QM_SOURCE_DIR "/resources")); }
    void cleanup() { Module1::gSprachIndex = 0; }

    void showsTheStoredResolution_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("shown");
        QTest::newRow("no file yet") << QByteArray() << 300;
        QTest::newRow("stored") << QByteArray("dpi=600\n") << 600;
        QTest::newRow("stored out of range") << QByteArray("dpi=5000\n") << 300;
    }
    void showsTheStoredResolution() {
        QFETCH(QByteArray, file);
        QFETCH(int, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pdf.txt"));
        if (!file.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        Host host;
        frmSettings dialog(&host, path);
        QCOMPARE(dialog.spnPdfResolution->value(), shown);
        QCOMPARE(dialog.spnPdfResolution->minimum(), 72);
        QCOMPARE(dialog.spnPdfResolution->maximum(), 1200);
        // Showing the dialog writes nothing.
        QCOMPARE(QFile::exists(path), !file.isNull());
    }

    void typedResolutionIsKept_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("1200") << "1200" << 1200;
        QTest::newRow("72") << "72" << 72;
        QTest::newRow("150") << "150" << 150;
        // The box takes no digit that leaves the range: the fourth 0 of 5000 is refused.
        QTest::newRow("5000") << "5000" << 500;
        // Below the range: the box goes back to what it held.
        QTest::newRow("50") << "50" << 300;
        QTest::newRow("letters") << "abc" << 300;
    }
    void typedResolutionIsKept() {
        QFETCH(QString, typed);
        QFETCH(int, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config/quillmeter/pdf.txt"));
        Host host;
        frmSettings dialog(&host, path);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        typeInto(dialog.spnPdfResolution, typed);
        // Nothing is taken while typing, only when it ends.
        QVERIFY(!QFile::exists(path));
        QTest::keyClick(dialog.spnPdfResolution, Qt::Key_Return);
        QCOMPARE(dialog.spnPdfResolution->value(), kept);
        QCOMPARE(qm::readPdfSettings(path).dpi, kept);
        // A later dialog shows it.
        frmSettings later(&host, path);
        QCOMPARE(later.spnPdfResolution->value(), kept);
    }

    void arrowKeysStep() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pdf.txt"));
        Host host;
        frmSettings dialog(&host, path);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.spnPdfResolution->setFocus();
        QTest::keyClick(dialog.spnPdfResolution, Qt::Key_Up);
        QCOMPARE(qm::readPdfSettings(path).dpi, 301);
        QTest::keyClick(dialog.spnPdfResolution, Qt::Key_Down);
        QTest::keyClick(dialog.spnPdfResolution, Qt::Key_Down);
        QCOMPARE(qm::readPdfSettings(path).dpi, 299);
    }

    void textsInBothLanguages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::newRow("English")
            << 0 << "PDF resolution (dpi)"
            << "Resolution at which PDF pages become pictures: 72 to 1200 dpi (300 as given)";
        QTest::newRow("German")
            << 1 << QStringLiteral("PDF-Auflösung (dpi)")
            << QStringLiteral("Auflösung, mit der PDF-Seiten zu Bildern werden: 72 bis 1200 dpi "
                              "(300 vorgegeben)");
    }
    void textsInBothLanguages() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        QTemporaryDir dir;
        Host host;
        frmSettings dialog(&host, dir.filePath(QStringLiteral("pdf.txt")));
        Module1::gSprachIndex = language;
        dialog.SpracheEinstellen();
        QCOMPARE(dialog.lblPdfResolution->text(), caption);
        QCOMPARE(dialog.spnPdfResolution->toolTip(), tip);
        // The caption fits its place and ends before the box.
        const QFontMetrics fm(dialog.lblPdfResolution->font());
        QVERIFY(fm.horizontalAdvance(caption) <= dialog.lblPdfResolution->contentsRect().width());
        QVERIFY(dialog.lblPdfResolution->geometry().right() <
                dialog.spnPdfResolution->geometry().left());
    }
};

QTEST_MAIN(TestPdfResolutionBox)
#include "tst_pdf_resolution_box.moc"
