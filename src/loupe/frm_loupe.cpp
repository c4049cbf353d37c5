/*
 * Builds the loupe window around a LoupeView that draws from RegionTiles, with a two-line readout
 * and the snap check box below it. Settings are read once at construction and written back by
 * saveSettings, at once on a snap toggle, on hide and at destruction, or 500 ms after the last
 * move, resize or magnification change. Pointer moves in the lens refresh the readout and reach
 * the host through LoupeHost, and clicks go to LoupeHost::placeAt. The remembered geometry is
 * applied once, at the first show; only moves and resizes after it are saved.
 */
#include "loupe/frm_loupe.h"

#include "common/ui/placement.h"
#include "lang/language_lookup.h"
#include "loupe/loupe_host.h"
#include "loupe/loupe_view.h"
#include "loupe/region_tiles.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

// LoupeView is given *m_tiles, so m_tiles has to be declared before m_view, as the header keeps
// it.
frmLoupe::frmLoupe(LoupeHost &host, QWidget *owner, const QString &settingsPath)
    : QWidget(owner, Qt::Tool), m_host(host), m_settingsPath(settingsPath),
      m_settings(qm::readLoupeSettings(settingsPath)), m_tiles(new qm::RegionTiles(this)),
      m_view(new LoupeView(*m_tiles, this)), m_readout(new QLabel(this)),
      m_snap(new QCheckBox(this)) {
    setObjectName(QStringLiteral("frmLoupe"));
    m_view->setObjectName(QStringLiteral("picLoupe"));
    m_readout->setObjectName(QStringLiteral("lblLoupeCoords"));
    m_snap->setObjectName(QStringLiteral("chkSnap"));
    // English texts until applyLanguage replaces them.
    setWindowTitle(QStringLiteral("Loupe"));
    m_snap->setText(QStringLiteral("Snap to marker"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_readout);
    layout->addWidget(m_snap);
    m_readout->setTextInteractionFlags(Qt::NoTextInteraction);
    // A longer readout must not widen the window: the lens would move under a resting pointer.
    // Two lines always, so it never changes the lens's height either.
    m_readout->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Two line spacings plus 2 pixels of room.
    m_readout->setFixedHeight(2 * m_readout->fontMetrics().lineSpacing() + 2);
    m_snap->setFocusPolicy(Qt::NoFocus);
    // A 240 by 240 lens plus room for about two text lines and the margins; a remembered geometry
    // applied at the first show replaces it.
    resize(240, 240 + 2 * fontMetrics().height() + 16);

    m_snap->setChecked(m_settings.snap);
    m_view->setMagnification(m_settings.magnification);
    // Single shot and restarted on each change, so a burst of moves or wheel turns gives one
    // write.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(500);
    connect(&m_saveTimer, &QTimer::timeout, this, &frmLoupe::saveSettings);
    // A mark belongs to the previous choice, so it is cleared, and the choice is written at once
    // rather than after the delay.
    connect(m_snap, &QCheckBox::toggled, this, [this](bool on) {
        m_view->setMark(std::nullopt);
        saveSettings();
        emit snapToggled(on);
    });
    connect(m_view, &LoupeView::magnificationChanged, this, [this] { m_saveTimer.start(); });
    connect(m_view, &LoupeView::fineMoved, this, [this](QPointF position) {
        refreshReadout();
        // The readout follows in every case, but the host hears the position only while the
        // pointer is over the lens.
        if (m_view->pointerInside())
            m_host.pointedAt(position);
    });
    connect(m_view, &LoupeView::placeRequested, this,
            [this](QPointF position) { m_host.placeAt(position); });
}

frmLoupe::~frmLoupe() {
    // A hidden window was already saved by hideEvent, so only a pending change or a visible window
    // needs a last write.
    if (m_saveTimer.isActive() || isVisible())
        saveSettings();
}

void frmLoupe::setPicture(const qm::PictureDocument &picture) {
    // The tiles get both the full-resolution source and the shown copy; a snap mark belongs to the
    // old picture.
    m_tiles->setPicture(picture.source(), picture.shown());
    m_view->setMark(std::nullopt);
    m_view->update();
}

void frmLoupe::setCentre(QPointF position) {
    m_view->setCentre(position);
}
QPointF frmLoupe::centre() const {
    return m_view->centre();
}
QPointF frmLoupe::finePosition() const {
    return m_view->finePosition();
}
bool frmLoupe::pointerInside() const {
    return m_view->pointerInside();
}
bool frmLoupe::showsOwnPixels() const {
    return m_tiles->isFullResolution(m_view->shownPixels());
}
bool frmLoupe::snapEnabled() const {
    return m_snap->isChecked();
}

void frmLoupe::setSnapEnabled(bool on) {
    m_snap->setChecked(on);
}

void frmLoupe::markSnapped(QPointF centre) {
    m_view->setMark(centre);
}

void frmLoupe::setRings(std::vector<QPointF> rings) {
    m_view->setRings(std::move(rings));
}

void frmLoupe::applyLanguage(qint16 index) {
    setWindowTitle(qm::lang::MeldungLaden(QStringLiteral("[frmLoupe.Caption]"), index));
    m_snap->setText(qm::lang::MeldungLaden(QStringLiteral("[chkSnap.Caption]"), index));
}

void frmLoupe::refreshReadout() {
    const QPointF p = m_view->finePosition();
    // The readout X and Y on the first line, the picture pixel under the cross-hair below.
    QString values = m_host.readoutAt(p);
    // CRLF first: replacing the lone LF first would leave each CR behind.
    values.replace(QLatin1String("\r\n"), QLatin1String("   "));
    values.replace(QLatin1Char('\n'), QLatin1String("   "));
    const QString pixel = QStringLiteral("(%1, %2 px)").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2);
    // What the window is too narrow for ends in an ellipsis; the tool tip holds it whole.
    const QFontMetrics fm = m_readout->fontMetrics();
    const int room = m_readout->contentsRect().width();
    const QString first = fm.elidedText(values, Qt::ElideRight, room);
    m_readout->setText(first + QLatin1Char('\n') + fm.elidedText(pixel, Qt::ElideRight, room));
    // The tool tip is set only when the first line was shortened, and holds that line alone.
    m_readout->setToolTip(first == values ? QString() : values);
}

void frmLoupe::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Later shows keep wherever the user left the window.
    if (m_placed)
        return;
    m_placed = true;
    qm::placeToolWindow(this, m_settings.geometry, QSize(), 80);
}

void frmLoupe::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // Moves and resizes before the first show come from construction, not the user, and are not
    // saved.
    if (m_placed && isVisible())
        m_saveTimer.start();
}

void frmLoupe::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_placed && isVisible()) {
        m_saveTimer.start();
        // The readout is elided to the new width.
        refreshReadout();
    }
}

void frmLoupe::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    saveSettings();
}

void frmLoupe::keyPressEvent(QKeyEvent *event) {
    // Every key is handed on and accepted, so none travels further up to the parent widget.
    m_host.otherKey(event);
    event->accept();
}

bool frmLoupe::focusNextPrevChild(bool) {
    // Returning false keeps Tab from moving the focus, so it arrives in keyPressEvent.
    return false;
}

void frmLoupe::saveSettings() {
    // Stopped so a pending timeout does not write the same settings again.
    m_saveTimer.stop();
    m_settings.snap = m_snap->isChecked();
    m_settings.magnification = m_view->magnification();
    // Before the first show the window's place is not the user's, so the remembered geometry is
    // kept.
    if (m_placed)
        m_settings.geometry = QRect(pos(), size());
    qm::writeLoupeSettings(m_settings, m_settingsPath);
}
