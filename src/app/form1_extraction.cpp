// Extraction in the window: every marker like a clicked one, or a curve followed from a click,
// appended to the list through the output patterns; taken back or thinned by a box.
#include "app/form1.h"

#include "app/key_sink_edit.h"
#include "app/loupe_link.h"
#include "app/picture_view.h"
#include "app/select_all_edit.h"
#include "calibration/plot_mapping.h"
#include "common/module1.h"
#include "common/numbers.h"
#include "common/program_info.h"
#include "common/ui/message_box.h"
#include "extract_window/frm_extract.h"
#include "extraction/curve_sampling.h"
#include "extraction/curve_tracer.h"
#include "extraction/marker_extraction.h"
#include "lang/language_lookup.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

namespace {

// Looks the key up as a message text in the language chosen now (Module1::gSprachIndex). The key
// is passed on exactly as written, brackets included.
QString extractText(const char *key) {
    return qm::lang::MeldungLaden(QLatin1String(key), static_cast<qint16>(Module1::gSprachIndex));
}

// The block of lines as it stands in the list.
QString blockOf(const QStringList &lines) {
    // Every line ends with a newline, the last one too, so the block matches the tail of txtErg
    // exactly as appendExtraction inserted it. For example, {"1\t2", "3\t4"} gives "1\t2\n3\t4\n".
    // An empty list gives an empty string.
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Whole picture pixels that a box of picture positions touches, inside the picture.
QRect pixelsOf(const QRectF &box, QSize picture) {
    // Normalising first means a box dragged leftwards or upwards gives the same pixels as one
    // dragged the other way.
    const QRectF b = box.normalized();
    // The floor of left and top gives the first pixel, and the ceiling of right and bottom minus
    // one gives the last pixel inclusively. For example, (2.3, 4.0)-(5.0, 6.7) covers x 2..4 and y
    // 4..6. Clipping to the picture leaves an empty rectangle for a box wholly outside it.
    return QRect(QPoint(int(std::floor(b.left())), int(std::floor(b.top()))),
                 QPoint(int(std::ceil(b.right())) - 1, int(std::ceil(b.bottom())) - 1))
        .intersected(QRect(QPoint(0, 0), picture));
}

} // namespace

// Needs mnuAction and imgBild to exist already. The picture's move and release signals go to the
// drag handlers, which ignore them until m_dragStart holds a start point.
void Form1::createExtraction() {
    mnuExtract = mnuAction->addAction(QStringLiteral("&Extraktion"));
    mnuExtract->setObjectName(QStringLiteral("mnuExtract"));
    mnuExtract->setShortcut(QKeySequence(Qt::Key_F7));
    mnuExtract->setShortcutContext(Qt::WindowShortcut);
    connect(mnuExtract, &QAction::triggered, this, &Form1::toggleExtractWindow);
    connect(imgBild, &PictureView::mouseMoved, this, &Form1::pictureDragMoved);
    connect(imgBild, &PictureView::mouseReleased, this, &Form1::pictureReleased);
}

// The Extract window is only relabelled when it exists; one made later gets the language in
// extractWindow.
void Form1::applyExtractionLanguage() {
    mnuExtract->setText(extractText("[mnuExtract]"));
    if (m_extract)
        m_extract->applyLanguage(static_cast<qint16>(Module1::gSprachIndex));
}

// m_extract is a QPointer, so it becomes null if the window is destroyed, and the next call builds
// and wires a new one.
frmExtract *Form1::extractWindow() {
    if (!m_extract) {
        m_extract = new frmExtract(this);
        // F7 closes it from the window itself too.
        m_extract->addAction(mnuExtract);
        m_extract->applyLanguage(static_cast<qint16>(Module1::gSprachIndex));
        connect(m_extract, &frmExtract::undoRequested, this, &Form1::undoExtraction);
        connect(m_extract, &frmExtract::removeInBoxRequested, this,
                [this] { awaitPictureDrag(PictureDrag::RemoveBox); });
        connect(m_extract, &frmExtract::dragAreaRequested, this,
                [this] { awaitPictureDrag(PictureDrag::PlotArea); });
        // Dropping the dragged box makes plotArea fall back to the rectangle the axis markers
        // span.
        connect(m_extract, &frmExtract::areaFromAxesRequested, this, [this] {
            m_plotAreaBox.reset();
            m_extract->setAreaDragged(false);
        });
        connect(m_extract, &frmExtract::modeChanged, this, [this] { extractionStatus(QString()); });
        connect(m_extract, &frmExtract::otherKey, this, &Form1::toolWindowKey);
        // A window made after an extraction or a drag starts out showing that state instead of its
        // defaults.
        m_extract->setExtractionPresent(!m_extraction.lines.isEmpty());
        m_extract->setAreaDragged(m_plotAreaBox.has_value());
    }
    return m_extract;
}

// Hiding also drops a box drag still awaited, so later presses on the picture are not taken as box
// corners. Showing resets the status to the prompt for the chosen mode.
void Form1::toggleExtractWindow() {
    frmExtract *w = extractWindow();
    if (w->isVisible()) {
        w->hide();
        clearExtractionDrag();
        return;
    }
    extractionStatus(QString());
    w->show();
    w->raise();
}

// False before the window is first made and whenever it is hidden.
bool Form1::extracting() const {
    return m_extract && m_extract->isVisible();
}

// Does nothing without a window. A non-empty text is shown as given; an empty one shows the mode's
// click prompt.
void Form1::extractionStatus(const QString &text) {
    if (!m_extract)
        return;
    if (!text.isEmpty()) {
        m_extract->setStatus(text);
        return;
    }
    // Nothing done yet: what a click does in the mode chosen.
    const bool line = m_extract->settings().mode == qm::ExtractSettings::Mode::Line;
    m_extract->setStatus(
        extractText(line ? "[lblExtract: click a line]" : "[lblExtract: click a marker]"));
}

// A dragged box that clips to nothing falls back to the whole picture, as does an empty axis
// rectangle.
QRect Form1::plotArea() const {
    const QSize size = m_picture.pixelSize();
    const QRect whole(QPoint(0, 0), size);
    if (m_plotAreaBox) {
        const QRect box = pixelsOf(*m_plotAreaBox, size);
        return box.isEmpty() ? whole : box;
    }
    // From the Y axis' centre line to the X tick, from the Y tick to the X axis' centre line.
    const qm::PlotMapping mapping = plotMapping();
    // The corners may come in any order, since a reversed axis swaps p0 and p1; pixelsOf
    // normalises them.
    const QRectF spanned(QPointF(mapping.xAxis().p0, mapping.yAxis().p1),
                         QPointF(mapping.xAxis().p1, mapping.yAxis().p0));
    const QRect box = pixelsOf(spanned, size);
    return box.isEmpty() ? whole : box;
}

// Expects m_extract to exist, as it is only reached while extracting. Without a picture the press
// is ignored. The press arrives in twips and is turned into picture pixels before it is compared
// with the plot area.
void Form1::extractAt(const PicturePress &press) {
    if (m_picture.isNull())
        return;
    const qm::ExtractSettings settings = m_extract->settings();
    const QPointF at = imgBild->placement().picturePosition(QPointF(press.X, press.Y));
    const qm::PlotMapping mapping = plotMapping();
    const qm::FullResolutionSource &source = *m_picture.source();
    const QRect area = plotArea();
    if (!QRectF(area).contains(at)) {
        txtCoords->setFocus();
        qm::showMessage(this, extractText("[Extract: outside the plot area]"),
                        QLatin1String(qm::kTitle), QMessageBox::Information);
        return;
    }
    std::vector<std::pair<QPointF, qm::PlotValue>> found;
    // The wait cursor is restored before any message box, so a message never shows under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (settings.mode == qm::ExtractSettings::Mode::Markers) {
        // No marker sample at the click leaves found empty, which then reports that no marker is
        // here.
        if (const std::optional<qm::MarkerSample> sample = qm::sampleMarker(source, at)) {
            for (const QPointF &c :
                 qm::findMarkers(source, *sample, area, settings.markerTolerance))
                found.emplace_back(c, mapping.value(c));
            // In the order of X as the axis counts, which runs leftwards on a reversed axis.
            std::stable_sort(found.begin(), found.end(),
                             [](const auto &a, const auto &b) { return a.second.x < b.second.x; });
        }
    } else {
        // The trace is confined to the same plot area that the click was checked against.
        qm::CurveSettings curve;
        curve.box = area;
        curve.tolerance = settings.lineTolerance;
        curve.gap = settings.gap;
        if (std::optional<qm::TracedCurve> traced = qm::CurveTracer::trace(source, at, curve)) {
            qm::CurveSampling::orientAlongX(*traced, mapping);
            const std::vector<qm::CurvePoint> points =
                settings.byStep ? qm::CurveSampling::atStep(*traced, mapping, settings.step)
                                : qm::CurveSampling::every(*traced, mapping, settings.every);
            for (const qm::CurvePoint &p : points)
                found.emplace_back(p.picture, p.value);
        }
    }
    QApplication::restoreOverrideCursor();
    // Focus returns to txtCoords so keyboard control goes on working after the click.
    txtCoords->setFocus();
    if (found.empty()) {
        const bool line = settings.mode == qm::ExtractSettings::Mode::Line;
        qm::showMessage(
            this, extractText(line ? "[Extract: no curve here]" : "[Extract: no marker here]"),
            QLatin1String(qm::kTitle), QMessageBox::Information);
        return;
    }
    appendExtraction(found);
}

