/*
 * Builds the About dialog at fixed twip positions and fills in its texts through LabelAusfüllen,
 * once when it is made and again each time the window is activated, so a language chosen meanwhile
 * shows up. Every way out (the hidden OK button, Escape, reject and the close box) goes through
 * DiesesFrmAusschalten, which hides the dialog and shows, enables and activates the main window.
 * The manual link is a plain QLabel watched by the dialog's own event filter, which turns a
 * left-button release inside it into Label2_Click.
 */
#include "about/frm_about.h"

#include "common/module1.h"
#include "common/program_info.h"
#include "common/ui/drawings.h"
#include "common/ui/placement.h"
#include "common/ui/twips.h"
#include "lang/language_lookup.h"
#include "picture/pdf_document.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <cmath>

namespace tw = qm::twips;

namespace {

// The outer size in twips, fixed at construction and again after every show.
constexpr float kWidth = 6225;
constexpr float kHeight = 4320;

// A straight rule: a filled strip one or two pixels high.
QFrame *rule(QWidget *parent, const char *name, float x1, float x2, float y, float thickness,
             const QColor &colour) {
    // The thickness becomes the strip's height in twips: at 15 twips a pixel, 15 gives one pixel
    // and 30 gives two.
    auto *line = qm::place(new QFrame(parent), name, x1, y, x2 - x1, thickness);
    // Without a filled background the frame paints nothing, and the palette colour set below never
    // shows.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    return line;
}

} // namespace

frmAbout::frmAbout(QWidget *main)
    : QDialog(main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_main(main) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Info"));
    qm::useDesignFont(this);
    qm::fixOuterSize(this, kWidth, kHeight);

    lblTitle = qm::designLabel(this, "lblTitle", QStringLiteral("Title"), 1890, 240, 3885, 480);
    QFont titleFont = font();
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion =
        qm::designLabel(this, "lblVersion", QStringLiteral("Version:"), 1890, 780, 3885, 225);
    lblDescription = qm::designLabel(this, "lblDescription", QStringLiteral("Beschreibung: "), 1890,
                                     1125, 3885, 2250);

    // Scaled contents stretch the logo to the label's square, whatever size the pixmap was drawn
    // at.
    Image1 = qm::place(new QLabel(this), "Image1", 240, 840, 1455, 1455);
    Image1->setScaledContents(true);
    // Drawn for high-density screens, shown scaled down elsewhere.
    Image1->setPixmap(qm::drawings::aboutLogo(2.0));

    Line2 = rule(this, "Line2", 1800, 6000, 720, 15, QColor(128, 128, 128));
    // The etched separator: a grey line with a white one just below it.
    Line1[1] = rule(this, "Line1(1)", 90, 6000, 3645, 15, QColor(128, 128, 128));
    Line1[0] = rule(this, "Line1(0)", 105, 5654, 3660, 30, Qt::white);

    Label2 = qm::designLabel(this, "Label2", QString(), 240, 3840, 4575, 255);
    QFont linkFont = font();
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    Label2->setFont(linkFont);
    QPalette linkPalette = Label2->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label2->setPalette(linkPalette);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);

    Label1 = qm::designLabel(this, "Label1", QStringLiteral("Qt 6"), 5280, 3840, 855, 255);
    lblParts = qm::designLabel(this, "lblParts", QString(), 1890, 3390, 3885, 240);

    cmdOK = qm::place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", 4725, 240, 1260, 345);
    cmdOK->setDefault(true);
    cmdOK->hide();
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::DiesesFrmAusschalten);

    LabelAusfüllen();
}

// README.md is returned whether or not it exists; Label2_Click checks before opening anything.
QString frmAbout::manualPath() {
    const QString html = qm::programFolder() + QStringLiteral("/README.html");
    if (QFileInfo(html).isFile())
        return html;
    return qm::programFolder() + QStringLiteral("/README.md");
}

void frmAbout::LabelAusfüllen() {
    const QString version = QStringLiteral("Version ") + qm::versionText();
    setWindowTitle(QLatin1String(qm::kTitle) + QLatin1Char(' ') + version);
    lblTitle->setText(QLatin1String(qm::kTitle));
    lblVersion->setText(version);
    // An index beyond the lookups' range finds no column, as everywhere.
    const qint32 language = Module1::gSprachIndex;
    // Checked before narrowing to qint16, so a large index such as 65537 cannot wrap into a valid
    // one; 0 and 1 stay as they are, while 2 or -3 become -1.
    const qint16 index = language < 0 || language > 1 ? qint16(-1) : qint16(language);
    // replace rather than arg leaves any other percent signs in the looked-up text as they are.
    lblParts->setText(qm::lang::MeldungLaden(QStringLiteral("[lblParts.Caption]"), index)
                          .replace(QLatin1String("%1"), qm::PdfDocument::engineVersion()));

    // The link names where the manual lies; a long folder is shortened in the middle.
    const QString manual = QDir::toNativeSeparators(manualPath());
    Label2->setToolTip(manual);
    // Elided to the label's current width, while the tooltip keeps the full path.
    Label2->setText(Label2->fontMetrics().elidedText(manual, Qt::ElideMiddle, Label2->width()));
}

void frmAbout::DiesesFrmAusschalten() {
    hide();
    if (m_main) {
        m_main->show();
        m_main->setEnabled(true);
        // Also where no window manager hands the focus back.
        m_main->activateWindow();
    }
}

void frmAbout::Label2_Click() {
    // Whether anything opens it is not looked at: nothing is reported either way.
    const QString manual = manualPath();
    if (QFileInfo(manual).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

// Escape and other rejections end here instead of in QDialog's own handling, so the main window is
// handed back as well.
void frmAbout::reject() {
    DiesesFrmAusschalten();
}

bool frmAbout::event(QEvent *event) {
    // Refilling on activation picks up a changed language index without the caller having to call
    // LabelAusfüllen.
    if (event->type() == QEvent::WindowActivate)
        LabelAusfüllen();
    return QDialog::event(event);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release outside the label, after the press was dragged off it, opens nothing.
        if (mouse->button() == Qt::LeftButton &&
            Label2->rect().contains(mouse->position().toPoint()))
            Label2_Click();
        // Every mouse release on the label is consumed, whichever button and wherever, so the
        // label itself never sees one.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        DiesesFrmAusschalten();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::closeEvent(QCloseEvent *event) {
    // The window is never destroyed by the user, only hidden.
    DiesesFrmAusschalten();
    // Ignored so Qt's own close handling goes no further; the window is already hidden by then.
    event->ignore();
}

void frmAbout::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    qm::fixOuterSize(this, kWidth, kHeight);
}
