#pragma once

#include "calibration/calibration.h"
#include "lang/language_lookup.h"
#include "picture/picture_document.h"
#include "settings/settings_host.h"
#include "storage/project_file.h"

#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <array>
#include <optional>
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
class LoupeLink;
class frmExtract;
class frmPages;
namespace qm {
class PlotMapping;
struct PlotValue;
class PdfDocument;
enum class PdfStatus;
} // namespace qm

// The main window: the place where the controls live and the handlers are wired. The work is
// done by the subsystem code it calls.
class Form1 : public QMainWindow, public SettingsHost {
    Q_OBJECT
    // The window's state, readable for tools and tests by name; it changes only through events.
    Q_PROPERTY(QString VerschiebeObjekt READ activeObjectName)
    Q_PROPERTY(int AchsenDurchKlick READ achsenDurchKlick)
    Q_PROPERTY(int HelpModus READ helpModus)
    Q_PROPERTY(int SEMmodus READ semModus)
    Q_PROPERTY(float AchsenKlick READ achsenKlick)
    Q_PROPERTY(bool ZiehModus READ ziehModus)
    Q_PROPERTY(float BlinkZaehler READ blinkZaehler)
    Q_PROPERTY(int BildPixelBreite READ bildPixelBreite)
    Q_PROPERTY(int BildPixelHoehe READ bildPixelHoehe)
    Q_PROPERTY(double levelAngle READ levelAngle)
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
    void Form_Resize() override;
    void HaupframeZeigen();
    void SettingsEinstellen();

    // Calibration.
    void AchsenLängenAnpassen();
    void KommaDurchPunktErsetzenTXTboxes();
    qm::Markers markers() const override;
    void setMarkers(const qm::Markers &m) override;

    // Picture input.
    void BildOderQLMLaden(const QString &Datei);
    // False when a picture named by path cannot be read: then nothing changed and a message
    // named the file.
    bool BildInImgBildEinfügen(const QString &path);
    // The most pixels the window can show a picture in: its screen's, in device pixels.
    QSize screenPixels() const;
    // A key a tool window (loupe, Extract) did not use, handled as one pressed here.
    void toolWindowKey(QKeyEvent *event);
    void BildAusClipboardEinfügen();
    void openPictureDialog();

    // The project beside the picture.
    void ProjektSpeichern();
    // openedPicture: the picture the user opened, whose companion project path is; it is loaded
    // when the project names no picture or one that does not exist. False when the project
    // could not be read: then nothing changed.
    bool ProjektLaden(const QString &path, const QString &openedPicture = QString());

    // The settings store; created hidden at the first reading.
    frmSettings *settingsStore();
    // The About window; created hidden when first needed, never destroyed.
    frmAbout *aboutWindow();
    // The help window once it has been shown; nullptr before.
    frmHilfe *helpWindow() const;

    // Axis markers, blink, active object.
    void BewegeTick(const QString &tick);
    void SwitchVerschiebeObjekte();
    void mnuSwapAchse_Click();
    void Timer1_Timer();
    void AchsenVerstecken(int v);

    // Keyboard control.
    void TasteAufForm(int KeyCode, int Shift);

    // Two-click axes and help.
    void AchsenKlickAnschalten();
    void HelpAnschalten();
    void mnuHelp_Click();

    // Point list, statistics, tilt correction.
    void cmdAdd_Click();
    void cmdCls_Click();
    void cmdCopy_Click();
    void SEM_AnAusschalten();

    // Language.
    void SpracheAusgewählt(int SprachIndex);
    void SpracheEinstellen();
    void mnuLanguage_Click(int Index);

    // Settings dialog and equal-scale axes.
    void mnuEinstellungen_Click();
    void frmSettingsEinAus() override;
    void mnuCropAxes_Click();

    // Levelling: the chart's turn in the picture as loaded (degrees, as qm::LevelTurn has it)
    // by which the window shows it turned back; 0 for the picture as loaded.
    double levelAngle() const;