// The new extraction replaces the previous one even when no line was written, so undo and box
// removal only ever act on the latest result.
void Form1::appendExtraction(const std::vector<std::pair<QPointF, qm::PlotValue>> &points) {
    Extraction extraction;
    for (const auto &[picture, value] : points) {
        const std::optional<QString> x = qm::formatWithPattern(value.x, txtFormatX->text());
        const std::optional<QString> y = qm::formatWithPattern(value.y, txtFormatY->text());
        // A pair the patterns cannot write is left out, as a click would append none.
        if (!x || !y)
            continue;
        extraction.points.push_back(picture);
        extraction.lines << *x + QLatin1Char('\t') + *y;
    }
    m_extraction = extraction;
    if (!m_extraction.lines.isEmpty()) {
        // Appended in place, as a click appends, and the statistics once for the block.
        QTextCursor end(txtErg->document());
        end.movePosition(QTextCursor::End);
        end.insertText(blockOf(m_extraction.lines));
        txtErg->setTextCursor(end);
        showStatistics();
    }
    showExtractionRings();
    // The count is of lines written: five points found with one unwritable gives 4.
    extractionStatus(extractText("[lblExtract: appended]").arg(m_extraction.lines.size()));
}

void Form1::undoExtraction() {
    if (m_extraction.lines.isEmpty())
        return;
    const QString block = blockOf(m_extraction.lines);
    // Removes nothing unless the list still ends with the exact block; an edit after it, or a
    // cleared list, only changes the status.
    if (!txtErg->toPlainText().endsWith(block)) {
        extractionStatus(extractText("[lblExtract: list changed]"));
        return;
    }
    QTextCursor end(txtErg->document());
    end.movePosition(QTextCursor::End);
    // Selects block.size() characters back from the end; "1\t2\n3\t4\n" selects 8.
    end.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(block.size()));
    end.removeSelectedText();
    txtErg->setTextCursor(end);
    showStatistics();
    // Read before clearExtraction empties the lines.
    const qsizetype count = m_extraction.lines.size();
    clearExtraction();
    extractionStatus(extractText("[lblExtract: taken back]").arg(count));
}

