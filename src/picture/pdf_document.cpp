#include "picture/pdf_document.h"

#include "common/file_helpers.h"
#include "picture/loaded_picture.h"
#include "picture/pdf_engine.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace qm {
namespace {

constexpr qsizetype kHeadBytes = 1024; // "%PDF-" may follow a little junk
constexpr qsizetype kTailBytes = 1024; // "%%EOF" lies this close to the end
constexpr size_t kMaxIdle = 4;         // documents kept for the next drawing
// No honest PDF has more pages; a file that claims more is broken.
constexpr int kMaxPages = 1000000;
// Poppler takes pixel positions as int.
constexpr double kMaxCoordinate = 2.0e9;

bool startsAsPdf(const QByteArray &head) {
    return head.left(kHeadBytes).contains("%PDF-");
}

// Poppler repairs a cut-off file as far as it can and draws what is left: a file without its
// end marker is broken, not half a page.
bool endsAsPdf(const QByteArray &bytes) {
    return bytes.right(kTailBytes).contains("%%EOF");
}

// What the abort callback of one drawing looks at.
struct Watch {
    std::chrono::steady_clock::time_point deadline;
    const std::function<bool()> *stop = nullptr;
    bool timedOut = false;
    bool cancelled = false;
};

// Set by tests through overrideRenderLimit; negative: none set.
std::atomic<qint64> g_renderLimitMs{-1};

bool shouldAbort(Watch &watch) {
    if (watch.stop && *watch.stop && (*watch.stop)())
        watch.cancelled = true;
    else if (std::chrono::steady_clock::now() > watch.deadline)
        watch.timedOut = true;
    return watch.cancelled || watch.timedOut;
}

} // namespace

// One engine document and the buffer it reads the shared bytes through.
struct PdfDocument::Slot {
    QBuffer buffer;
    std::unique_ptr<PdfEngineDocument> document;
};

PdfDocument::PdfDocument(const QByteArray &bytes) : m_bytes(bytes) {}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::isPdf(const QString &path) {
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && startsAsPdf(file.read(kHeadBytes));
}

QString PdfDocument::engineVersion() {
    const PdfEngine *engine = pdfEngine();
    return engine ? engine->version() : QString();
}

PdfDocument::Opened PdfDocument::open(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {};
    if (info.size() > kMaxFileBytes)
        return {PdfStatus::FileTooLarge, nullptr};
    // Read in pieces, never reserving the limit; a file that grew past it while it was read
    // is too large.
    const std::optional<QByteArray> bytes = Module1::readFileBytes(path, kMaxFileBytes);
    if (!bytes)
        return {QFileInfo(path).size() > kMaxFileBytes ? PdfStatus::FileTooLarge
                                                       : PdfStatus::Unreadable,
                nullptr};
    return fromBytes(*bytes);
}

PdfDocument::Opened PdfDocument::fromBytes(const QByteArray &bytes) {
    if (!startsAsPdf(bytes))
        return {};
    if (!endsAsPdf(bytes))
        return {PdfStatus::Damaged, nullptr};
    if (!pdfEngine())
        return {PdfStatus::NoEngine, nullptr};
    std::shared_ptr<PdfDocument> document(new PdfDocument(bytes));
    std::unique_ptr<Slot> slot = document->take();
    if (!slot)
        return {PdfStatus::Damaged, nullptr};
    if (slot->document->isLocked())
        return {PdfStatus::Locked, nullptr};
    const int pages = slot->document->pageCount();
    if (pages < 1 || pages > kMaxPages)
        return {PdfStatus::Damaged, nullptr};
    document->m_pages = pages;
    document->m_sizes.assign(size_t(pages), QSizeF());
    document->m_sizeKnown.assign(size_t(pages), false);
    document->giveBack(std::move(slot));
    // The first page must at least have a size.
    if (document->pageSize(1).isEmpty())
        return {PdfStatus::Damaged, nullptr};
    return {PdfStatus::Ok, std::move(document)};
}

