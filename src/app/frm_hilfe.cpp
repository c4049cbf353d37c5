/*
 * Builds a fixed-size help dialog from labels placed in twips: six key-cap pictures drawn at
 * double density, two bold captions, two boxed explanation texts and the loupe line. Only the
 * loupe line is replaced by applyLanguage. Escape hides the window, and every other key goes to
 * the dialog's usual handling.
 */
#include "app/frm_hilfe.h"

#include "common/ui/drawings.h"
#include "common/ui/key_codes.h"
#include "common/ui/placement.h"
#include "common/ui/twips.h"
#include "lang/language_lookup.h"

#include <QKeyEvent>
#include <QLabel>

namespace tw = qm::twips;

namespace {

// Makes a plain-text label anchored top-left and places it at left, top, width and height given in
// twips.
QLabel *placedLabel(QWidget *parent, const char *name, float l, float t, float w, float h) {
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tw::setRect(label, {l, t, w, h});
    return label;
}

} // namespace

frmHilfe::frmHilfe(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHilfe"));
    setWindowTitle(QStringLiteral("Hilfe"));
    // A tool window has no taskbar entry; the fixed size leaves nothing to minimise or maximise.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    qm::useDesignFont(this);
    // Width and height are given in twips and turned into pixels for this widget by tw::toPixels.
    setFixedSize(tw::toPixels(this, 6345), tw::toPixels(this, 4890));

    constexpr qreal dpr = 2.0; // drawn for high-density screens, shown scaled down elsewhere
    struct KeyCap {
        int index;
        float l, t, w, h;
    };
    // The entries are listed in screen order, not by index, and each label is stored at
    // Picture1[index], so the index alone decides which key is drawn. For example, index 4 at
    // 1440, 960 sits under the up key at 1440, 480 and gets the down arrow.
    for (const KeyCap &k : {KeyCap{0, 1440, 480, 495, 495}, KeyCap{1, 960, 960, 495, 495},
                            KeyCap{4, 1440, 960, 495, 495}, KeyCap{2, 1920, 960, 495, 495},
                            KeyCap{5, 5040, 480, 645, 975}, KeyCap{3, 3480, 960, 1425, 495}}) {
        const QByteArray name = "Picture1_" + QByteArray::number(k.index);
        QLabel *cap = placedLabel(this, name.constData(), k.l, k.t, k.w, k.h);
        switch (k.index) {
        case 0:
            cap->setPixmap(qm::drawings::keyArrow(Qt::UpArrow, dpr));
            break;
        case 1:
            cap->setPixmap(qm::drawings::keyArrow(Qt::LeftArrow, dpr));
            break;
        case 2:
            cap->setPixmap(qm::drawings::keyArrow(Qt::RightArrow, dpr));
            break;
        case 3:
            // The space bar picture takes the label's width, which placedLabel has already set
            // from the 1425-twip width, so this must come after the placement.
            cap->setPixmap(qm::drawings::keySpace(cap->width(), dpr));
            break;
        case 4:
            cap->setPixmap(qm::drawings::keyArrow(Qt::DownArrow, dpr));
            break;
        // Index 5 is the only index left, the tall Enter key.
        default:
            cap->setPixmap(qm::drawings::keyEnter(dpr));
            break;
        }
        Picture1[k.index] = cap;
    }

    Label2 = placedLabel(this, "Label2", 840, 1560, 1575, 855);
    Label2->setText(QStringLiteral("Shift, Ctrl, Crtrl + Shift"));
    Label3 = placedLabel(this, "Label3", 3720, 1560, 1575, 855);
    Label3->setText(QStringLiteral("Space, Enter"));
    // The font is taken from the label, which inherits the dialog's design font, so only boldness
    // and size differ from it.
    for (QLabel *l : {Label2, Label3}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(13.5);
        l->setFont(f);
        l->setWordWrap(true);
    }

    Label1 = placedLabel(this, "Label1", 360, 2520, 2655, 2055);
    Label1->setText(
        QStringLiteral("Pfeiltasten bewegen entweder blinkende Achsen\r\n"
                       "oder den Mauscursor (wenn man vorher ins Bild klickt) \r\n"
                       "um kleinerere Schritte zu machen, lässt man während dem Klicken "
                       "folgende Tasten gedrückt:\r\n"
                       "Shift, Ctrl oder Ctrl + Shift\r\n"
                       "(jeweils steigende Genauigkeit)"));
    Label4 = placedLabel(this, "Label4", 3480, 2520, 2655, 2055);
    Label4->setText(QStringLiteral("Leer oder Enter fügen den Punkt unter dem Mauszeiger hinzu, so "
                                   "kann man sich das Klicken sparen..."));
    lblLupe = placedLabel(this, "lblLupe", 360, 30, 5700, 420);
    lblLupe->setWordWrap(true);
    lblLupe->setText(QStringLiteral("F6 oder L: Lupe; ein Klick darin setzt auf 1/8 Pixel genau. "
                                    "\u201EAuf Marker einrasten\u201C nimmt die Markermitte."));
    // The two explanation texts are framed and filled with the window colour so they read as
    // boxes, and word wrap keeps the long lines inside the 2655-twip width.
    for (QLabel *l : {Label1, Label4}) {
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setAutoFillBackground(true);
        l->setBackgroundRole(QPalette::Window);
        l->setWordWrap(true);
    }
}

void frmHilfe::applyLanguage(qint16 index) {
    const QString text = qm::lang::MeldungLaden(QStringLiteral("[lblLupe.Caption]"), index);
    // Without a text in the file the line keeps the one it has.
    if (!text.isEmpty())
        lblLupe->setText(text);
}

// Escape, mapped through the virtual-key table, hides the dialog and is not passed on, so the
// dialog is kept for the next showing.
void frmHilfe::keyPressEvent(QKeyEvent *event) {
    if (qm::keys::virtualKey(event->key()) == qm::keys::Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}
