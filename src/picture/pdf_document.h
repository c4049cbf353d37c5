#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qm {

// What opening or drawing a PDF gave.
enum class PdfStatus {
    Ok,
    Unreadable, // missing, no regular file, or no PDF at all
    Damaged,    // broken or cut off
    Locked,     // protected by a password
    NoSuchPage,
    FileTooLarge, // larger than PdfDocument::kMaxFileBytes
    TooLarge,     // the page at the asked resolution is larger than a picture may be
    TimedOut,     // drawing ran past its time limit and was abandoned
    Cancelled,    // the caller stopped waiting
    NoEngine,     // the module that draws PDF pages is missing
};

// One PDF file, read once and drawn page by page by Poppler (through its module, pdf_engine.h).
// Poppler draws one page at a time per document, so each drawing takes a document of its own
// from a small pool (all of them read the same bytes): a page's regions can be drawn on several
// threads at once. Pages count from 1.
class PdfDocument {
public:
    // A PDF file larger than this is refused rather than read.
    static constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;
    // A drawing that runs longer than this is abandoned.
    static constexpr std::chrono::milliseconds kRenderLimit{10000};
    // The limit a drawing gets when the caller names none: kRenderLimit, unless a test set
    // another with overrideRenderLimit, so a window test sees a page abandoned without waiting
    // ten seconds. Any thread may ask.
    static std::chrono::milliseconds renderLimit();
    // For tests only: the limit renderLimit gives from now on; empty restores kRenderLimit.
    static void overrideRenderLimit(std::optional<std::chrono::milliseconds> limit);

    struct Opened {
        PdfStatus status = PdfStatus::Unreadable;
        std::shared_ptr<const PdfDocument> document; // set when status is Ok
    };
    // Reads the file (a regular file only, at most kMaxFileBytes) and checks that it is a whole
    // PDF with at least one page that opens without a password.
    static Opened open(const QString &path);
    // The same for bytes in memory.
    static Opened fromBytes(const QByteArray &bytes);
    // Whether the file starts as a PDF does, whatever its name says.
    static bool isPdf(const QString &path);
    // The version of the Poppler library that draws the pages, e.g. "22.12.0"; empty when its
    // module is missing.
    static QString engineVersion();

    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    int pageCount() const { return m_pages; }
    // The size of `page` in points (1/72 inch), turned as it is shown; empty when the page
    // cannot be read.
    QSizeF pageSize(int page) const;
    // The size in pixels of `page` drawn at `dpi`.
    QSize pixelSize(int page, double dpi) const;
    // Whether `page` drawn at `dpi` stays within the picture allocation limit.
    static bool fitsLimit(QSizeF points, double dpi);

    struct Rendered {
        PdfStatus status = PdfStatus::Damaged;
        QImage image; // RGB32 of the asked rectangle's size, when status is Ok
    };
    // How a page is drawn. Quick (Poppler's own rasteriser) suits a whole page at a low
    // resolution: it is fast and averages a bitmap it reduces, but puts the edges of straight
    // lines and rectangles on whole pixels, and enlarges a bitmap whole before it cuts out the
    // region. Exact (through QPainter) puts every edge where it lies and draws only the region,
    // a bitmap's pixels as sharp squares (reduced, by picking pixels): for the picture's own
    // pixels and finer looks.
    enum class Drawing { Quick, Exact };
    // Draws `rect` (in pixels of `page` drawn at `dpi`) as RGB32. A drawing that runs past
    // `limit` is abandoned (TimedOut); `stop`, asked now and then while drawing, abandons it
    // when it returns true (Cancelled).
    Rendered render(int page, double dpi, const QRect &rect, Drawing drawing = Drawing::Exact,
                    std::chrono::milliseconds limit = renderLimit(),
                    const std::function<bool()> &stop = {}) const;

private:
    struct Slot;
    explicit PdfDocument(const QByteArray &bytes);
    // A document no other thread uses; empty when Poppler cannot open the bytes.
    std::unique_ptr<Slot> take() const;
    void giveBack(std::unique_ptr<Slot> slot) const;

    QByteArray m_bytes;
    int m_pages = 0;
    mutable std::mutex m_mutex;
    mutable std::vector<std::unique_ptr<Slot>> m_idle;
    mutable std::vector<QSizeF> m_sizes; // filled as pages are asked for
    mutable std::vector<bool> m_sizeKnown;
};

} // namespace qm
