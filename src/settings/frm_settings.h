#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ClickLabel;
class SettingsHost;

// The settings dialog. Its controls are the program's settings store: the other windows read
// them whenever they need a setting, and a project writes into them. Every change of a text box
// is checked at once, so a reader always finds a whole number in range. Closing only hides it.
class frmSettings : public QDialog {
    Q_OBJECT
public:
    // `pdfSettingsPath` is where the resolution of PDF pages is kept.
    explicit frmSettings(SettingsHost *host,
                         const QString &pdfSettingsPath = defaultPdfSettingsPath());

    // --- the settings store ---
    QLineEdit *txtAchsendicke = nullptr;      // marker thickness, 1 to 15, 14 twips each
    QLineEdit *txtAchsenfarbe = nullptr;      // marker colour, palette index 0 to 15
    QLineEdit *txtMausCursorBild = nullptr;   // pointer number over the picture, 1 to 15
    QLineEdit *txtMausCursorAchsen = nullptr; // pointer number over the markers, 1 to 15
    QCheckBox *chkBildStretch = nullptr;      // the picture fills its area whatever its aspect

    // What the boxes hold until the user or a project changes them; the owner reads these
    // while the dialog has not been made yet.
    static constexpr int kDefaultAxisThickness = 2;
    static constexpr int kDefaultAxisColour = 12;
    static constexpr int kDefaultPicturePointer = 2;
    static constexpr int kDefaultAxesPointer = 5;
    static constexpr bool kDefaultStretchPicture = false;

    // The settings as whole numbers; the checks keep every text a valid one.
    int axisThickness() const;
    int axisColour() const;
    int picturePointer() const;
    int axesPointer() const;
    bool stretchPicture() const;

    // --- the rest of the dialog, named as in the window design ---
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    std::array<QLabel *, 7> Label{};
    std::array<ClickLabel *, 5> lblDummyAchsen{}; // bordered boxes around the bars
    std::array<ClickLabel *, 5> lblAchsenDicke{}; // thickness bars 1 to 5
    std::array<ClickLabel *, 16> lblDummyFarben{};
    // Items 0, 1 and 9 only: the arrow, the cross-hair and the up arrow (pointers 1, 2, 10).
    std::array<ClickLabel *, 10> picCursors{};
    std::array<ClickLabel *, 10> picCursorsAchsen{};
    QPushButton *cmdStandard = nullptr;
    ClickLabel *ImgXgleichY = nullptr;
    ClickLabel *ImgYgleichX = nullptr;
    QPushButton *cmdAchsenHerstelen = nullptr;
    // Not a project setting: the resolution PDF pages are drawn at, kept in its own file from
    // one run to the next and read when a page is opened.
    QLabel *lblPdfResolution = nullptr;
    QSpinBox *spnPdfResolution = nullptr;

    // Hides the dialog and gives the main window back to the user.
    void DiesesFrmAusschalten();
    // Key-down of the four text boxes: F1 toggles the dialog through the main window.
    void KeyCodeEreigniss(int KeyCode);
    // Clears the stretch box when the main picture is not shown stretched.
    void DatenHolen();
    // Redraws the thickness bars (the present one marked in the blink colour) and the colours.
    void Aktualisieren();
    // The dialog's texts in the current language; empty texts when the file has none.
    void SpracheEinstellen();
    void cmdStandard_Click();

    // Equal-scale axes: the X axis takes the Y axis' length, or the other way round; both
    // switch the stretching of the picture off.
    void CropXGleichY();
    void CropYGleichX();
    // The four markers back to the places the start-up gave them.
    void cmdAchsenHerstelen_Click();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    static QString defaultPdfSettingsPath();
    void createControls();
    void connectControls();
    // Key preview: the dialog sees every key before the control that has the focus.
    bool Form_KeyDown(int KeyCode);
    // The checks of a settings box; `replacement` stands in for a text that is no number or
    // out of minimum..15.
    void checkBox(QLineEdit *box, const QString &replacement, int minimum);
    void txtAchsendicke_Change();
    void txtAchsenfarbe_Change();

    SettingsHost *m_host;
    QString m_pdfSettingsPath;
};
