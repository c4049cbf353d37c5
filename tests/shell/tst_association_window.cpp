/*
 * Checks that a started main window associates the project file type at start-up and that its F5
 * association dialog behaves as specified. Each test builds a StartedForm, whose folder acts as
 * the program folder and holds the registry store under config/quillmeter and the desktop files
 * under data. Start-up tests then call DateienVerknüpfen again and check store values, desktop
 * files and f.messages. Dialog tests open frmFileAssociation through openDialog and drive its
 * boxes with clicks, typing and synthetic drops. cleanup undoes the program-folder override, the
 * environment variables and the language index after each test, so the next StartedForm starts
 * from defaults.
 */
#include "form_fixture.h"

#include "common/module1.h"
#include "lang/language_lookup.h"
#include "shell/desktop_integration.h"
#include "shell/frm_file_association.h"
#include "shell/mod_registry.h"
#include "shell/registry_store.h"
#include "storage/settings_file.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

namespace tw = qm::twips;

// The association at start-up and the association dialog, on a started main window whose
// registry is the store file in the test's own configuration folder.
class TestAssociationWindow : public QObject {
    Q_OBJECT

private slots:
    void firstStartRegisters();
    void secondStartWritesNothing();
    void differentCommandIsReplaced_data();
    void differentCommandIsReplaced();
    void folderWithBlanks();
    void reportFollowsDesktopFiles_data();
    void reportFollowsDesktopFiles();
    void desktopFilesWrittenOnce();
    void systemInstallLeavesHomeAlone_data();
    void systemInstallLeavesHomeAlone();

    void f5OpensDialogBesideMainWindow();
    void optionButtonsInvertEnabledStates();
    void registerButtonWrites_data();
    void registerButtonWrites();
    void drops_data();
    void drops();
    void escHidesAndKeepsTexts_data();
    void escHidesAndKeepsTexts();
    void closeBoxDiscards();

    void cleanup();
};

