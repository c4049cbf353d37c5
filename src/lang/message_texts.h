#pragma once

#include <QString>

// The program's own messages. Each is a key of Sprachen.txt whose texts hold %1, %2 where the
// names go; the English text stands in while the file has none, so no message box is empty.
namespace qm::lang {

struct MessageKey {
    const char *key;
    const char *english;
};

inline constexpr MessageKey kPictureNotReadable{"[Picture not readable]",
                                                "\"%1\" could not be read as a picture."};
inline constexpr MessageKey kNotAProject{"[Not a project]", "\"%1\" is not a Quillmeter project."};
inline constexpr MessageKey kProjectNotReadable{"[Project not readable]",
                                                "\"%1\" could not be read as a project."};
inline constexpr MessageKey kPictureWithoutProject{"[Picture without project]",
                                                   "The picture is opened without it."};
inline constexpr MessageKey kProjectNotSaved{"[Project not saved]",
                                             "The project could not be saved as \"%1\": %2"};

// The message's text in language `index` (0 English, 1 German).
QString messageText(const MessageKey &message, qint16 index);

// A reason the system gave in English ("Permission denied"): its text in language `index` where
// the language file holds it as a key, else the reason as it came.
QString reasonText(const QString &reason, qint16 index);

} // namespace qm::lang
