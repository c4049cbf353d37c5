/*
 * Looks up the main window's widgets, menus, actions and timer by object name so tests can drive
 * them directly. Each pointer is filled once, in the constructor, from the window's object tree;
 * objects that sit inside a dialog the window owns are passed over. The free functions below use
 * these pointers together with the window's "VerschiebeObjekt" and "BlinkZaehler" properties: they
 * read which object the arrow keys move, change it the way a user would, and step the blink timer
 * to a wanted count.
 */
#pragma once

#include "app/form1.h"
#include "app/icon_button.h"
#include "app/key_sink_edit.h"
#include "app/marker_label.h"
#include "app/picture_view.h"
#include "app/select_all_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>

// The main window's controls, found the Qt way: by their design names.
struct FormControls {
    // The window whose children are looked up; every other pointer stays null when it is null.
    Form1 *form = nullptr;
    QWidget *client = nullptr;
    QFrame *frameHaupt = nullptr;
    QFrame *Frame1 = nullptr;
    QFrame *Frame2 = nullptr;
    QGroupBox *frmAchsen = nullptr;
    QGroupBox *frameHelp = nullptr;
    PictureView *imgBild = nullptr;
    MarkerLabel *lblXAchse = nullptr;
    MarkerLabel *lblXTick = nullptr;
    MarkerLabel *lblYAchse = nullptr;
    MarkerLabel *lblYTick = nullptr;
    QFrame *PicDummy = nullptr;
    QLabel *Label6 = nullptr;
    QTimer *Timer1 = nullptr;
    QLabel *lblpfad = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    SelectAllEdit *txtStartX = nullptr;
    SelectAllEdit *txtEndeX = nullptr;
    SelectAllEdit *txtStartY = nullptr;
    SelectAllEdit *txtEndeY = nullptr;
    QCheckBox *chkLogX = nullptr;
    QCheckBox *chkLogY = nullptr;
    SelectAllEdit *txtFormatX = nullptr;
    SelectAllEdit *txtFormatY = nullptr;
    QLabel *lblCoords = nullptr;
    QCheckBox *chkAchsenVerstecken = nullptr;
    IconButton *PicAchsen = nullptr;
    IconButton *picHelp = nullptr;
    IconButton *picSEM = nullptr;
    QFrame *frameSem = nullptr;
    QLineEdit *txtWinkel = nullptr;
    QLabel *lblKomp = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    KeySinkEdit *txtCoords = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdCls = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPlainTextEdit *txtErg = nullptr;
    QPlainTextEdit *txtAvg = nullptr;
    QPushButton *cmdAchsenClose = nullptr;
    QLabel *Label7 = nullptr;
    // Control arrays, each item found by arrayName with its index from 0.
    std::array<QLabel *, 2> ImgKlick{};
    std::array<QLabel *, 6> Picture1{};
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QPushButton *cmdHelpClose = nullptr;
    QMenu *mnuDatei = nullptr;
    QAction *mnuSaveSettings = nullptr;
    QAction *mnuLoadSettings = nullptr;
    QAction *mnuBildVonClipb = nullptr;
    QMenu *mnuAction = nullptr;
    QAction *mnuSwapAchse = nullptr;
    QAction *mnuCropAxes = nullptr;
    QMenu *mnuSettings = nullptr;
    QAction *mnuEinstellungen = nullptr;
    QAction *mnuFileAssoc = nullptr;
    QMenu *mnuLanguages = nullptr;
    std::array<QAction *, 2> mnuLanguage{};
    QMenu *mnuInfo = nullptr;
    QAction *mnuHelp = nullptr;
    QAction *mnuAbout = nullptr;

