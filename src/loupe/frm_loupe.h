#pragma once

#include "loupe/loupe_settings.h"
#include "picture/full_resolution_source.h"

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class LoupeHost;
class LoupeView;
class QCheckBox;
class QLabel;

namespace qm {
class RegionTiles;
}

// The loupe tool window frmLoupe: the picture's own pixels around a point, magnified, the
// readout of the point under them and the snap choice. It stays above its owner, remembers its
// place and the snap choice, and talks to its owner only through LoupeHost.
class frmLoupe : public QWidget {
    Q_OBJECT
public:
    // `settingsPath` is where the place and the snap choice are kept.
    frmLoupe(LoupeHost &host, QWidget *owner,
             const QString &settingsPath = qm::loupeSettingsPath());
    ~frmLoupe() override;

    // `full` may be empty: then `shown` holds the picture's own pixels.
    void setPicture(std::shared_ptr<const qm::FullResolutionSource> full, const QImage &shown);
    // The centre follows the pointer over the picture; kept while the pointer is over the loupe.
    void setCentre(QPointF position);
    QPointF centre() const;
    QPointF finePosition() const;
    bool pointerInside() const;
    // Whether every pixel the loupe shows now is the picture's own, none from a reduced copy.
    bool showsOwnPixels() const;

    bool snapEnabled() const;
    // The position a click at `position` places: the snapped marker centre when snapping is on
    // and a marker is found (the loupe then marks it), else `position` itself.
    QPointF placedPosition(QPointF position);
    // The snapped marker centre near `position` (picture pixels); empty when none stands out.
    std::optional<QPointF> snap(QPointF position);

    // Window title and check box caption in language `index` (0 English, 1 German).
    void applyLanguage(qint16 index);
    // Shows the readout of the fine position again, e.g. after the calibration changed.
    void refreshReadout();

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
