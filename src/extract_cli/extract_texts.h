#pragma once

#include <QString>
#include <QStringList>

namespace qm {

// The text of `key` in the language the program was last used in, from the Sprachen.txt beside
// the program; the English text of the copy built into the tool when that file or its key is
// missing, so a message never shrinks to its bare key. "%1", "%2" ... take `values` in one pass:
// a file name holding "%2" stays as it is.
QString extractText(const QString &key, const QStringList &values = {});

// A reason the system gave in English ("No space left on device") in that language, where the
// language file holds it as a key; else as it came.
QString extractReason(const QString &reason);

} // namespace qm
