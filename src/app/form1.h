#pragma once

#include "calibration/calibration.h"
#include "lang/language_lookup.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class IconButton;
class KeySinkEdit;
class MarkerLabel;
class PictureView;
class SelectAllEdit;
class frmSettings;
class frmAbout;
class frmHilfe;
class frmFileAssociation;

// The main window: the place where the controls live and the handlers are wired. The work is
// done by the subsystem code it calls.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    // The start-up; `commandLine` is the whole argument text, passed on unchanged.
    void Form_Load(const QString &commandLine);

    // Outer size and place of the window, in twips.
    float formWidth() const;
    float formHeight() const;
    float formLeft() const;
    float formTop() const;
    void setFormWidth(float v);
    void setFormHeight(float v);
    void setFormLeft(float v);
    void setFormTop(float v);
    // 0 normal, 1 minimised, 2 maximised.
    int windowStateValue() const;
    void setWindowStateValue(int state);

    // The layout of the panels and the picture.
    void Form_Resize();
    void HaupframeZeigen();
    void SettingsEinstellen();

    // Calibration.
    void AchsenLängenAnpassen();
    void KommaDurchPunktErsetzenTXTboxes();
    qm::Markers markers() const;
    void setMarkers(const qm::Markers &m);

    // Picture input.
    void BildOderQLMLaden(const QString &Datei);
    void BildInImgBildEinfügen(const QString &path);
    void BildAusClipboardEinfügen();
    void openPictureDialog();

    // The project beside the picture.
    void ProjektSpeichern();
    void ProjektLaden(const QString &path);

    // The settings store; created hidden at the first reading.
    frmSettings *settingsStore();
    // The About window; created hidden when first needed, never destroyed.
    frmAbout *aboutWindow();

    // ---- axis markers, blink, active object (app/form1_markers.cpp) ----
    void ObjektZiehen(MarkerLabel *marker, float X, float Y);
    void BewegeTick(const QString &tick);
    void SwitchVerschiebeObjekte();
    void mnuSwapAchse_Click();
    void Timer1_Timer();
    void AchsenVerstecken(int v);
    // markers: begin
    // markers: end

    // ---- keyboard control (app/form1_keyboard.cpp) ----
    void TasteAufForm(int KeyCode, int Shift);
    void VerschiebenMitPfeiltasten(int KeyCode, QWidget *Obj, int faktor);
    // keyboard: begin
    // keyboard: end

    // ---- two-click axes and help (app/form1_modes.cpp) ----
    void AchsenKlickAnschalten();
    void HelpAnschalten();
    void imgBild_MouseDown(Qt::MouseButton Button, float X, float Y);
    void mnuHelp_Click();
    // modes: begin
    // The help window once it has been shown; nullptr before.
    frmHilfe *helpWindow() const;
    QPointer<frmHilfe> m_hilfe;
    // modes: end

    // ---- point list, statistics, tilt correction (app/form1_point_list.cpp) ----
    void cmdAdd_Click();
    void cmdCls_Click();
    void cmdCopy_Click();
    void SEM_AnAusschalten();
    // point list: begin
    // point list: end

    // ---- language (lang/form1_language.cpp) ----
    void SpracheAusgewählt(int SprachIndex);
    void SpracheEinstellen();
    void mnuLanguage_Click(int Index);
    // language: begin
    // language: end

    // ---- settings dialog and equal-scale axes (settings/form1_settings.cpp) ----
    void mnuEinstellungen_Click();
    void frmSettingsEinAus();
    void mnuCropAxes_Click();
    // settings: begin
    // settings: end

    // ---- shell integration and About (shell/form1_shell.cpp, about/form1_about.cpp) ----
    void DateienVerknüpfen();
    void mnuFileAssoc_Click();
    void mnuAbout_Click();
    // shell: begin
    // The association dialog while it exists; its close box discards it.
    QPointer<frmFileAssociation> fileAssociationDialog;
    // shell: end

    // --- controls, named as in the window design ---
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

    // --- state of the window ---
    qint16 AchsenDurchKlick = 0; // 0 false, -1 true
    qint16 HelpModus = 0;
    qint16 SEMmodus = 0;
    float AchsenKlick = 0;
    qint32 BildPixelBreite = 0;
    qint32 BildPixelHoehe = 0;
    bool ZiehModus = false;
    float GreifX = 0;
    qint32 GreifY = 0;
    QWidget *VerschiebeObjekt = nullptr; // lblXAchse, lblYAchse or imgBild
    float BlinkZaehler = 0;

    // The text of a multi-line box with CR LF line ends, as the files and the clipboard hold it.
    static QString boxText(const QPlainTextEdit *box);
    static void setBoxText(QPlainTextEdit *box, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createMenus();
    void connectHandlers();
    // Each subsystem wires its own handlers.
    void connectMarkers();
    void connectKeyboard();
    void connectModes();
    void connectPointList();
    void connectLanguage();
    void connectSettings();
    void connectProject();
    void connectShell();

    // Readout.
    void imgBild_MouseMove(float X, float Y);
    void chkLog_Click(QCheckBox *box, QLineEdit *format);

    void applyWindowGeometry();

    struct WindowTwips {
        float width = 12690, height = 9435, left = 2370, top = 1440;
        QRect frame; // the frame geometry they produced; stale when it differs
    } m_window;

    QPointer<frmSettings> m_settings;
    QPointer<frmAbout> m_about;
    // Language texts for the About window, put on it when it is first made.
    std::vector<std::pair<qm::lang::LanguageKey, QString>> m_aboutTexts;
};
