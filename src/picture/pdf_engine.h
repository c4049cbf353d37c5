#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

namespace qm {

// The few calls the program makes of the library that draws PDF pages. The library lives in a
// module of its own (libquillmeter-pdf.so beside the program), loaded when the first PDF is
// opened, so a start without a PDF never maps it and the libraries it pulls in.
class PdfEngineDocument {
public:
    virtual ~PdfEngineDocument() = default;
    virtual bool isLocked() const = 0;
    virtual int pageCount() const = 0;
    // The size of page `index` (from 0) in points, turned as it is shown; empty when unreadable.
    virtual QSizeF pageSize(int index) const = 0;
    // Draws `rect` of page `index` at `dpi`, Poppler's own rasteriser when `quick`, else through
    // QPainter; `abort` is asked now and then and ends the drawing when it returns true. Null
    // when the page cannot be drawn.
    virtual QImage render(int index, double dpi, const QRect &rect, bool quick,
                          const std::function<bool()> &abort) = 0;
};

class PdfEngine {
public:
    virtual ~PdfEngine() = default;
    virtual QString version() const = 0;
    // Opens the document `device` holds; the device must outlive it. Empty when it cannot.
    virtual std::unique_ptr<PdfEngineDocument> load(QIODevice *device) const = 0;
};

// The engine, loaded on first use; null when its module is missing or broken.
const PdfEngine *pdfEngine();

} // namespace qm

// The one symbol the module exports.
#define QM_PDF_ENGINE_SYMBOL "quillmeter_pdf_engine"
