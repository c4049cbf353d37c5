// The PDF engine module: Poppler's Qt 6 binding behind the program's small engine interface.
#include "picture/pdf_engine.h"

#include <QIODevice>
#include <QVariant>

#include <poppler-qt6.h>
#include <poppler-version.h>

namespace {

// Poppler writes every complaint about a broken file to the error output; the caller gets a
// status instead.
void quiet(const QString &, const QVariant &) {}

// Poppler's abort test during a render. The payload carries the address of the render call's
// std::function as an integer. A null address or an empty function counts as going on, so a render
// without an abort test is never cut short.
bool askAbort(const QVariant &payload) {
    const auto *abort = reinterpret_cast<const std::function<bool()> *>(payload.value<quintptr>());
    return abort && *abort && (*abort)();
}

// Each page is fetched anew from the owned Poppler document for every size or render request and
// released when the call returns.
class PopplerDocument final : public qm::PdfEngineDocument {
public:
    explicit PopplerDocument(std::unique_ptr<Poppler::Document> document)
        : m_document(std::move(document)) {
        // Smooth edges carry a line's position between pixels; hinting would move glyphs by
        // resolution.
        m_document->setRenderHint(Poppler::Document::Antialiasing);
        m_document->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    bool isLocked() const override { return m_document->isLocked(); }
    int pageCount() const override { return m_document->numPages(); }
    QSizeF pageSize(int index) const override {
        const std::unique_ptr<Poppler::Page> page = m_document->page(index);
        return page ? page->pageSizeF() : QSizeF();
    }
    QImage render(int index, double dpi, const QRect &rect, bool quick,
                  const std::function<bool()> &abort) override {
        // The backend is set on the shared document, Splash when `quick` and QPainter otherwise,
        // so every render call sets it again for itself.
        m_document->setRenderBackend(quick ? Poppler::Document::SplashBackend
                                           : Poppler::Document::QPainterBackend);
        const std::unique_ptr<Poppler::Page> page = m_document->page(index);
        // A page index out of range gives a null Poppler page, and so a null image.
        if (!page)
            return QImage();
        // The same dpi serves both axes, and the rectangle is in pixels at that dpi. The address
        // of `abort` is only valid during this call, which is enough because renderToImage returns
        // only when it is done.
        return page->renderToImage(dpi, dpi, rect.x(), rect.y(), rect.width(), rect.height(),
                                   Poppler::Page::Rotate0, nullptr, nullptr, askAbort,
                                   QVariant::fromValue(quintptr(&abort)));
    }

private:
    std::unique_ptr<Poppler::Document> m_document;
};

class PopplerEngine final : public qm::PdfEngine {
public:
    // Installs the silent handler when the single engine below is constructed.
    PopplerEngine() { Poppler::setDebugErrorFunction(quiet, QVariant()); }
    QString version() const override { return Poppler::Version::string(); }
    std::unique_ptr<qm::PdfEngineDocument> load(QIODevice *device) const override {
        std::unique_ptr<Poppler::Document> document = Poppler::Document::load(device);
        // A file Poppler cannot parse gives a null document, passed on as is.
        if (!document)
            return nullptr;
        return std::make_unique<PopplerDocument>(std::move(document));
    }
};

} // namespace

// Has C linkage so the module's entry point can be found by its plain name. The function-local
// engine is built on the first call and lives until the program ends.
extern "C" Q_DECL_EXPORT const qm::PdfEngine *quillmeter_pdf_engine() {
    static const PopplerEngine engine;
    return &engine;
}
