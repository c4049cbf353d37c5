/*
 * Opens each window of the program in each of the two shipped languages and checks its texts: no
 * two visible menu-bar entries or buttons may share an access key, and labels, buttons and
 * group-box titles must have room for their text without running into a neighbour. Each data row
 * becomes an OpenWindow, which switches the language first, then opens the window by the key,
 * click or menu entry a user would use, and waits until it is exposed. Text sizes come from font
 * metrics taken with and without hinting, and are compared with the geometry the window actually
 * gave each control.
 */
#include "about/frm_about.h"
#include "app/frm_hilfe.h"
#include "settings/frm_settings.h"
#include "shell/frm_file_association.h"
#include "tests/support/form_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeySequence>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <memory>

namespace {

// Each value travels through the test data as an int and is cast back; windowsByLanguage lists
// every value and windowName names each one.
enum class Window {
    Main,
    HelpPanel,
    TwoClickPanel,
    TiltPanel,
    TiltPanelAt180,
    Settings,
    About,
    Association,
    Help,
    Loupe,
    Extract
};

// The shipped texts in one language, and the window asked for, as the user opens it.
struct OpenWindow {
    // Declared before owned, so owned is destroyed first when an OpenWindow goes out of scope.
    StartedForm f;
    std::unique_ptr<QWidget> owned;
    QWidget *window = nullptr;

    // The language entry is triggered before anything opens, so the window opened next shows that
    // language's texts; language indexes mnuLanguage, 0 or 1 in this test's data.
    OpenWindow(Window which, int language) {
        f.c.mnuLanguage[language]->trigger();
        switch (which) {
        case Window::Main:
            window = f.get();
            break;
        case Window::HelpPanel:
        case Window::TwoClickPanel:
            // The panels over the list, switched on by their keys in the key sink.
            f.c.txtCoords->setFocus();
            QTest::keyClick(f.c.txtCoords, which == Window::HelpPanel ? Qt::Key_H : Qt::Key_A);
            // No window to check when the panel did not open.
            if ((which == Window::HelpPanel ? f.c.frameHelp : f.c.frmAchsen)->isVisible())
                window = f.get();
            break;
        case Window::TiltPanel:
        case Window::TiltPanelAt180:
            QTest::mouseClick(f.c.picSEM, Qt::LeftButton);
            if (which == Window::TiltPanelAt180) {
                // A long factor: 10792.89 (pi is taken as 3.1415).
                f.c.txtWinkel->selectAll();
                // selectAll just before makes the typed 180 replace the angle already in the field
                // instead of being added to it.
                QTest::keyClicks(f.c.txtWinkel, QStringLiteral("180"));
            }
            if (f.c.frameSem->isVisible())
                window = f.get();
            break;
        case Window::Settings:
            window = f->settingsStore();
            break;
        case Window::About:
            window = f->aboutWindow();
            break;
        case Window::Association:
            owned = std::make_unique<frmFileAssociation>(f.get());
            window = owned.get();
            break;
        case Window::Help:
            // F1 is sent only once the main window is active; if the wait times out it only warns,
            // and the test goes on with whatever helpWindow() returns.
            f->activateWindow();
            if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == f.get(); }))
                qWarning("main window did not become active");
            QTest::keyClick(f.c.txtCoords, Qt::Key_F1);
            window = f->helpWindow();
            break;
        case Window::Loupe:
            // The loupe opens through the action named mnuLoupe when the form has one; findChild
            // gives null when no frmLoupe exists, and the test then fails at QVERIFY(w.window).
            if (QAction *entry = f->findChild<QAction *>(QStringLiteral("mnuLoupe")))
                entry->trigger();
            window = f->findChild<QWidget *>(QStringLiteral("frmLoupe"));
            break;
        case Window::Extract:
            // By its key in the key sink, as a user opens it.
            f.c.txtCoords->setFocus();
            QTest::keyClick(f.c.txtCoords, Qt::Key_E);
            window = f->findChild<QWidget *>(QStringLiteral("frmExtract"));
            break;
        }
        // Shown and waited for until exposed, so the checks read the sizes the window has on
        // screen; a timeout only warns.
        if (window) {
            window->show();
            if (!QTest::qWaitForWindowExposed(window))
                qWarning("window was not exposed");
        }
    }
};

// The controls of a window itself, not those of windows it owns.
template <class W> QList<W *> controlsOf(QWidget *window) {
    // findChildren searches the whole tree, so widgets of dialogs parented to this window are
    // found too; comparing each one's window() keeps only those drawn in it.
    QList<W *> own;
    for (W *w : window->findChildren<W *>())
        if (w->window() == window)
            own << w;
    return own;
}