    // Shell integration and About.
    void DateienVerknüpfen();
    void mnuFileAssoc_Click();
    void mnuAbout_Click();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // SettingsHost.
    void setMarkerColour(const QColor &colour) override;
    QWidget *hostWindow() override { return this; }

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

    // Markers.
    void ObjektZiehen(MarkerLabel *marker, float X, float Y);
    void markerPressed(MarkerLabel *axis, float X, float Y);
    void markerMoved(MarkerLabel *marker, float X, float Y);
    void VerschiebenMitPfeiltasten(int KeyCode, QWidget *Obj, int faktor);
    void imgBild_MouseDown(Qt::MouseButton Button, float X, float Y);

    // A press on the picture at X, Y (twips relative to imgBild): on imgBild itself, or a click
    // made through the loupe.
    struct PicturePress {
        Qt::MouseButton button = Qt::LeftButton;
        float X = 0;
        float Y = 0;
        bool fromLoupe = false;
    };
    // What a press on the picture means, decided for every mode in this one place.
    void pressOnPicture(PicturePress press);
    // Moves the press onto the centre of the marker under it while "Snap to marker" is ticked.
    void snapPress(PicturePress &press);
    // One click of the two-click axes.
    void axisClick(float X, float Y);

    // Levelling.
    void createLevelling();
    void applyLevellingLanguage();
    // The caption: title and version, and the angle (or the prompt while levelling by clicks).
    void showCaption();
    // A new picture in the window: it is its own unlevelled picture, at angle 0.
    void pictureReplaced();
    void startLevelling();
    void cancelLevelling();
    // One of the two clicks on a line that should be horizontal (or vertical).
    void levelClick(const PicturePress &press);
    void levelAutomatically();
    // Shows the picture as loaded turned back by `degrees`; beyond the levelling range a
    // message, and false with nothing changed.
    bool setLevelAngle(double degrees);

    // Extraction of all markers like a clicked one, or of a followed curve (form1_extraction.cpp).
    enum class PictureDrag { None, PlotArea, RemoveBox };
    void createExtraction();
    void applyExtractionLanguage();
    // The Extract window, made when first needed.
    frmExtract *extractWindow();
    void toggleExtractWindow();
    // While the Extract window is shown, a left press on the picture extracts.
    bool extracting() const;
    void extractAt(const PicturePress &press);
    // Appends the points' lines to txtErg in the given order, with one statistics recompute.
    void appendExtraction(const std::vector<std::pair<QPointF, qm::PlotValue>> &points);
    void undoExtraction();
    // The next drag on the picture sets the plot area or removes found points.
    void awaitPictureDrag(PictureDrag kind);
    void pictureDragMoved(float X, float Y);
    void pictureReleased(Qt::MouseButton button, float X, float Y);
    void removeExtractionInBox(const QRectF &box);
    // Gives up waiting for a box to be dragged.
    void clearExtractionDrag();
    // Forgets the last extraction and its rings.
    void clearExtraction();
    void showExtractionRings();
    void extractionStatus(const QString &text);
    // The picture pixels searched: the dragged box, else the rectangle the axis markers span.
    QRect plotArea() const;

    // Readout.
    void imgBild_MouseMove(float X, float Y);
    // The readout caption at X, Y (twips relative to imgBild) as the controls stand now.
    std::optional<QString> readoutAt(float X, float Y) const;
    // The mapping between picture positions and values as the controls stand now.
    qm::PlotMapping plotMapping() const;
    // The loupe's link to imgBild, made with the menus; its window is made when first shown.
    void createLoupe();
    void chkLog_Click(QCheckBox *box, QLineEdit *format);

    // The statistics of the list as the controls stand now, shown in txtAvg.
    QString statistics() const;
    void showStatistics();
    // The tilt factor of txtWinkel in lblKomp.
    void showTiltFactor();