// Only records what the next drag is for; a previous start point is forgotten so the drag begins
// afresh.
void Form1::awaitPictureDrag(PictureDrag kind) {
    m_dragFor = kind;
    m_dragStart.reset();
    extractionStatus(extractText("[lblExtract: drag a box]"));
}

void Form1::pictureDragMoved(float X, float Y) {
    if (!m_dragStart)
        return;
    // The box is shown in picture pixels, from the start point to the pointer's current position.
    const QPointF p = imgBild->placement().picturePosition(QPointF(X, Y));
    imgBild->setDragBox(QRectF(*m_dragStart, p));
}

void Form1::pictureReleased(Qt::MouseButton button, float X, float Y) {
    if (!m_dragStart || button != Qt::LeftButton)
        return;
    const QRectF box =
        QRectF(*m_dragStart, imgBild->placement().picturePosition(QPointF(X, Y))).normalized();
    // Resetting the kind here makes one drag answer one request; another needs a new button press
    // in the Extract window.
    const PictureDrag kind = std::exchange(m_dragFor, PictureDrag::None);
    m_dragStart.reset();
    imgBild->setDragBox(std::nullopt);
    if (kind == PictureDrag::PlotArea) {
        // A click without a drag spans no area: the axes' one stays.
        if (box.width() >= 1 && box.height() >= 1)
            m_plotAreaBox = box;
        if (m_extract)
            m_extract->setAreaDragged(m_plotAreaBox.has_value());
        extractionStatus(QString());
    } else if (kind == PictureDrag::RemoveBox) {
        removeExtractionInBox(box);
    }
}

