// The settings dialog and the equal-scale axes as the main window opens and uses them.
#include "app/form1.h"

void Form1::connectSettings() {}
void Form1::mnuEinstellungen_Click() {}
void Form1::frmSettingsEinAus() {}
void Form1::mnuCropAxes_Click() {}
