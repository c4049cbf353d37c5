/*
 * Builds the Extract tool window, mirrors qm::ExtractSettings into its controls and back, and
 * keeps them on disk with a delayed save. Every user edit goes through changed(), which reads the
 * controls back with settings(), moves the tolerance box to the new mode's own value on a mode
 * switch, and restarts a 500 ms single-shot timer whose timeout calls saveSettings(). Hiding the
 * window saves at once, and so does the destructor when a save is still pending. The m_setting
 * flag keeps the window's own setValue and setChecked calls from re-entering changed(). The stored
 * place is applied once, at the first show, and later moves or resizes arm the timer. The buttons
 * only raise signals; the extraction itself is left to the owner.
 */
#include "extract_window/frm_extract.h"

#include "calibration/calibration.h"
#include "common/numbers.h"
#include "common/ui/placement.h"
#include "lang/language_lookup.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>

namespace {

// Sets the object name and hands the widget back, so it can be built inside the member initializer
// list. These names are the same as the keys applyLanguage looks up, without the brackets.
template <class W> W *named(W *w, const char *name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// Twelve significant digits in 'g' format, so a step of 0.1 shows as "0.1" and not as binary
// noise, while very large or very small steps switch to an exponent.
QString stepText(double step) {
    return QString::number(step, 'g', 12);
}

} // namespace

frmExtract::frmExtract(QWidget *owner, const QString &settingsPath)
    : QWidget(owner, Qt::Tool), m_settingsPath(settingsPath),
      m_settings(qm::readExtractSettings(settingsPath)),
      m_markers(named(new QRadioButton(QStringLiteral("&Markers"), this), "optExtractMarkers")),
      m_line(named(new QRadioButton(QStringLiteral("&Line"), this), "optExtractLine")),
      m_toleranceLabel(
          named(new QLabel(QStringLiteral("Colour &tolerance:"), this), "lblExtractTolerance")),
      m_tolerance(named(new QSpinBox(this), "spnExtractTolerance")),
      m_gapLabel(named(new QLabel(QStringLiteral("&Gap (pixels):"), this), "lblExtractGap")),
      m_gap(named(new QDoubleSpinBox(this), "spnExtractGap")),
      m_byStep(named(new QRadioButton(QStringLiteral("X &step:"), this), "optExtractStep")),
      m_step(named(new QLineEdit(this), "txtExtractStep")),
      m_byEvery(
          named(new QRadioButton(QStringLiteral("&Every N pixels:"), this), "optExtractEvery")),
      m_every(named(new QDoubleSpinBox(this), "spnExtractEvery")),
      m_dragArea(named(new QPushButton(QStringLiteral("Drag plot &area"), this), "cmdExtractArea")),
      m_areaFromAxes(
          named(new QPushButton(QStringLiteral("Area &from axes"), this), "cmdExtractAreaAxes")),
      m_undo(named(new QPushButton(QStringLiteral("&Undo"), this), "cmdExtractUndo")),
      m_remove(named(new QPushButton(QStringLiteral("&Remove in box"), this), "cmdExtractRemove")),
      m_status(named(new QLabel(this), "lblExtractStatus")) {
    setObjectName(QStringLiteral("frmExtract"));
    setWindowTitle(QStringLiteral("Extract"));

    auto *modes = new QButtonGroup(this);
    modes->addButton(m_markers);
    modes->addButton(m_line);
    auto *outputs = new QButtonGroup(this);
    outputs->addButton(m_byStep);
    outputs->addButton(m_byEvery);
    m_toleranceLabel->setBuddy(m_tolerance);
    m_gapLabel->setBuddy(m_gap);
    // 441 is the whole number just below the largest RGB distance, sqrt(3) · 255 ≈ 441.7, so the
    // upper end of the range accepts any two colours.
    m_tolerance->setRange(1, 441);
    m_gap->setRange(0, 1000);
    m_gap->setDecimals(1);
    m_every->setRange(0.1, 10000);
    m_every->setDecimals(1);
    m_status->setWordWrap(true);
    // Leaves room for two wrapped lines, so the window keeps its height when a longer status
    // arrives.
    m_status->setMinimumHeight(2 * m_status->fontMetrics().lineSpacing() + 2);
    m_status->setTextInteractionFlags(Qt::NoTextInteraction);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(m_markers, 0, 0);
    grid->addWidget(m_line, 0, 1);
    grid->addWidget(m_toleranceLabel, 1, 0);
    grid->addWidget(m_tolerance, 1, 1);
    grid->addWidget(m_gapLabel, 2, 0);
    grid->addWidget(m_gap, 2, 1);
    grid->addWidget(m_byStep, 3, 0);
    grid->addWidget(m_step, 3, 1);
    grid->addWidget(m_byEvery, 4, 0);
    grid->addWidget(m_every, 4, 1);
    grid->addWidget(m_dragArea, 5, 0);
    grid->addWidget(m_areaFromAxes, 5, 1);
    grid->addWidget(m_undo, 6, 0);
    grid->addWidget(m_remove, 6, 1);
    grid->addWidget(m_status, 7, 0, 1, 2);
    // The spare height goes to an empty row below the status, not between the controls.
    grid->setRowStretch(8, 1);

    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(500);
    // setSettings() fills the controls while m_setting is set, so changed() ignores them, but it
    // also starts the save timer itself. The stop() on the next line cancels that save, because
    // nothing has been edited yet.
    setSettings(m_settings);
    m_saveTimer.stop(); // nothing changed yet
    setExtractionPresent(false);
    setAreaDragged(false);

    // These connections are made only after the controls are filled, so the setChecked calls in
    // setSettings() above reach no slot.
    connect(&m_saveTimer, &QTimer::timeout, this, &frmExtract::saveSettings);
    for (QRadioButton *b : {m_markers, m_line, m_byStep, m_byEvery})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // A switch emits toggled from both buttons of the group: the one turned off and the
            // one turned on. Only the button turned on calls changed(), so one switch gives one
            // call.
            if (on)
                changed();
        });
    connect(m_tolerance, &QSpinBox::valueChanged, this, &frmExtract::changed);
    connect(m_gap, &QDoubleSpinBox::valueChanged, this, &frmExtract::changed);
    connect(m_every, &QDoubleSpinBox::valueChanged, this, &frmExtract::changed);
    // textEdited fires only for typing, not for setText(), so setSettings() does not feed back
    // through this connection.
    connect(m_step, &QLineEdit::textEdited, this, &frmExtract::changed);
    connect(m_undo, &QPushButton::clicked, this, &frmExtract::undoRequested);
    connect(m_remove, &QPushButton::clicked, this, &frmExtract::removeInBoxRequested);
    connect(m_dragArea, &QPushButton::clicked, this, &frmExtract::dragAreaRequested);
    connect(m_areaFromAxes, &QPushButton::clicked, this, &frmExtract::areaFromAxesRequested);
}

