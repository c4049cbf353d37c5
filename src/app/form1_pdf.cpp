// PDF pages as the window's picture: the document opens and the page renders on worker threads,
// the page chooser for more than one page, and the project of each page.
#include "app/form1.h"

#include "app/picture_view.h"
#include "common/file_helpers.h"
#include "common/module1.h"
#include "common/program_info.h"
#include "common/ui/message_box.h"
#include "pages/frm_pages.h"
#include "picture/pdf_document.h"
#include "picture/pdf_messages.h"
#include "picture/pdf_page_loader.h"
#include "storage/page_project_name.h"
#include "storage/pdf_settings.h"

#include <QFileInfo>
#include <QFuture>
#include <QLabel>

namespace {

// Narrows the global language index to the qint16 that the PDF status message lookup takes.
qint16 language() {
    return static_cast<qint16>(Module1::gSprachIndex);
}

} // namespace

// True means the file is taken as a PDF even though opening finishes later; false lets the caller
// try it as a picture or project.
bool Form1::openPdf(const QString &path) {
    if (path.isEmpty())
        return false;
    // A file named .pdf that is none gets the PDF's message, not the picture's.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0 &&
        !qm::PdfDocument::isPdf(path))
        return false;
    // A page chooser still open for an earlier PDF goes away before the new request starts.
    if (m_pages)
        m_pages->deleteLater();
    // Each start bumps the counter, and every callback drops its result once a newer PDF or page
    // load has begun.
    const quint64 request = ++m_pdfRequest;
    qm::openPdfInBackground(path).then(this, [this, path, request](qm::PdfDocument::Opened o) {
        if (request != m_pdfRequest)
            return;
        const int dpi = qm::readPdfSettings().dpi;
        if (o.status != qm::PdfStatus::Ok) {
            pdfFailed(o.status, path, 1, dpi);
            return;
        }
        // A document that needs no chooser goes straight to its first page.
        if (!frmPages::isNeeded(o.document->pageCount())) {
            pdfPageChosen(o.document, path, 1);
            return;
        }
        auto *pages = new frmPages(o.document, this);
        pages->setWindowModality(Qt::WindowModal);
        connect(pages, &frmPages::pageChosen, this,
                [this, pages, document = o.document, path, request](int page) {
                    // The chooser is deleted on a choice, but its page loads only if nothing newer
                    // was opened while it was shown.
                    pages->deleteLater();
                    if (request == m_pdfRequest)
                        pdfPageChosen(document, path, page);
                });
        // Closing without a choice only removes the chooser, so the window keeps its current
        // picture.
        connect(pages, &frmPages::closedWithoutChoice, pages, &QObject::deleteLater);
        m_pages = pages;
        pages->show();
    });
    return true;
}

void Form1::pdfPageChosen(std::shared_ptr<const qm::PdfDocument> document, const QString &path,
                          int page) {
    // The page's own project brings its resolution, markers and list along.
    const QString project = qm::pageProjectPath(path, page);
    // A page project that exists but fails to load falls through, so the page still renders with
    // the stored settings' resolution.
    if (Module1::DateiExistiert(project) && ProjektLaden(project, path))
        return;
    // The document opened for the choice renders the page; it is not read a second time.
    startPdfPage(std::move(document), path, page, qm::readPdfSettings().dpi);
}

void Form1::startPdfPage(std::shared_ptr<const qm::PdfDocument> document, const QString &path,
                         int page, int dpi, std::shared_ptr<const qm::ProjectRead> project,
                         const QString &projectPath) {
    // Taking a new number here supersedes the chooser's request too, so a later choice cannot
    // overtake this load.
    const quint64 request = ++m_pdfRequest;
    // Without a document (a PDF page's project being loaded), the file is opened first and this
    // method runs again with it; that call takes a newer request number, which this callback has
    // already checked against.
    if (!document) {
        qm::openPdfInBackground(path).then(this, [this, path, page, dpi, project, projectPath,
                                                  request](qm::PdfDocument::Opened o) {
            if (request != m_pdfRequest)
                return;
            if (o.status != qm::PdfStatus::Ok)
                pdfFailed(o.status, path, page, dpi);
            else
                startPdfPage(o.document, path, page, dpi, project, projectPath);
        });
        return;
    }
    // The screen's size in device pixels goes to the page loader.
    qm::loadPdfPageInBackground(std::move(document), page, dpi, screenPixels())
        .then(this, [this, path, page, dpi, project, projectPath, request](qm::PdfPageLoad load) {
            if (request != m_pdfRequest)
                return;
            if (load.status != qm::PdfStatus::Ok) {
                pdfFailed(load.status, path, page, dpi);
                return;
            }
            // The window's picture and page state change only on success; a failure leaves the
            // previous picture shown.
            m_picture = qm::PictureDocument(load.picture);
            m_pdfPage = load.page;
            m_pdfDpi = load.dpi;
            lblpfad->setText(path);
            showPicture();
            // The rest of a project is applied after the page is shown, so its angle turns the new
            // page.
            if (project)
                applyProject(*project, projectPath, path);
        });
}

void Form1::pdfFailed(qm::PdfStatus status, const QString &path, int page, int dpi) {
    const QString text = qm::pdfStatusMessage(status, path, page, dpi, language());
    // A status with no message shows no box.
    if (!text.isEmpty())
        qm::showMessage(this, text, QLatin1String(qm::kTitle), QMessageBox::Warning);
}
