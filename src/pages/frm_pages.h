#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

class QListWidget;

namespace qm {
class PdfDocument;
class PdfThumbnails;
} // namespace qm

// The page chooser frmPages, "Choose page": a thumbnail of every page of a PDF with its number,
// drawn in the background, the pages in sight first. Enter or a double-click on a page chooses
// it; Esc or the close button closes the window without a choice.
class frmPages : public QWidget {
    Q_OBJECT
public:
    // The box every thumbnail fits, in logical pixels.
    static constexpr int kThumbnailWidth = 120;
    static constexpr int kThumbnailHeight = 160;

    explicit frmPages(std::shared_ptr<const qm::PdfDocument> document, QWidget *owner = nullptr);
    ~frmPages() override;

    // A document of one page opens at once; only more pages need a choice.
    static bool isNeeded(int pageCount) { return pageCount > 1; }

    // The window title in language `index` (0 English, 1 German).
    void applyLanguage(qint16 index);
    // Whether the thumbnail of `page` (from 1) is shown, not its stand-in.
    bool showsThumbnail(int page) const;

    QListWidget *lstPages = nullptr;

signals:
    // The user chose `page` (from 1); the window has hidden itself.
    void pageChosen(int page);
    // The window was closed without a choice.
    void closedWithoutChoice();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Asks for the thumbnails of the pages in sight and of the next screenful.
    void askForVisible();
    void thumbnailArrived(int page, const QImage &thumbnail);
    void choose(int page);

    std::shared_ptr<const qm::PdfDocument> m_document;
    std::unique_ptr<qm::PdfThumbnails> m_thumbnails;
    std::vector<bool> m_shown; // per page, from index 0
    bool m_chosen = false;
};
