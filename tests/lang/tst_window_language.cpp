/*
 * Starts the main window from a temporary program folder that holds chosen Settings.txt and
 * Sprachen.txt contents, then checks the texts of the window, its menu, the settings dialog and
 * the help window. Generated language files give each key the text of its own name plus " en" or "
 * de", so compareShown can predict every target from its key alone. The shipped file is used where
 * the real wording matters. LanguageStart records message boxes instead of showing them and offers
 * the helpers the tests share. The cases cover the stored index, menu switches, files that are
 * missing, empty, unreadable, too large or partly filled, and indexes without a menu item.
 */
#include "app/frm_hilfe.h"
#include "common/module1.h"
#include "common/program_info.h"
#include "common/ui/message_box.h"
#include "lang/language_lookup.h"
#include "lang/text_targets.h"
#include "settings/frm_settings.h"
#include "tests/lang/window_texts.h"
#include "tests/settings/dialog_texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <sys/stat.h>

namespace {

// A language file with a text for every key of both tables: "<key name> en" and, unless
// englishOnly, "<key name> de". Runs of TABs line the columns up, as in the shipped file.
QByteArray generatedLanguageFile(const QString &suffix = QString(), bool englishOnly = false) {
    // A key found in both tables is written once. Each line holds the key, two TABs, the name with
    // " en" and the suffix, then one TAB and the German text, for example "[mnuDatei]\t\tmnuDatei
    // en\tmnuDatei de", ending in CRLF.
    QByteArray bytes = "Texts made for this test\r\n\r\n";
    QSet<QString> written;
    auto add = [&](const QString &key) {
        if (written.contains(key))
            return;
        written.insert(key);
        // The key without its first and last character, the brackets: "[Label1.Caption]" gives
        // "Label1.Caption".
        const QString name = key.mid(1, key.size() - 2);
        QString line = key + QStringLiteral("\t\t") + name + QStringLiteral(" en") + suffix;
        if (!englishOnly)
            line += QStringLiteral("\t") + name + QStringLiteral(" de") + suffix;
        bytes += line.toLatin1() + "\r\n";
    };
    for (const auto &row : qm::lang::mainWindowKeys())
        add(row.key);
    for (const auto &row : qm::lang::settingsDialogKeys())
        add(row.key);
    return bytes;
}

QString nameOf(const char *key) {
    // Strips the brackets the same way the generator does, so each expected text is built from a
    // key exactly as the file line was.
    const QString k = QString::fromLatin1(key);
    return k.mid(1, k.size() - 2);
}

// A main window started as the program starts it, in a program folder of its own that holds
// the given Settings.txt and Sprachen.txt (a null array: no such file; "<folder>": a folder of
// that name, which cannot be read; "<fifo>": a FIFO; "<too large>": a file of texts one byte
// over the size limit).
struct LanguageStart {
    // Declared first, so the folder exists before the constructor body runs. Members are destroyed
    // in reverse order, so it is removed only after the form is gone.
    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
    // Starts with no controls and is filled in once the form exists.
    FormControls c{nullptr};
    QStringList messages;

    LanguageStart(const QByteArray &settings, const QByteArray &language) {
        // The recorder is set before the form loads, so messages raised during start-up are
        // captured. It captures this, which is why the destructor clears it.
        qm::setMessageRecorder(
            [this](const QString &text, const QString &title, QMessageBox::Icon) {
                messages << title + QStringLiteral(": ") + text;
            });
        qm::setProgramFolder(folder.path());
        // Pointing the XDG locations into the folder keeps standard-path lookups away from the
        // user's own configuration and data.
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());
        if (!settings.isNull())
            write(QStringLiteral("Settings.txt"), settings);
        // A failure here only warns; the test goes on and fails on its own checks.
        if (!placeLanguageFile(language))
            qWarning("language file not made");
        form = std::make_unique<Form1>();
        // Form_Load runs the program's start-up with no picture; the tests then check what it
        // applied.
        form->Form_Load(QString());
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("main window was not exposed");
        c = FormControls(form.get());
    }
    ~LanguageStart() { qm::setMessageRecorder({}); }
    LanguageStart(const LanguageStart &) = delete;
    LanguageStart &operator=(const LanguageStart &) = delete;

