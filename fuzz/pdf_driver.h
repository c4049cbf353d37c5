#pragma once

// The fuzz driver for PDF files: the bytes opened as the window opens a PDF, its first page drawn
// small. It draws with Qt Gui, so whoever runs it has made a QGuiApplication first.

#include "picture/loaded_picture.h"
#include "picture/pdf_document.h"
#include "picture/pdf_page_loader.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <chrono>

namespace qm::fuzz {

// PdfDocument::fromBytes with the program's caps; the first page as the window's picture at
// 72 dpi with a shown copy of about 96 pixels, and a corner of its full-resolution pixels drawn
// exactly. Each drawing is held to 2 s, so a slow page costs the fuzzer little.
inline QString pdfDocument(const QByteArray &data, const QString &) {
    using namespace std::chrono_literals;
    constexpr auto limit = 2000ms;
    const PdfDocument::Opened opened = PdfDocument::fromBytes(data);
    if ((opened.status == PdfStatus::Ok) != bool(opened.document))
        return QStringLiteral("the status and the document disagree");
    if (!opened.document)
        return {};
    const PdfDocument &document = *opened.document;
    if (document.pageCount() < 1)
        return QStringLiteral("a document opened without pages");
    if (document.render(document.pageCount() + 1, 72, QRect(0, 0, 8, 8)).status !=
        PdfStatus::NoSuchPage)
        return QStringLiteral("a page past the last one drew");

    const PdfPageLoad load = loadPdfPage(opened.document, 1, 72, QSize(96, 96), limit);
    const LoadedPicture &picture = load.picture;
    if (load.status != PdfStatus::Ok) {
        if (!picture.image.isNull() || picture.full)
            return QStringLiteral("a page that failed left a picture");
        return {};
    }
    if (picture.image.isNull() || !picture.full)
        return QStringLiteral("a page opened without its picture");
    if (picture.pixelSize != document.pixelSize(1, 72) || picture.full->size() != picture.pixelSize)
        return QStringLiteral("the page's sizes disagree");
    if (picture.image.width() > picture.pixelSize.width() + 1 ||
        picture.image.height() > picture.pixelSize.height() + 1)
        return QStringLiteral("the shown copy is larger than the page");

    const QRect corner = QRect(0, 0, 32, 32).intersected(QRect(QPoint(0, 0), picture.pixelSize));
    const PdfDocument::Rendered piece =
        document.render(1, 72, corner, PdfDocument::Drawing::Exact, limit);
    if (piece.status == PdfStatus::Ok && piece.image.size() != corner.size())
        return QStringLiteral("a piece drawn in the wrong size");
    return {};
}

} // namespace qm::fuzz
