#pragma once

#include <QString>
#include <optional>

// Every page of a PDF is a work of its own with its own project: page N of paper.pdf is
// paper.pN.qlm beside it, page 1 too.
namespace qm {

// The project of `page` (from 1) of the PDF at `pdfPath`: its extension exchanged for
// ".pN.qlm". Empty for an empty path or a page below 1.
QString pageProjectPath(const QString &pdfPath, int page);

struct PageProjectName {
    QString pdfPath; // the PDF beside the project, named as pageProjectPath names it
    int page = 0;    // from 1
};

// A name of the form paper.pN.qlm read back as paper.pdf and N (N a whole number from 1
// without leading zeros); empty for any other name. Whether the file is really a page's
// project, and not that of a picture named paper.pN.png, its first line tells.
std::optional<PageProjectName> pageOfProject(const QString &projectPath);

} // namespace qm
