/*
 * Builds and lays out the main window. The constructor places every control at its design position
 * in twips, adds the menus and the other parts, connects the handlers and applies the stored
 * window geometry; Form_Load then finishes start-up: settings, marker sizes from the axis
 * thickness, the markers' starting positions in Module1::AchsenStartPos, the picture or project
 * from the command line, and the timer. The window's size and place are kept in m_window as twips,
 * and the form getters return those stored values while the real frame still matches the one last
 * applied, so pixel rounding does not creep into them; each setter rebuilds m_window and applies
 * it again. Form_Resize lays out the panels and the picture from the window size on every resize,
 * and the settings and About windows are made only when first asked for.
 */
#include "app/form1.h"

#include "about/frm_about.h"
#include "app/icon_button.h"
#include "app/key_sink_edit.h"
#include "app/marker_label.h"
#include "app/picture_view.h"
#include "app/program_style.h"
#include "app/select_all_edit.h"
#include "common/module1.h"
#include "common/numbers.h"
#include "common/program_info.h"
#include "common/ui/drawings.h"
#include "common/ui/lazy_pixmap.h"
#include "common/ui/placement.h"
#include "common/ui/twips.h"
#include "lang/text_targets.h"
#include "settings/frm_settings.h"
#include "storage/settings_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace tw = qm::twips;

namespace {

// A framed panel at a twip position, used for the main window's groups.
QFrame *panel(QWidget *parent, const char *name, float l, float t, float w, float h) {
    auto *f = qm::place(new QFrame(parent), name, l, t, w, h);
    f->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    return f;
}

// The key caps of the help panel by their index: up, left, right, space, down, enter.
QPixmap keyPicture(int index, int width, qreal dpr) {
    // Only the space cap depends on the width, as it is drawn as long as its label; index 5 and
    // any index outside 0 to 4 give the enter cap.
    switch (index) {
    case 0:
        return qm::drawings::keyArrow(Qt::UpArrow, dpr);
    case 1:
        return qm::drawings::keyArrow(Qt::LeftArrow, dpr);
    case 2:
        return qm::drawings::keyArrow(Qt::RightArrow, dpr);
    case 3:
        return qm::drawings::keySpace(width, dpr);
    case 4:
        return qm::drawings::keyArrow(Qt::DownArrow, dpr);
    default:
        return qm::drawings::keyEnter(dpr);
    }
}

// The program's icon for the title bar, the task bar and the window switcher, at the sizes
// desktops ask for; larger ones would start the painter's fill threads at every start.
QIcon programIcon() {
    QIcon icon;
    // QIcon picks the stored pixmap closest to each size a desktop asks for.
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(qm::drawings::appIcon(size));
    return icon;
}

} // namespace

Form1::Form1() {
    qm::useProgramStyle();
    setObjectName(QStringLiteral("Form1"));
    qm::useDesignFont(this);
    // The widgets must exist before connectHandlers connects their signals, and
    // applyWindowGeometry comes last so it measures the finished window's frame.
    createControls();
    createMenus();
    createLoupe();
    createLevelling();
    createExtraction();
    connectHandlers();
    applyWindowGeometry();
}

Form1::~Form1() = default;

