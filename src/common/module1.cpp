/*
 * Defines the shared language index, starting at 0 (English), and the zeroed axis start positions.
 */
#include "common/module1.h"

namespace Module1 {
qint32 gSprachIndex = 0;
qint16 AchsenStartPos[2][4] = {};
} // namespace Module1
