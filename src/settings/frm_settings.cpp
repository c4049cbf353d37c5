/*
 * Builds the settings dialog from controls placed in twips, and wires clicks on the bars, swatches
 * and pointer pictures to the four text boxes. Every text change of those boxes runs checkBox, so
 * the accessors can read whole numbers. Changes of thickness and colour are also pushed into the
 * host's markers and redrawn through Aktualisieren. The constructor builds and connects the
 * controls, then loads the stretch default and the language texts; each activation of the dialog
 * repeats the redraw and the texts. An event filter on every child lets Escape hide the dialog
 * from anywhere and lets F1 in a settings box toggle it through the host.
 */
#include "settings/frm_settings.h"

#include "calibration/marker_geometry.h"
#include "settings/settings_host.h"

#include "common/module1.h"
#include "common/numbers.h"
#include "common/ui/drawings.h"
#include "common/ui/key_codes.h"
#include "common/ui/lazy_pixmap.h"
#include "common/ui/palette.h"
#include "common/ui/placement.h"
#include "common/ui/twips.h"
#include "lang/language_lookup.h"
#include "lang/text_targets.h"
#include "settings/click_label.h"
#include "storage/pdf_settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>
#include <limits>

namespace tw = qm::twips;

namespace {

// The thickness and colour targets share the first two row tops; the pointer pictures sit 24 twips
// above the last two.
constexpr float kRowTop[4] = {360, 840, 1320, 1800}; // thickness, colour, two pointer rows
constexpr float kTargetsLeft = 2640;
// A box is 252 twips wide on a 240-twip step, so neighbouring boxes overlap by 12 twips and share
// a border line.
constexpr float kBoxStep = 240;
constexpr float kBoxWidth = 252;
constexpr float kBoxHeight = 372;
constexpr float kBarHeight = 216;
// Bar i (0 based) is 14 × (i + 1) twips wide and centred in its box; e.g. bar 2 is 42 wide and
// starts (252 − 42) / 2 = 105 twips into its box.
constexpr float kThicknessUnit = 14;
// Only these pointer items get pictures; item i shows pointer number i + 1.
constexpr int kPointerItems[3] = {0, 1, 9};

// Reads the leading number of the box's text; when toWholeNumber gives no whole number for it,
// `fallback` is returned.
int wholeOr(const QLineEdit *box, int fallback) {
    return qm::toWholeNumber(qm::readLeadingNumber(box->text())).value_or(fallback);
}

// Object names in the form of a control array: item("Label", 3) gives "Label3".
QString item(const char *array, int index) {
    return QLatin1String(array) + QString::number(index);
}

QLabel *caption(QWidget *parent, int index, const QString &text, float l, float t, float w,
                float h) {
    auto *lbl = qm::place(new QLabel(text, parent), item("Label", index), l, t, w, h);
    // Only captions at least 375 twips high wrap, so the 435 and 615 high captions wrap and the
    // 252 high ones stay on one line.
    lbl->setWordWrap(h >= 375);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return lbl;
}

ClickLabel *box(QWidget *parent, const QString &name, float l, float t, float w, float h) {
    auto *b = qm::place(new ClickLabel(parent), name, l, t, w, h);
    b->setFrameStyle(QFrame::Box | QFrame::Plain);
    return b;
}

// The language index as the lookups take it; one beyond their range finds no column.
qint16 lookupIndex() {
    const qint32 i = Module1::gSprachIndex;
    // An index outside the qint16 range becomes -1 rather than being cut down to an unrelated
    // value.
    if (i < std::numeric_limits<qint16>::min() || i > std::numeric_limits<qint16>::max())
        return -1;
    return static_cast<qint16>(i);
}

// Writing only a different text keeps checkBox's nested checks from being set off for a text that
// is already in place.
void setTextIfChanged(QLineEdit *box, const QString &text) {
    if (box->text() != text)
        box->setText(text);
}

} // namespace

frmSettings::frmSettings(SettingsHost *host, const QString &pdfSettingsPath)
    : QDialog(host->hostWindow()), m_host(host), m_pdfSettingsPath(pdfSettingsPath) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    // A tool window: a title and a close button, no minimise, maximise or taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    qm::useDesignFont(this);
    createControls();
    // Connected only after every control exists with its default text, so those first texts run no
    // checks and push nothing to the host's markers.
    connectControls();
    // The Load of the dialog.
    DatenHolen();
    // Runs after createControls, because it looks up the dialog's controls to set their texts.
    SpracheEinstellen();
}