    bool placeLanguageFile(const QByteArray &language) {
        const QString path = folder.filePath(QStringLiteral("Sprachen.txt"));
        // A null array leaves no file at all. An empty, non-null array reaches the last line and
        // writes a zero-byte file, which is the "zero bytes" case.
        if (language.isNull())
            return true;
        if (language == "<folder>")
            return QDir(folder.path()).mkdir(QStringLiteral("Sprachen.txt"));
        if (language == "<fifo>")
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (language == "<too large>")
            return write(QStringLiteral("Sprachen.txt"), generatedLanguageFile()) &&
                   QFile::resize(path, qm::lang::kMaxLanguageFileBytes + 1);
        return write(QStringLiteral("Sprachen.txt"), language);
    }
    bool write(const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        // Truncate makes a rewrite of Sprachen.txt replace the earlier contents rather than extend
        // them; success needs every byte written.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }
    QByteArray settingsFile() const {
        QFile file(folder.filePath(QStringLiteral("Settings.txt")));
        // A missing or unreadable settings file reads as a null array, which never equals an
        // expected settings line.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QList<bool> checkMarks() const {
        // Check states of the English and the German menu items, in that order.
        return {c.mnuLanguage[0]->isChecked(), c.mnuLanguage[1]->isChecked()};
    }
    // The texts a window shows before any language is applied.
    QStringList initialTexts() const {
        // A Form1 that is never loaded keeps the texts it was built with; these are the baseline
        // for files that must change nothing.
        Form1 fresh;
        return shownTexts(FormControls(&fresh));
    }
    Form1 *operator->() const { return form.get(); }
};

void compareShown(const FormControls &f, const QString &suffix) {
    // Each target of the window table must show its key's name plus the suffix: "[mnuDatei]" with
    // " en" expects "mnuDatei en". QCOMPARE returns only from this helper.
    for (const WindowText &row : mainWindowTexts())
        QCOMPARE(row.shown(f), nameOf(row.key) + suffix);
}

} // namespace