// Writes a save that is still waiting on the timer. When nothing is pending, the file is left as
// it is.
frmExtract::~frmExtract() {
    if (m_saveTimer.isActive())
        saveSettings();
}

qm::ExtractSettings frmExtract::settings() const {
    qm::ExtractSettings s = m_settings;
    s.mode =
        m_line->isChecked() ? qm::ExtractSettings::Mode::Line : qm::ExtractSettings::Mode::Markers;
    (m_toleranceOf == qm::ExtractSettings::Mode::Line ? s.lineTolerance : s.markerTolerance) =
        m_tolerance->value();
    s.gap = m_gap->value();
    s.byStep = m_byStep->isChecked();
    // A decimal comma reads as a point, as in the axis boxes.
    const double step = qm::readLeadingNumber(qm::commaToPoint(m_step->text()));
    // Only a finite, positive reading replaces the step. An unreadable or non-positive entry
    // leaves s.step as it was in m_settings.
    if (std::isfinite(step) && step > 0)
        s.step = step;
    s.every = m_every->value();
    m_settings = s;
    return s;
}

void frmExtract::setSettings(const qm::ExtractSettings &s) {
    // Guards changed() against the setValue and setChecked calls below.
    m_setting = true;
    m_settings = s;
    (s.mode == qm::ExtractSettings::Mode::Line ? m_line : m_markers)->setChecked(true);
    m_tolerance->setValue(s.mode == qm::ExtractSettings::Mode::Line ? s.lineTolerance
                                                                    : s.markerTolerance);
    m_toleranceOf = s.mode;
    m_gap->setValue(s.gap);
    (s.byStep ? m_byStep : m_byEvery)->setChecked(true);
    m_step->setText(stepText(s.step));
    m_every->setValue(s.every);
    m_setting = false;
    // Run after the flag is cleared; it reads m_line, which is already set by now.
    showMode();
    m_saveTimer.start();
}

