#include "app/loupe_link.h"

#include "app/picture_view.h"
#include "lang/language_lookup.h"
#include "loupe/frm_loupe.h"
#include "picture/image_source.h"

#include <QAction>
#include <QMenu>

LoupeLink::LoupeLink(PictureView *picture, QWidget *owner, Calls calls)
    : QObject(owner), m_picture(picture), m_owner(owner), m_calls(std::move(calls)) {
    connect(m_picture, &PictureView::mouseMoved, this, [this](float X, float Y) {
        // Kept while hidden too, so the loupe opens where the pointer last was.
        m_lastPointer = QPointF(X, Y);
        if (shown())
            m_window->setCentre(picturePosition(X, Y));
    });
}

frmLoupe *LoupeLink::window() {
    if (!m_window) {
        m_window = new frmLoupe(*this, m_owner);
        // F6 switches the loupe off from the loupe itself too.
        if (m_entry)
            m_window->addAction(m_entry);
        if (m_language)
            m_window->applyLanguage(*m_language);
        m_window->setPicture(m_full, m_shown);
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
    if (m_window)
        m_window->addAction(m_entry);
    return m_entry;
}

void LoupeLink::applyLanguage(qint16 index) {
    if (m_entry)
        m_entry->setText(qm::lang::MeldungLaden(QStringLiteral("[mnuLoupe]"), index));
    m_language = index;
    if (m_window)
        m_window->applyLanguage(index);
}

void LoupeLink::toggle() {
    if (shown()) {
        m_window->hide();
        return;
    }
    if (m_lastPointer)
        window()->setCentre(picturePosition(float(m_lastPointer->x()), float(m_lastPointer->y())));
    window()->show();
    m_window->refreshReadout();
}

void LoupeLink::setPicture(std::shared_ptr<const qm::FullResolutionSource> full,
                           const QImage &shown) {
    if (!full && !shown.isNull())
        full = std::make_shared<qm::ImageSource>(shown);
    // Kept for a window made later; the shown picture is implicitly shared, not copied.
    m_full = full;
    m_shown = shown;
    m_lastPointer.reset();
    if (m_window)
        m_window->setPicture(std::move(full), shown);
}

QPointF LoupeLink::picturePosition(float X, float Y) const {
    return m_picture->placement().picturePosition(QPointF(X, Y));
}

QPointF LoupeLink::twipsPosition(QPointF position) const {
    return m_picture->placement().twipsPosition(position);
}

QPointF LoupeLink::snappedPress(float X, float Y) {
    if (m_placing || !shown() || !m_window->snapEnabled())
        return QPointF(X, Y);
    const QPointF pointed = picturePosition(X, Y);
    const QPointF placed = m_window->placedPosition(pointed);
    return placed == pointed ? QPointF(X, Y) : twipsPosition(placed);
}

QString LoupeLink::readoutAt(QPointF position) {
    const QPointF t = twipsPosition(position);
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
    if (m_calls.press) {
        m_placing = true;
        m_calls.press(Qt::LeftButton, float(t.x()), float(t.y()));
        m_placing = false;
    }
}
