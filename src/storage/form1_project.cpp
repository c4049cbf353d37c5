// The project file of the main window: gathering the state and applying a read project.
#include "app/form1.h"

void Form1::connectProject() {}
void Form1::ProjektSpeichern() {}
void Form1::ProjektLaden(const QString &) {}