void frmExtract::changed() {
    if (m_setting)
        return;
    // Taken before settings() overwrites m_settings, so that a mode switch can be detected.
    const qm::ExtractSettings::Mode before = m_settings.mode;
    qm::ExtractSettings s = settings();
    if (s.mode != before) {
        // The tolerance box shows the new mode's own tolerance.
        m_setting = true;
        m_tolerance->setValue(s.mode == qm::ExtractSettings::Mode::Line ? s.lineTolerance
                                                                        : s.markerTolerance);
        m_toleranceOf = s.mode;
        m_setting = false;
        showMode();
        emit modeChanged();
    }
    m_saveTimer.start();
}

void frmExtract::showMode() {
    // Gap and output belong to a followed line only.
    const bool line = m_line->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_gapLabel, m_gap, m_byStep, m_step, m_byEvery, m_every})
        w->setEnabled(line);
}

void frmExtract::setStatus(const QString &text) {
    m_status->setText(text);
}

QString frmExtract::status() const {
    return m_status->text();
}

void frmExtract::setExtractionPresent(bool present) {
    m_undo->setEnabled(present);
    m_remove->setEnabled(present);
}

void frmExtract::setAreaDragged(bool dragged) {
    m_areaFromAxes->setEnabled(dragged);
}

// Only the visible texts are replaced; the status label and the object names stay unchanged.
void frmExtract::applyLanguage(qint16 index) {
    auto text = [index](const char *key) {
        return qm::lang::MeldungLaden(QLatin1String(key), index);
    };
    setWindowTitle(text("[frmExtract.Caption]"));
    m_markers->setText(text("[optExtractMarkers]"));
    m_line->setText(text("[optExtractLine]"));
    m_toleranceLabel->setText(text("[lblExtractTolerance]"));
    m_gapLabel->setText(text("[lblExtractGap]"));
    m_byStep->setText(text("[optExtractStep]"));
    m_byEvery->setText(text("[optExtractEvery]"));
    m_dragArea->setText(text("[cmdExtractArea]"));
    m_areaFromAxes->setText(text("[cmdExtractAreaAxes]"));
    m_undo->setText(text("[cmdExtractUndo]"));
    m_remove->setText(text("[cmdExtractRemove]"));
}

void frmExtract::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Placement happens only at the first show. Later shows keep wherever the user left the
    // window.
    if (m_placed)
        return;
    m_placed = true;
    // Below where the loupe opens.
    qm::placeToolWindow(this, m_settings.geometry, minimumSizeHint(), 400);
}

void frmExtract::keyPressEvent(QKeyEvent *event) {
    // The key arrives here only when no child control took it. It is then passed to the owner and
    // accepted, so it goes no further up the parent chain.
    emit otherKey(event);
    event->accept();
}

void frmExtract::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // Saved at once, including the window's place, and not left to the timer.
    saveSettings();
}

void frmExtract::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // Only after the first placement and while visible, so the layout sizing done before the first
    // show does not arm a save.
    if (m_placed && isVisible())
        m_saveTimer.start();
}

void frmExtract::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_placed && isVisible())
        m_saveTimer.start();
}

void frmExtract::saveSettings() {
    // Stopped first, so a save that was already scheduled does not repeat this one.
    m_saveTimer.stop();
    qm::ExtractSettings s = settings();
    // Before the first placement, the stored geometry is kept, which is still invalid if the
    // window was never placed.
    if (m_placed)
        s.geometry = QRect(pos(), size());
    m_settings = s;
    // The result is not checked. When the write fails, the old file stays in place.
    qm::writeExtractSettings(s, m_settingsPath);
}
