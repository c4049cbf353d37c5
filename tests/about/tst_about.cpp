/*
 * Checks the About window that the main window's About menu action opens. Each test starts its own
 * StartedForm, opens the window through openAbout, then inspects its texts, twip geometry, manual
 * link and language-dependent labels. While the About window shows, the main window is disabled.
 * Hiding the About window by Escape, the close box or its OK button enables the main window again,
 * and the next opening returns the same window object. The link tests register UrlRecorder as the
 * handler for file URLs before clicking the manual label and unregister it right after, so a click
 * is recorded instead of starting a desktop program.
 */
#include "form_fixture.h"

#include "about/frm_about.h"
#include "lang/language_lookup.h"

#include <QAction>
#include <QDesktopServices>
#include <QFrame>
#include <QRegularExpression>
#include <QUrl>

namespace tw = qm::twips;

// Stands in for the desktop's program for local files.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // URLs handed to open, in the order received; the link tests expect either none or exactly
    // one.
    QList<QUrl> opened;
    // Q_INVOKABLE lets QDesktopServices reach this method by the name "open" given to
    // setUrlHandler, which calls it with the URL being opened.
    Q_INVOKABLE void open(const QUrl &url) { opened << url; }
};

// The About window as the main window opens and closes it.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void opensOverDisabledMainWindow();
    void closingGivesMainWindowBack_data();
    void closingGivesMainWindowBack();
    void layout();
    void linkOpensManual_data();
    void linkOpensManual();
    void builtProgramOpensManual();
    void descriptionFollowsLanguage();
    void namesPopplerWithItsLicence_data();
    void namesPopplerWithItsLicence();
};

namespace {

// Triggers the menu action, takes the window the main form reports and waits until the window
// system has exposed it. It returns nullptr when that wait fails, so every caller verifies the
// pointer before using it.
frmAbout *openAbout(StartedForm &f) {
    f.c.mnuAbout->trigger();
    frmAbout *about = f->aboutWindow();
    if (!QTest::qWaitForWindowExposed(about))
        return nullptr;
    return about;
}

// Compares each of the four twip values exactly. A failing QCOMPARE returns from this helper only,
// but the failure is still recorded against the calling test.
void compareRect(const QWidget *w, float l, float t, float wd, float h) {
    const qm::TwipsRect r = tw::rect(w);
    QCOMPARE(r.left, l);
    QCOMPARE(r.top, t);
    QCOMPARE(r.width, wd);
    QCOMPARE(r.height, h);
}

} // namespace

void TestAbout::opensOverDisabledMainWindow() {
    StartedForm f;
    frmAbout *about = openAbout(f);
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(!f->isEnabled());
    // The main window is disabled, the About window itself can be used.
    QVERIFY(about->isEnabled());
    // The caption joins the title label's text and the version label's text with a space.
    QCOMPARE(about->windowTitle(), QStringLiteral("Quillmeter Version 2.2.2"));
    QCOMPARE(about->lblTitle->text(), QStringLiteral("Quillmeter"));
    QCOMPARE(about->lblVersion->text(), QStringLiteral("Version 2.2.2"));
    QVERIFY(about->lblTitle->font().bold());
    QCOMPARE(about->lblTitle->font().pointSizeF(), 13.5);
}

// One row per way of closing; each must hide the window and enable the main window again.
void TestAbout::closingGivesMainWindowBack_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
    QTest::newRow("OK button") << "OK";
}

void TestAbout::closingGivesMainWindowBack() {
    QFETCH(QString, way);
    StartedForm f;
    frmAbout *about = openAbout(f);
    QVERIFY(about);
    if (way == QLatin1String("Esc"))
        QTest::keyClick(about, Qt::Key_Escape);
    else if (way == QLatin1String("close box"))
        QVERIFY(!about->close()); // refused: the window only hides
    else
        about->cmdOK->click();
    QVERIFY(!about->isVisible());
    QVERIFY(f->isEnabled());
    QVERIFY(f->isVisible());

    // The same window comes back the next time.
    QCoreApplication::processEvents();
    // Pointer equality: the hidden window is shown again rather than a new one built, and its
    // caption is unchanged.
    QCOMPARE(openAbout(f), about);
    QCOMPARE(about->windowTitle(), QStringLiteral("Quillmeter Version 2.2.2"));
}

