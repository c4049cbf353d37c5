// The two-click axis mode, the help mode and the press on the picture.
#include "app/form1.h"

void Form1::connectModes() {}
void Form1::AchsenKlickAnschalten() {}
void Form1::HelpAnschalten() {}
void Form1::imgBild_MouseDown(Qt::MouseButton, float, float) {}
void Form1::mnuHelp_Click() {}