// Applying a language to the main window, its menu and the About window's description.
class TestWindowLanguage : public QObject {
    Q_OBJECT

private slots:
    void testTablesMirrorTheProgramsTables() {
        // The tables of these tests name the controls independently; they must cover the same
        // keys in the same order as the program's.
        const auto &keys = qm::lang::mainWindowKeys();
        // The sizes are compared first, so the indexed loops below never read past the end of the
        // shorter table.
        QCOMPARE(mainWindowTexts().size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            QCOMPARE(QString::fromLatin1(mainWindowTexts()[i].key), keys[i].key);
        const auto &dialogKeys = qm::lang::settingsDialogKeys();
        QCOMPARE(settingsDialogTexts().size(), dialogKeys.size());
        for (std::size_t i = 0; i < dialogKeys.size(); ++i)
            QCOMPARE(QString::fromLatin1(settingsDialogTexts()[i].key), dialogKeys[i].key);
    }

    // Every key's target is found by its name (an array item "Label(4)" as "Label4"), and a
    // window's own control wins over a control of the same name in a dialog it holds.
    void targetsAreTheWindowsOwnControls() {
        Form1 f;
        // Called so that the settings dialog is present when the index is built, which lets the
        // Frame1 check below compare the two windows.
        f.settingsStore();
        const qm::lang::TextTargetIndex index(&f);
        static const QRegularExpression item(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
        for (const qm::lang::LanguageKey &row : qm::lang::mainWindowKeys()) {
            // Only the main window's keys are checked here.
            if (row.window != QLatin1String("Form1"))
                continue;
            QObject *found = index.find(row.control);
            QVERIFY2(found, qPrintable(row.control));
            QString name = row.control;
            // Rewrites an array item to its object name, for example "Label(4)" to "Label4"; any
            // other name stays as it is.
            name.replace(item, QStringLiteral("\\1\\2"));
            QCOMPARE(found->objectName(), name);
            if (auto *w = qobject_cast<QWidget *>(found))
                QVERIFY2(w->window() == &f || qobject_cast<QMenu *>(w), qPrintable(row.control));
        }
        QObject *frame = index.find(QStringLiteral("Frame1"));
        QVERIFY(frame && f.settingsStore()->findChild<QObject *>(QStringLiteral("Frame1")));
        // Frame1 exists in both windows; the index must return the one under the main window's
        // frameHaupt.
        QCOMPARE(frame->parent(), f.findChild<QObject *>(QStringLiteral("frameHaupt")));
    }

    void startsInStoredLanguage_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("suffix");
        // With no settings file, the start falls back to index 0, English.
        QTest::newRow("no settings file") << QByteArray() << 0 << QStringLiteral(" en");
        QTest::newRow("English") << QByteArray("[Language]\t0\r\n") << 0 << QStringLiteral(" en");
        QTest::newRow("German") << QByteArray("[Language]\t1\r\n") << 1 << QStringLiteral(" de");
    }
    void startsInStoredLanguage() {
        QFETCH(QByteArray, settings);
        QFETCH(int, index);
        QFETCH(QString, suffix);
        LanguageStart f(settings, generatedLanguageFile());
        QVERIFY(f.messages.isEmpty());
        // The global index the start read; the check marks must follow it.
        QCOMPARE(Module1::gSprachIndex, index);
        QCOMPARE(f.checkMarks(), (QList<bool>{index == 0, index == 1}));
        // Every target of the table, the About window's description included.
        compareShown(f.c, suffix);
        // The settings dialog, loaded during the start-up, speaks the same language.
        for (const DialogText &row : settingsDialogTexts())
            QCOMPARE(row.shown(*f->settingsStore()), nameOf(row.key) + suffix);
    }

    void menuSwitchesTheShippedTexts() {
        QFile shipped(QStringLiteral(QM_SOURCE_DIR "/resources/Sprachen.txt"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // Starts in German with the shipped texts, whose German and English words are checked
        // literally.
        LanguageStart f("[Language]\t1\r\n", shipped.readAll());
        QCOMPARE(f.c.mnuDatei->title(), QStringLiteral("&Datei"));
        QCOMPARE(f.c.cmdAdd->text(), QStringLiteral("&Hinzu"));
        QCOMPARE(f.c.mnuLanguage[0]->text(), QStringLiteral("Englisch"));
        QCOMPARE(f.checkMarks(), (QList<bool>{false, true}));

        f.c.mnuLanguage[0]->trigger();
        QCOMPARE(f.c.mnuDatei->title(), QStringLiteral("&File"));
        QCOMPARE(f.c.cmdAdd->text(), QStringLiteral("&Add"));
        QCOMPARE(f.c.mnuLanguage[0]->text(), QStringLiteral("English"));
        QCOMPARE(f.c.mnuLanguage[1]->text(), QStringLiteral("German"));
        QCOMPARE(f.c.Label3->text(), QStringLiteral("End X"));
        QCOMPARE(f.checkMarks(), (QList<bool>{true, false}));
        QCOMPARE(Module1::gSprachIndex, 0);
        // Choosing a language rewrites the settings file to exactly the one language line.
        QCOMPARE(f.settingsFile(), QByteArray("[Language]\t0\r\n"));
        QVERIFY(f.messages.isEmpty());

        // The item that already carries the mark applies and saves again, and keeps its mark.
        f.c.mnuLanguage[0]->trigger();
        // Triggering the already checked item leaves it checked and the texts unchanged.
        QCOMPARE(f.checkMarks(), (QList<bool>{true, false}));
        QCOMPARE(f.c.mnuDatei->title(), QStringLiteral("&File"));
    }

    // The help window's loupe line, an addition of ours, is in the chosen language: when the
    // window opens and when the language changes while it is open.
    void helpWindowLoupeLineFollowsTheLanguage_data() {
        QTest::addColumn<int>("start");
        QTest::newRow("English start") << 0;
        QTest::newRow("German start") << 1;
    }
    void helpWindowLoupeLineFollowsTheLanguage() {
        QFETCH(int, start);
        QFile shipped(QStringLiteral(QM_SOURCE_DIR "/resources/Sprachen.txt"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        LanguageStart f("[Language]\t" + QByteArray::number(start) + "\r\n", shipped.readAll());
        // Looks up the loupe line for a language index with the same lookup the program uses.
        const auto line = [](int language) {
            return qm::lang::MeldungLaden(QStringLiteral("[lblLupe.Caption]"), qint16(language));
        };
        QVERIFY(line(0).startsWith(QStringLiteral("F6 or L: loupe")));
        QVERIFY(line(1).startsWith(QStringLiteral("F6 oder L: Lupe")));
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        // F1 pressed in the coordinates field opens the help window, which the form then hands out
        // through helpWindow.
        QTest::keyClick(f.c.txtCoords, Qt::Key_F1);
        frmHilfe *help = f->helpWindow();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->lblLupe->text(), line(start));
        // 1 - start picks the other language: from 0 it triggers item 1, and from 1 it triggers
        // item 0, while the help window stays open.
        f.c.mnuLanguage[size_t(1 - start)]->trigger();
        QCOMPARE(help->lblLupe->text(), line(1 - start));
    }

    void unusableFileKeepsTexts_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray()
                                 << QStringLiteral("Error: Language file not found");
        QTest::newRow("zero bytes")
            << QByteArray("") << QStringLiteral("Error: Language File empty");
        // A file refused unread counts as missing.
        QTest::newRow("folder") << QByteArray("<folder>")
                                << QStringLiteral("Error: Language file not found");
        QTest::newRow("FIFO") << QByteArray("<fifo>")
                              << QStringLiteral("Error: Language file not found");
        QTest::newRow("over the size limit")
            << QByteArray("<too large>") << QStringLiteral("Error: Language file not found");
    }
    void unusableFileKeepsTexts() {
        QFETCH(QByteArray, language);
        QFETCH(QString, message);
        LanguageStart f(QByteArray(), language);
        // Every row names a message, so once holds exactly that message; the start must report it
        // a single time.
        const QStringList once = message.isEmpty() ? QStringList() : QStringList{message};
        QCOMPARE(f.messages, once);
        const QStringList initial = f.initialTexts();
        // Makes sure the baseline comes from a real form: the untranslated form already shows
        // "&Datei" at this position.
        QCOMPARE(initial.value(12), QStringLiteral("&Datei"));
        // The shown texts equal the never-loaded baseline, so nothing from the unusable file was
        // applied.
        QCOMPARE(shownTexts(f.c), initial);
        QCOMPARE(f.checkMarks(), (QList<bool>{true, false}));

        // Choosing a language still moves the mark, the index and the file; the texts stay.
        f.c.mnuLanguage[1]->trigger();
        // The menu choice reads the file again and reports the same message a second time.
        QCOMPARE(f.messages, once + once);
        QCOMPARE(f.checkMarks(), (QList<bool>{false, true}));
        QCOMPARE(Module1::gSprachIndex, 1);
        QCOMPARE(f.settingsFile(), QByteArray("[Language]\t1\r\n"));
        QCOMPARE(shownTexts(f.c), initial);
    }

    void missingFileEmptiesTheSettingsDialog_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("FIFO") << QByteArray("<fifo>");
        QTest::newRow("over the size limit") << QByteArray("<too large>");
    }
    void missingFileEmptiesTheSettingsDialog() {
        QFETCH(QByteArray, language);
        LanguageStart f{QByteArray(), language};
        // F4 opens the settings dialog. QTRY_COMPARE polls until the dialog is the active window,
        // because activation arrives through the event loop.
        QTest::keyClick(f.form.get(), Qt::Key_F4);
        frmSettings *dialog = f->settingsStore();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(dialog));
        for (const DialogText &row : settingsDialogTexts())
            QVERIFY2(row.shown(*dialog).isEmpty(), row.key);
        // ... while the main window keeps its initial texts.
        QCOMPARE(f.c.mnuLanguages->title(), QStringLiteral("Sprache"));
    }

    void englishOnlyFileEmptiesEverythingInGerman() {
        // An English-only file: no line has a German column.
        LanguageStart f(QByteArray(), generatedLanguageFile(QString(), true));
        compareShown(f.c, QStringLiteral(" en"));
        frmSettings *dialog = f->settingsStore();
        QCOMPARE(dialog->chkBildStretch->text(), QStringLiteral("chkBildStretch.Caption en"));

        f.c.mnuLanguage[1]->trigger();
        QVERIFY(f.messages.isEmpty());
        // German lookups find no column, so every main-window target becomes empty, and no message
        // is raised.
        for (const WindowText &row : mainWindowTexts())
            QVERIFY2(row.shown(f.c).isEmpty(), row.key);
        QCOMPARE(f.checkMarks(), (QList<bool>{false, true}));

        // The dialog takes the language when it is next activated.
        QCOMPARE(dialog->chkBildStretch->text(), QStringLiteral("chkBildStretch.Caption en"));
        QTest::keyClick(f.form.get(), Qt::Key_F4);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(dialog));
        for (const DialogText &row : settingsDialogTexts())
            QVERIFY2(row.shown(*dialog).isEmpty(), row.key);
    }