// The box is in picture pixels, as the stored points are. Points and lines are filtered together,
// so their pairing survives.
void Form1::removeExtractionInBox(const QRectF &box) {
    Extraction kept;
    for (size_t i = 0; i < m_extraction.points.size(); ++i) {
        if (box.contains(m_extraction.points[i]))
            continue;
        kept.points.push_back(m_extraction.points[i]);
        kept.lines << m_extraction.lines[qsizetype(i)];
    }
    const qsizetype removed = m_extraction.lines.size() - kept.lines.size();
    if (removed == 0) {
        extractionStatus(extractText("[lblExtract: removed]").arg(0));
        return;
    }
    // The lines stand where they were appended, unless the list was changed around them.
    const QString block = blockOf(m_extraction.lines);
    // lastIndexOf picks the latest occurrence, which is the appended block if the same text also
    // stands earlier.
    const qsizetype at = txtErg->toPlainText().lastIndexOf(block);
    if (at < 0) {
        extractionStatus(extractText("[lblExtract: list changed]"));
        return;
    }
    QTextCursor cursor(txtErg->document());
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + block.size()), QTextCursor::KeepAnchor);
    // The found block is replaced by the lines kept, or by nothing when the box covered every
    // point.
    cursor.insertText(blockOf(kept.lines));
    cursor.movePosition(QTextCursor::End);
    txtErg->setTextCursor(cursor);
    showStatistics();
    // From here on, undo takes back only the points that survived.
    m_extraction = kept;
    showExtractionRings();
    extractionStatus(extractText("[lblExtract: removed]").arg(removed));
}

// Keeps the extraction and its rings, unlike clearExtraction, and returns the status to the
// prompt.
void Form1::clearExtractionDrag() {
    m_dragFor = PictureDrag::None;
    m_dragStart.reset();
    imgBild->setDragBox(std::nullopt);
    extractionStatus(QString());
}

// Leaves the status text as it stands; callers such as undoExtraction set it afterwards.
void Form1::clearExtraction() {
    m_extraction = {};
    m_dragFor = PictureDrag::None;
    m_dragStart.reset();
    imgBild->setDragBox(std::nullopt);
    showExtractionRings();
}

void Form1::showExtractionRings() {
    imgBild->setRings(m_extraction.points);
    // m_loupe must already exist, as the loupe link is made with the menus.
    m_loupe->setRings(m_extraction.points);
    if (m_extract)
        m_extract->setExtractionPresent(!m_extraction.lines.isEmpty());
}
