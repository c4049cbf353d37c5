// The axis markers of the main window: dragging, the active object, the blink, hiding.
#include "app/form1.h"

void Form1::connectMarkers() {}
void Form1::ObjektZiehen(MarkerLabel *, float, float) {}
void Form1::BewegeTick(const QString &) {}
void Form1::SwitchVerschiebeObjekte() {}
void Form1::mnuSwapAchse_Click() {}
void Form1::Timer1_Timer() {}
void Form1::AchsenVerstecken(int) {}
