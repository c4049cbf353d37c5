// Keyboard control of the main window while txtCoords holds the focus.
#include "app/form1.h"

void Form1::connectKeyboard() {}
void Form1::TasteAufForm(int, int) {}
void Form1::VerschiebenMitPfeiltasten(int, QWidget *, int) {}
