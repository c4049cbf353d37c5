// Applying a language to the main window and its menu.
#include "app/form1.h"

void Form1::connectLanguage() {}
void Form1::SettingsEinstellen() {}
void Form1::SpracheAusgewählt(int) {}
void Form1::SpracheEinstellen() {}
void Form1::mnuLanguage_Click(int) {}