void Form1::createControls() {
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // The design size of the whole working area; Form_Resize sets it from the window size
    // afterwards.
    frameHaupt = qm::place(new QFrame(client), "frameHaupt", 0, 0, 12690, 8735);

    Frame1 = panel(frameHaupt, "Frame1", 0, 0, 7815, 2052);
    Frame2 = panel(frameHaupt, "Frame2", 7800, 0, 2292, 8892);
    imgBild = qm::place(new PictureView(frameHaupt), "imgBild", 120, 2160, 7575, 5535);

    PicDummy = panel(frameHaupt, "PicDummy", 2160, 2520, 1932, 1452);
    Label6 =
        qm::designLabel(PicDummy, "Label6", QStringLiteral("nicht sichtbar"), 240, 600, 1572, 492);
    PicDummy->hide();

    // Frame1: axis values, patterns, readout, path and icon buttons.
    lblpfad = qm::designLabel(Frame1, "lblpfad", QString(), 120, 165, 7215, 255);
    lblpfad->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblpfad->setWordWrap(false);
    Label1 = qm::designLabel(Frame1, "Label1", QStringLiteral("Start X"), 120, 516, 492, 252);
    // The default axis ranges run from 0 to 100 on X and from 0 to 80 on Y.
    txtStartX =
        qm::place(new SelectAllEdit(QStringLiteral("0"), Frame1), "txtStartX", 720, 480, 852, 288);
    Label3 = qm::designLabel(Frame1, "Label3", QStringLiteral("Ende X"), 1692, 516, 732, 252);
    txtEndeX = qm::place(new SelectAllEdit(QStringLiteral("100"), Frame1), "txtEndeX", 2400, 480,
                         852, 288);
    Label2 = qm::designLabel(Frame1, "Label2", QStringLiteral("Start Y"), 120, 876, 492, 252);
    txtStartY =
        qm::place(new SelectAllEdit(QStringLiteral("0"), Frame1), "txtStartY", 720, 840, 852, 288);
    Label4 = qm::designLabel(Frame1, "Label4", QStringLiteral("Ende Y"), 1692, 876, 852, 252);
    txtEndeY =
        qm::place(new SelectAllEdit(QStringLiteral("80"), Frame1), "txtEndeY", 2400, 840, 852, 288);
    chkLogX =
        qm::place(new QCheckBox(QStringLiteral("log"), Frame1), "chkLogX", 3360, 528, 612, 252);
    chkLogY =
        qm::place(new QCheckBox(QStringLiteral("log"), Frame1), "chkLogY", 3360, 852, 612, 252);
    txtFormatX = qm::place(new SelectAllEdit(QStringLiteral("0.00"), Frame1), "txtFormatX", 4020,
                           516, 1212, 288);
    txtFormatY = qm::place(new SelectAllEdit(QStringLiteral("0.00"), Frame1), "txtFormatY", 4020,
                           828, 1212, 288);
    Label5 =
        qm::designLabel(Frame1, "Label5", QStringLiteral("Ausgabeformat zB: 0.00 oder 0.00e+0"),
                        5280, 480, 1095, 735);
    lblCoords = qm::designLabel(Frame1, "lblCoords", QString(), 120, 1320, 1995, 585);
    lblCoords->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The readout lets what lies beneath show through and offers no text selection or clicks of
    // its own.
    lblCoords->setAttribute(Qt::WA_TranslucentBackground);
    lblCoords->setWordWrap(false);
    lblCoords->setTextInteractionFlags(Qt::NoTextInteraction);
    chkAchsenVerstecken = qm::place(new QCheckBox(QStringLiteral("Achsen verstecken"), Frame1),
                                    "chkAchsenVerstecken", 2400, 1248, 2052, 372);
    // Each icon is drawn at the current pixel ratio; the requested size is ignored, so the drawing
    // decides its own size.
    PicAchsen =
        qm::place(new IconButton(
                      [](QSize, qreal dpr) { return qm::drawings::iconTwoClickAxes(dpr); }, Frame1),
                  "PicAchsen", 4200, 1200, 375, 330);
    PicAchsen->setToolTip(QStringLiteral("Achsen durch zwei Klicks festlegen"));
    picHelp = qm::place(
        new IconButton([](QSize, qreal dpr) { return qm::drawings::iconHelp(dpr); }, Frame1),
        "picHelp", 4680, 1200, 375, 330);
    picHelp->setToolTip(QStringLiteral("Hilfe anzeigen"));
    picSEM = qm::place(
        new IconButton([](QSize, qreal dpr) { return qm::drawings::iconTilt(dpr); }, Frame1),
        "picSEM", 5160, 1200, 375, 330);
    picSEM->setToolTip(QStringLiteral("Kipp-Winkel Korrektur (für SEM Bilder)"));

    frameSem = panel(Frame1, "frameSem", 6480, 480, 1575, 1455);
    Label10 = qm::designLabel(frameSem, "Label10", QStringLiteral("Kipp-Winkel Kompensation: AN"),
                              120, 240, 1335, 495);
    Label12 = qm::designLabel(frameSem, "Label12", QStringLiteral("Winkel"), 120, 720, 615, 195);
    Label11 = qm::designLabel(frameSem, "Label11", QStringLiteral("Faktor:"), 840, 720, 615, 195);
    txtWinkel =
        qm::place(new QLineEdit(QStringLiteral("45"), frameSem), "txtWinkel", 120, 960, 375, 285);
    lblKomp = qm::designLabel(frameSem, "lblKomp", QString(), 825, 1020, 615, 195);
    frameSem->hide();

    // Below Frame1's visible height: it holds the focus without being seen.
    txtCoords = qm::place(new KeySinkEdit(Frame1), "txtCoords", 120, 2280, 150, 288);

    // Frame2: the point list.
    cmdAdd =
        qm::place(new QPushButton(QStringLiteral("&Add"), Frame2), "cmdAdd", 120, 240, 612, 252);
    cmdCls =
        qm::place(new QPushButton(QStringLiteral("cl&s"), Frame2), "cmdCls", 840, 252, 372, 252);
    cmdCopy =
        qm::place(new QPushButton(QStringLiteral("&copy"), Frame2), "cmdCopy", 1320, 240, 492, 252);
    txtErg = qm::place(new QPlainTextEdit(Frame2), "txtErg", 120, 600, 2052, 7332);
    txtErg->setLineWrapMode(QPlainTextEdit::NoWrap);
    // txtErg keeps both scroll bars at all times, so its usable area does not change as lines are
    // added.
    txtErg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtErg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAvg = qm::place(new QPlainTextEdit(Frame2), "txtAvg", 120, 8040, 2052, 732);
    txtAvg->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Three short lines; scroll bars would cover them.
    txtAvg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAvg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The two-click panel and the help panel lie over Frame2 while their mode is on.
    frmAchsen = qm::place(new QGroupBox(QStringLiteral("Achsen Modus"), frameHaupt), "frmAchsen",
                          10200, 240, 2295, 5415);
    cmdAchsenClose = qm::place(new QPushButton(QStringLiteral("x"), frmAchsen), "cmdAchsenClose",
                               1980, 165, 195, 270);
    Label7 = qm::designLabel(frmAchsen, "Label7", QStringLiteral("zwei Klicks erwartet"), 120, 420,
                             2055, 375);
    for (int k = 0; k < 2; ++k) {
        // Both hints are drawn only when shown, at the window's pixel ratio of that moment; the
        // second one starts hidden.
        ImgKlick[k] = qm::place(new QLabel(frmAchsen), k == 0 ? "ImgKlick0" : "ImgKlick1", 120,
                                k == 0 ? 840 : 3120, 2055, 2175);
        ImgKlick[k]->setScaledContents(true);
        qm::drawWhenShown(ImgKlick[k],
                          [this, k] { return qm::drawings::twoClickHint(k, devicePixelRatioF()); });
    }
    ImgKlick[1]->hide();
    frmAchsen->setAutoFillBackground(true);
    frmAchsen->hide();

    frameHelp = qm::place(new QGroupBox(QStringLiteral("Help Modus"), frameHaupt), "frameHelp",
                          10200, 4440, 2295, 4455);
    struct KeyPicture {
        int index;
        float l, t, w, h;
    };
    // Each of the indices 0 to 5 appears once, so every slot of Picture1 from 0 to 5 gets its
    // label, named Picture1_ with its index.
    for (const KeyPicture &k :
         {KeyPicture{0, 840, 480, 495, 495}, KeyPicture{1, 360, 960, 495, 495},
          KeyPicture{4, 840, 960, 495, 495}, KeyPicture{2, 1320, 960, 495, 495},
          KeyPicture{5, 1560, 2640, 645, 975}, KeyPicture{3, 240, 3120, 1185, 495}}) {
        const QByteArray name = "Picture1_" + QByteArray::number(k.index);
        Picture1[k.index] = qm::place(new QLabel(frameHelp), name.constData(), k.l, k.t, k.w, k.h);
        QLabel *key = Picture1[k.index];
        // The label itself is captured so the space cap takes the label's width at the time it is
        // drawn.
        qm::drawWhenShown(key, [this, key, index = k.index] {
            return keyPicture(index, key->width(), devicePixelRatioF());
        });
    }
    Label8 = qm::designLabel(frameHelp, "Label8", QStringLiteral("Shift, Ctrl, Crtrl + Shift"), 240,
                             1560, 1575, 855);
    Label9 =
        qm::designLabel(frameHelp, "Label9", QStringLiteral("Space, Enter"), 240, 3720, 1935, 375);
    for (QLabel *l : {Label8, Label9}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(13.5);
        l->setFont(f);
    }
    cmdHelpClose = qm::place(new QPushButton(QStringLiteral("x"), frameHelp), "cmdHelpClose", 1980,
                             165, 195, 270);
    frameHelp->setAutoFillBackground(true);
    frameHelp->hide();

    // The markers lie above the picture.
    lblXAchse = qm::place(new MarkerLabel(frameHaupt), "lblXAchse", 480, 8040, 2820, 30);
    lblXTick = qm::place(new MarkerLabel(frameHaupt), "lblXTick", 3120, 7950, 30, 210);
    lblYAchse = qm::place(new MarkerLabel(frameHaupt), "lblYAchse", 720, 6360, 30, 1890);
    lblYTick = qm::place(new MarkerLabel(frameHaupt), "lblYTick", 675, 6480, 180, 30);
    for (MarkerLabel *m : {lblXAchse, lblXTick, lblYAchse, lblYTick})
        m->raise();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ticks every 400 ms once Form_Load starts it; closeEvent stops it.
    Timer1->setInterval(400);
}