    // With a null window the constructor returns at once and leaves every pointer null. Otherwise
    // a control that cannot be found is reported with a warning and left null, so a test must
    // check a pointer before it uses it.
    explicit FormControls(Form1 *f) : form(f) {
        if (!f)
            return;
        client = find<QWidget>("client");
        frameHaupt = find<QFrame>("frameHaupt");
        Frame1 = find<QFrame>("Frame1");
        Frame2 = find<QFrame>("Frame2");
        frmAchsen = find<QGroupBox>("frmAchsen");
        frameHelp = find<QGroupBox>("frameHelp");
        imgBild = find<PictureView>("imgBild");
        lblXAchse = find<MarkerLabel>("lblXAchse");
        lblXTick = find<MarkerLabel>("lblXTick");
        lblYAchse = find<MarkerLabel>("lblYAchse");
        lblYTick = find<MarkerLabel>("lblYTick");
        PicDummy = find<QFrame>("PicDummy");
        Label6 = find<QLabel>("Label6");
        Timer1 = find<QTimer>("Timer1");
        lblpfad = find<QLabel>("lblpfad");
        Label1 = find<QLabel>("Label1");
        Label2 = find<QLabel>("Label2");
        Label3 = find<QLabel>("Label3");
        Label4 = find<QLabel>("Label4");
        Label5 = find<QLabel>("Label5");
        txtStartX = find<SelectAllEdit>("txtStartX");
        txtEndeX = find<SelectAllEdit>("txtEndeX");
        txtStartY = find<SelectAllEdit>("txtStartY");
        txtEndeY = find<SelectAllEdit>("txtEndeY");
        chkLogX = find<QCheckBox>("chkLogX");
        chkLogY = find<QCheckBox>("chkLogY");
        txtFormatX = find<SelectAllEdit>("txtFormatX");
        txtFormatY = find<SelectAllEdit>("txtFormatY");
        lblCoords = find<QLabel>("lblCoords");
        chkAchsenVerstecken = find<QCheckBox>("chkAchsenVerstecken");
        PicAchsen = find<IconButton>("PicAchsen");
        picHelp = find<IconButton>("picHelp");
        picSEM = find<IconButton>("picSEM");
        frameSem = find<QFrame>("frameSem");
        txtWinkel = find<QLineEdit>("txtWinkel");
        lblKomp = find<QLabel>("lblKomp");
        Label10 = find<QLabel>("Label10");
        Label11 = find<QLabel>("Label11");
        Label12 = find<QLabel>("Label12");
        txtCoords = find<KeySinkEdit>("txtCoords");
        cmdAdd = find<QPushButton>("cmdAdd");
        cmdCls = find<QPushButton>("cmdCls");
        cmdCopy = find<QPushButton>("cmdCopy");
        txtErg = find<QPlainTextEdit>("txtErg");
        txtAvg = find<QPlainTextEdit>("txtAvg");
        cmdAchsenClose = find<QPushButton>("cmdAchsenClose");
        Label7 = find<QLabel>("Label7");
        // Each item's name is chosen by arrayName, so "ImgKlick0" and "ImgKlick_0" are both
        // accepted.
        for (std::size_t i = 0; i < ImgKlick.size(); ++i)
            ImgKlick[i] = find<QLabel>(arrayName("ImgKlick", i));
        for (std::size_t i = 0; i < Picture1.size(); ++i)
            Picture1[i] = find<QLabel>(arrayName("Picture1", i));
        Label8 = find<QLabel>("Label8");
        Label9 = find<QLabel>("Label9");
        cmdHelpClose = find<QPushButton>("cmdHelpClose");
        mnuDatei = find<QMenu>("mnuDatei");
        mnuSaveSettings = find<QAction>("mnuSaveSettings");
        mnuLoadSettings = find<QAction>("mnuLoadSettings");
        mnuBildVonClipb = find<QAction>("mnuBildVonClipb");
        mnuAction = find<QMenu>("mnuAction");
        mnuSwapAchse = find<QAction>("mnuSwapAchse");
        mnuCropAxes = find<QAction>("mnuCropAxes");
        mnuSettings = find<QMenu>("mnuSettings");
        mnuEinstellungen = find<QAction>("mnuEinstellungen");
        mnuFileAssoc = find<QAction>("mnuFileAssoc");
        mnuLanguages = find<QMenu>("mnuLanguages");
        for (std::size_t i = 0; i < mnuLanguage.size(); ++i)
            mnuLanguage[i] = find<QAction>(arrayName("mnuLanguage", i));
        mnuInfo = find<QMenu>("mnuInfo");
        mnuHelp = find<QAction>("mnuHelp");
        mnuAbout = find<QAction>("mnuAbout");
    }

private:
    // Items of a control array are named with their index, after an underscore or without one.
    QString arrayName(const char *base, std::size_t i) const {
        // For example, base "Picture1" and index 2 give "Picture12" here and "Picture1_2" on the
        // next line.
        const QString plain = QLatin1String(base) + QString::number(i);
        const QString underscored = QLatin1String(base) + QLatin1Char('_') + QString::number(i);
        // The plain form wins if any object at all has that name, of any type and anywhere below
        // the window, including inside dialogs. When neither form exists, the underscored one is
        // returned, and find then warns with that name.
        return form->findChild<QObject *>(plain) ? plain : underscored;
    }
    // The main window's own object of that name, never one of a dialog it owns.
    template <class T> T *find(const QString &name) const {
        // findChildren searches the whole tree below the window, so a control and a dialog's
        // control of the same name may both be returned. The first one that passes the dialog test
        // below is taken.
        for (T *candidate : form->findChildren<T *>(name)) {
            bool inDialog = false;
            // The walk goes from the candidate's parent up to the window. If any ancestor on the
            // way is a QDialog, the candidate belongs to that dialog; the candidate's own type is
            // not checked.
            for (QObject *o = candidate->parent(); o && o != form; o = o->parent())
                inDialog = inDialog || qobject_cast<QDialog *>(o) != nullptr;
            if (!inDialog)
                return candidate;
        }
        // Reached when no object of that name and type exists outside dialogs.
        qWarning("no control %s in the main window", qPrintable(name));
        return nullptr;
    }
};

