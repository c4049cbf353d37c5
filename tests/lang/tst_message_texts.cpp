/*
 * Drives a started form into each of the program's own error messages and checks the one recorded
 * message against texts looked up for the chosen language. It provokes them by dropping unreadable
 * or foreign files on the form's picture, or by saving where a folder blocks the project.
 * fixedParts reduces a looked-up text to the words that must appear, leaving out the numbered
 * places the program fills in. In German, a message must also be free of the fixed words of every
 * English message and reason. A second test checks the language texts themselves: every key has
 * two different texts with the same numbered places.
 */
#include "lang/language_lookup.h"
#include "tests/support/form_fixture.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The keys of the program's own messages and of the system's reasons they may carry.
const QStringList kMessageKeys{
    "[Picture not readable]",    "[Not a project]",     "[Project not readable]",
    "[Picture without project]", "[Project not saved]",
};
// Reasons the system may give when a file operation fails; a message about an unsaved project must
// end in one of them, looked up in the same language.
const QStringList kReasonKeys{
    "[Permission denied]",
    "[No space left on device]",
    "[File too large]",
    "[Read-only file system]",
    "[No such file or directory]",
    "[Is a directory]",
    "[Disk quota exceeded]",
    "[Unknown error]",
    "[Filename refers to a directory]",
    "[Partial write. Partition full?]",
    "[Too many open files]",
};

// The fixed words of a message text: the parts between its "%1", "%2".
QStringList fixedParts(const QString &text) {
    QStringList parts;
    // Splitting on a percent sign and one digit leaves the text around the places: "Cannot read
    // %1: %2" gives "Cannot read ", ": " and "". Only "Cannot read" survives the trim and the
    // three-character minimum, so bare punctuation never counts as a match.
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("%\\d"))))
        if (part.trimmed().size() >= 3)
            parts << part.trimmed();
    return parts;
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // QVERIFY returns only from this helper, so the calling test goes on after a failed open or
    // write, though the failure is still recorded.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void paintPicture(const QString &path) {
    // A plain white 120 by 90 PNG, a picture the program can open; it serves as the starting
    // picture and as the picture beside a companion project file.
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(image.save(path, "PNG"));
}

