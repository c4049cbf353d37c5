/*
 * Ties the loupe window to the picture view: pointer moves over the picture reach follow, and the
 * window is made on first use by window(). Until then the language, picture, rings and snap choice
 * are kept here and handed over when the window is created. The loupe calls back through LoupeHost
 * with picture positions, which are turned into twips over imgBild and passed to the Calls
 * handlers.
 */
#include "app/loupe_link.h"

#include "app/picture_view.h"
#include "lang/language_lookup.h"
#include "loupe/frm_loupe.h"
#include "loupe/loupe_settings.h"

#include <QAction>
#include <QMenu>

LoupeLink::LoupeLink(PictureView *picture, QWidget *owner, Calls calls)
    : QObject(owner), m_picture(picture), m_owner(owner), m_calls(std::move(calls)) {
    // The link is a child of owner in the QObject tree, and every pointer move over the picture
    // reaches follow.
    connect(m_picture, &PictureView::mouseMoved, this, &LoupeLink::follow);
}

void LoupeLink::follow(float X, float Y) {
    // Kept while hidden too, so the loupe opens where the pointer last was.
    m_lastPointer = QPointF(X, Y);
    if (shown())
        m_window->setCentre(picturePosition(X, Y));
}

frmLoupe *LoupeLink::window() {
    if (!m_window) {
        // The link itself serves as the loupe's host, and the window is a child of the main
        // window.
        m_window = new frmLoupe(*this, m_owner);
        // F6 switches the loupe off from the loupe itself too.
        if (m_entry)
            m_window->addAction(m_entry);
        if (m_language)
            m_window->applyLanguage(*m_language);
        m_window->setPicture(m_document);
        m_window->setRings(m_rings);
        // A choice made in the menu before stands, even where it could not be stored.
        if (m_snap)
            m_window->setSnapEnabled(*m_snap);
        // The loupe's check box reports back here, so m_snap and the menu tick follow it.
        connect(m_window, &frmLoupe::snapToggled, this, &LoupeLink::showSnapChoice);
    }
    return m_window;
}

bool LoupeLink::shown() const {
    return m_window && m_window->isVisible();
}

QAction *LoupeLink::addMenuEntry(QMenu *menu) {
    m_entry = menu->addAction(QStringLiteral("&Lupe"));
    m_entry->setObjectName(QStringLiteral("mnuLoupe"));
    m_entry->setShortcut(QKeySequence(Qt::Key_F6));
    // Works whatever holds the focus in the main window, as the other menu shortcuts.
    m_entry->setShortcutContext(Qt::WindowShortcut);
    connect(m_entry, &QAction::triggered, this, &LoupeLink::toggle);
    // A window made before the menu entry takes the entry now; window() covers the other order.
    if (m_window)
        m_window->addAction(m_entry);
    return m_entry;
}

QAction *LoupeLink::addSnapEntry(QMenu *menu) {
    m_snapEntry = menu->addAction(QStringLiteral("Auf &Marker einrasten"));
    m_snapEntry->setObjectName(QStringLiteral("mnuSnap"));
    m_snapEntry->setCheckable(true);
    m_snapEntry->setChecked(snapEnabled());
    connect(m_snapEntry, &QAction::triggered, this, &LoupeLink::setSnapEnabled);
    return m_snapEntry;
}

void LoupeLink::applyLanguage(qint16 index) {
    if (m_entry)
        m_entry->setText(qm::lang::MeldungLaden(QStringLiteral("[mnuLoupe]"), index));
    if (m_snapEntry)
        m_snapEntry->setText(qm::lang::MeldungLaden(QStringLiteral("[mnuSnap]"), index));
    m_language = index;
    if (m_window)
        m_window->applyLanguage(index);
}

void LoupeLink::toggle() {
    if (shown()) {
        m_window->hide();
        return;
    }
    // Without a pointer position since the last picture, the loupe keeps whatever centre it had.
    if (m_lastPointer)
        window()->setCentre(picturePosition(float(m_lastPointer->x()), float(m_lastPointer->y())));
    window()->show();
    // By this point window() has set m_window, and the readout is refreshed once the window shows.
    m_window->refreshReadout();
}

void LoupeLink::setPicture(const qm::PictureDocument &picture) {
    // Kept for a window made later; the pixels are shared, not copied.
    m_document = picture;
    // The old pointer position is dropped, as it lay over the previous picture.
    m_lastPointer.reset();
    if (m_window)
        m_window->setPicture(picture);
}

QPointF LoupeLink::picturePosition(float X, float Y) const {
    return m_picture->placement().picturePosition(QPointF(X, Y));
}

QPointF LoupeLink::twipsPosition(QPointF position) const {
    return m_picture->placement().twipsPosition(position);
}

bool LoupeLink::snapEnabled() const {
    if (m_window)
        return m_window->snapEnabled();
    // The stored loupe settings are read only on the first call, and the value is then cached in
    // the mutable member.
    if (!m_snap)
        m_snap = qm::readLoupeSettings().snap;
    return *m_snap;
}

void LoupeLink::setSnapEnabled(bool on) {
    if (m_window) {
        // The loupe keeps it with its other settings and tells showSnapChoice.
        m_window->setSnapEnabled(on);
        return;
    }
    m_snap = on;
    qm::LoupeSettings settings = qm::readLoupeSettings();
    // The settings are written only when the stored value differs.
    if (settings.snap != on) {
        settings.snap = on;
        qm::writeLoupeSettings(settings);
    }
    showSnapChoice(on);
}

void LoupeLink::showSnapChoice(bool on) {
    m_snap = on;
    if (m_snapEntry)
        m_snapEntry->setChecked(on);
}

void LoupeLink::markSnapped(QPointF centre) {
    if (m_window)
        m_window->markSnapped(centre);
}

void LoupeLink::setRings(std::vector<QPointF> rings) {
    m_rings = std::move(rings);
    if (m_window)
        m_window->setRings(m_rings);
}

QString LoupeLink::readoutAt(QPointF position) {
    const QPointF t = twipsPosition(position);
    // Returns an empty string when no readout handler is set or the handler gives no value.
    return m_calls.readout ? m_calls.readout(float(t.x()), float(t.y())).value_or(QString())
                           : QString();
}

void LoupeLink::pointedAt(QPointF position) {
    const QPointF t = twipsPosition(position);
    if (m_calls.move)
        m_calls.move(float(t.x()), float(t.y()));
}

void LoupeLink::placeAt(QPointF position) {
    // The readout first, so the appended point is the readout of this very position.
    const QPointF t = twipsPosition(position);
    if (m_calls.move)
        m_calls.move(float(t.x()), float(t.y()));
    if (m_calls.place)
        m_calls.place(float(t.x()), float(t.y()));
}

// Keys the loupe does not handle are passed to the main window's key handler, when one is given.
void LoupeLink::otherKey(QKeyEvent *event) {
    if (m_calls.key)
        m_calls.key(event);
}
