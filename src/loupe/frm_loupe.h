#pragma once

#include "loupe/loupe_settings.h"
#include "picture/picture_document.h"

#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <vector>

class LoupeHost;
class LoupeView;
class QCheckBox;
class QLabel;

namespace qm {
class RegionTiles;
}

// The loupe tool window frmLoupe: the picture's own pixels around a point, magnified, the
// readout of the point under them and the snap choice. It stays above its owner, remembers its
// place and the snap choice, and talks to its owner only through LoupeHost. Snapping itself is
// the owner's: a click here is handed on where it was made.
class frmLoupe : public QWidget {
    Q_OBJECT
public:
    // `settingsPath` is where the place and the snap choice are kept.
    frmLoupe(LoupeHost &host, QWidget *owner,
             const QString &settingsPath = qm::loupeSettingsPath());
    ~frmLoupe() override;

    void setPicture(const qm::PictureDocument &picture);
    // The centre follows the pointer over the picture; kept while the pointer is over the loupe.
    void setCentre(QPointF position);
    QPointF centre() const;
    QPointF finePosition() const;
    bool pointerInside() const;
    // Whether every pixel the loupe shows now is the picture's own, none from a reduced copy.
    bool showsOwnPixels() const;

    bool snapEnabled() const;
    // Ticks or clears "Snap to marker" as a click on it would; the choice is kept.
    void setSnapEnabled(bool on);
    // Marks the marker centre a click snapped to (picture pixels), until the next picture or
    // snap choice.
    void markSnapped(QPointF centre);
    // Rings at the points an extraction found (picture pixels); none clears them.
    void setRings(std::vector<QPointF> rings);

    // Window title and check box caption in language `index` (0 English, 1 German).
    void applyLanguage(qint16 index);
    // Shows the readout of the fine position again, e.g. after the calibration changed.
    void refreshReadout();

signals:
    // "Snap to marker" was ticked or cleared.
    void snapToggled(bool on);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Keys the lens does not use reach the owner, Tab included: the loupe has no second control
    // to move the focus to.
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void saveSettings();

    LoupeHost &m_host;
    QString m_settingsPath;
    qm::LoupeSettings m_settings;
    qm::RegionTiles *m_tiles;
    LoupeView *m_view;
    QLabel *m_readout;
    QCheckBox *m_snap;
    QTimer m_saveTimer;
    bool m_placed = false; // the remembered place was applied at the first show
};
