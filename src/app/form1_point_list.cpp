// The point list, its statistics and the tilt-angle correction of the main window.
#include "app/form1.h"

void Form1::connectPointList() {}
void Form1::cmdAdd_Click() {}
void Form1::cmdCls_Click() {}
void Form1::cmdCopy_Click() {}
void Form1::SEM_AnAusschalten() {}
