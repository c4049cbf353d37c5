// The settings dialog and the equal-scale axes as the main window opens and uses them.
#include "app/form1.h"

#include "app/marker_label.h"
#include "settings/frm_settings.h"

#include <QAction>

void Form1::connectSettings() {
    connect(mnuEinstellungen, &QAction::triggered, this, [this](bool checked) {
        // Qt toggles a checkable entry on every trigger; its mark belongs to F1 in the dialog.
        mnuEinstellungen->setChecked(!checked);
        mnuEinstellungen_Click();
    });
    connect(mnuCropAxes, &QAction::triggered, this, &Form1::mnuCropAxes_Click);
}

void Form1::mnuEinstellungen_Click() {
    setEnabled(false);
    frmSettings *dialog = settingsStore();
    // A child window is disabled with its parent; the dialog stays usable.
    dialog->setEnabled(true);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void Form1::frmSettingsEinAus() {
    mnuEinstellungen->setChecked(!mnuEinstellungen->isChecked());
    if (mnuEinstellungen->isChecked())
        settingsStore()->show();
    else
        settingsStore()->DiesesFrmAusschalten();
}

void Form1::mnuCropAxes_Click() {
    // The active axis is the one whose length counts; with the picture active, the X axis.
    if (VerschiebeObjekt == lblYAchse)
        settingsStore()->CropXGleichY();
    else
        settingsStore()->CropYGleichX();
}
