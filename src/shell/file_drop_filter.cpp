/*
 * Turns drags onto a widget into local file paths. install puts the filter on the box, or on its
 * viewport for a scrolling box. eventFilter then consumes every drag and drop event there and
 * accepts only those whose data names at least one local file. Accepted drops go out through
 * filesDropped, so the box's own text drop never runs.
 */
#include "shell/file_drop_filter.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// Keeps only URLs that are local files, in drag order; null data, data without URLs or data with
// only remote URLs give an empty list.
QStringList localFiles(const QMimeData *data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

FileDropFilter::FileDropFilter(QWidget *box) : QObject(box) {}

FileDropFilter *FileDropFilter::install(QWidget *box) {
    // A scrolling box receives its drops on the viewport.
    QWidget *target = box;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        target = area->viewport();
    auto *filter = new FileDropFilter(box);
    box->setAcceptDrops(true);
    target->setAcceptDrops(true);
    target->installEventFilter(filter);
    return filter;
}

bool FileDropFilter::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (localFiles(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // Returning true for accepted and ignored drags alike keeps the box from handling the drag
        // itself.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = localFiles(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        emit filesDropped(paths);
        return true;
    }
    default:
        return false;
    }
}
