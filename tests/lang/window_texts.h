#pragma once

#include "about/frm_about.h"
#include "app/form1.h"
#include "app/icon_button.h"
#include "app/key_sink_edit.h"
#include "app/select_all_edit.h"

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
    const char *key;
    std::function<QString(Form1 &)> shown;
};

inline const std::vector<WindowText> &mainWindowTexts() {
    static const std::vector<WindowText> rows = {
        {"[Start value of axis]", [](Form1 &f) { return f.txtStartX->toolTip(); }},
        {"[Start value of axis]", [](Form1 &f) { return f.txtStartY->toolTip(); }},
        {"[Start value of axis]", [](Form1 &f) { return f.txtEndeX->toolTip(); }},
        {"[Start value of axis]", [](Form1 &f) { return f.txtEndeY->toolTip(); }},
        {"[Cursor Arrow Keys]", [](Form1 &f) { return f.txtCoords->toolTip(); }},
        {"[power1]", [](Form1 &f) { return f.chkLogX->toolTip(); }},
        {"[power2]", [](Form1 &f) { return f.chkLogY->toolTip(); }},
        {"[textbox convention]", [](Form1 &f) { return f.txtFormatX->toolTip(); }},
        {"[coordinates below cursor]", [](Form1 &f) { return f.lblCoords->toolTip(); }},
        {"[Append Coordinates to List]", [](Form1 &f) { return f.cmdAdd->toolTip(); }},
        {"[Clear list]", [](Form1 &f) { return f.cmdCls->toolTip(); }},
        {"[List to Clipboard]", [](Form1 &f) { return f.cmdCopy->toolTip(); }},
        {"[mnuDatei]", [](Form1 &f) { return f.mnuDatei->title(); }},
        {"[mnuSaveSettings]", [](Form1 &f) { return f.mnuSaveSettings->text(); }},
        {"[mnuLoadSettings]", [](Form1 &f) { return f.mnuLoadSettings->text(); }},
        {"[mnuBildVonClipb]", [](Form1 &f) { return f.mnuBildVonClipb->text(); }},
        {"[mnuAction]", [](Form1 &f) { return f.mnuAction->title(); }},
        {"[mnuSwapAchse]", [](Form1 &f) { return f.mnuSwapAchse->text(); }},
        {"[mnuCropAxes]", [](Form1 &f) { return f.mnuCropAxes->text(); }},
        {"[mnuSettings]", [](Form1 &f) { return f.mnuSettings->title(); }},
        {"[mnuEinstellungen]", [](Form1 &f) { return f.mnuEinstellungen->text(); }},
        {"[mnuFileAssoc]", [](Form1 &f) { return f.mnuFileAssoc->text(); }},
        {"[mnuLanguages]", [](Form1 &f) { return f.mnuLanguages->title(); }},
        {"[mnuLanguage0]", [](Form1 &f) { return f.mnuLanguage[0]->text(); }},
        {"[mnuLanguage1]", [](Form1 &f) { return f.mnuLanguage[1]->text(); }},
        {"[mnuHelp]", [](Form1 &f) { return f.mnuHelp->text(); }},
        {"[mnuAbout]", [](Form1 &f) { return f.mnuAbout->text(); }},
        {"[frameHelp.Caption]", [](Form1 &f) { return f.frameHelp->title(); }},
        {"[frmAchsen.Caption]", [](Form1 &f) { return f.frmAchsen->title(); }},
        {"[Label10.Caption]", [](Form1 &f) { return f.Label10->text(); }},
        {"[Label11.Caption]", [](Form1 &f) { return f.Label11->text(); }},
        {"[Label12.Caption]", [](Form1 &f) { return f.Label12->text(); }},
        {"[Label1.Caption]", [](Form1 &f) { return f.Label1->text(); }},
        {"[Label2.Caption]", [](Form1 &f) { return f.Label2->text(); }},
        {"[Label3.Caption]", [](Form1 &f) { return f.Label3->text(); }},
        {"[Label4.Caption]", [](Form1 &f) { return f.Label4->text(); }},
        {"[Label5.Caption]", [](Form1 &f) { return f.Label5->text(); }},
        {"[Label6.Caption]", [](Form1 &f) { return f.Label6->text(); }},
        {"[Label7.Caption]", [](Form1 &f) { return f.Label7->text(); }},
        {"[Label8.Caption]", [](Form1 &f) { return f.Label8->text(); }},
        {"[Label9.Caption]", [](Form1 &f) { return f.Label9->text(); }},
        {"[PicAchsen.ttt]", [](Form1 &f) { return f.PicAchsen->toolTip(); }},
        {"[picHelp.ttt]", [](Form1 &f) { return f.picHelp->toolTip(); }},
        {"[picSEM.ttt]", [](Form1 &f) { return f.picSEM->toolTip(); }},
        {"[chkAchsenVerstecken.Caption]", [](Form1 &f) { return f.chkAchsenVerstecken->text(); }},
        {"[chkLogX.Caption]", [](Form1 &f) { return f.chkLogX->text(); }},
        {"[chkLogY.Caption]", [](Form1 &f) { return f.chkLogY->text(); }},
        {"[cmdAchsenClose.Caption]", [](Form1 &f) { return f.cmdAchsenClose->text(); }},
        {"[cmdAdd.Caption]", [](Form1 &f) { return f.cmdAdd->text(); }},
        {"[cmdCls.Caption]", [](Form1 &f) { return f.cmdCls->text(); }},
        {"[cmdCopy.Caption]", [](Form1 &f) { return f.cmdCopy->text(); }},
        {"[lblDescription]", [](Form1 &f) { return f.aboutWindow()->lblDescription->text(); }},
    };
    return rows;
}

inline QStringList shownTexts(Form1 &f) {
    QStringList texts;
    for (const WindowText &row : mainWindowTexts())
        texts << row.shown(f);
    return texts;
}
