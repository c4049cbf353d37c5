/*
 * Builds the association dialog at fixed twip positions and wires its controls together. The radio
 * buttons swap which icon inputs are enabled, and file drops fill the path boxes. The button hands
 * the fields to RegisterFileType and shows its report. Each window activation refills the
 * executable and icon-executable boxes with the running program, overwriting whatever was typed or
 * dropped there.
 */
#include "shell/frm_file_association.h"
#include "common/ui/box_text.h"

#include "common/program_info.h"
#include "common/ui/placement.h"
#include "common/ui/twips.h"
#include "shell/file_drop_filter.h"
#include "shell/file_type_registration.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace tw = qm::twips;

namespace {

// Outer size in twips; fixOuterSize applies it here and again on every show.
constexpr float kWidth = 10290;
constexpr float kHeight = 6375;

QPlainTextEdit *multiLine(QWidget *parent, const char *name, float l, float t, float w, float h) {
    auto *box = qm::place(new QPlainTextEdit(parent), name, l, t, w, h);
    // Tab moves the focus instead of inserting a tab character, as in the single-line boxes.
    box->setTabChangesFocus(true);
    return box;
}

// The running executable in the program folder (on Windows its name ends in ".exe").
QString thisExecutable() {
    // The path is built from programFolder plus the running binary's file name, not from the
    // binary's own directory.
    return qm::programFolder() + QLatin1Char('/') +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

frmFileAssociation::frmFileAssociation(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmFileAssociation"));
    setWindowTitle(QStringLiteral("Dateityp mit Programm assoziieren"));
    qm::useDesignFont(this);
    qm::fixOuterSize(this, kWidth, kHeight);

    Label1 = qm::designLabel(this, "Label1", QStringLiteral("Dateiendung:"), 360, 288, 960, 192);
    txtEndung =
        qm::place(new QLineEdit(QStringLiteral("qlm"), this), "txtEndung", 2544, 240, 6948, 288);
    Label3 = qm::designLabel(this, "Label3", QStringLiteral("Beschreibung/ Bezeichnung:"), 360, 696,
                             2040, 192);
    txtBeschreibung = qm::place(new QLineEdit(QStringLiteral("Quillmeter"), this),
                                "txtBeschreibung", 2544, 648, 6948, 288);
    Label7 = qm::designLabel(this, "Label7",
                             QStringLiteral("Endung wird mit folgender EXE verknüpft: (Drag&Drop)"),
                             360, 1128, 2172, 432);
    txtEXE = multiLine(this, "txtEXE", 2544, 1080, 6948, 612);
    // Placeholder only; Form_Activate at the end of the constructor replaces it at once.
    qm::setBoxText(txtEXE, QStringLiteral("wird beim starten eingefügt\r\n"));
    Label6 = qm::designLabel(this, "Label6",
                             QStringLiteral("mitgelieferter Parameter: (%1 für den Dateinamen)"),
                             360, 1728, 1812, 552);
    txtParameter =
        qm::place(new QLineEdit(QStringLiteral("%1"), this), "txtParameter", 2544, 1848, 6948, 288);

    Frame1 =
        qm::place(new QGroupBox(QStringLiteral("Icon"), this), "Frame1", 120, 2448, 9492, 2772);
    optIcon[0] = qm::place(new QRadioButton(QStringLiteral("aus Pfad"), Frame1), "optIcon0", 240,
                           240, 1332, 372);
    optIcon[1] = qm::place(new QRadioButton(QStringLiteral("aus EXE Datei"), Frame1), "optIcon1",
                           1680, 240, 1332, 372);
    // EXE is the starting source, so the path label and box start disabled and the four EXE-side
    // controls start enabled; optIcon_Click depends on that starting pair.
    optIcon[1]->setChecked(true);
    lblIconPfad = qm::designLabel(Frame1, "lblIconPfad", QStringLiteral("Icon Pfad: (Drag&Drop)"),
                                  240, 1008, 1332, 432);
    txtIconPfad = multiLine(Frame1, "txtIconPfad", 2424, 840, 6948, 612);
    lblIconPfad->setEnabled(false);
    txtIconPfad->setEnabled(false);
    lblIconAusEXE =
        qm::designLabel(Frame1, "lblIconAusEXE",
                        QStringLiteral("Icon wird aus folgender EXE Darei extrahiert (Drag&Drop):"),
                        240, 1608, 2172, 432);
    txtIconEXE = multiLine(Frame1, "txtIconEXE", 2424, 1560, 6948, 612);
    lblIconNummer =
        qm::designLabel(Frame1, "lblIconNummer", QStringLiteral("Icon Nummer aus dieser EXE:"), 240,
                        2328, 2172, 312);
    txtIconNummer = qm::place(new QLineEdit(QStringLiteral("0"), Frame1), "txtIconNummer", 2424,
                              2280, 6948, 288);

    cmdVerknüpfe = qm::place(new QPushButton(QStringLiteral("&erstelle Registry\nEinreäge"), this),
                             "cmdVerknüpfe", 240, 5328, 1572, 492);
    lblErgebnis = qm::designLabel(this, "lblErgebnis", QString(), 1920, 5328, 7572, 492);

    for (int i = 0; i < 2; ++i) {
        // toggled fires for both buttons on each switch; only the one turning on calls
        // optIcon_Click, so every switch flips the controls exactly once.
        connect(optIcon[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                optIcon_Click(i);
        });
    }
    connect(cmdVerknüpfe, &QPushButton::clicked, this, &frmFileAssociation::cmdVerknüpfe_Click);

    // Dropped files: on txtEXE they name the program and its icon source, on the icon boxes
    // the icon. The parameter and the icon number take drops and ignore them.
    connect(FileDropFilter::install(txtEXE), &FileDropFilter::filesDropped, this,
            [this](const QStringList &paths) {
                // Only the first dropped path is used; filesDropped is only emitted with a
                // non-empty list, so first() always has an element.
                qm::setBoxText(txtEXE, paths.first());
                // Copied after txtEXE is set, so the icon source follows the dropped program.
                qm::setBoxText(txtIconEXE, qm::boxText(txtEXE));
            });
    for (QPlainTextEdit *box : {txtIconEXE, txtIconPfad}) {
        connect(FileDropFilter::install(box), &FileDropFilter::filesDropped, this,
                [box](const QStringList &paths) { qm::setBoxText(box, paths.first()); });
    }
    // These filters have no connection: every drag and drop is consumed, so neither line edit
    // receives dropped text.
    FileDropFilter::install(txtParameter);
    FileDropFilter::install(txtIconNummer);

    // Fills the executable boxes before the first activation event arrives.
    Form_Activate();
}

void frmFileAssociation::Form_Activate() {
    const QString exe = thisExecutable();
    qm::setBoxText(txtEXE, exe);
    qm::setBoxText(txtIconEXE, exe);
}

// From the starting state, choosing "aus Pfad" enables lblIconPfad and txtIconPfad and disables
// the four EXE controls; choosing EXE again flips all six back.
void frmFileAssociation::optIcon_Click(int) {
    // Each control flips for itself; from the created state the enabled pair always belongs
    // to the selected source.
    for (QWidget *w : std::initializer_list<QWidget *>{lblIconPfad, txtIconPfad, lblIconAusEXE,
                                                       txtIconEXE, lblIconNummer, txtIconNummer})
        w->setEnabled(!w->isEnabled());
}

void frmFileAssociation::cmdVerknüpfe_Click() {
    // Icon string: the path as typed, or the EXE path, a comma and the number, e.g. "C:\q.exe" and
    // "0" give "C:\q.exe,0".
    const QString icon = optIcon[0]->isChecked()
                             ? qm::boxText(txtIconPfad)
                             : qm::boxText(txtIconEXE) + QLatin1Char(',') + txtIconNummer->text();
    // RegisterFileType writes the three default values without deleting old keys; an empty
    // extension writes nothing and gives an empty report.
    const QString report =
        qm::RegisterFileType(txtEndung->text(), qm::boxText(txtEXE), txtParameter->text(), icon);
    // The report uses CR LF; the label gets plain line feeds.
    lblErgebnis->setText(QString(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    qm::growToText(lblErgebnis);
}

void frmFileAssociation::reject() {
    // QDialog::reject is not called, so no result is set and no rejected or finished signal is
    // emitted.
    hide();
    // The main window takes over, also where no window manager hands the focus back.
    if (parentWidget())
        parentWidget()->activateWindow();
}

bool frmFileAssociation::event(QEvent *event) {
    // WindowActivate arrives each time the dialog gains the focus, so switching back to it
    // overwrites any path typed into txtEXE or txtIconEXE.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    // The base handler still runs so activation is processed as usual.
    return QDialog::event(event);
}

void frmFileAssociation::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Applied after the base handler, so the fixed size is the last one set as the dialog appears.
    qm::fixOuterSize(this, kWidth, kHeight);
}
