#pragma once

#include "extract_window/extract_settings.h"

#include <QTimer>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QKeyEvent;
class QSpinBox;

// The Extract tool window frmExtract: the mode (all markers like a clicked one, or a curve
// followed from a click), its settings, and the buttons that take an extraction back. It stays
// above its owner and keeps its settings and place; the extraction itself is the owner's, which
// hears of the buttons through the signals.
class frmExtract : public QWidget {
    Q_OBJECT
public:
    // `settingsPath` is where the settings and the place are kept.
    explicit frmExtract(QWidget *owner, const QString &settingsPath = qm::extractSettingsPath());
    ~frmExtract() override;

    // The settings as the controls hold them; a step that cannot be read keeps the last good one.
    qm::ExtractSettings settings() const;
    // Sets the controls as a user would, and keeps the settings.
    void setSettings(const qm::ExtractSettings &settings);

    // The line under the controls: what the last action did, or what to do next.
    void setStatus(const QString &text);
    QString status() const;
    // Whether there is an extraction to take back or remove from, and a dragged plot area.
    void setExtractionPresent(bool present);
    void setAreaDragged(bool dragged);

    // Texts in language `index` (0 English, 1 German).
    void applyLanguage(qint16 index);

signals:
    void undoRequested();
    void removeInBoxRequested();
    void dragAreaRequested();
    void areaFromAxesRequested();
    void modeChanged();
    // A key none of the controls took (H, A, L, ...): the owner handles it as its own.
    void otherKey(QKeyEvent *event);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showMode();
    void changed();
    void saveSettings();

    QString m_settingsPath;
    mutable qm::ExtractSettings m_settings;
    QRadioButton *m_markers;
    QRadioButton *m_line;
    QLabel *m_toleranceLabel;
    QSpinBox *m_tolerance;
    QLabel *m_gapLabel;
    QDoubleSpinBox *m_gap;
    QRadioButton *m_byStep;
    QLineEdit *m_step;
    QRadioButton *m_byEvery;
    QDoubleSpinBox *m_every;
    QPushButton *m_dragArea;
    QPushButton *m_areaFromAxes;
    QPushButton *m_undo;
    QPushButton *m_remove;
    QLabel *m_status;
    QTimer m_saveTimer;
    bool m_placed = false; // the remembered place was applied at the first show
    bool m_setting = false;
    // Whose tolerance the box shows: the mode's before a switch is taken in.
    qm::ExtractSettings::Mode m_toleranceOf = qm::ExtractSettings::Mode::Markers;
};
