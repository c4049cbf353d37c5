#include "pages/frm_pages.h"

#include "common/module1.h"
#include "lang/language_lookup.h"
#include "picture/pdf_document.h"
#include "picture/pdf_thumbnails.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace {

// The language index as the lookups take it; one beyond their range finds no column.
qint16 lookupIndex() {
    const qint32 i = Module1::gSprachIndex;
    // A plain cast would wrap, for example turning 40000 into a negative index.
    if (i < std::numeric_limits<qint16>::min() || i > std::numeric_limits<qint16>::max())
        return -1;
    return static_cast<qint16>(i);
}

// Room around a page in its box for its frame.
constexpr int kMargin = 3;

// A page in the thumbnail box: centred, framed in grey; a white page of `standIn` proportions
// until the thumbnail arrives.
QPixmap pageIcon(QSize box, qreal ratio, const QImage &thumbnail, QSizeF standIn) {
    // The pixmap is in device pixels; the ratio makes it paint at the box's logical size, so a
    // ratio of 2 gives a pixmap twice the box.
    QPixmap icon(box * ratio);
    icon.setDevicePixelRatio(ratio);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    const QSizeF room = QSizeF(box) - QSizeF(2 * kMargin, 2 * kMargin);
    const QSizeF page = thumbnail.isNull() ? standIn.scaled(room, Qt::KeepAspectRatio)
                                           : QSizeF(thumbnail.size()) / ratio;
    const QRectF at(QPointF((box.width() - page.width()) / 2, (box.height() - page.height()) / 2),
                    page);
    painter.fillRect(at, Qt::white);
    if (!thumbnail.isNull())
        painter.drawImage(at, thumbnail);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    // The frame lies half a pixel outside the page, so the 1-pixel line falls in the margin, not
    // on the page's edge.
    painter.drawRect(at.adjusted(-0.5, -0.5, 0.5, 0.5));
    return icon;
}

} // namespace

frmPages::frmPages(std::shared_ptr<const qm::PdfDocument> document, QWidget *owner)
    : QWidget(owner, Qt::Dialog), lstPages(new QListWidget(this)), m_document(std::move(document)) {
    setObjectName(QStringLiteral("frmPages"));
    lstPages->setObjectName(QStringLiteral("lstPages"));
    const int pages = m_document ? m_document->pageCount() : 0;
    // One flag per page, at index page - 1.
    m_shown.assign(size_t(pages), false);

    const QSize box(kThumbnailWidth, kThumbnailHeight);
    const qreal ratio = devicePixelRatioF();
    lstPages->setViewMode(QListView::IconMode);
    lstPages->setMovement(QListView::Static);
    lstPages->setResizeMode(QListView::Adjust);
    lstPages->setUniformItemSizes(true);
    lstPages->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPages->setIconSize(box);
    // The grid leaves room below the icon for the page number.
    lstPages->setGridSize(box + QSize(24, fontMetrics().height() + 16));
    lstPages->setSpacing(4);
    const QSizeF firstPage = pages > 0 ? m_document->pageSize(1) : QSizeF();
    const QIcon standIn(
        pageIcon(box, ratio, QImage(), firstPage.isEmpty() ? QSizeF(box) : firstPage));
    for (int page = 1; page <= pages; ++page)
        new QListWidgetItem(standIn, QString::number(page), lstPages);
    if (pages > 0)
        lstPages->setCurrentRow(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(lstPages);
    // The first size fits about four columns by two rows.
    resize(4 * lstPages->gridSize().width() + 48, 2 * lstPages->gridSize().height() + 40);
    setFocusProxy(lstPages);

    // Enter, and a double-click as the platform's style has it.
    connect(lstPages, &QListWidget::activated, this,
            [this](const QModelIndex &index) { choose(index.row() + 1); });
    connect(lstPages->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &frmPages::askForVisible);

    if (m_document) {
        m_thumbnails = std::make_unique<qm::PdfThumbnails>(
            m_document, (box - QSize(2 * kMargin, 2 * kMargin)) * ratio);
        connect(m_thumbnails.get(), &qm::PdfThumbnails::ready, this, &frmPages::thumbnailArrived);
    }
    applyLanguage(lookupIndex());
}

frmPages::~frmPages() = default;

void frmPages::applyLanguage(qint16 index) {
    setWindowTitle(qm::lang::MeldungLaden(QStringLiteral("[frmPages.Caption]"), index));
}

bool frmPages::showsThumbnail(int page) const {
    return page >= 1 && page <= int(m_shown.size()) && m_shown[size_t(page - 1)];
}

void frmPages::askForVisible() {
    if (!m_thumbnails || lstPages->count() == 0)
        return;
    const QRect seen = lstPages->viewport()->rect();
    int first = 0;
    int last = 0;
    // first and last are 1-based page numbers; 0 means no row has been seen yet.
    for (int row = 0; row < lstPages->count(); ++row) {
        if (!lstPages->visualItemRect(lstPages->item(row)).intersects(seen))
            continue;
        if (first == 0)
            first = row + 1;
        last = row + 1;
    }
    // No row meets the viewport yet.
    if (first == 0) {
        // Not laid out yet: the first pages are the ones in sight.
        first = 1;
        last = 24;
    }
    // One screenful ahead, so scrolling down finds the next pages drawn.
    m_thumbnails->want(first, last + (last - first + 1));
}

void frmPages::thumbnailArrived(int page, const QImage &thumbnail) {
    QListWidgetItem *item = lstPages->item(page - 1);
    if (!item || thumbnail.isNull())
        return;
    item->setIcon(QIcon(pageIcon(lstPages->iconSize(), devicePixelRatioF(), thumbnail, QSizeF())));
    m_shown[size_t(page - 1)] = true;
}

void frmPages::choose(int page) {
    if (page < 1 || page > lstPages->count())
        return;
    m_chosen = true;
    // m_chosen is set first, so a later close of the hidden window does not also report that no
    // page was chosen.
    hide();
    emit pageChosen(page);
}

void frmPages::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // close() goes through closeEvent, which emits closedWithoutChoice unless a page was
        // chosen.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPages::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (!m_chosen)
        emit closedWithoutChoice();
}

void frmPages::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Every showing starts with no page chosen.
    m_chosen = false;
    lstPages->setFocus();
    // Asked at once, and again once the event loop has run and the list has laid out its items.
    askForVisible();
    // The list lays its items out after it is shown.
    QTimer::singleShot(0, this, &frmPages::askForVisible);
}

void frmPages::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A new size changes which rows fit; asking is put off until the list has laid its items out
    // again.
    QTimer::singleShot(0, this, &frmPages::askForVisible);
}