void Form1::createMenus() {
    // Window-wide shortcuts fire while any widget of this window has the focus, including the
    // hidden key sink, but not from other top-level windows; an empty sequence gives no shortcut.
    auto action = [this](QMenu *menu, const char *name, const QString &text,
                         const QKeySequence &shortcut = {}) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    auto menu = [this](const char *name, const QString &text) {
        QMenu *m = menuBar()->addMenu(text);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    mnuDatei = menu("mnuDatei", QStringLiteral("&Datei"));
    mnuSaveSettings = action(mnuDatei, "mnuSaveSettings", QStringLiteral("&Speichern"),
                             QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuLoadSettings = action(mnuDatei, "mnuLoadSettings", QStringLiteral("&Laden"),
                             QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuBildVonClipb =
        action(mnuDatei, "mnuBildVonClipb", QStringLiteral("Bild aus Zwischenableage laden"));
    mnuAction = menu("mnuAction", QStringLiteral("Achse&n"));
    mnuSwapAchse = action(mnuAction, "mnuSwapAchse", QStringLiteral("&Aktiviere andere Achse"),
                          QKeySequence(Qt::Key_F2));
    mnuCropAxes = action(mnuAction, "mnuCropAxes", QStringLiteral("&Beide Achsen gleich lang"),
                         QKeySequence(Qt::Key_F3));
    mnuSettings = menu("mnuSettings", QStringLiteral("&Einstellungen"));
    mnuEinstellungen = action(mnuSettings, "mnuEinstellungen", QStringLiteral("&Einstellungen"),
                              QKeySequence(Qt::Key_F4));
    mnuEinstellungen->setCheckable(true);
    mnuFileAssoc = action(mnuSettings, "mnuFileAssoc", QStringLiteral("Dateien&dungen..."),
                          QKeySequence(Qt::Key_F5));
    // Disabled as well as hidden, so F5 does nothing.
    mnuFileAssoc->setVisible(false);
    mnuFileAssoc->setEnabled(false);
    mnuLanguages = menu("mnuLanguages", QStringLiteral("Sprache"));
    mnuLanguage[0] = action(mnuLanguages, "mnuLanguage0", QStringLiteral("Englisch"));
    mnuLanguage[1] = action(mnuLanguages, "mnuLanguage1", QStringLiteral("Deutsch"));
    // The two language entries are checkable one by one; nothing here makes them exclusive.
    for (QAction *a : mnuLanguage)
        a->setCheckable(true);
    mnuInfo = menu("mnuInfo", QStringLiteral("&?"));
    mnuHelp = action(mnuInfo, "mnuHelp", QStringLiteral("Hilfe"), QKeySequence(Qt::Key_F1));
    mnuHelp->setVisible(false);
    mnuAbout = action(mnuInfo, "mnuAbout", QStringLiteral("Ü&ber"));
}

void Form1::connectHandlers() {
    connect(imgBild, &PictureView::mouseMoved, this, &Form1::imgBild_MouseMove);
    connect(imgBild, &PictureView::filesDropped, this, [this](const QStringList &paths) {
        // Only the first of the dropped files counts; the path shows once it has been read.
        BildOderQLMLaden(paths.first());
    });
    // Both boxes share one handler, each passing its own format field.
    connect(chkLogX, &QCheckBox::stateChanged, this, [this] { chkLog_Click(chkLogX, txtFormatX); });
    connect(chkLogY, &QCheckBox::stateChanged, this, [this] { chkLog_Click(chkLogY, txtFormatY); });
    connect(mnuLoadSettings, &QAction::triggered, this, &Form1::openPictureDialog);
    connect(mnuBildVonClipb, &QAction::triggered, this, &Form1::BildAusClipboardEinfügen);
    connectMarkers();
    connectKeyboard();
    connectModes();
    connectPointList();
    connectLanguage();
    connectSettings();
    connectProject();
    connectShell();
}

// --- window geometry in twips ---

namespace {
// Pixels a side of the window may reach when the program sets its size, whatever the screen.
constexpr int kLargestSetSide = 4096;
} // namespace

void Form1::applyWindowGeometry() {
    const double pp = tw::perPixel(this);
    const QRect frame = frameGeometry();
    const QSize decoration = frame.size() - geometry().size();
    // m_window holds twips and pp is twips per pixel: at 15, a width of 12690 twips gives 846
    // pixels.
    QSize outer(static_cast<int>(std::lround(m_window.width / pp)),
                static_cast<int>(std::lround(m_window.height / pp)));
    // As on a desktop, a window is made no larger than all screens together (one the user made
    // larger keeps its size; a small screen still takes the design's sizes): a tall picture in a
    // wide window would otherwise ask for gigabytes.
    if (const QScreen *s = screen()) {
        // The limit per side is the largest of the virtual desktop, the current frame and 4096
        // pixels. At pp 15 on a 1920-pixel desktop with an 846-pixel frame, 70000 twips round to
        // 4667 pixels, above 4096, so the width becomes 4096 pixels and m_window.width 61440
        // twips.
        const QSize largest = s->virtualSize()
                                  .expandedTo(frame.size())
                                  .expandedTo(QSize(kLargestSetSide, kLargestSetSide));
        if (outer.width() > largest.width()) {
            outer.setWidth(largest.width());
            // Written back so the stored twips match the clamped size, and the getters go on
            // returning it.
            m_window.width = static_cast<float>(outer.width() * pp);
        }
        if (outer.height() > largest.height()) {
            outer.setHeight(largest.height());
            m_window.height = static_cast<float>(outer.height() * pp);
        }
    }
    const QPoint pos(static_cast<int>(std::lround(m_window.left / pp)),
                     static_cast<int>(std::lround(m_window.top / pp)));
    // Recorded so the getters can tell later whether the user has since moved or resized the
    // window.
    m_window.frame = QRect(pos, outer);
    move(pos);
    // The decoration is taken off because resize sets the client area; a frame smaller than its
    // decoration still gets one pixel each way.
    resize((outer - decoration).expandedTo(QSize(1, 1)));
}

QSizeF Form1::smallestUsableSize() const {
    // Frame1 spans from the left edge to 250 twips before Frame2, which keeps 150 from the right.
    double right = 0;
    // Hidden children such as frameSem are skipped, so the minimum widens only while they show. If
    // Label5's right edge at 6375 is the largest, the width is 6375 + 120 + 250 + 2292 + 150 =
    // 9187 twips.
    for (const QWidget *w : Frame1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The key sink lies below the panel on purpose; the path label stretches to any width.
        if (w == txtCoords || w == lblpfad || !w->isVisibleTo(Frame1))
            continue;
        right = std::max(right, double(tw::left(w)) + tw::width(w));
    }
    const double width = right + 120 + 250 + tw::width(Frame2) + 150;
    // frameHaupt is 700 twips lower than the window, Frame2 800; the list keeps at least the
    // height of the statistics box below its buttons.
    const double listRows = double(tw::top(txtErg)) + 200 + 2.0 * tw::height(txtAvg);
    // With the design values the list needs 600 + 200 + 2 × 732 = 2264, so the height is the
    // larger of 2052 + 700 = 2752 and 2264 + 800 = 3064, that is 3064 twips.
    const double height = std::max(double(tw::height(Frame1)) + 700, listRows + 800);
    return {width, height};
}

QSizeF Form1::largestUsableSize() const {
    const double pp = tw::perPixel(this);
    QSize largest;
    // Width and height are each the largest found on any screen, taken separately, so they may
    // come from two different screens.
    for (const QScreen *s : QGuiApplication::screens())
        largest = largest.expandedTo(s->availableGeometry().size());
    return {largest.width() * pp, largest.height() * pp};
}

float Form1::formWidth() const {
    const QRect frame = frameGeometry();
    // While the frame has the size last applied, the stored twips are returned instead of a round
    // trip through pixels: at 15 twips a pixel, 100 twips would come back as 7 pixels and so 105
    // twips.
    if (frame.size() == m_window.frame.size())
        return m_window.width;
    return static_cast<float>(frame.width() * tw::perPixel(this));
}

float Form1::formHeight() const {
    const QRect frame = frameGeometry();
    if (frame.size() == m_window.frame.size())
        return m_window.height;
    return static_cast<float>(frame.height() * tw::perPixel(this));
}

float Form1::formLeft() const {
    const QRect frame = frameGeometry();
    // formLeft and formTop compare the corner, not the size, so moving the window alone is enough
    // to change them.
    if (frame.topLeft() == m_window.frame.topLeft())
        return m_window.left;
    return static_cast<float>(frame.x() * tw::perPixel(this));
}

float Form1::formTop() const {
    const QRect frame = frameGeometry();
    if (frame.topLeft() == m_window.frame.topLeft())
        return m_window.top;
    return static_cast<float>(frame.y() * tw::perPixel(this));
}

void Form1::setFormWidth(float v) {
    // !(v >= 0) also rejects NaN, which compares false; nothing changes while the window is
    // minimised or maximised.
    if (!(v >= 0) || !std::isfinite(v) || windowStateValue() != 0)
        return;
    // The other three values come from the getters, so they keep their stored twips unless the
    // user has changed the window; the frame is cleared and set again by applyWindowGeometry.
    m_window = {v, formHeight(), formLeft(), formTop(), {}};
    applyWindowGeometry();
}

void Form1::setFormHeight(float v) {
    if (!(v >= 0) || !std::isfinite(v) || windowStateValue() != 0)
        return;
    m_window = {formWidth(), v, formLeft(), formTop(), {}};
    applyWindowGeometry();
}

void Form1::setFormLeft(float v) {
    // Left and top may be negative; only NaN and infinities are refused.
    if (!std::isfinite(v) || windowStateValue() != 0)
        return;
    m_window = {formWidth(), formHeight(), v, formTop(), {}};
    applyWindowGeometry();
}

void Form1::setFormTop(float v) {
    if (!std::isfinite(v) || windowStateValue() != 0)
        return;
    m_window = {formWidth(), formHeight(), formLeft(), v, {}};
    applyWindowGeometry();
}

int Form1::windowStateValue() const {
    // Minimised is tested first, so a window both minimised and maximised reports 1.
    if (windowState() & Qt::WindowMinimized)
        return 1;
    if (windowState() & Qt::WindowMaximized)
        return 2;
    return 0;
}

void Form1::setWindowStateValue(int state) {
    switch (state) {
    case 0:
        // Each case changes only the minimised and maximised flags and keeps any others, such as
        // full screen; a value outside 0 to 2 changes nothing.
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    case 1:
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case 2:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        break;
    }
}

void Form1::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // The layout follows once the base class has handled the new size.
    Form_Resize();
}

void Form1::closeEvent(QCloseEvent *event) {
    // Closing the main window ends the program at once; nothing is saved.
    Timer1->stop();
    // The other top-level windows, such as the About and settings windows, are hidden first; then
    // the event loop is told to end with code 0.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this)
            w->hide();
    event->accept();
    QCoreApplication::exit(0);
}

// --- start-up ---

void Form1::changeEvent(QEvent *event) {
    // A dialog disables the window while it is shown, which takes the focus off the key sink;
    // enabled again, the first value box would get it and the next key would replace its text.
    if (event->type() == QEvent::EnabledChange && isEnabled() && txtCoords)
        txtCoords->setFocus();
    QMainWindow::changeEvent(event);
}

void Form1::Form_Load(const QString &commandLine) {
    showCaption();
    setWindowIcon(programIcon());
    // Settings are read before SettingsEinstellen and before the marker sizes below ask for the
    // axis thickness.
    qm::SettingsLaden();
    SettingsEinstellen();
    HaupframeZeigen();
    DateienVerknüpfen();
    lblCoords->setFrameStyle(QFrame::NoFrame);
    show();
    // Else the first value box takes the keyboard and the first key replaces its text.
    txtCoords->setFocus();
    imgBild->setCursor(Qt::CrossCursor);

    const int t = axisThickness();
    // Each marker is 14 twips thick per unit of axis thickness: a thickness of 2 gives 28 twips,
    // about two pixels at 15 twips a pixel.
    tw::setHeight(lblXAchse, static_cast<float>(t * 14));
    tw::setWidth(lblYAchse, static_cast<float>(t * 14));
    tw::setWidth(lblXTick, static_cast<float>(t * 14));
    tw::setHeight(lblYTick, static_cast<float>(t * 14));

    // Each tick is centred across its axis line, reaching half its own size before it.
    tw::setLeft(lblYTick, tw::left(lblYAchse) - qm::half(tw::width(lblYTick)));
    tw::setTop(lblXTick, tw::top(lblXAchse) - qm::half(tw::height(lblXTick)));
    AchsenLängenAnpassen();

    const std::array<MarkerLabel *, 4> order{lblXAchse, lblXTick, lblYAchse, lblYTick};
    for (int i = 0; i < 4; ++i) {
        // Row 0 keeps the tops and row 1 the lefts, in the order of the array above; a position
        // that gives no whole number is stored as 0.
        Module1::AchsenStartPos[0][i] =
            static_cast<qint16>(qm::toWholeNumber(tw::top(order[i])).value_or(0));
        Module1::AchsenStartPos[1][i] =
            static_cast<qint16>(qm::toWholeNumber(tw::left(order[i])).value_or(0));
    }
    VerschiebeObjekt = lblXAchse;
    // The picture or project is loaded only after the markers' starting places are recorded; the
    // timer starts last.
    BildOderQLMLaden(commandLine);
    Timer1->start();
}

void Form1::HaupframeZeigen() {
    frameHaupt->setVisible(true);
    frameHaupt->raise();
}

frmSettings *Form1::settingsStore() {
    // Made on first use with this window as its parent, which owns it.
    if (!m_settings)
        m_settings = new frmSettings(this);
    return m_settings;
}

int Form1::axisThickness() const {
    // Until the settings window exists, each of these getters gives the frmSettings default.
    return m_settings ? m_settings->axisThickness() : frmSettings::kDefaultAxisThickness;
}
int Form1::axisColour() const {
    return m_settings ? m_settings->axisColour() : frmSettings::kDefaultAxisColour;
}
int Form1::picturePointer() const {
    return m_settings ? m_settings->picturePointer() : frmSettings::kDefaultPicturePointer;
}
int Form1::axesPointer() const {
    return m_settings ? m_settings->axesPointer() : frmSettings::kDefaultAxesPointer;
}
bool Form1::stretchPicture() const {
    return m_settings ? m_settings->stretchPicture() : frmSettings::kDefaultStretchPicture;
}

frmAbout *Form1::aboutWindow() {
    if (!m_about) {
        m_about = new frmAbout(this);
        // Texts set for the About window before it existed are applied here by control name and
        // property, then dropped, so each one is applied once.
        const qm::lang::TextTargetIndex targets(m_about);
        for (const auto &[row, text] : m_aboutTexts)
            qm::lang::setTargetText(targets.find(row.control), row.property, text);
        m_aboutTexts.clear();
    }
    return m_about;
}

// --- layout ---

void Form1::Form_Resize() {
    // A resize can come before createControls has made the frames; there is then nothing to lay
    // out.
    if (!frameHaupt)
        return;
    const double W = formWidth();
    const double H = formHeight();
    // With W 12690 and H 9435: frameHaupt becomes 12690 by 8735, Frame2's left 12690 − 2292 − 150
    // = 10248 and its height 9435 − 0 − 800 = 8635, txtErg 8635 − 800 − 732 = 7103 high, txtAvg at
    // 600 + 7103 + 100 = 7803, Frame1 9998 wide and the path label 9698.
    tw::setHeight(frameHaupt, static_cast<float>(H - 700));
    tw::setTop(frameHaupt, 0);
    tw::setLeft(frameHaupt, 0);
    tw::setWidth(frameHaupt, static_cast<float>(W));

    tw::setLeft(Frame2, static_cast<float>(W - tw::width(Frame2) - 150));
    tw::setHeight(Frame2, static_cast<float>(H - tw::top(Frame2) - 800));
    tw::setHeight(txtErg,
                  static_cast<float>(double(tw::height(Frame2)) - 800 - tw::height(txtAvg)));
    tw::setTop(txtAvg, static_cast<float>(double(tw::top(txtErg)) + tw::height(txtErg) + 100));
    tw::setWidth(Frame1, static_cast<float>(double(tw::left(Frame2)) - 250));
    tw::setWidth(lblpfad, static_cast<float>(double(tw::width(Frame1)) - 300));

    // 0 ÷ 0 cannot be computed; the aspect then counts as 0.
    const double P = BildPixelHoehe != 0 ? double(BildPixelBreite) / BildPixelHoehe : 0.0;
    const double free = double(tw::height(Frame2)) - tw::height(Frame1) - 100;
    // A is the shape of the space left for the picture, width over height. With Frame1 9998 wide
    // and 8635 − 2052 − 100 = 6483 free, A is about 1.54; an 800 by 600 picture has P 1.33 and
    // takes the height branch. With no picture P is 0, so the height branch is taken whenever A is
    // positive.
    const float A = free != 0 ? static_cast<float>(tw::width(Frame1) / free) : 0.0f;

    if (stretchPicture()) {
        // Stretching fills the window apart from fixed margins and the list's width, whatever the
        // picture's shape.
        tw::setHeight(imgBild, static_cast<float>(H - tw::top(imgBild) - 1000));
        tw::setWidth(imgBild, static_cast<float>(W - tw::left(imgBild) - 500 - tw::width(txtErg)));
    } else if (P < A) {
        const double area = double(tw::height(Frame2)) - tw::height(Frame1);
        tw::setHeight(imgBild, static_cast<float>(area - 300));
        // The width follows the picture's shape only when its height is known.
        if (BildPixelHoehe != 0)
            tw::setWidth(imgBild, static_cast<float>(BildPixelBreite * area / BildPixelHoehe));
    } else {
        tw::setWidth(imgBild, tw::width(Frame1));
        if (BildPixelBreite != 0)
            tw::setHeight(imgBild, static_cast<float>(double(BildPixelHoehe) * tw::width(Frame1) /
                                                      BildPixelBreite));
    }

    for (QGroupBox *panelOver : {frmAchsen, frameHelp}) {
        // The two mode panels follow Frame2's place and height so they keep covering it.
        tw::setTop(panelOver, tw::top(Frame2));
        tw::setLeft(panelOver, tw::left(Frame2));
        tw::setHeight(panelOver, tw::height(Frame2));
    }
    // Their visibility is set again from the mode flags on every layout pass.
    frmAchsen->setVisible(AchsenDurchKlick != 0);
    frameHelp->setVisible(HelpModus != 0);
}

// --- markers as plain values ---

qm::Markers Form1::markers() const {
    // The four marker rects in twips: X axis, X tick, Y axis, Y tick.
    return {tw::rect(lblXAchse), tw::rect(lblXTick), tw::rect(lblYAchse), tw::rect(lblYTick)};
}

void Form1::setMarkers(const qm::Markers &m) {
    // Each marker is set from its own field, so a value taken from markers() puts every marker
    // back where it was.
    tw::setRectIfChanged(lblXAchse, m.xAchse);
    tw::setRectIfChanged(lblXTick, m.xTick);
    tw::setRectIfChanged(lblYAchse, m.yAchse);
    tw::setRectIfChanged(lblYTick, m.yTick);
}
