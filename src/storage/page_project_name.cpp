/*
 * Maps a PDF path and page number to that page's project name and back, using the parts
 * Module1::PfadZerlegen gives. pageOfProject accepts only the ".pN.qlm" form, with N written as
 * pageProjectPath writes it.
 */
#include "storage/page_project_name.h"

#include "common/file_helpers.h"

namespace qm {
namespace {

constexpr int kMaxPageDigits = 9; // any page number fits an int

} // namespace

// For page 3 of paper.pdf, the PDF's folder and name are followed by ".p3.qlm", giving
// paper.p3.qlm.
QString pageProjectPath(const QString &pdfPath, int page) {
    if (pdfPath.isEmpty() || page < 1)
        return QString();
    const Module1::PathParts parts = Module1::PfadZerlegen(pdfPath);
    return parts.ordner + parts.name + QStringLiteral(".p") + QString::number(page) +
           QStringLiteral(".qlm");
}

std::optional<PageProjectName> pageOfProject(const QString &projectPath) {
    const Module1::PathParts parts = Module1::PfadZerlegen(projectPath);
    // The extension is compared without regard to case, so ".QLM" is accepted as well.
    if (parts.endung.compare(QLatin1String(".qlm"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // The last ".p" counts, so "a.p1.p2.qlm" gives page 2 of "a.p1.pdf"; at index 0 there would be
    // no PDF name before it.
    const qsizetype dot = parts.name.lastIndexOf(QLatin1String(".p"));
    if (dot < 1)
        return std::nullopt;
    const QString digits = parts.name.mid(dot + 2);
    // A leading zero is refused, so "p07" cannot name page 7 alongside "p7".
    if (digits.isEmpty() || digits.size() > kMaxPageDigits || digits.front() == QLatin1Char('0'))
        return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return PageProjectName{parts.ordner + parts.name.left(dot) + QStringLiteral(".pdf"),
                           digits.toInt()};
}

} // namespace qm
