#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qm {

class PdfDocument;

// Small pictures of a PDF's pages, drawn one after another on a worker thread of their own, the
// pages asked for by want() first. Each arrives through `ready` on the receiver's thread.
class PdfThumbnails : public QObject {
    Q_OBJECT
public:
    // Every thumbnail fits `box` (in pixels) and keeps its page's proportions.
    PdfThumbnails(std::shared_ptr<const PdfDocument> document, QSize box,
                  QObject *parent = nullptr);
    // Stops the worker; a drawing under way is abandoned.
    ~PdfThumbnails() override;

    // Pages `first` to `last` (from 1) are drawn next, in order, unless drawn already; a later
    // call replaces the wish. Without a wish the worker rests.
    void want(int first, int last);
    // The size a page's thumbnail has; empty when the page cannot be read.
    QSize thumbnailSize(int page) const;

signals:
    // The thumbnail of `page`; null when the page could not be drawn.
    void ready(int page, const QImage &thumbnail);

private:
    void work();
    // The next page to draw, or 0 to rest; called with m_mutex held.
    int nextPage() const;

    std::shared_ptr<const PdfDocument> m_document;
    QSize m_box;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_done; // per page, from index 0
    int m_first = 0;
    int m_last = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};

} // namespace qm