void dropFile(QWidget *target, const QString &path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The enter event goes first so the target can accept the drag before the drop arrives; both
    // events share the one mime data that holds the file's URL.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

// The program's own message boxes, as the user meets them, in both languages: each text comes
// from Sprachen.txt, and in German no English text appears.
class TestMessageTexts : public QObject {
    Q_OBJECT

private slots:
    void messagesInTheChosenLanguage_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("keys"); // the keys whose texts make up the last message
        const QList<std::pair<const char *, QStringList>> scenarios{
            {"picture not readable", {"[Picture not readable]"}},
            {"not a project", {"[Not a project]"}},
            {"companion not a project", {"[Not a project]", "[Picture without project]"}},
            {"companion not readable", {"[Project not readable]", "[Picture without project]"}},
            {"project not saved", {"[Project not saved]"}},
        };
        // Each scenario runs once per language index, 0 for English and 1 for German, giving rows
        // such as "not a project, German".
        for (const auto &[scenario, keys] : scenarios)
            for (int language : {0, 1})
                QTest::addRow("%s, %s", scenario, language == 0 ? "English" : "German")
                    << QString::fromLatin1(scenario) << language << keys;
    }
    void messagesInTheChosenLanguage() {
        QFETCH(QString, scenario);
        QFETCH(int, language);
        QFETCH(QStringList, keys);
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.png"));
        paintPicture(good);
        // The form starts on a readable picture and switches language through the menu before
        // anything is provoked, so the message arises in that language. The empty list then proves
        // that the start and the switch were silent.
        StartedForm f(good);
        f.c.mnuLanguage[size_t(language)]->trigger();
        QVERIFY(f.messages.isEmpty());

        // Each branch causes one message. The cases are a text file named as a picture, binary
        // bytes named as a project, a picture whose same-named project holds foreign text, a
        // picture whose project name is taken by a folder, and a save blocked by a folder.
        if (scenario == QLatin1String("picture not readable")) {
            writeBytes(dir.filePath(QStringLiteral("text.png")), "this is no picture\r\n");
            dropFile(f.c.imgBild, dir.filePath(QStringLiteral("text.png")));
        } else if (scenario == QLatin1String("not a project")) {
            writeBytes(dir.filePath(QStringLiteral("binary.qlm")), QByteArray("\x89PNG\r\n\0", 7));
            dropFile(f.c.imgBild, dir.filePath(QStringLiteral("binary.qlm")));
        } else if (scenario == QLatin1String("companion not a project")) {
            paintPicture(dir.filePath(QStringLiteral("other.png")));
            writeBytes(dir.filePath(QStringLiteral("other.qlm")), "some other program's notes");
            dropFile(f.c.imgBild, dir.filePath(QStringLiteral("other.png")));
        } else if (scenario == QLatin1String("companion not readable")) {
            paintPicture(dir.filePath(QStringLiteral("other.png")));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other.qlm")));
            dropFile(f.c.imgBild, dir.filePath(QStringLiteral("other.png")));
        } else if (scenario == QLatin1String("project not saved")) {
            // The project's place is taken by a folder: the save cannot replace it.
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("good.qlm")));
            // The shortcut reaches the form only once it is the active window, so the test waits
            // for activation before pressing Ctrl+S.
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.get()));
            QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
        }

        QCOMPARE(f.messages.size(), 1);
        const QString shown = f.messages.last();
        // The recorder joins title and text with ": ", so every message starts with the program's
        // title.
        QVERIFY2(shown.startsWith(QStringLiteral("Quillmeter: ")), qPrintable(shown));
        const auto index = static_cast<qint16>(language);
        for (const QString &key : keys) {
            // Every key's text must exist and all its fixed words must occur in the single
            // message. A combined message, such as the one for a failed companion project,
            // therefore has to carry both texts.
            const QString text = qm::lang::MeldungLaden(key, index);
            QVERIFY2(!text.isEmpty(), qPrintable(key));
            for (const QString &part : fixedParts(text))
                QVERIFY2(shown.contains(part),
                         qPrintable(shown + QStringLiteral(" lacks ") + part));
        }
        // A reason the system gave stands in the chosen language too.
        if (keys.contains(QStringLiteral("[Project not saved]"))) {
            // The reason is whatever follows the last ": ": from "title: text: reason" that is
            // "reason". It must equal one of the reasons looked up in the same language.
            const QString reason = shown.mid(shown.lastIndexOf(QStringLiteral(": ")) + 2);
            QStringList reasons;
            for (const QString &key : kReasonKeys)
                reasons << qm::lang::MeldungLaden(key, index);
            QVERIFY2(reasons.contains(reason), qPrintable(reason));
        }
        // English rows stop here; looking for English words only means something in a German
        // message.
        if (language == 0)
            return;
        // Not a word of any English message or reason.
        for (const QString &key : kMessageKeys + kReasonKeys)
            for (const QString &part : fixedParts(qm::lang::MeldungLaden(key, 0)))
                QVERIFY2(!shown.contains(part),
                         qPrintable(shown + QStringLiteral(" holds ") + part));
    }

    // Every message and reason key has an English and a different German text, with the same
    // places for the names.
    void everyMessageInBothLanguages_data() {
        QTest::addColumn<QString>("key");
        for (const QString &key : kMessageKeys + kReasonKeys)
            QTest::newRow(qPrintable(key)) << key;
    }
    void everyMessageInBothLanguages() {
        QFETCH(QString, key);
        // The form is started before any lookup, as the program starts, and is not used otherwise.
        StartedForm f;
        const QString english = qm::lang::MeldungLaden(key, 0);
        const QString german = qm::lang::MeldungLaden(key, 1);
        QVERIFY(!english.isEmpty());
        QVERIFY(!german.isEmpty());
        // The texts must differ, so a German text copied unchanged from English fails here.
        QVERIFY(english != german);
        const QRegularExpression place(QStringLiteral("%\\d"));
        QStringList englishPlaces, germanPlaces;
        for (auto it = place.globalMatch(english); it.hasNext();)
            englishPlaces << it.next().captured();
        for (auto it = place.globalMatch(german); it.hasNext();)
            germanPlaces << it.next().captured();
        // The places are sorted before they are compared, so a translation may reorder "%1" and
        // "%2" but may not drop or add one.
        englishPlaces.sort();
        germanPlaces.sort();
        QCOMPARE(germanPlaces, englishPlaces);
    }
};

QTEST_MAIN(TestMessageTexts)
#include "tst_message_texts.moc"