void TestAbout::layout() {
    StartedForm f;
    frmAbout *about = openAbout(f);
    QVERIFY(about);
    // The frame's pixel sizes times twips per pixel. At 96 dpi, which is 15 twips per pixel, these
    // are 415 × 288 pixels.
    QCOMPARE(about->frameGeometry().width() * tw::perPixel(about), 6225.0);
    QCOMPARE(about->frameGeometry().height() * tw::perPixel(about), 4320.0);
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QVERIFY(
        !(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    compareRect(about->lblTitle, 1890, 240, 3885, 480);
    compareRect(about->lblVersion, 1890, 780, 3885, 225);
    compareRect(about->lblDescription, 1890, 1125, 3885, 2250);
    compareRect(about->Image1, 240, 840, 1455, 1455);
    compareRect(about->Label2, 240, 3840, 4575, 255);
    compareRect(about->Label1, 5280, 3840, 855, 255);
    compareRect(about->Line2, 1800, 720, 4200, 15);
    compareRect(about->Line1[1], 90, 3645, 5910, 15);
    // Line1[0] lies 15 twips right of and below Line1[1], is twice as tall and is filled white.
    compareRect(about->Line1[0], 105, 3660, 5549, 30);
    QCOMPARE(about->Line1[0]->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(about->Line1[0]->isVisible());

    QVERIFY(!about->Image1->pixmap().isNull());
    QVERIFY(about->Image1->hasScaledContents());
    QVERIFY(!about->Label1->text().isEmpty());
    QCOMPARE(about->Label2->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QVERIFY(about->Label2->font().bold());
    QVERIFY(about->Label2->font().underline());
    // The OK button is hidden yet still the default button; the closing test clicks it directly.
    QVERIFY(!about->cmdOK->isVisible());
    QVERIFY(about->cmdOK->isDefault());
}

// Each row names the empty files created in the program folder and the one expected to open. With
// both present the HTML manual wins, and with none nothing opens.
void TestAbout::linkOpensManual_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("opened"); // empty: nothing opened
    QTest::newRow("markdown") << QStringList{"README.md"} << "README.md";
    QTest::newRow("HTML first") << QStringList{"README.md", "README.html"} << "README.html";
    QTest::newRow("no manual") << QStringList{} << "";
}

void TestAbout::linkOpensManual() {
    QFETCH(QStringList, files);
    QFETCH(QString, opened);
    StartedForm f;
    for (const QString &name : files) {
        // Opening for writing creates an empty file; QFile closes it when it goes out of scope at
        // the end of each pass.
        QFile file(f.folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    UrlRecorder recorder;
    // Registered before the window opens and unregistered right after the click, while recorder
    // still exists.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    frmAbout *about = openAbout(f);
    QVERIFY(about);
    const QString expectedPath =
        f.folder.filePath(opened.isEmpty() ? QStringLiteral("README.md") : opened);
    // The tool tip shows the path with the platform's separators.
    QCOMPARE(about->Label2->toolTip(), QDir::toNativeSeparators(expectedPath));
    QVERIFY(!about->Label2->text().isEmpty());

    QTest::mouseClick(about->Label2, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (opened.isEmpty())
        QVERIFY(recorder.opened.isEmpty());
    else
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(expectedPath)});
    // A missing manual brings no message, and clicking the link leaves the About window open.
    QVERIFY(f.messages.isEmpty());
    QVERIFY(about->isVisible());
}

// QM_PROGRAM_DIR and QM_SOURCE_DIR are set by the build. The program folder is changed after the
// form starts but before the About window opens.
void TestAbout::builtProgramOpensManual() {
    StartedForm f;
    // The program as the build leaves it, in its build folder.
    qm::setProgramFolder(QStringLiteral(QM_PROGRAM_DIR));
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    frmAbout *about = openAbout(f);
    QVERIFY(about);
    QTest::mouseClick(about->Label2, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(recorder.opened.size(), 1);
    QFile opened(recorder.opened.first().toLocalFile());
    QFile manual(QStringLiteral(QM_SOURCE_DIR "/README.md"));
    QVERIFY(opened.open(QIODevice::ReadOnly) && manual.open(QIODevice::ReadOnly));
    // The opened file must have the same bytes as README.md in the source tree, not merely the
    // same name.
    QCOMPARE(opened.readAll(), manual.readAll());
    // The picture the manual shows, beside it as in the source tree.
    QVERIFY(QFileInfo(QFileInfo(opened).dir().filePath(QStringLiteral("docs/screenshot.png")))
                .isFile());
}

// MeldungLaden takes a bracketed key and a language index, 0 and 1 here. The test needs the German
// text to exist and the two texts to differ.
void TestAbout::descriptionFollowsLanguage() {
    StartedForm f;
    const QString key = QStringLiteral("[lblDescription]");
    const QString german = qm::lang::MeldungLaden(key, 1);
    const QString english = qm::lang::MeldungLaden(key, 0);
    QVERIFY(!german.isEmpty());
    QVERIFY(german != english);

    // Chosen while the window is hidden; it shows the next time the window opens.
    f->SpracheAusgewählt(1);
    frmAbout *about = openAbout(f);
    QVERIFY(about);
    QCOMPARE(about->lblDescription->text(), german);
    QTest::keyClick(about, Qt::Key_Escape);
    // Escape only hid the window, so a language chosen now changes the label at once, without
    // opening the window again.
    f->SpracheAusgewählt(0);
    QCOMPARE(about->lblDescription->text(), english);
}

// Each row pairs a language index with the expected text, in which %1 stands for the library
// version.
void TestAbout::namesPopplerWithItsLicence_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << 0 << QStringLiteral("PDF pages: Poppler %1, GPL 2 or 3");
    QTest::newRow("German") << 1 << QStringLiteral("PDF-Seiten: Poppler %1, GPL 2 oder 3");
}

void TestAbout::namesPopplerWithItsLicence() {
    QFETCH(int, language);
    QFETCH(QString, text);
    StartedForm f;
    // The language is switched through its menu action, as a user would switch it.
    f.c.mnuLanguage[language]->trigger();
    frmAbout *about = openAbout(f);
    QVERIFY(about);
    compareRect(about->lblParts, 1890, 3390, 3885, 240);
    const QString shown = about->lblParts->text();
    // The version of the library the program runs with, e.g. "22.12.0".
    const QStringList around = text.split(QStringLiteral("%1"));
    // The template must hold exactly one %1.
    QCOMPARE(around.size(), 2);
    // Both halves are escaped as literal text and the whole is anchored. The version takes two or
    // three dotted numbers, so both "Poppler 23.02" and "Poppler 22.12.0" match.
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(around[0]) +
                                     QStringLiteral("\\d+\\.\\d+(\\.\\d+)?") +
                                     QRegularExpression::escape(around[1]) + QStringLiteral("$"));
    // On failure the message shows the text the label actually holds.
    QVERIFY2(pattern.match(shown).hasMatch(), qPrintable(shown));
    const QFontMetrics fm(about->lblParts->font());
    // The text, measured in the label's own font, must fit the label's content width, so none of
    // it is cut off.
    QVERIFY(fm.horizontalAdvance(shown) <= about->lblParts->contentsRect().width());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
