// The About window as the main window opens it.
#include "app/form1.h"

void Form1::mnuAbout_Click() {}
