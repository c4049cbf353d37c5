// The About window as the main window opens it.
#include "app/form1.h"

#include "about/frm_about.h"

void Form1::mnuAbout_Click() {
    setEnabled(false);
    frmAbout *about = aboutWindow();
    // Disabling the main window disables its child windows as well; this one stays usable.
    about->setEnabled(true);
    about->show();
    about->raise();
    about->activateWindow();
}