void frmSettings::createControls() {
    // The size is 7560 × 7020 twips converted for this widget; it is fixed, so the dialog cannot
    // be resized.
    setFixedSize(tw::toPixels(this, 7560), tw::toPixels(this, 7020));

    Frame1 = qm::place(new QGroupBox(QStringLiteral("Sonstige Einstellungen"), this),
                       QStringLiteral("Frame1"), 120, 60, 7320, 2880);
    // One caption and its text box on a settings row; the caption sits 36 twips and the box 42
    // twips below the row top.
    auto row = [this](int labelIndex, const QString &text, QLineEdit *&edit, const char *name,
                      const QString &initial, float top) {
        Label[labelIndex] = caption(Frame1, labelIndex, text, 120, top + 36, 1800, 252);
        edit = qm::place(new QLineEdit(initial, Frame1), QLatin1String(name), 1980, top + 42, 495,
                         288);
    };
    row(2, QStringLiteral("Achsendicke"), txtAchsendicke, "txtAchsendicke",
        QString::number(kDefaultAxisThickness), kRowTop[0]);
    row(3, QStringLiteral("Achsenfarbe"), txtAchsenfarbe, "txtAchsenfarbe",
        QString::number(kDefaultAxisColour), kRowTop[1]);
    row(0, QStringLiteral("Mauspointer Bild"), txtMausCursorBild, "txtMausCursorBild",
        QString::number(kDefaultPicturePointer), kRowTop[2]);
    row(4, QStringLiteral("Mauscursor Achsen:"), txtMausCursorAchsen, "txtMausCursorAchsen",
        QString::number(kDefaultAxesPointer), kRowTop[3]);

    // Each thickness slot has a bordered box and, created after it and so lying on top, a bar;
    // both take clicks.
    for (int i = 0; i < 5; ++i) {
        const float left = kTargetsLeft + kBoxStep * float(i);
        lblDummyAchsen[i] =
            box(Frame1, item("lblDummyAchsen", i), left, kRowTop[0], kBoxWidth, kBoxHeight);
        const float width = kThicknessUnit * float(i + 1);
        lblAchsenDicke[i] = qm::place(
            new ClickLabel(Frame1), item("lblAchsenDicke", i), left + (kBoxWidth - width) / 2,
            kRowTop[0] + (kBoxHeight - kBarHeight) / 2, width, kBarHeight);
    }
    for (int i = 0; i < 16; ++i)
        lblDummyFarben[i] =
            box(Frame1, item("lblDummyFarben", i), kTargetsLeft + kBoxStep * float(i), kRowTop[1],
                kBoxWidth, kBoxHeight);
    for (int k = 0; k < 3; ++k) {
        const int i = kPointerItems[k];
        // The three pointer pictures are 420 twips square and stand 480 twips apart.
        const float left = kTargetsLeft + 480 * float(k);
        picCursors[i] = box(Frame1, item("picCursors", i), left, kRowTop[2] - 24, 420, 420);
        picCursorsAchsen[i] =
            box(Frame1, item("picCursorsAchsen", i), left, kRowTop[3] - 24, 420, 420);
        for (ClickLabel *pic : {picCursors[i], picCursorsAchsen[i]}) {
            // Item i previews pointer number i + 1, drawn at factor 2.0 on a white background.
            qm::drawWhenShown(pic, [i] { return qm::drawings::cursorPreview(i + 1, 2.0); });
            pic->setBackColour(Qt::white);
        }
    }
    cmdStandard = qm::place(new QPushButton(QStringLiteral("&Standard"), Frame1),
                            QStringLiteral("cmdStandard"), 120, 2340, 1335, 375);
    lblPdfResolution = qm::place(new QLabel(QStringLiteral("PDF-Auflösung (dpi)"), Frame1),
                                 QStringLiteral("lblPdfResolution"), 2640, 2400, 2640, 252);
    lblPdfResolution->setAlignment(Qt::AlignRight | Qt::AlignTop);
    spnPdfResolution =
        qm::place(new QSpinBox(Frame1), QStringLiteral("spnPdfResolution"), 5400, 2340, 1080, 330);
    spnPdfResolution->setRange(qm::kMinPdfDpi, qm::kMaxPdfDpi);
    // The spin box starts from the stored PDF resolution; because this happens before
    // connectControls, loading the value writes nothing back.
    spnPdfResolution->setValue(qm::readPdfSettings(m_pdfSettingsPath).dpi);
    // Taken when typing ends (Enter, leaving the box) or by the arrows, not at every digit.
    spnPdfResolution->setKeyboardTracking(false);

    Frame2 = qm::place(new QGroupBox(QStringLiteral("Achsengrößen angleichen (falls nur eine Achse "
                                                    "gegeben ist) im Programm: F3"),
                                     this),
                       QStringLiteral("Frame2"), 120, 3000, 7320, 3900);
    Label[6] = caption(Frame2, 6,
                       QStringLiteral("Um diese Methode zu benutzen sollte das Bild in der "
                                      "originalgröße (gleiches X/Y Verhältnis) sein damit die "
                                      "Skalierung richtig funktioniert. Durch anklicken wird das "
                                      "Bild nicht mehr gestreckt!"),
                       120, 300, 7080, 615);
    ImgXgleichY =
        qm::place(new ClickLabel(Frame2), QStringLiteral("ImgXgleichY"), 240, 960, 2340, 2340);
    qm::drawWhenShown(ImgXgleichY, [] { return qm::drawings::equalScaleXFromY(2.0); });
    Label[1] =
        caption(Frame2, 1, QStringLiteral("Maßstab xAchse = Maßstab yAchse"), 240, 3360, 2340, 435);
    ImgYgleichX =
        qm::place(new ClickLabel(Frame2), QStringLiteral("ImgYgleichX"), 2760, 960, 2325, 2340);
    qm::drawWhenShown(ImgYgleichX, [] { return qm::drawings::equalScaleYFromX(2.0); });
    Label[5] = caption(Frame2, 5, QStringLiteral("Maßstab yAchse = Maßstab xAchse"), 2760, 3360,
                       2325, 435);
    for (QLabel *l : {Label[1], Label[5]})
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    chkBildStretch = qm::place(new QCheckBox(QStringLiteral("Bild strecken?"), Frame2),
                               QStringLiteral("chkBildStretch"), 5280, 1080, 1920, 300);
    cmdAchsenHerstelen = qm::place(new QPushButton(QStringLiteral("Achsen standard"), Frame2),
                                   QStringLiteral("cmdAchsenHerstelen"), 5280, 1560, 1920, 375);

    // Enter in a text box must not press a button.
    for (QPushButton *b : {cmdStandard, cmdAchsenHerstelen}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Paints the bars and swatches from the default texts before any signal is connected.
    Aktualisieren();
}

void frmSettings::connectControls() {
    connect(txtAchsendicke, &QLineEdit::textChanged, this, &frmSettings::txtAchsendicke_Change);
    connect(txtAchsenfarbe, &QLineEdit::textChanged, this, &frmSettings::txtAchsenfarbe_Change);
    // The pointers take effect at the next pointer move over the picture or a marker.
    connect(txtMausCursorBild, &QLineEdit::textChanged, this,
            [this] { checkBox(txtMausCursorBild, QStringLiteral("5"), 1); });
    connect(txtMausCursorAchsen, &QLineEdit::textChanged, this,
            [this] { checkBox(txtMausCursorAchsen, QStringLiteral("5"), 1); });

    // Both a bar and its surrounding box set thickness i + 1; Aktualisieren runs once more after
    // the text's own change handler.
    for (int i = 0; i < 5; ++i) {
        for (ClickLabel *target : {lblAchsenDicke[i], lblDummyAchsen[i]})
            connect(target, &ClickLabel::clicked, this, [this, i] {
                txtAchsendicke->setText(QString::number(i + 1));
                Aktualisieren();
            });
    }
    // Swatch i sets palette index i; the box's change handler does the rest.
    for (int i = 0; i < 16; ++i)
        connect(lblDummyFarben[i], &ClickLabel::clicked, this,
                [this, i] { txtAchsenfarbe->setText(QString::number(i)); });
    // Picture item i sets pointer number i + 1, so items 0, 1 and 9 give pointers 1, 2 and 10.
    for (int i : kPointerItems) {
        connect(picCursors[i], &ClickLabel::clicked, this,
                [this, i] { txtMausCursorBild->setText(QString::number(i + 1)); });
        connect(picCursorsAchsen[i], &ClickLabel::clicked, this,
                [this, i] { txtMausCursorAchsen->setText(QString::number(i + 1)); });
    }
    connect(cmdStandard, &QPushButton::clicked, this, &frmSettings::cmdStandard_Click);
    // Every new spin box value is written to the PDF settings file at once.
    connect(spnPdfResolution, &QSpinBox::valueChanged, this,
            [this](int dpi) { qm::writePdfSettings(qm::PdfSettings{dpi}, m_pdfSettingsPath); });
    // Any change of the box lays the picture out again, also one made by a program step.
    connect(chkBildStretch, &QCheckBox::toggled, this, [this] { m_host->Form_Resize(); });
    connect(ImgXgleichY, &ClickLabel::clicked, this, &frmSettings::CropXGleichY);
    connect(ImgYgleichX, &ClickLabel::clicked, this, &frmSettings::CropYGleichX);
    connect(cmdAchsenHerstelen, &QPushButton::clicked, this,
            &frmSettings::cmdAchsenHerstelen_Click);

    // Key preview.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// --- the settings store ---

QString frmSettings::defaultPdfSettingsPath() {
    return qm::pdfSettingsPath();
}

// Each accessor falls back to its default when its box holds no whole number.
int frmSettings::axisThickness() const {
    return wholeOr(txtAchsendicke, kDefaultAxisThickness);
}
int frmSettings::axisColour() const {
    return wholeOr(txtAchsenfarbe, kDefaultAxisColour);
}
int frmSettings::picturePointer() const {
    return wholeOr(txtMausCursorBild, kDefaultPicturePointer);
}
int frmSettings::axesPointer() const {
    return wholeOr(txtMausCursorAchsen, kDefaultAxesPointer);
}
bool frmSettings::stretchPicture() const {
    return chkBildStretch->isChecked();
}

void frmSettings::checkBox(QLineEdit *box, const QString &replacement, int minimum) {
    // Each setText below runs these checks again for the new text (nested); this run then
    // goes on with whatever text the box holds by then.
    if (!qm::numberFromLocaleText(box->text()))
        setTextIfChanged(box, replacement);
    if (const std::optional<double> n = qm::numberFromLocaleText(box->text())) {
        // Fractions are cut down to the whole number below: 2.7 becomes 2, and −0.5 becomes −1.
        const double whole = std::floor(*n);
        // A number too large for whole digits is left to the range check.
        if (std::abs(whole) < 1e15)
            setTextIfChanged(box, QString::number(static_cast<qint64>(whole)));
    }
    // The range check reads the leading number. With minimum 1, "0" or "16" is replaced and "15"
    // stays; the upper bound is 15 for every box.
    const double v = qm::readLeadingNumber(box->text());
    if (v < minimum || v > 15)
        setTextIfChanged(box, replacement);
}

void frmSettings::txtAchsendicke_Change() {
    // A bad thickness becomes 3, not the default of 2.
    checkBox(txtAchsendicke, QStringLiteral("3"), 1);
    Aktualisieren();
    // Marker thickness in twips: thickness 3 gives 14 × 3 = 42.
    const auto t =
        static_cast<float>(kThicknessUnit * qm::readLeadingNumber(txtAchsendicke->text()));
    // Left and Top stay; the ticks are not re-centred and the bars not re-attached here.
    qm::Markers m = m_host->markers();
    // The X axis marker and the Y tick take the thickness as height; the Y axis marker and the X
    // tick take it as width.
    m.xAchse.height = t;
    m.yAchse.width = t;
    m.xTick.width = t;
    m.yTick.height = t;
    m_host->setMarkers(m);
}

void frmSettings::txtAchsenfarbe_Change() {
    // The minimum is 0 because the colour is a palette index; bad input becomes 5.
    checkBox(txtAchsenfarbe, QStringLiteral("5"), 0);
    // Set after the check, so axisColour reads the corrected text.
    m_host->setMarkerColour(qm::paletteColour(axisColour()));
    Aktualisieren();
}

void frmSettings::Aktualisieren() {
    const int c = axisColour();
    const int t = axisThickness();
    // Every bar first gets its base width and colour, and only then is the present thickness
    // marked, so an earlier mark is cleared.
    for (int i = 0; i < 5; ++i) {
        tw::setWidth(lblAchsenDicke[i], kThicknessUnit * float(i + 1));
        lblAchsenDicke[i]->setBackColour(qm::paletteColour(c));
    }
    // Thicknesses above 5 have no bar to mark.
    if (t >= 1 && t <= 5)
        lblAchsenDicke[t - 1]->setBackColour(qm::paletteColour(qm::blinkColour(c)));
    // setBackColour repaints only the swatches whose colour actually changed.
    for (int i = 0; i < 16; ++i)
        lblDummyFarben[i]->setBackColour(qm::paletteColour(i));
}

void frmSettings::cmdStandard_Click() {
    // The thickness the X axis marker has now, not a fixed value.
    const double t = std::floor(double(m_host->markers().xAchse.height) / kThicknessUnit);
    txtAchsendicke->setText(QString::number(static_cast<qint64>(t)));
    // The other three return to fixed texts; each setText runs that box's checks and updates.
    txtAchsenfarbe->setText(QStringLiteral("12"));
    txtMausCursorBild->setText(QStringLiteral("2"));
    txtMausCursorAchsen->setText(QStringLiteral("5"));
}

void frmSettings::DatenHolen() {
    // The main picture is drawn stretched only from its first layout on, and the dialog is
    // loaded during that layout: so the box starts clear.
    chkBildStretch->setChecked(kDefaultStretchPicture);
}

void frmSettings::SpracheEinstellen() {
    // No check of the file and no message here: a missing file leaves every text empty.
    const qint16 index = lookupIndex();
    const qm::lang::TextTargetIndex targets(this);
    for (const qm::lang::LanguageKey &row : qm::lang::settingsDialogKeys())
        qm::lang::setTargetText(targets.find(row.control), row.property,
                                qm::lang::MeldungLaden(row.key, index));
    // The PDF caption and tooltip are looked up on their own, apart from the dialog's key list.
    lblPdfResolution->setText(
        qm::lang::MeldungLaden(QStringLiteral("[lblPdfResolution.Caption]"), index));
    spnPdfResolution->setToolTip(
        qm::lang::MeldungLaden(QStringLiteral("[spnPdfResolution.ToolTipText]"), index));
}

// --- showing and hiding ---

void frmSettings::DiesesFrmAusschalten() {
    // The dialog hides before the main window is shown, enabled and activated, so the activation
    // goes to the main window.
    hide();
    QWidget *main = m_host->hostWindow();
    main->show();
    main->setEnabled(true);
    // Also where no window manager hands the focus back, so the keys reach the main window.
    main->activateWindow();
}

void frmSettings::KeyCodeEreigniss(int KeyCode) {
    // Other keys do nothing here.
    if (KeyCode == qm::keys::F1)
        m_host->frmSettingsEinAus();
}

// Returns true when it took the key, which keeps the key from reaching the control.
bool frmSettings::Form_KeyDown(int KeyCode) {
    if (KeyCode != qm::keys::Escape)
        return false;
    DiesesFrmAusschalten();
    return true;
}

bool frmSettings::event(QEvent *event) {
    // Each activation repaints the targets and reloads the texts, so a language index or marker
    // thickness changed while the dialog was inactive shows again.
    if (event->type() == QEvent::WindowActivate) {
        Aktualisieren();
        SpracheEinstellen();
    }
    return QDialog::event(event);
}

bool frmSettings::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // Qt key codes are mapped to the virtual-key numbers the handlers compare with.
    const int code = qm::keys::virtualKey(static_cast<QKeyEvent *>(event)->key());
    if (Form_KeyDown(code))
        return true;
    // F1 is acted on only in the four settings boxes, and is then swallowed; Escape has already
    // been handled for every child.
    if (watched == txtAchsendicke || watched == txtAchsenfarbe || watched == txtMausCursorBild ||
        watched == txtMausCursorAchsen) {
        KeyCodeEreigniss(code);
        if (code == qm::keys::F1)
            return true;
    }
    // Every other key goes on to the watched control.
    return false;
}

void frmSettings::keyPressEvent(QKeyEvent *event) {
    // Reached for keys sent to the dialog itself rather than through a child's filter.
    if (Form_KeyDown(qm::keys::virtualKey(event->key())))
        return;
    QDialog::keyPressEvent(event);
}

void frmSettings::closeEvent(QCloseEvent *event) {
    // The close button only hides: the dialog is the settings store for the whole run.
    DiesesFrmAusschalten();
    // Ignoring the event keeps the dialog alive after it has been hidden.
    event->ignore();
}

// Rejections such as Escape through QDialog only hide the dialog as well.
void frmSettings::reject() {
    DiesesFrmAusschalten();
}

// --- equal-scale axes ---

void frmSettings::CropXGleichY() {
    qm::Markers m = m_host->markers();
    // Works on a copy of the markers and hands the whole set back.
    qm::CropXGleichY(m);
    m_host->setMarkers(m);
    // Clears the stretch box; if that changes it, its toggled signal lays the picture out again.
    chkBildStretch->setChecked(kDefaultStretchPicture);
    // The focus is moved only while the dialog is visible.
    if (isVisible())
        txtAchsendicke->setFocus();
}

void frmSettings::CropYGleichX() {
    qm::Markers m = m_host->markers();
    qm::CropYGleichX(m);
    m_host->setMarkers(m);
    chkBildStretch->setChecked(kDefaultStretchPicture);
    if (isVisible())
        txtAchsendicke->setFocus();
}

void frmSettings::cmdAchsenHerstelen_Click() {
    qm::Markers m = m_host->markers();
    // Each marker goes back to the start position held in AchsenStartPos.
    qm::resetToStartPositions(m, Module1::AchsenStartPos);
    m_host->setMarkers(m);
}
