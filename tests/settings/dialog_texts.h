/*
 * Pairs each key of the settings dialog's language table with a function that reads the text the
 * dialog now shows for that key, so a test can compare each control with the table's entry. The
 * list is built once, on the first call, as a function-local static. Each row's lambda reads one
 * tooltip, check box or button caption, group box title, or one entry of the Label array from the
 * dialog it is given.
 */
#pragma once

#include "settings/frm_settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <vector>

// What the settings dialog shows for each key of its language table, read from the controls
// themselves, in the order the table applies them.
struct DialogText {
    // The bracketed key exactly as it is looked up in the language table; it points to a string
    // literal, so it outlives the vector.
    const char *key;
    // Takes the dialog as an argument and holds none, so one row list serves any dialog instance.
    std::function<QString(const frmSettings &)> shown;
};

inline const std::vector<DialogText> &settingsDialogTexts() {
    // The rows read Label[0] to Label[6], so the dialog's Label array must hold at least seven
    // labels. Returning a reference to the static copies nothing.
    static const std::vector<DialogText> rows = {
        {"[txtAchsenfarbe.ToolTipText]",
         [](const frmSettings &d) { return d.txtAchsenfarbe->toolTip(); }},
        {"[txtMausCursorAchsen.ToolTipText]",
         [](const frmSettings &d) { return d.txtMausCursorAchsen->toolTip(); }},
        {"[txtMausCursorBild.ToolTipText]",
         [](const frmSettings &d) { return d.txtMausCursorBild->toolTip(); }},
        {"[txtAchsendicke.ToolTipText]",
         [](const frmSettings &d) { return d.txtAchsendicke->toolTip(); }},
        {"[cmdAchsenHerstelen.ToolTipText]",
         [](const frmSettings &d) { return d.cmdAchsenHerstelen->toolTip(); }},
        {"[chkBildStretch.Caption]", [](const frmSettings &d) { return d.chkBildStretch->text(); }},
        {"[cmdAchsenHerstelen.Caption]",
         [](const frmSettings &d) { return d.cmdAchsenHerstelen->text(); }},
        {"[cmdStandard.Caption]", [](const frmSettings &d) { return d.cmdStandard->text(); }},
        {"[Frame1.Caption]", [](const frmSettings &d) { return d.Frame1->title(); }},
        {"[Frame2.Caption]", [](const frmSettings &d) { return d.Frame2->title(); }},
        {"[Label(0).Caption]", [](const frmSettings &d) { return d.Label[0]->text(); }},
        {"[Label(1).Caption]", [](const frmSettings &d) { return d.Label[1]->text(); }},
        {"[Label(2).Caption]", [](const frmSettings &d) { return d.Label[2]->text(); }},
        {"[Label(3).Caption]", [](const frmSettings &d) { return d.Label[3]->text(); }},
        {"[Label(4).Caption]", [](const frmSettings &d) { return d.Label[4]->text(); }},
        {"[Label(5).Caption]", [](const frmSettings &d) { return d.Label[5]->text(); }},
        {"[Label(6).Caption]", [](const frmSettings &d) { return d.Label[6]->text(); }},
    };
    return rows;
}
