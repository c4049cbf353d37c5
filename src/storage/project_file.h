#pragma once

#include "storage/pdf_resolution.h"

#include "common/file_helpers.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The project file (".qlm"): one piece of work beside its picture, as plain values. The main
// window gathers a ProjectState from its controls for saving and applies a ProjectRead after
// loading; this code touches no window.
namespace qm {

inline constexpr double kMaxLevelAngleDegrees = 10;

// One marker's geometry in twips, in the order its lines stand in the file.
struct ProjectMarker {
    float left = 0;
    float width = 0;
    float height = 0;
    float top = 0;
};

// Everything the writer writes, in the file's order.
struct ProjectState {
    QString picturePath; // caption of lblpfad, full path; only its file name is written
    int windowState = 0; // 0 normal, 1 minimised, 2 maximised
    float formWidth = 0;
    float formHeight = 0;
    float formLeft = 0;
    float formTop = 0;
    ProjectMarker xAchse, xTick, yAchse, yTick;
    QString txtStartX, txtStartY, txtEndeX, txtEndeY;
    int chkLogX = 0;
    int chkLogY = 0;
    QString txtFormatX, txtFormatY;
    QString txtAchsendicke, txtAchsenfarbe, txtMausCursorBild, txtMausCursorAchsen;
    int chkBildStretch = 0;
    QString txtErg, txtAvg;
    // Values of our own, written in a block after the statistics only when one differs from
    // its default, so a project without them stays byte for byte as before.
    // "Bild.Drehung": the chart's turn in the picture in degrees, counter-clockwise on screen
    // positive; the window shows the picture turned back by it. Written with 6 decimals.
    double levelAngle = 0;
    std::optional<int> pdfPage;  // "Bild.Seite": the page of a PDF, 1 on; empty for a picture
    int pdfDpi = kDefaultPdfDpi; // "Bild.Auflösung": the resolution a PDF page is rendered at
};

struct ProjectMarkerRead {
    std::optional<float> left, width, height, top;
};

// What a project file gives back. A field is present only when its line existed and, for a
// number, converted; an absent field leaves its control as it is. A number text longer than
// 4096 characters counts as no number. Whole numbers are not checked against their control's
// range: that is the control's business.
struct ProjectRead {
    // The project's folder joined with the file-name part of the "Bild:" value, so the picture
    // always lies beside its project. Empty when the value names no picture: its file-name part
    // is empty ("Bild:" alone), "." or "..", too long, or holds control characters.
    std::optional<QString> picturePath;
    std::optional<int> windowState;
    std::optional<float> formWidth, formHeight, formLeft, formTop;
    ProjectMarkerRead xAchse, xTick, yAchse, yTick;
    std::optional<QString> txtStartX, txtStartY, txtEndeX, txtEndeY;
    std::optional<int> chkLogX, chkLogY;
    std::optional<QString> txtFormatX, txtFormatY;
    std::optional<QString> txtAchsendicke, txtAchsenfarbe, txtMausCursorBild, txtMausCursorAchsen;
    std::optional<int> chkBildStretch;
    // Every kept line ends with CR LF; empty lines are dropped. The point list is present once
    // line 36 was read, the statistics once the line after the point list's end line was read;
    // a file that ends before an end line gives the lines collected up to its end.
    std::optional<QString> txtErg, txtAvg;
    // From the block of our own after the statistics: present only when the block is whole
    // (its end line came, every known value converted, none twice) and holds the key. The angle
    // lies within kMaxLevelAngleDegrees either way, the page is at least 1, the resolution within
    // kMinPdfDpi to kMaxPdfDpi.
    std::optional<double> levelAngle;
    std::optional<int> pdfPage;
    std::optional<int> pdfDpi;
};

// The project of a picture: its extension exchanged for ".qlm", or ".qlm" appended when it has
// none. An empty picture path gives ".qlm".
QString projectPathFor(const QString &picturePath);
// The same for a page of a PDF (pageProjectPath), or for a picture when `pdfPage` is empty.
QString projectPathFor(const QString &picturePath, std::optional<int> pdfPage);

// The file's bytes: Windows-1252 with CR LF line ends, or UTF-8 with a byte-order mark when
// some text has no Windows-1252 byte (a name in Cyrillic, say), so nothing turns into "?".
QByteArray writeProject(const ProjectState &s);

// Whether a project can name this picture: the file-name part holds no control character
// (CR, LF, TAB, NUL or any other), which would break the project's lines.
bool pictureNameSavable(const QString &picturePath);

// Writes the project of s.picturePath (of its page s.pdfPage for a PDF). The old file is replaced
// only by a complete new one; on failure it stays as it was, and the result tells why. A picture
// name that pictureNameSavable refuses writes nothing (WriteFailure::BadPath). A link or other
// special file at the project's path is left alone unless nonRegular says to replace it.
Module1::WriteResult
ProjektSpeichern(const ProjectState &s,
                 Module1::NonRegular nonRegular = Module1::NonRegular::LeaveAlone);

// What stands at a project's path before a save.
enum class ProjectSaveTarget {
    Ours,    // nothing, an empty file, a project this program reads, or a folder (saving fails)
    Foreign, // a file that is no project this program reads, or cannot be read
    Link,    // a symbolic link, whatever it points to
};

ProjectSaveTarget projectSaveTarget(const QString &projectPath);

// How reading a project file went; only Read gives values.
enum class ProjectFileStatus {
    Read,
    Missing,     // no file at the path, or an empty path
    Unreadable,  // no regular file, unreadable, or larger than Module1::kMaxTextFileBytes
    Empty,       // zero bytes
    NotAProject, // first line not starting with "Bild:", or NUL characters in the first 36 lines
};

struct ProjectFileRead {
    ProjectFileStatus status = ProjectFileStatus::Missing;
    std::optional<ProjectRead> project; // present exactly when status is Read
};

// Reads a project's bytes line by line, by position. projectPath gives the folder of the
// picture. The bytes are Windows-1252, or UTF-8, UTF-16 LE or UTF-16 BE after a byte-order
// mark. A line ends at CR LF, at a lone CR or at a lone LF; reading stops at the end of the data.
ProjectFileRead readProject(const QByteArray &bytes, const QString &projectPath);

// Reads the project file at path.
ProjectFileRead readProjectFile(const QString &path);

} // namespace qm
