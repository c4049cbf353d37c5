/*
 * Tests the settings dialog that the main form owns through settingsStore(): created hidden with
 * its defaults, opened with F4 while the main window is disabled, hidden again by Esc or close,
 * and shown or hidden by F1 together with the menu mark. It also checks how each text box replaces
 * input it refuses, how click targets fill the boxes, how thickness, colour and stretch change the
 * markers and the picture, and the refresh when the dialog becomes active. The helpers in the
 * anonymous namespace read marker thicknesses and colours and build the expected bar colours. Each
 * slot starts its own StartedForm, and every comparison goes through the one dialog object that
 * settingsStore() returns.
 */
#include "form_fixture.h"

#include "app/picture_view.h"
#include "common/ui/palette.h"
#include "lang/language_lookup.h"
#include "settings/click_label.h"
#include "settings/frm_settings.h"
#include "tests/settings/dialog_texts.h"

#include <QAction>
#include <QGroupBox>
#include <algorithm>

namespace tw = qm::twips;

namespace {

// F4 on the main window opens the dialog. The returned pointer is the same store object that
// settingsStore() gives whether the dialog is shown or hidden.
frmSettings *openedDialog(StartedForm &f) {
    QTest::keyClick(f.get(), Qt::Key_F4);
    return f->settingsStore();
}

// Selects the whole text of the box and types `keys`, one key at a time.
void typeInto(QLineEdit *box, const QString &keys) {
    // Focus comes before selectAll so that the keys typed next replace the whole selected text.
    box->setFocus();
    box->selectAll();
    // An empty string would send no keys, so Delete clears the selection instead; this is how a
    // test empties a box.
    if (keys.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, keys);
}

// The thick side of each marker in twips: height for the horizontal X axis and Y tick, width for
// the vertical Y axis and X tick.
struct Thickness {
    float xAchse, yAchse, xTick, yTick;
};

Thickness markerThickness(const StartedForm &f) {
    return {tw::height(f.c.lblXAchse), tw::width(f.c.lblYAchse), tw::width(f.c.lblXTick),
            tw::height(f.c.lblYTick)};
}

// One thickness unit is 14 twips, as the tests trace it: box value 1 gives 14, 3 gives 42, 4 gives
// 56, and 15 gives 210.
void compareThickness(const StartedForm &f, float t) {
    const Thickness m = markerThickness(f);
    QCOMPARE(m.xAchse, t);
    QCOMPARE(m.yAchse, t);
    QCOMPARE(m.xTick, t);
    QCOMPARE(m.yTick, t);
    // The ticks keep their lengths.
    QCOMPARE(tw::height(f.c.lblXTick), 210.0f);
    // 210 and 180 are the tick lengths of the start-up layout, and a thickness change must leave
    // them as they are.
    QCOMPARE(tw::width(f.c.lblYTick), 180.0f);
}

// The order is X axis, X tick, Y axis, Y tick, matching the expected lists that are built with
// four equal entries.
QList<QColor> markerColours(const StartedForm &f) {
    return {f.c.lblXAchse->backColour(), f.c.lblXTick->backColour(), f.c.lblYAchse->backColour(),
            f.c.lblYTick->backColour()};
}

// The five thickness bars in index order; bar i stands for thickness i + 1.
QList<QColor> barColours(const frmSettings *d) {
    QList<QColor> colours;
    for (const ClickLabel *bar : d->lblAchsenDicke)
        colours << bar->backColour();
    return colours;
}

// Builds the expected bars: all five in the palette colour, and the one at markedIndex in that
// colour's blink colour. A markedIndex of -1 means the thickness has no bar, as for 15. For
// example, barsMarked(12, 1) is the default thickness 2 with the default colour 12.
QList<QColor> barsMarked(int colour, int markedIndex) {
    QList<QColor> colours(5, qm::paletteColour(colour));
    if (markedIndex >= 0)
        colours[markedIndex] = qm::paletteColour(qm::blinkColour(colour));
    return colours;
}

} // namespace