namespace {

// Every helper reads and writes under this root; the command and icon keys sit below "qlmfile",
// the class that the extension key ".qlm" names.
constexpr quint32 kRoot = qm::RegistryRoot::ClassesRoot;

// An empty value name selects the key's default value; tests that need a named value, such as
// "extra", call regGetString directly.
QString value(const QString &key) {
    return modRegistry::regGetString(kRoot, key, QString());
}

QString commandKey() {
    return QStringLiteral("qlmfile\\shell\\open\\command");
}
QString iconKey() {
    return QStringLiteral("qlmfile\\DefaultIcon");
}

// Joins the program folder with the running binary's file name, not its real folder, because that
// is the path the dialog and the desktop entry are expected to show.
QString thisExecutable() {
    return qm::programFolder() + QLatin1Char('/') +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Yields an empty array when the file can't be opened, so a missing file makes the later contains
// or endsWith checks fail instead of aborting.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // On failure QVERIFY records it and returns from this helper only; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Opens the dialog as the user does, with F5 on the active main window.
frmFileAssociation *openDialog(StartedForm &f) {
    // A window counts as active while a dialog of it has the focus; wait for the real thing.
    f->activateWindow();
    // qWaitFor polls until its default timeout; returning null lets the caller's QVERIFY(d) report
    // the failure.
    if (!QTest::qWaitFor([&f] { return QApplication::activeWindow() == f.get(); }))
        return nullptr;
    QTest::keyClick(f.get(), Qt::Key_F5);
    // The dialog is looked up as a child of the main window, so it only counts if it was created
    // with that window as parent.
    frmFileAssociation *dialog = f->findChild<frmFileAssociation *>();
    // Waiting for the dialog to become active makes the test's later key clicks reach the dialog
    // rather than the main window.
    if (dialog && !QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
        return nullptr;
    return dialog;
}

// Drags data onto a box and drops it, as a file manager does.
void dropOn(QWidget *box, QMimeData *data) {
    // Multi-line boxes are scroll areas whose viewport takes drag events, so events go there; line
    // edits take them directly.
    QWidget *target = box;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        target = area->viewport();
    // Any point inside the box serves; (5, 5) lies within every box the drop rows use.
    const QPoint pos(5, 5);
    // The enter event goes first as in a real drag; the drop is sent whether or not the enter was
    // accepted.
    QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(pos), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

void TestAssociationWindow::firstStartRegisters() {
    StartedForm f;
    const QString folder = f.folder.path();
    QCOMPARE(value(QStringLiteral(".qlm")), QStringLiteral("qlmfile"));
    // The fixture's folder serves as program folder, so the expected command is
    // "<folder>/quillmeter %1" with nothing quoted.
    QCOMPARE(value(commandKey()), folder + QStringLiteral("/quillmeter %1"));
    QCOMPARE(value(iconKey()), folder + QStringLiteral("/Icons/qlm.ico"));
    // On failure the collected messages are printed one per line.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
    // The store lies in the test's configuration folder.
    QVERIFY(
        QFileInfo(f.folder.filePath(QStringLiteral("config/quillmeter/registry.json"))).isFile());
}

void TestAssociationWindow::secondStartWritesNothing() {
    StartedForm f;
    // A rewrite would put the icon path back and drop the extra value.
    modRegistry::regSaveString(kRoot, iconKey(), QString(), QStringLiteral("kept"));
    modRegistry::regSaveString(kRoot, commandKey(), QStringLiteral("extra"),
                               QStringLiteral("kept"));
    // The command now matches the expected one, so this run must leave both keys exactly as
    // changed above.
    f->DateienVerknüpfen();
    QCOMPARE(value(iconKey()), QStringLiteral("kept"));
    QCOMPARE(modRegistry::regGetString(kRoot, commandKey(), QStringLiteral("extra")),
             QStringLiteral("kept"));
    QVERIFY(f.messages.isEmpty());
}

// Each row differs from the expected command only slightly, so the comparison has to be exact:
// letter case, quotes and a trailing blank each count as different.
void TestAssociationWindow::differentCommandIsReplaced_data() {
    QTest::addColumn<QString>("command");
    // {folder} stands for the program folder.
    QTest::newRow("other letter case") << QStringLiteral("{folder}/Quillmeter %1");
    QTest::newRow("other folder") << QStringLiteral("/elsewhere/quillmeter %1");
    QTest::newRow("quoted") << QStringLiteral("\"{folder}/quillmeter\" \"%1\"");
    QTest::newRow("trailing blank") << QStringLiteral("{folder}/quillmeter %1 ");
}

void TestAssociationWindow::differentCommandIsReplaced() {
    QFETCH(QString, command);
    StartedForm f;
    const QString expected = f.folder.path() + QStringLiteral("/quillmeter %1");
    command.replace(QStringLiteral("{folder}"), f.folder.path());
    modRegistry::regSaveString(kRoot, commandKey(), QString(), command);
    // The extra value and the old icon let the test tell a replaced key from an updated one.
    modRegistry::regSaveString(kRoot, commandKey(), QStringLiteral("extra"), QStringLiteral("old"));
    modRegistry::regSaveString(kRoot, iconKey(), QString(), QStringLiteral("old"));

    f->DateienVerknüpfen();
    QCOMPARE(value(commandKey()), expected);
    QCOMPARE(value(iconKey()), f.folder.path() + QStringLiteral("/Icons/qlm.ico"));
    // The old key was deleted before the new values were written.
    QVERIFY(modRegistry::regGetString(kRoot, commandKey(), QStringLiteral("extra")).isEmpty());
    QVERIFY(f.messages.isEmpty());
}

void TestAssociationWindow::folderWithBlanks() {
    StartedForm f;
    const QString folder = f.folder.filePath(QStringLiteral("my programs"));
    // The folder need not exist; only its path goes into the command, for example "<folder>/my
    // programs/quillmeter %1".
    qm::setProgramFolder(folder);
    f->DateienVerknüpfen();
    QCOMPARE(value(commandKey()), folder + QStringLiteral("/quillmeter %1"));
    // The unquoted command still matches at the next start.
    modRegistry::regSaveString(kRoot, iconKey(), QString(), QStringLiteral("kept"));
    f->DateienVerknüpfen();
    QCOMPARE(value(iconKey()), QStringLiteral("kept"));
    QVERIFY(f.messages.isEmpty());
}

// Runs after each test function and each data row, resetting what a test changed so the next
// fixture starts clean.
void TestAssociationWindow::cleanup() {
    // Clears the writability override set in systemInstallLeavesHomeAlone.
    qm::overrideProgramFolderWritable(std::nullopt);
    qunsetenv("QUILLMETER_INSTALL_ROOT");
    qunsetenv("XDG_DATA_DIRS");
    // Index 0 is the language that the first report row and the other tests expect.
    Module1::gSprachIndex = 0;
}

// Columns: language index, whether the registry store location is blocked, and whether the desktop
// data location is blocked.
void TestAssociationWindow::reportFollowsDesktopFiles_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("blockStore");
    QTest::addColumn<bool>("blockDesktop");
    QTest::newRow("desktop files, English") << 0 << false << true;
    QTest::newRow("desktop files, German") << 1 << false << true;
    QTest::newRow("only the registry store") << 0 << true << false;
    QTest::newRow("both") << 0 << true << true;
}

void TestAssociationWindow::reportFollowsDesktopFiles() {
    QFETCH(int, language);
    QFETCH(bool, blockStore);
    QFETCH(bool, blockDesktop);
    StartedForm f;
    // A file where a folder should be: nothing can be created below it.
    const QString blocked = f.folder.filePath(QStringLiteral("blocked"));
    writeAll(blocked, "a file");
    // The store lives below XDG_CONFIG_HOME, so pointing it at a file makes writing the store
    // fail.
    if (blockStore)
        qputenv("XDG_CONFIG_HOME", blocked.toLocal8Bit());
    // Desktop files live below XDG_DATA_HOME; blocking it is the only case that should produce a
    // message.
    if (blockDesktop)
        qputenv("XDG_DATA_HOME", blocked.toLocal8Bit());
    Module1::gSprachIndex = language;

    f->DateienVerknüpfen();
    // Only what the desktop reads to open a project counts; the store is the program's own.
    QStringList expected;
    // For example the row "only the registry store" expects an empty list although the store could
    // not be written.
    if (blockDesktop) {
        // The message is looked up in the chosen language and reported with the prefix
        // "Installation: ", e.g. German for index 1.
        const QString text = qm::lang::MeldungLaden(
            QLatin1String(qm::lang::kFileTypesNotAssociatedKey), static_cast<qint16>(language));
        QVERIFY(!text.isEmpty());
        expected << QStringLiteral("Installation: ") + text;
    }
    QCOMPARE(f.messages, expected);
}

void TestAssociationWindow::desktopFilesWrittenOnce() {
    StartedForm f;
    // The fixture's start already wrote the desktop entry and MIME package below folder/data.
    const QString home = f.folder.filePath(QStringLiteral("data"));
    const QString entry = qm::desktop::desktopEntryPath(home);
    const QString mime = qm::desktop::mimePackagePath(home);
    const QByteArray exec = "Exec=" + qm::desktop::execLine(thisExecutable()).toUtf8();
    // Splitting into lines checks for the whole Exec line, so an Exec line with more text after
    // the path would not pass.
    QVERIFY(readAll(entry).split('\n').contains(exec));
    QVERIFY(readAll(entry).contains("MimeType=application/x-quillmeter-project;application/pdf;"));
    const QByteArray type = readAll(mime);
    QVERIFY(type.contains("<glob pattern=\"*.qlm\"/>"));

    // The entry points here: nothing is rewritten.
    writeAll(mime, type + "<!-- by hand -->\n");
    f->DateienVerknüpfen();
    QVERIFY(readAll(mime).endsWith("<!-- by hand -->\n"));

    // An entry for another executable is replaced, the type with it.
    writeAll(entry, "[Desktop Entry]\nExec=/elsewhere/quillmeter %f\n");
    f->DateienVerknüpfen();
    QVERIFY(readAll(entry).split('\n').contains(exec));
    // After the entry was replaced, the MIME package matches its original bytes again, so the
    // hand-written marker is gone.
    QCOMPARE(readAll(mime), type);
}

// Rows show that an install below /usr never registers in the home folder; elsewhere home
// registration is skipped only when the folder is read-only and the package's entry and MIME type
// are both found in a searched data folder.
void TestAssociationWindow::systemInstallLeavesHomeAlone_data() {
    QTest::addColumn<bool>("system"); // the test's folder stands for "/": the program is below /usr
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("mimeType");
    QTest::addColumn<bool>("searched");
    QTest::addColumn<bool>("registers");
    QTest::newRow("below /usr") << true << false << true << true << true << false;
    QTest::newRow("below /usr, writable (root)") << true << true << true << true << true << false;
    QTest::newRow("below /usr, no desktop entry")
        << true << true << false << false << false << false;
    QTest::newRow("read-only elsewhere") << false << false << true << true << true << false;
    QTest::newRow("writable program folder") << false << true << true << true << true << true;
    QTest::newRow("no desktop entry") << false << false << false << true << true << true;
    QTest::newRow("no MIME type") << false << false << true << false << true << true;
    QTest::newRow("data folder not searched") << false << false << true << true << false << true;
}

void TestAssociationWindow::systemInstallLeavesHomeAlone() {
    QFETCH(bool, system);
    QFETCH(bool, writable);
    QFETCH(bool, entry);
    QFETCH(bool, mimeType);
    QFETCH(bool, searched);
    QFETCH(bool, registers);
    StartedForm f;
    // The program where a package puts it, with the package's files as asked.
    const QString prefix = f.folder.filePath(QStringLiteral("usr"));
    const QString program = prefix + QStringLiteral("/lib/quillmeter");
    const QString share = prefix + QStringLiteral("/share");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(share + QStringLiteral("/applications")));
    QVERIFY(QDir().mkpath(share + QStringLiteral("/mime/packages")));
    if (entry)
        writeAll(qm::desktop::desktopEntryPath(share), qm::desktop::desktopEntry("quillmeter"));
    if (mimeType)
        writeAll(qm::desktop::mimePackagePath(share), qm::desktop::mimePackage());
    qm::setProgramFolder(program);
    qm::overrideProgramFolderWritable(writable);
    // With the install root set to the test folder, its usr folder counts as /usr.
    if (system)
        qputenv("QUILLMETER_INSTALL_ROOT", f.folder.path().toLocal8Bit());
    // When not searched, XDG_DATA_DIRS names a folder that is never created, so the package's
    // files can't be found.
    qputenv("XDG_DATA_DIRS",
            (searched ? share : f.folder.filePath(QStringLiteral("elsewhere"))).toLocal8Bit());
    const QString home = f.folder.filePath(QStringLiteral("home"));
    // The home data folder is not created beforehand; whether it exists afterwards shows whether
    // this run registered there.
    qputenv("XDG_DATA_HOME", home.toLocal8Bit());
    // The start wrote the store already; only what this start writes counts.
    const QString store = f.folder.filePath(QStringLiteral("config/quillmeter/registry.json"));
    QVERIFY(QFile::remove(store));

    f->DateienVerknüpfen();
    QCOMPARE(QFileInfo::exists(home), registers);
    if (registers)
        QVERIFY(QFileInfo(qm::desktop::mimePackagePath(home)).isFile());
    // The store is written again for every row except an install below /usr.
    QCOMPARE(QFileInfo::exists(store), !system);
    QVERIFY(f.messages.isEmpty());
}

void TestAssociationWindow::f5OpensDialogBesideMainWindow() {
    StartedForm f;
    // The dialog doesn't exist before F5; it is created on demand.
    QVERIFY(!f->findChild<frmFileAssociation *>());
    frmFileAssociation *d = openDialog(f);
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QVERIFY(!d->isModal());
    // The dialog is not modal and leaves the main window enabled, so both stay usable.
    QVERIFY(f->isEnabled());
    // The menu entry itself stays out of reach.
    QVERIFY(!f.c.mnuFileAssoc->isVisible());
    QVERIFY(!f.c.mnuFileAssoc->isEnabled());

    QCOMPARE(d->windowTitle(), QStringLiteral("Dateityp mit Programm assoziieren"));
    // The frame size in pixels times twips per pixel; at 15 twips per pixel (1440 per inch at 96
    // dpi) 10290 and 6375 twips are 686 and 425 pixels.
    QCOMPARE(d->frameGeometry().width() * tw::perPixel(d), 10290.0);
    QCOMPARE(d->frameGeometry().height() * tw::perPixel(d), 6375.0);
    QCOMPARE(d->txtEndung->text(), QStringLiteral("qlm"));
    QCOMPARE(d->txtBeschreibung->text(), QStringLiteral("Quillmeter"));
    QCOMPARE(d->txtParameter->text(), QStringLiteral("%1"));
    QCOMPARE(d->txtIconNummer->text(), QStringLiteral("0"));
    QCOMPARE(d->txtEXE->toPlainText(), thisExecutable());
    QCOMPARE(d->txtIconEXE->toPlainText(), thisExecutable());
    QVERIFY(d->txtIconPfad->toPlainText().isEmpty());
    QCOMPARE(d->Label7->text(),
             QStringLiteral("Endung wird mit folgender EXE verknüpft: (Drag&Drop)"));
    QCOMPARE(d->Frame1->title(), QStringLiteral("Icon"));
    // The icon starts as taken from the executable, which leaves the icon path box disabled.
    QVERIFY(d->optIcon[1]->isChecked());
    QVERIFY(!d->optIcon[0]->isChecked());

    // Expected left, top, width and height in twips as tw::rect reports them for each widget.
    const std::pair<QWidget *, qm::TwipsRect> places[] = {
        {d->txtEXE, {2544, 1080, 6948, 612}},      {d->Frame1, {120, 2448, 9492, 2772}},
        {d->optIcon[1], {1680, 240, 1332, 372}},   {d->txtIconNummer, {2424, 2280, 6948, 288}},
        {d->cmdVerknüpfe, {240, 5328, 1572, 492}}, {d->lblErgebnis, {1920, 5328, 7572, 492}},
    };
    for (const auto &[w, r] : places) {
        QCOMPARE(tw::rect(w).left, r.left);
        QCOMPARE(tw::rect(w).top, r.top);
        QCOMPARE(tw::rect(w).width, r.width);
        QCOMPARE(tw::rect(w).height, r.height);
    }
    // The dialog lies in front, the main window keeps working behind it.
    QTest::keyClick(f.get(), Qt::Key_F5);
    // A second F5 reuses the existing dialog instead of creating another.
    QCOMPARE(f->findChild<frmFileAssociation *>(), d);
}

void TestAssociationWindow::optionButtonsInvertEnabledStates() {
    StartedForm f;
    frmFileAssociation *d = openDialog(f);
    QVERIFY(d);
    // The path label and box are enabled only while optIcon[0] is chosen; the executable group is
    // enabled in the opposite case.
    const QList<QWidget *> pathPair{d->lblIconPfad, d->txtIconPfad};
    const QList<QWidget *> exeGroup{d->lblIconAusEXE, d->txtIconEXE, d->lblIconNummer,
                                    d->txtIconNummer};
    auto check = [&](bool pathEnabled) {
        for (QWidget *w : pathPair)
            QVERIFY2(w->isEnabled() == pathEnabled, qPrintable(w->objectName()));
        for (QWidget *w : exeGroup)
            QVERIFY2(w->isEnabled() != pathEnabled, qPrintable(w->objectName()));
    };
    // Initial state, with optIcon[1] chosen.
    check(false);
    QTest::mouseClick(d->optIcon[0], Qt::LeftButton);
    QVERIFY(d->optIcon[0]->isChecked());
    check(true);
    // Clicking the selected button again selects nothing new.
    QTest::mouseClick(d->optIcon[0], Qt::LeftButton);
    check(true);
    QTest::mouseClick(d->optIcon[1], Qt::LeftButton);
    check(false);
}

void TestAssociationWindow::registerButtonWrites_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("iconFromPath");
    QTest::addColumn<QString>("extensionKey");
    QTest::addColumn<QString>("icon");
    // ".QLM" and "QLM" both give the key ".qlm": the extension is lowercased and gets exactly one
    // leading dot. An icon taken from the executable is written as "<exe>,<number>", here ",0".
    QTest::newRow("upper case with dot")
        << QStringLiteral(".QLM") << false << QStringLiteral(".qlm")
        << QStringLiteral("/opt/my tools/viewer,0");
    QTest::newRow("upper case") << QStringLiteral("QLM") << false << QStringLiteral(".qlm")
                                << QStringLiteral("/opt/my tools/viewer,0");
    QTest::newRow("icon from path") << QStringLiteral("qlm") << true << QStringLiteral(".qlm")
                                    << QStringLiteral("/usr/share/icons/q.png");
}

void TestAssociationWindow::registerButtonWrites() {
    QFETCH(QString, extension);
    QFETCH(bool, iconFromPath);
    QFETCH(QString, extensionKey);
    QFETCH(QString, icon);
    StartedForm f;
    frmFileAssociation *d = openDialog(f);
    QVERIFY(d);
    // The boxes are prefilled, so each is cleared before typing.
    d->txtEndung->clear();
    QTest::keyClicks(d->txtEndung, extension);
    d->txtEXE->clear();
    QTest::keyClicks(d->txtEXE, QStringLiteral("/opt/my tools/viewer"));
    d->txtIconEXE->clear();
    QTest::keyClicks(d->txtIconEXE, QStringLiteral("/opt/my tools/viewer"));
    if (iconFromPath) {
        // The path box starts empty, so it needs no clearing; choosing optIcon[0] first enables it
        // for typing.
        QTest::mouseClick(d->optIcon[0], Qt::LeftButton);
        QTest::keyClicks(d->txtIconPfad, icon);
    }
    QTest::mouseClick(d->cmdVerknüpfe, Qt::LeftButton);

    QCOMPARE(value(extensionKey), QStringLiteral("qlmfile"));
    // Neither the path nor the parameter is quoted.
    QCOMPARE(value(commandKey()), QStringLiteral("/opt/my tools/viewer %1"));
    QCOMPARE(value(iconKey()), icon);
    // The result label lists the extension, the class and the open command on three lines.
    QCOMPARE(d->lblErgebnis->text(), QStringLiteral("Dateityp: .qlm\nRegistriert auf: qlmfile\n"
                                                    "open-Anweisung: /opt/my tools/viewer %1"));
}

void TestAssociationWindow::drops_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("withFiles");
    // "-" marks a box that keeps the executable path it was prefilled with.
    QTest::addColumn<QString>("exe");     // expected txtEXE, "-" unchanged
    QTest::addColumn<QString>("iconExe"); // expected txtIconEXE
    QTest::addColumn<QString>("iconPath");
    // Only the first dropped file counts; a drop on txtEXE also fills txtIconEXE, while the
    // parameter and icon number boxes ignore files.
    QTest::newRow("files on txtEXE") << "txtEXE" << true << "/a/first"
                                     << "/a/first"
                                     << "";
    QTest::newRow("files on txtIconEXE") << "txtIconEXE" << true << "-"
                                         << "/a/first"
                                         << "";
    QTest::newRow("files on txtIconPfad") << "txtIconPfad" << true << "-"
                                          << "-"
                                          << "/a/first";
    QTest::newRow("files on txtParameter") << "txtParameter" << true << "-"
                                           << "-"
                                           << "";
    QTest::newRow("files on txtIconNummer") << "txtIconNummer" << true << "-"
                                            << "-"
                                            << "";
    // A drop carrying only text changes no box.
    QTest::newRow("text on txtEXE") << "txtEXE" << false << "-"
                                    << "-"
                                    << "";
}