// The object the arrow keys move now: lblXAchse, lblYAchse or imgBild.
inline QWidget *activeObject(const FormControls &c) {
    // The window names the active object in this property. It is compared with each widget's
    // object name, so all three pointers must be non-null here.
    const QString name = c.form->property("VerschiebeObjekt").toString();
    for (QWidget *w : {static_cast<QWidget *>(c.lblXAchse), static_cast<QWidget *>(c.lblYAchse),
                       static_cast<QWidget *>(c.imgBild)})
        if (w->objectName() == name)
            return w;
    // The property names none of the three widgets.
    return nullptr;
}

// Makes `target` the active object as a user would: a right-button press on the picture (which
// adds no point), or the swap command until the wanted axis is active.
inline void setActiveObject(const FormControls &c, QWidget *target) {
    // A right-button press and release at the picture's centre makes it active without adding a
    // point.
    if (target == c.imgBild) {
        const QPoint middle = c.imgBild->rect().center();
        QTest::mousePress(c.imgBild, Qt::RightButton, Qt::NoModifier, middle);
        QTest::mouseRelease(c.imgBild, Qt::RightButton, Qt::NoModifier, middle);
        return;
    }
    // The swap command is called at most twice, and the loop stops as soon as the target is
    // active. If it is still not active after two swaps, the function returns without an error, so
    // a caller should check activeObject afterwards.
    for (int i = 0; i < 2 && activeObject(c) != target; ++i)
        c.form->mnuSwapAchse_Click();
}

// Lets the blink timer step until its counter reads `count`.
inline void setBlinkCount(const FormControls &c, float count) {
    // Timer1_Timer is called directly, not through the QTimer, so no event loop is needed. The
    // counter is compared for exact float equality. A count the counter never hits exactly ends
    // the loop after 1001 calls, with the counter left at some other value.
    for (int i = 0; i < 1001 && c.form->property("BlinkZaehler").toFloat() != count; ++i)
        c.form->Timer1_Timer();
}
