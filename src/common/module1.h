#pragma once

#include <QtGlobal>

// The program's few shared variables.
namespace Module1 {

// Current language index: 0 English, 1 German.
extern qint32 gSprachIndex;

// Top (row 0) and Left (row 1), in whole twips, of lblXAchse, lblXTick, lblYAchse, lblYTick
// as the start-up placed them.
extern qint16 AchsenStartPos[2][4];

} // namespace Module1