std::unique_ptr<PdfDocument::Slot> PdfDocument::take() const {
    {
        std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<Slot> slot = std::move(m_idle.back());
            m_idle.pop_back();
            return slot;
        }
    }
    auto slot = std::make_unique<Slot>();
    // The buffer shares the bytes; nothing writes to them.
    slot->buffer.setData(m_bytes);
    if (!slot->buffer.open(QIODevice::ReadOnly))
        return nullptr;
    const PdfEngine *engine = pdfEngine();
    slot->document = engine ? engine->load(&slot->buffer) : nullptr;
    if (!slot->document)
        return nullptr;
    return slot;
}

void PdfDocument::giveBack(std::unique_ptr<Slot> slot) const {
    std::lock_guard lock(m_mutex);
    if (m_idle.size() < kMaxIdle)
        m_idle.push_back(std::move(slot));
}

QSizeF PdfDocument::pageSize(int page) const {
    if (page < 1 || page > m_pages)
        return QSizeF();
    {
        std::lock_guard lock(m_mutex);
        if (m_sizeKnown[size_t(page - 1)])
            return m_sizes[size_t(page - 1)];
    }
    std::unique_ptr<Slot> slot = take();
    if (!slot)
        return QSizeF();
    QSizeF size;
    size = slot->document->pageSize(page - 1);
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0 ||
        size.height() <= 0)
        size = QSizeF();
    giveBack(std::move(slot));
    std::lock_guard lock(m_mutex);
    m_sizes[size_t(page - 1)] = size;
    m_sizeKnown[size_t(page - 1)] = true;
    return size;
}

std::chrono::milliseconds PdfDocument::renderLimit() {
    const qint64 ms = g_renderLimitMs.load();
    return ms < 0 ? kRenderLimit : std::chrono::milliseconds(ms);
}

void PdfDocument::overrideRenderLimit(std::optional<std::chrono::milliseconds> limit) {
    g_renderLimitMs = limit ? std::max<qint64>(0, limit->count()) : -1;
}

bool PdfDocument::fitsLimit(QSizeF points, double dpi) {
    const double w = points.width() * dpi / 72.0;
    const double h = points.height() * dpi / 72.0;
    return std::isfinite(w) && std::isfinite(h) && w >= 0.5 && h >= 0.5 &&
           std::round(w) * std::round(h) * 4 <= double(kAllocationLimitMiB) * 1024 * 1024;
}

QSize PdfDocument::pixelSize(int page, double dpi) const {
    const QSizeF points = pageSize(page);
    if (points.isEmpty() || !fitsLimit(points, dpi))
        return QSize();
    return QSize(int(std::round(points.width() * dpi / 72.0)),
                 int(std::round(points.height() * dpi / 72.0)));
}

PdfDocument::Rendered PdfDocument::render(int page, double dpi, const QRect &rect, Drawing drawing,
                                          std::chrono::milliseconds limit,
                                          const std::function<bool()> &stop) const {
    if (page < 1 || page > m_pages)
        return {PdfStatus::NoSuchPage, {}};
    if (rect.isEmpty() || !(dpi > 0) || !std::isfinite(dpi))
        return {PdfStatus::Damaged, {}};
    if (double(rect.width()) * rect.height() * 4 > double(kAllocationLimitMiB) * 1024 * 1024 ||
        std::abs(double(rect.left())) > kMaxCoordinate ||
        std::abs(double(rect.top())) > kMaxCoordinate ||
        double(rect.right()) + 1 > kMaxCoordinate || double(rect.bottom()) + 1 > kMaxCoordinate)
        return {PdfStatus::TooLarge, {}};
    std::unique_ptr<Slot> slot = take();
    if (!slot)
        return {PdfStatus::Damaged, {}};
    // The slot is this drawing's alone: its way of drawing can be set for it.
    Watch watch{std::chrono::steady_clock::now() + limit, &stop};
    QImage image = slot->document->render(page - 1, dpi, rect, drawing == Drawing::Quick,
                                          [&watch] { return shouldAbort(watch); });
    giveBack(std::move(slot));
    if (watch.cancelled)
        return {PdfStatus::Cancelled, {}};
    if (watch.timedOut)
        return {PdfStatus::TimedOut, {}};
    if (image.isNull() || image.size() != rect.size())
        return {PdfStatus::Damaged, {}};
    // In place: a band of a large page is not copied.
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return {PdfStatus::Ok, std::move(image)};
}

} // namespace qm