// The settings dialog: its store, the checks of its boxes, its click targets and how it is
// shown and hidden.
class TestSettingsDialog : public QObject {
    Q_OBJECT

private slots:
    // The defaults are thickness 2, colour 12, picture pointer 2 and axes pointer 5, with stretch
    // cleared.
    void createdHiddenWithItsValues() {
        StartedForm f;
        frmSettings *d = f->settingsStore();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->windowTitle(), QStringLiteral("Einstellungen"));
        QVERIFY(d->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!d->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(d->txtAchsendicke->text(), QStringLiteral("2"));
        QCOMPARE(d->txtAchsenfarbe->text(), QStringLiteral("12"));
        QCOMPARE(d->txtMausCursorBild->text(), QStringLiteral("2"));
        QCOMPARE(d->txtMausCursorAchsen->text(), QStringLiteral("5"));
        QVERIFY(!d->chkBildStretch->isChecked());
        // The shipped file, English: the dialog's texts were set when it was loaded.
        QCOMPARE(d->chkBildStretch->text(), QStringLiteral("Stretch picture?"));
        QCOMPARE(d->cmdStandard->text(), QStringLiteral("&Default"));

        // The click targets as designed: boxes 252 × 372, 240 apart; bars 216 high.
        for (int i = 0; i < 16; ++i) {
            const QString name = QStringLiteral("lblDummyFarben%1").arg(i);
            // The object name lblDummyFarbenN must match entry N of the array, so renaming a box
            // or reordering the array fails here.
            auto *box = d->findChild<ClickLabel *>(name);
            QVERIFY2(box == d->lblDummyFarben[i], qPrintable(name));
            QCOMPARE(tw::width(box), 252.0f);
            QCOMPARE(tw::height(box), 372.0f);
            QCOMPARE(tw::left(box) - tw::left(d->lblDummyFarben[0]), 240.0f * float(i));
        }
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tw::width(d->lblDummyAchsen[i]), 252.0f);
            QCOMPARE(tw::left(d->lblDummyAchsen[i]) - tw::left(d->lblDummyAchsen[0]),
                     240.0f * float(i));
            QCOMPARE(tw::height(d->lblAchsenDicke[i]), 216.0f);
            // Bar i is 14 × (i + 1) twips wide, so each bar is as thick as the thickness it
            // selects; bar 4 is 70 twips.
            QCOMPARE(tw::width(d->lblAchsenDicke[i]), 14.0f * float(i + 1));
        }
        QCOMPARE(tw::width(d->ImgXgleichY), 2340.0f);
        QCOMPARE(tw::height(d->ImgXgleichY), 2340.0f);
        QCOMPARE(tw::width(d->ImgYgleichX), 2325.0f);
        // Default thickness 2 marks bar 1 in the blink colour of colour 12.
        QCOMPARE(barColours(d), barsMarked(12, 1));

        // The pictures are drawn when the dialog first opens, not at start-up.
        QVERIFY(d->ImgXgleichY->pixmap().isNull());
        QCOMPARE(openedDialog(f), d);
        // Indices 0, 1 and 9 sample the first, second and last of the ten pointer pictures in each
        // row.
        for (int i : {0, 1, 9}) {
            QVERIFY(d->picCursors[i] && !d->picCursors[i]->pixmap().isNull());
            QVERIFY(d->picCursorsAchsen[i] && !d->picCursorsAchsen[i]->pixmap().isNull());
        }
        QVERIFY(!d->ImgXgleichY->pixmap().isNull() && !d->ImgYgleichX->pixmap().isNull());
    }

    void showingDisablesTheMainWindow() {
        StartedForm f;
        frmSettings *d = openedDialog(f);
        QVERIFY(d->isVisible());
        // While the dialog is shown, the main window is disabled and the dialog and its boxes stay
        // enabled.
        QVERIFY(!f->isEnabled());
        QVERIFY(d->isEnabled() && d->txtAchsendicke->isEnabled());
        // Opening leaves the menu entry's check mark alone.
        QVERIFY(!f.c.mnuEinstellungen->isChecked());
    }

    void everyWayOfClosingHides_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Esc in a text box") << 0;
        QTest::newRow("Esc on a button") << 1;
        QTest::newRow("close button") << 2;
    }
    void everyWayOfClosingHides() {
        QFETCH(int, way);
        StartedForm f;
        frmSettings *d = openedDialog(f);
        d->txtAchsenfarbe->setText(QStringLiteral("9"));
        switch (way) {
        case 0:
            QTest::keyClick(d->txtAchsendicke, Qt::Key_Escape);
            break;
        case 1:
            QTest::keyClick(d->cmdStandard, Qt::Key_Escape);
            break;
        default:
            // close() reports that the close was refused; the dialog is only hidden, so the same
            // object stays the store and can open again.
            QVERIFY(!d->close());
            break;
        }
        QVERIFY(!d->isVisible());
        QVERIFY(f->isEnabled());
        QVERIFY(f->isVisible());
        QCOMPARE(f->settingsStore(), d);
        // Hiding keeps whatever was typed; nothing is rolled back to the values from before the
        // opening.
        QCOMPARE(d->txtAchsenfarbe->text(), QStringLiteral("9"));
        QCOMPARE(d->txtAchsendicke->text(), QStringLiteral("2"));

        // And it opens again.
        QTest::keyClick(f.get(), Qt::Key_F4);
        QVERIFY(d->isVisible());
    }

    void f1TogglesTheMenuMark() {
        StartedForm f;
        frmSettings *d = openedDialog(f);
        // F1 both sets the menu mark and keeps the dialog shown with the main window still
        // disabled; the second F1 clears the mark and hides it.
        QTest::keyClick(d->txtMausCursorBild, Qt::Key_F1);
        QVERIFY(f.c.mnuEinstellungen->isChecked());
        QVERIFY(d->isVisible());
        QVERIFY(!f->isEnabled());
        QTest::keyClick(d->txtMausCursorBild, Qt::Key_F1);
        QVERIFY(!f.c.mnuEinstellungen->isChecked());
        QVERIFY(!d->isVisible());
        QVERIFY(f->isEnabled());
        // F1 typed nothing into the box.
        QCOMPARE(d->txtMausCursorBild->text(), QStringLiteral("2"));

        // A mark left set by one F1 and a close: the first F1 of the next opening hides.
        QTest::keyClick(f.get(), Qt::Key_F4);
        QTest::keyClick(d->txtAchsenfarbe, Qt::Key_F1);
        QVERIFY(f.c.mnuEinstellungen->isChecked());
        // Esc hides the dialog but leaves the menu mark set, which is why the F1 after the next F4
        // hides instead of showing.
        QTest::keyClick(d->txtAchsenfarbe, Qt::Key_Escape);
        QVERIFY(f.c.mnuEinstellungen->isChecked());
        QTest::keyClick(f.get(), Qt::Key_F4);
        QVERIFY(d->isVisible());
        QTest::keyClick(d->txtAchsendicke, Qt::Key_F1);
        QVERIFY(!d->isVisible());
        QVERIFY(f->isEnabled());
    }

    void typingTheThickness() {
        StartedForm f;
        frmSettings *d = openedDialog(f);
        // "1" gives 14 twips and marks bar 0. Typing 5 then makes "15", which is 210 twips and has
        // no bar.
        typeInto(d->txtAchsendicke, QStringLiteral("1"));
        QCOMPARE(d->txtAchsendicke->text(), QStringLiteral("1"));
        compareThickness(f, 14);
        QCOMPARE(barColours(d), barsMarked(12, 0));

        QTest::keyClick(d->txtAchsendicke, Qt::Key_5);
        QCOMPARE(d->txtAchsendicke->text(), QStringLiteral("15"));
        compareThickness(f, 210);
        QCOMPARE(barColours(d), barsMarked(12, -1));

        // The 0 makes "150", which is outside 1 to 15, so the box falls back to 3, which is 42
        // twips, and bar 2 is marked.
        QTest::keyClick(d->txtAchsendicke, Qt::Key_0);
        QCOMPARE(d->txtAchsendicke->text(), QStringLiteral("3"));
        compareThickness(f, 42);
        QCOMPARE(barColours(d), barsMarked(12, 2));

        // Deleting the whole text.
        typeInto(d->txtAchsendicke, QString());
        // An empty box is refused too and shows 3 again.
        QCOMPARE(d->txtAchsendicke->text(), QStringLiteral("3"));

        // Markers keep their places: only the thickness changed.
        QCOMPARE(tw::left(f.c.lblXAchse), 734.0f);
        QCOMPARE(tw::top(f.c.lblXAchse), 8040.0f);
        // 734, 8040 and 3120 are the start-up places, unchanged by any thickness change.
        QCOMPARE(tw::left(f.c.lblXTick), 3120.0f);
    }

    void checksOfTheBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        auto row = [](const char *name, const char *box, const char *text, const char *result) {
            QTest::newRow(name) << QString::fromLatin1(box) << QString::fromLatin1(text)
                                << QString::fromLatin1(result);
        };
        // Thickness takes 1 to 15, cuts off any fraction (2.7 gives 2, 15.9 gives 15) and ignores
        // blanks around the number. Anything else shows 3, including 0.5, whose whole part is 0.
        row("thickness empty", "txtAchsendicke", "", "3");
        row("thickness 16", "txtAchsendicke", "16", "3");
        row("thickness 0", "txtAchsendicke", "0", "3");
        row("thickness 2.7", "txtAchsendicke", "2.7", "2");
        row("thickness 1.99", "txtAchsendicke", "1.99", "1");
        row("thickness 0.5", "txtAchsendicke", "0.5", "3");
        row("thickness 15.9", "txtAchsendicke", "15.9", "15");
        row("thickness with blanks", "txtAchsendicke", " 7 ", "7");
        row("thickness text", "txtAchsendicke", "abc", "3");
        row("thickness 12abc", "txtAchsendicke", "12abc", "3");
        row("thickness huge", "txtAchsendicke", "1e300", "3");
        // Colour takes 0 to 15, and anything else shows 5. -0.5 is refused although 0 itself is
        // accepted.
        row("colour -1", "txtAchsenfarbe", "-1", "5");
        row("colour x", "txtAchsenfarbe", "x", "5");
        row("colour 0", "txtAchsenfarbe", "0", "0");
        row("colour -0.5", "txtAchsenfarbe", "-0.5", "5");
        row("colour 15", "txtAchsenfarbe", "15", "15");
        row("colour 16", "txtAchsenfarbe", "16", "5");
        // Both pointer boxes take 1 to 10 and show 5 otherwise; 10.5 is cut to 10.
        row("picture pointer 0", "txtMausCursorBild", "0", "5");
        row("picture pointer 10.5", "txtMausCursorBild", "10.5", "10");
        row("picture pointer empty", "txtMausCursorBild", "", "5");
        row("axes pointer 1", "txtMausCursorAchsen", "1", "1");
        row("axes pointer 99", "txtMausCursorAchsen", "99", "5");
    }
    void checksOfTheBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, result);
        StartedForm f;
        frmSettings *d = openedDialog(f);
        auto *edit = d->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        // Whoever sets the text: here a program step, as a project file or a paste does.
        edit->setText(text);
        QCOMPARE(edit->text(), result);
    }

    // The box reads numbers in the default QLocale. In German, "4,7" is 4.7, cut to 4, which is 56
    // twips.
    void numbersInTheUsersLocale() {
        StartedForm f;
        frmSettings *d = f->settingsStore();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        d->txtAchsendicke->setText(QStringLiteral("4,7"));
        const QString german = d->txtAchsendicke->text();
        // The C locale is put back before any comparison, because a failing QCOMPARE returns at
        // once and would leave German for the slots after it.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(german, QStringLiteral("4"));
        compareThickness(f, 56);
    }

    void colourBoxTurnsTheMarkers() {
        StartedForm f;
        frmSettings *d = openedDialog(f);
        QTest::mouseClick(d->lblDummyFarben[2], Qt::LeftButton);
        QCOMPARE(d->txtAchsenfarbe->text(), QStringLiteral("2"));
        // Palette colour 2 is this green, as the marker colours below assert.
        const QColor green(0, 0x80, 0);
        QCOMPARE(markerColours(f), (QList<QColor>(4, green)));
        // The present thickness 2 shows in the blink colour of green, silver.
        QCOMPARE(barColours(d), barsMarked(2, 1));
        QCOMPARE(d->lblAchsenDicke[1]->backColour(), QColor(0xC0, 0xC0, 0xC0));
        for (int i = 0; i < 16; ++i)
            QCOMPARE(d->lblDummyFarben[i]->backColour(), qm::paletteColour(i));

        // The active X axis then blinks between green and silver (7).
        f.c.Timer1->stop();
        QList<QColor> blink;
        for (int step = 0; step < 2; ++step) {
            f->Timer1_Timer();
            blink << f.c.lblXAchse->backColour();
            // Only the active marker blinks; the Y axis keeps the plain colour.
            QCOMPARE(f.c.lblYAchse->backColour(), green);
        }
        std::sort(blink.begin(), blink.end(),
                  [](const QColor &a, const QColor &b) { return a.rgb() < b.rgb(); });
        QCOMPARE(blink, (QList<QColor>{green, QColor(0xC0, 0xC0, 0xC0)}));

        // Typed: the minus sign alone is no number yet and is replaced at once.
        typeInto(d->txtAchsenfarbe, QStringLiteral("-1"));
        QCOMPARE(d->txtAchsenfarbe->text(), QStringLiteral("5"));
        QCOMPARE(markerColours(f), (QList<QColor>(4, qm::paletteColour(5))));
        // Setting 7 first means that the 5 shown after typing "x" comes from the check and is not
        // left over from the "-1" case.
        typeInto(d->txtAchsenfarbe, QStringLiteral("7"));
        typeInto(d->txtAchsenfarbe, QStringLiteral("x"));
        QCOMPARE(d->txtAchsenfarbe->text(), QStringLiteral("5"));
        QCOMPARE(markerColours(f), (QList<QColor>(4, qm::paletteColour(5))));
    }

    void clickTargetsSetTheTexts_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("result");
        auto row = [](const char *target, const char *box, const char *result) {
            QTest::newRow(target) << QString::fromLatin1(target) << QString::fromLatin1(box)
                                  << QString::fromLatin1(result);
        };
        // Click targets fill their box with index + 1 for bars, axis boxes and pointer pictures,
        // and with the plain index for colour boxes.
        row("lblAchsenDicke0", "txtAchsendicke", "1");
        row("lblAchsenDicke4", "txtAchsendicke", "5");
        row("lblDummyAchsen3", "txtAchsendicke", "4");
        row("lblDummyFarben0", "txtAchsenfarbe", "0");
        row("lblDummyFarben15", "txtAchsenfarbe", "15");
        row("picCursors0", "txtMausCursorBild", "1");
        row("picCursors1", "txtMausCursorBild", "2");
        row("picCursors9", "txtMausCursorBild", "10");
        row("picCursorsAchsen0", "txtMausCursorAchsen", "1");
        row("picCursorsAchsen9", "txtMausCursorAchsen", "10");
    }
    void clickTargetsSetTheTexts() {
        QFETCH(QString, target);
        QFETCH(QString, box);
        QFETCH(QString, result);
        StartedForm f;
        frmSettings *d = openedDialog(f);
        auto *label = d->findChild<ClickLabel *>(target);
        QVERIFY(label);
        auto *edit = d->findChild<QLineEdit *>(box);
        // 7 differs from every expected result, so a change made by the click is always visible.
        edit->setText(QStringLiteral("7"));
        // A press alone is no click.
        QTest::mousePress(label, Qt::LeftButton);
        QCOMPARE(edit->text(), QStringLiteral("7"));
        // The release over the label completes the click, and only then is the box written.
        QTest::mouseRelease(label, Qt::LeftButton);
        QCOMPARE(edit->text(), result);
    }

    void upArrowOverTheMarkers() {
        StartedForm f;
        frmSettings *d = openedDialog(f);
        // Picture 9 sets the axes pointer to 10. Esc hides the dialog before the pointer is moved
        // over the Y axis.
        QTest::mouseClick(d->picCursorsAchsen[9], Qt::LeftButton);
        QCOMPARE(d->txtMausCursorAchsen->text(), QStringLiteral("10"));
        QTest::keyClick(d->txtMausCursorAchsen, Qt::Key_Escape);
        twipsMove(f.c.lblYAchse, 10, 100);
        QCOMPARE(f.c.lblYAchse->cursor().shape(), Qt::UpArrowCursor);
    }

    void thicknessBarMarksTheChosenThickness() {
        StartedForm f;
        frmSettings *d = openedDialog(f);
        // Bar 3 gives thickness 4, which is 56 twips, and marks bar 3 itself.
        QTest::mouseClick(d->lblAchsenDicke[3], Qt::LeftButton);
        QCOMPARE(d->txtAchsendicke->text(), QStringLiteral("4"));
        compareThickness(f, 56);
        QCOMPARE(barColours(d), barsMarked(12, 3));
    }

    void standardButton() {
        StartedForm f;
        frmSettings *d = openedDialog(f);
        d->txtAchsenfarbe->setText(QStringLiteral("3"));
        d->txtMausCursorBild->setText(QStringLiteral("9"));
        d->txtMausCursorAchsen->setText(QStringLiteral("1"));
        d->chkBildStretch->setChecked(true);
        // An X axis 45 twips high, as a project file may leave it.
        QVERIFY(tw::setHeight(f.c.lblXAchse, 45));
        QTest::mouseClick(d->cmdStandard, Qt::LeftButton);
        // Standard sets thickness 3, colour 12 and pointers 2 and 5, but leaves the stretch box as
        // it was.
        QCOMPARE(d->txtAchsendicke->text(), QStringLiteral("3"));
        QCOMPARE(d->txtAchsenfarbe->text(), QStringLiteral("12"));
        QCOMPARE(d->txtMausCursorBild->text(), QStringLiteral("2"));
        QCOMPARE(d->txtMausCursorAchsen->text(), QStringLiteral("5"));
        QVERIFY(d->chkBildStretch->isChecked());
        compareThickness(f, 42);
        // Colour 12 is shown as pure red, as asserted here.
        QCOMPARE(markerColours(f), (QList<QColor>(4, QColor(255, 0, 0))));
    }

    void stretchBoxLaysThePictureOut() {
        StartedForm f;
        f->setFormWidth(12690);
        f->setFormHeight(9435);
        frmSettings *d = openedDialog(f);
        QCOMPARE(f->formWidth(), 12690.0f);
        QCOMPARE(f->formHeight(), 9435.0f);
        // In a form 12690 × 9435 twips, stretching gives a picture of 10018 × 6275.
        QTest::mouseClick(d->chkBildStretch, Qt::LeftButton);
        QVERIFY(d->chkBildStretch->isChecked());
        QCOMPARE(tw::width(f.c.imgBild), 10018.0f);
        QCOMPARE(tw::height(f.c.imgBild), 6275.0f);
        QTest::mouseClick(d->chkBildStretch, Qt::LeftButton);
        QVERIFY(!d->chkBildStretch->isChecked());
        // The aspect fit again: no picture counts as aspect 0.
        QCOMPARE(tw::height(f.c.imgBild), 6283.0f);
    }

    void activationRefreshesSwatchesAndTexts() {
        StartedForm f;
        frmSettings *d = f->settingsStore();
        // Bars drawn wrong and a text changed behind the dialog's back are put right when the
        // dialog becomes active.
        QVERIFY(tw::setWidth(d->lblAchsenDicke[4], 200));
        d->lblDummyFarben[7]->setBackColour(Qt::black);
        d->Frame1->setTitle(QStringLiteral("stale"));
        openedDialog(f);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(d));
        // Activation restores bar 4 to 14 × 5 = 70 twips and box 7 to its palette colour.
        QCOMPARE(tw::width(d->lblAchsenDicke[4]), 70.0f);
        QCOMPARE(d->lblDummyFarben[7]->backColour(), qm::paletteColour(7));
        for (const DialogText &row : settingsDialogTexts())
            QCOMPARE(row.shown(*d), qm::lang::MeldungLaden(QString::fromLatin1(row.key), 0));
        QCOMPARE(d->Frame1->title(), QStringLiteral("Other settings"));
    }

    void enterInABoxPressesNoButton() {
        StartedForm f;
        frmSettings *d = openedDialog(f);
        d->txtAchsenfarbe->setText(QStringLiteral("4"));
        QTest::keyClick(d->txtAchsendicke, Qt::Key_Return);
        QVERIFY(d->isVisible());
        // Return in a text box neither hides the dialog nor presses Standard, which would have
        // reset the colour to 12.
        QCOMPARE(d->txtAchsenfarbe->text(), QStringLiteral("4"));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settings_dialog.moc"
