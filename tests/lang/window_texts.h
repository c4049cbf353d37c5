/*
 * Pairs each key of the main window's language table with a function that reads the text now shown
 * for it from the form's controls, so a test can gather every shown text in one pass.
 * mainWindowTexts builds the table once, on its first call, and shownTexts walks it in order,
 * giving one string per row: position i of the result belongs to row i's key.
 */
#pragma once

#include "about/frm_about.h"
#include "app/icon_button.h"
#include "app/key_sink_edit.h"
#include "app/select_all_edit.h"
#include "tests/support/form_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <vector>

// What the main window (and the About window's description) shows for each key of the main
// window's language table, read from the controls themselves, in the order the table applies
// them.
struct WindowText {
    // The bracketed key as written in the language table; not unique, since one key may fill
    // several controls.
    const char *key;
    // Reads the control's tool tip, text or title at call time, so each call sees the control's
    // current value.
    std::function<QString(const FormControls &)> shown;
};

// A function-local static, built on the first call with initialisation C++11 makes thread-safe,
// and returned by reference, so the table lives until the program ends.
inline const std::vector<WindowText> &mainWindowTexts() {
    // One key can fill several rows: "[Start value of axis]" becomes the tool tip of both start
    // and both end fields. Menus are read through title() and menu entries through text(), the two
    // language entries by index 0 and 1, and Caption keys read a control's text or, for frameHelp
    // and frmAchsen, their title. The last row leaves the main window: it reads the About window's
    // description through the form, so gathering the texts needs aboutWindow() to return a window.
    static const std::vector<WindowText> rows = {
        {"[Start value of axis]", [](const FormControls &f) { return f.txtStartX->toolTip(); }},
        {"[Start value of axis]", [](const FormControls &f) { return f.txtStartY->toolTip(); }},
        {"[Start value of axis]", [](const FormControls &f) { return f.txtEndeX->toolTip(); }},
        {"[Start value of axis]", [](const FormControls &f) { return f.txtEndeY->toolTip(); }},
        {"[Cursor Arrow Keys]", [](const FormControls &f) { return f.txtCoords->toolTip(); }},
        {"[power1]", [](const FormControls &f) { return f.chkLogX->toolTip(); }},
        {"[power2]", [](const FormControls &f) { return f.chkLogY->toolTip(); }},
        {"[textbox convention]", [](const FormControls &f) { return f.txtFormatX->toolTip(); }},
        {"[coordinates below cursor]",
         [](const FormControls &f) { return f.lblCoords->toolTip(); }},
        {"[Append Coordinates to List]", [](const FormControls &f) { return f.cmdAdd->toolTip(); }},
        {"[Clear list]", [](const FormControls &f) { return f.cmdCls->toolTip(); }},
        {"[List to Clipboard]", [](const FormControls &f) { return f.cmdCopy->toolTip(); }},
        {"[mnuDatei]", [](const FormControls &f) { return f.mnuDatei->title(); }},
        {"[mnuSaveSettings]", [](const FormControls &f) { return f.mnuSaveSettings->text(); }},
        {"[mnuLoadSettings]", [](const FormControls &f) { return f.mnuLoadSettings->text(); }},
        {"[mnuBildVonClipb]", [](const FormControls &f) { return f.mnuBildVonClipb->text(); }},
        {"[mnuAction]", [](const FormControls &f) { return f.mnuAction->title(); }},
        {"[mnuSwapAchse]", [](const FormControls &f) { return f.mnuSwapAchse->text(); }},
        {"[mnuCropAxes]", [](const FormControls &f) { return f.mnuCropAxes->text(); }},
        {"[mnuSettings]", [](const FormControls &f) { return f.mnuSettings->title(); }},
        {"[mnuEinstellungen]", [](const FormControls &f) { return f.mnuEinstellungen->text(); }},
        {"[mnuFileAssoc]", [](const FormControls &f) { return f.mnuFileAssoc->text(); }},
        {"[mnuLanguages]", [](const FormControls &f) { return f.mnuLanguages->title(); }},
        {"[mnuLanguage0]", [](const FormControls &f) { return f.mnuLanguage[0]->text(); }},
        {"[mnuLanguage1]", [](const FormControls &f) { return f.mnuLanguage[1]->text(); }},
        {"[mnuHelp]", [](const FormControls &f) { return f.mnuHelp->text(); }},
        {"[mnuAbout]", [](const FormControls &f) { return f.mnuAbout->text(); }},
        {"[frameHelp.Caption]", [](const FormControls &f) { return f.frameHelp->title(); }},
        {"[frmAchsen.Caption]", [](const FormControls &f) { return f.frmAchsen->title(); }},
        {"[Label10.Caption]", [](const FormControls &f) { return f.Label10->text(); }},
        {"[Label11.Caption]", [](const FormControls &f) { return f.Label11->text(); }},
        {"[Label12.Caption]", [](const FormControls &f) { return f.Label12->text(); }},
        {"[Label1.Caption]", [](const FormControls &f) { return f.Label1->text(); }},
        {"[Label2.Caption]", [](const FormControls &f) { return f.Label2->text(); }},
        {"[Label3.Caption]", [](const FormControls &f) { return f.Label3->text(); }},
        {"[Label4.Caption]", [](const FormControls &f) { return f.Label4->text(); }},
        {"[Label5.Caption]", [](const FormControls &f) { return f.Label5->text(); }},
        {"[Label6.Caption]", [](const FormControls &f) { return f.Label6->text(); }},
        {"[Label7.Caption]", [](const FormControls &f) { return f.Label7->text(); }},
        {"[Label8.Caption]", [](const FormControls &f) { return f.Label8->text(); }},
        {"[Label9.Caption]", [](const FormControls &f) { return f.Label9->text(); }},
        {"[PicAchsen.ttt]", [](const FormControls &f) { return f.PicAchsen->toolTip(); }},
        {"[picHelp.ttt]", [](const FormControls &f) { return f.picHelp->toolTip(); }},
        {"[picSEM.ttt]", [](const FormControls &f) { return f.picSEM->toolTip(); }},
        {"[chkAchsenVerstecken.Caption]",
         [](const FormControls &f) { return f.chkAchsenVerstecken->text(); }},
        {"[chkLogX.Caption]", [](const FormControls &f) { return f.chkLogX->text(); }},
        {"[chkLogY.Caption]", [](const FormControls &f) { return f.chkLogY->text(); }},
        {"[cmdAchsenClose.Caption]",
         [](const FormControls &f) { return f.cmdAchsenClose->text(); }},
        {"[cmdAdd.Caption]", [](const FormControls &f) { return f.cmdAdd->text(); }},
        {"[cmdCls.Caption]", [](const FormControls &f) { return f.cmdCls->text(); }},
        {"[cmdCopy.Caption]", [](const FormControls &f) { return f.cmdCopy->text(); }},
        {"[lblDescription]",
         [](const FormControls &f) { return f.form->aboutWindow()->lblDescription->text(); }},
    };
    return rows;
}

// Calls every row's reader in table order, so the list has one entry per row even where keys
// repeat; an empty text keeps its place rather than being skipped.
inline QStringList shownTexts(const FormControls &f) {
    QStringList texts;
    for (const WindowText &row : mainWindowTexts())
        texts << row.shown(f);
    return texts;
}