// Drops the single & that marks an access key while keeping a doubled && as one literal &, with
// \x01 shielding the pairs from remove: "Save && &Quit" becomes "Save \x01 &Quit", then "Save \x01
// Quit", then "Save & Quit".
QString withoutMnemonic(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The space a text needs in a font, hinted (96 dpi) or not (a device pixel ratio of 2 draws
// unhinted outlines): whichever is larger. A wrap width of 0 does not wrap.
QSizeF needed(const QFont &font, const QString &text, qreal wrapWidth = 0) {
    QSizeF size;
    for (auto hinting : {QFont::PreferDefaultHinting, QFont::PreferNoHinting}) {
        QFont f = font;
        f.setHintingPreference(hinting);
        const QFontMetricsF fm(f);
        const int flags = Qt::AlignLeft | Qt::AlignTop | (wrapWidth > 0 ? Qt::TextWordWrap : 0);
        const QRectF r =
            fm.boundingRect(QRectF(0, 0, wrapWidth > 0 ? wrapWidth : 1e6, 1e6), flags, text);
        size = size.expandedTo(QSizeF(r.width(), r.height()));
    }
    return size;
}

QString labelText(const QLabel *l) {
    // Plain-text labels, and labels whose text does not look like rich text, are measured as
    // written; others are converted to the text a reader sees, so markup adds no width.
    if (l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text()))
        return l->text();
    QTextDocument doc;
    doc.setHtml(l->text());
    return doc.toPlainText();
}

// Where a label's text lies in its parent; empty for a label without text.
QRect inkOf(const QLabel *l) {
    const QString text = labelText(l);
    if (text.isEmpty())
        return {};
    const QRect room = l->contentsRect();
    const QSizeF need = needed(l->font(), text, l->wordWrap() ? room.width() : 0);
    // The ink starts at the contents rect's top-left and has the needed size, not the label's, so
    // it assumes left and top alignment and reaches past the label when the text is too big;
    // mapToParent puts it in the coordinates of the label's siblings.
    return QRect(l->mapToParent(room.topLeft()), need.toSize());
}

const char *windowName(Window w) {
    switch (w) {
    case Window::Main:
        return "main window";
    case Window::HelpPanel:
        return "main window with help panel";
    case Window::TwoClickPanel:
        return "main window with two-click panel";
    case Window::TiltPanel:
        return "main window with tilt panel";
    case Window::TiltPanelAt180:
        return "main window with tilt panel at 180 degrees";
    case Window::Settings:
        return "settings";
    case Window::About:
        return "About";
    case Window::Association:
        return "file association";
    case Window::Help:
        return "help";
    case Window::Loupe:
        return "loupe";
    case Window::Extract:
        return "extract";
    }
    return "";
}

} // namespace