    void applyWindowGeometry();
    // The settings as the dialog holds them, or its defaults while it has not been made: the
    // start builds no dialog nobody opened.
    int axisThickness() const;
    int axisColour() const;
    int picturePointer() const;
    int axesPointer() const;
    bool stretchPicture() const;
    // The outer window sizes in twips a stored project may set: from the smallest that still
    // shows the top panel's and the list panel's controls up to the largest available screen.
    QSizeF smallestUsableSize() const;
    QSizeF largestUsableSize() const;
    // The least outer height in twips at which every marker lies whole in the window's sight.
    float heightShowingMarkers() const;
    // Lays the window out for the picture m_picture now holds and hands it to the loupe.
    void showPicture();
    // Applies a read project; its picture is loaded unless the project names none.
    void applyProject(const qm::ProjectRead &r, const QString &path, const QString &openedPicture);

    // PDF pages (form1_pdf.cpp). True when `path` is a PDF, which then opens in the background:
    // the page chooser first for more than one page.
    bool openPdf(const QString &path);
    // The page chosen of the opened `document`: its project when it has one, else the page at
    // the settings' resolution.
    void pdfPageChosen(std::shared_ptr<const qm::PdfDocument> document, const QString &path,
                       int page);
    // Renders `page` of the PDF at `path` in the background (opening `document` first when it is
    // empty) and shows it; then applies `project` (read from `projectPath`) when given. A failure
    // shows its message and changes nothing.
    void startPdfPage(std::shared_ptr<const qm::PdfDocument> document, const QString &path,
                      int page, int dpi, std::shared_ptr<const qm::ProjectRead> project = {},
                      const QString &projectPath = QString());
    void pdfFailed(qm::PdfStatus status, const QString &path, int page, int dpi);

    // Property readers.
    QString activeObjectName() const;
    int achsenDurchKlick() const { return AchsenDurchKlick; }
    int helpModus() const { return HelpModus; }
    int semModus() const { return SEMmodus; }
    float achsenKlick() const { return AchsenKlick; }
    bool ziehModus() const { return ZiehModus; }
    float blinkZaehler() const { return BlinkZaehler; }
    int bildPixelBreite() const { return BildPixelBreite; }
    int bildPixelHoehe() const { return BildPixelHoehe; }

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
    QAction *mnuLevel = nullptr;
    QAction *mnuLevelAuto = nullptr;
    QAction *mnuLevelUndo = nullptr;
    QAction *mnuExtract = nullptr;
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
    // txtAvg got the focus by a click whose release is still to come.
    bool m_avgClickFocus = false;

    QPointer<frmHilfe> m_hilfe;
    // The picture shown in imgBild with its own pixels, which the loupe and snapping read.
    qm::PictureDocument m_picture;
    LoupeLink *m_loupe = nullptr;
    // The picture as loaded, which levelling turns afresh at every change of the angle.
    qm::PictureDocument m_unlevelled;
    double m_levelAngle = 0;
    // Waiting for the clicks on a line; the first one made, in picture pixels.
    bool m_levelling = false;
    std::optional<QPointF> m_levelFirst;
    QPointer<frmExtract> m_extract;
    // The last extraction: its points (picture pixels) and the lines appended for them.
    struct Extraction {
        std::vector<QPointF> points;
        QStringList lines;
    } m_extraction;
    PictureDrag m_dragFor = PictureDrag::None;
    std::optional<QPointF> m_dragStart; // picture pixels
    std::optional<QRectF> m_plotAreaBox;
    // The page and resolution of the PDF shown; no page for a picture.
    std::optional<int> m_pdfPage;
    int m_pdfDpi = qm::kDefaultPdfDpi;
    // Counts the opening of pictures; a PDF result that arrives after a newer one is dropped.
    quint64 m_pdfRequest = 0;
    QPointer<frmPages> m_pages;
    // The association dialog while it exists; its close box discards it.
    QPointer<frmFileAssociation> fileAssociationDialog;

    struct WindowTwips {
        float width = 12690, height = 9435, left = 2370, top = 1440;
        QRect frame; // the frame geometry they produced; stale when it differs
    } m_window;

    QPointer<frmSettings> m_settings;
    QPointer<frmAbout> m_about;
    // Language texts for the About window, put on it when it is first made.
    std::vector<std::pair<qm::lang::LanguageKey, QString>> m_aboutTexts;
};