    void indexWithoutMenuItem_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("index");
        QTest::newRow("5") << QByteArray("[Language]\t5\r\n") << 5;
        QTest::newRow("-1") << QByteArray("[Language]\t-1\r\n") << -1;
        // The stored index is kept as it was read: 65536 must not wrap, since gSprachIndex is
        // compared to it unchanged.
        QTest::newRow("beyond 16 bits") << QByteArray("[Language]\t65536\r\n") << 65536;
    }
    void indexWithoutMenuItem() {
        QFETCH(QByteArray, settings);
        QFETCH(int, index);
        LanguageStart f(settings, generatedLanguageFile());
        QVERIFY(f.messages.isEmpty());
        // No menu item matches the index, so neither item is checked and the window keeps its
        // initial texts.
        QCOMPARE(f.checkMarks(), (QList<bool>{false, false}));
        QCOMPARE(Module1::gSprachIndex, index);
        QCOMPARE(shownTexts(f.c), f.initialTexts());
        // Lookups with that index find no column.
        for (const DialogText &row : settingsDialogTexts())
            QVERIFY2(row.shown(*f->settingsStore()).isEmpty(), row.key);

        // Choosing German through the menu brings back a valid index; the mark, the texts and the
        // settings file all follow it.
        f.c.mnuLanguage[1]->trigger();
        QCOMPARE(f.checkMarks(), (QList<bool>{false, true}));
        compareShown(f.c, QStringLiteral(" de"));
        QCOMPARE(f.settingsFile(), QByteArray("[Language]\t1\r\n"));
    }

    void changedFileCountsAtTheNextChoice() {
        LanguageStart f(QByteArray(), generatedLanguageFile());
        compareShown(f.c, QStringLiteral(" en"));
        // Rewriting the file after the start changes nothing shown until the next menu choice
        // reads it, even a choice of the language already in use.
        QVERIFY(
            f.write(QStringLiteral("Sprachen.txt"), generatedLanguageFile(QStringLiteral(" v2"))));
        QCOMPARE(f.c.mnuDatei->title(), QStringLiteral("mnuDatei en"));
        f.c.mnuLanguage[0]->trigger();
        compareShown(f.c, QStringLiteral(" en v2"));
    }

    void aKeyMissingFromTheFileEmptiesOnlyItsTarget() {
        QByteArray bytes = generatedLanguageFile();
        // A small l: keys are case-sensitive, so Label1's key is missing.
        bytes.replace("[Label1.Caption]", "[label1.Caption]");
        // The renamed key no longer matches the case-sensitive lookup, so Label1 shows nothing
        // while Label2 keeps its text.
        LanguageStart f(QByteArray(), bytes);
        QVERIFY(f.c.Label1->text().isEmpty());
        QCOMPARE(f.c.Label2->text(), QStringLiteral("Label2.Caption en"));
    }
};

QTEST_MAIN(TestWindowLanguage)
#include "tst_window_language.moc"