// The shipped texts in the real windows: unique access keys, and every text fully visible.
class TestWindowTexts : public QObject {
    Q_OBJECT

private slots:
    void accessKeysUnique_data() { windowsByLanguage(); }
    // Collects the texts of visible menu-bar entries and buttons, asks QKeySequence::mnemonic for
    // the key each defines, and fails on the second text with a key already taken, naming both;
    // texts without an & give an empty key and are skipped.
    void accessKeysUnique() {
        QFETCH(int, window);
        QFETCH(int, language);
        OpenWindow w(static_cast<Window>(window), language);
        QVERIFY(w.window);
        QStringList texts;
        if (auto *bar = w.window->findChild<QMenuBar *>())
            for (QAction *a : bar->actions())
                if (a->isVisible())
                    texts << a->text();
        for (QAbstractButton *b : controlsOf<QAbstractButton>(w.window))
            if (!b->isHidden())
                texts << b->text();
        QMap<QKeySequence, QString> owner;
        int keys = 0;
        for (const QString &text : texts) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (key.isEmpty())
                continue;
            ++keys;
            QVERIFY2(!owner.contains(key),
                     qPrintable(QStringLiteral("\"%1\" and \"%2\" share %3")
                                    .arg(owner.value(key), text, key.toString())));
            owner.insert(key, text);
        }
        // The menu bar and the buttons were found: the table of a window with keys is not empty.
        if (static_cast<Window>(window) == Window::Main)
            QVERIFY(keys >= 8);
    }

    void textsFit_data() { windowsByLanguage(); }
    void textsFit() {
        QFETCH(int, window);
        QFETCH(int, language);
        OpenWindow w(static_cast<Window>(window), language);
        QVERIFY(w.window);
        // A window with a cmdVerknüpfe button has it clicked first, so lblErgebnis holds its
        // report text when measured; the QVERIFY then needs lblErgebnis to exist.
        if (auto *create = w.window->findChild<QPushButton *>(QStringLiteral("cmdVerknüpfe"))) {
            // Its report lines too.
            QTest::mouseClick(create, Qt::LeftButton);
            QVERIFY(
                !w.window->findChild<QLabel *>(QStringLiteral("lblErgebnis"))->text().isEmpty());
        }
        QStringList clipped;
        int checked = 0;
        // Counts each measured text and records it when the need exceeds the room in either
        // direction by more than half a pixel: a need of 80.4 in a room of 80 passes, 80.6 fails.
        auto check = [&](QWidget *control, const QString &text, QSizeF need, QSizeF room) {
            ++checked;
            // Half a pixel for rounding of the outline.
            if (need.width() > room.width() + 0.5 || need.height() > room.height() + 0.5)
                clipped << QStringLiteral("%1 needs %2x%3, has %4x%5: ")
                                   .arg(control->objectName())
                                   .arg(need.width())
                                   .arg(need.height())
                                   .arg(room.width())
                                   .arg(room.height()) +
                               text;
        };
        const QList<QLabel *> labels = controlsOf<QLabel>(w.window);
        for (QLabel *l : labels) {
            const QString text = labelText(l);
            if (text.isEmpty())
                continue;
            const QRect room = l->contentsRect();
            check(l, text, needed(l->font(), text, l->wordWrap() ? room.width() : 0), room.size());
        }
        // Nor does a label's text run into a neighbour: another control, or another label's
        // text.
        for (QLabel *l : labels) {
            const QRect ink = inkOf(l);
            if (ink.isEmpty())
                continue;
            for (QWidget *other :
                 l->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other == l || other->isHidden() || other->isWindow())
                    continue;
                auto *label = qobject_cast<QLabel *>(other);
                const QRect o = label ? inkOf(label) : other->geometry();
                // Overlap counts only when neither rectangle holds the other: ink at (10,10) sized
                // 50x20 inside a sibling frame at (0,0) sized 200x100 is not reported. A pair of
                // overlapping labels is reported twice, once from each label.
                if (o.intersects(ink) && !o.contains(ink) && !ink.contains(o))
                    clipped << QStringLiteral("%1 runs into %2: ")
                                       .arg(l->objectName(), other->objectName()) +
                                   labelText(l);
            }
        }
        for (QAbstractButton *b : controlsOf<QAbstractButton>(w.window)) {
            if (b->text().isEmpty())
                continue;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            // The style's contents rectangle is the room left for the label, after the indicator
            // for check and radio buttons; any other button kind uses the push-button contents
            // rectangle.
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox *>(b))
                contents = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton *>(b))
                contents = QStyle::SE_RadioButtonContents;
            const QRect room = b->style()->subElementRect(contents, &opt, b);
            // The access-key & takes no width when drawn, so it is stripped before measuring; the
            // report shows the text as written.
            check(b, b->text(), needed(b->font(), withoutMnemonic(b->text())), room.size());
        }
        for (QGroupBox *g : controlsOf<QGroupBox>(w.window)) {
            if (g->title().isEmpty())
                continue;
            // The title sits in the frame line, with a margin on either side.
            const QSizeF need = needed(g->font(), withoutMnemonic(g->title()));
            // Need plus 16 pixels against the whole box: a title 120 pixels wide needs a box 136
            // wide, within the half-pixel allowance.
            check(g, g->title(), QSizeF(need.width() + 16, need.height()), g->size());
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        QVERIFY(checked >= 2);
    }

private:
    // Every window in both languages, 11 × 2 = 22 rows tagged like "settings, German"; language 0
    // is English and 1 German.
    static void windowsByLanguage() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("language");
        for (Window w : {Window::Main, Window::HelpPanel, Window::TwoClickPanel, Window::TiltPanel,
                         Window::TiltPanelAt180, Window::Settings, Window::About,
                         Window::Association, Window::Help, Window::Loupe, Window::Extract})
            for (int language : {0, 1})
                QTest::addRow("%s, %s", windowName(w), language == 0 ? "English" : "German")
                    << static_cast<int>(w) << language;
    }
};

QTEST_MAIN(TestWindowTexts)
#include "tst_window_texts.moc"