void TestAssociationWindow::drops() {
    QFETCH(QString, box);
    QFETCH(bool, withFiles);
    QFETCH(QString, exe);
    QFETCH(QString, iconExe);
    QFETCH(QString, iconPath);
    StartedForm f;
    frmFileAssociation *d = openDialog(f);
    QVERIFY(d);
    // A disabled box takes no drops.
    if (box == QLatin1String("txtIconPfad"))
        QTest::mouseClick(d->optIcon[0], Qt::LeftButton);

    // The data stays alive through both events because dropOn sends them synchronously.
    QMimeData data;
    // File managers offer the paths as text as well; only the file list may count.
    data.setText(QStringLiteral("dropped text"));
    if (withFiles)
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/a/first")),
                      QUrl::fromLocalFile(QStringLiteral("/b/second"))});
    // Boxes are found by object name, so the row names must match each widget's objectName.
    auto *target = d->findChild<QWidget *>(box);
    QVERIFY(target);
    dropOn(target, &data);

    const QString before = thisExecutable();
    QCOMPARE(d->txtEXE->toPlainText(), exe == QLatin1String("-") ? before : exe);
    QCOMPARE(d->txtIconEXE->toPlainText(), iconExe == QLatin1String("-") ? before : iconExe);
    QCOMPARE(d->txtIconPfad->toPlainText(), iconPath);
    QCOMPARE(d->txtParameter->text(), QStringLiteral("%1"));
    QCOMPARE(d->txtIconNummer->text(), QStringLiteral("0"));
}

