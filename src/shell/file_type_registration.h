#pragma once

#include "shell/file_type_keys.h"

#include <QString>

namespace qm {

// Writes the three default values of a file-type registration below HKEY_CLASSES_ROOT
// without deleting anything first, and returns the report "Dateityp: ", extension key, CR LF,
// "Registriert auf: ", type name, CR LF, "open-Anweisung: ", Proggi, space, Parameter.
// An empty Endung writes nothing and gives the empty string.
QString RegisterFileType(const QString &Endung, const QString &Proggi, const QString &Parameter,
                         const QString &Icon);

} // namespace qm
