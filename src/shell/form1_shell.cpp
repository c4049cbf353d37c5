// File-type association at start-up and the association dialog's menu entry.
#include "app/form1.h"

void Form1::connectShell() {}
void Form1::DateienVerknüpfen() {}
void Form1::mnuFileAssoc_Click() {}