void TestAssociationWindow::escHidesAndKeepsTexts_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("in a line box") << "txtEndung";
    QTest::newRow("in a multi-line box") << "txtEXE";
    QTest::newRow("on the button") << "cmdVerknüpfe";
}

void TestAssociationWindow::escHidesAndKeepsTexts() {
    QFETCH(QString, focus);
    StartedForm f;
    frmFileAssociation *d = openDialog(f);
    QVERIFY(d);
    // Typing appends to the prefilled "qlm", giving "qlmx".
    QTest::keyClicks(d->txtEndung, QStringLiteral("x"));
    d->txtEXE->clear();
    QTest::keyClicks(d->txtEXE, QStringLiteral("typed"));
    auto *w = d->findChild<QWidget *>(focus);
    QVERIFY(w);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Escape);
    // Escape hides the dialog from any focused box or the button but keeps it alive as a child of
    // the main window.
    QVERIFY(!d->isVisible());
    QVERIFY(f->findChild<frmFileAssociation *>());

    // Opened again: the same dialog with its texts, the executable put back by the activation.
    QCOMPARE(openDialog(f), d);
    QCOMPARE(d->txtEndung->text(), QStringLiteral("qlmx"));
    // Although "typed" was entered, reopening refills txtEXE with the program's own path, while
    // other texts keep their edits.
    QCOMPARE(d->txtEXE->toPlainText(), thisExecutable());
}

void TestAssociationWindow::closeBoxDiscards() {
    StartedForm f;
    frmFileAssociation *d = openDialog(f);
    QVERIFY(d);
    QTest::keyClicks(d->txtEndung, QStringLiteral("x"));
    QVERIFY(d->close());
    // The dialog is removed only after events are processed, so QTRY_VERIFY polls until it is
    // gone.
    QTRY_VERIFY(!f->findChild<frmFileAssociation *>());

    d = openDialog(f);
    QVERIFY(d);
    // A fresh dialog starts from the default extension, so nothing typed before closing survives.
    QCOMPARE(d->txtEndung->text(), QStringLiteral("qlm"));
}

// Creates the application object that the windows, focus and activation checks need.
QTEST_MAIN(TestAssociationWindow)
#include "tst_association_window.moc"
