// The soak driver: the real main window on the offscreen platform, driven from a seed by a long
// random sequence of real events, with the invariants checked after every action. Prints one
// line at the end; a failure names the seed and the action that reproduces it.
#include "curve_charts.h"
#include "drawn_markers.h"
#include "hostile_files.h"
#include "pdf_fixtures.h"

#include "app/form1.h"
#include "app/picture_view.h"
#include "common/program_info.h"
#include "common/ui/box_text.h"
#include "common/ui/message_box.h"
#include "storage/pdf_settings.h"
#include "storage/project_file.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

// Declared weak, so each of these three names resolves to null when no sanitizer runtime is linked
// in; main tests the address before any call.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));
// Hooks called by the sanitizer's allocator on every allocation and release; installed from main
// only when all three functions are present.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void *))
    __attribute__((weak));
// Gives the size the allocator recorded for a live block; the free hook needs it because it
// receives only the pointer.
extern "C" size_t __sanitizer_get_allocated_size(const volatile void *p) __attribute__((weak));

namespace {

// ---------------------------------------------------------------------------------------------
// What a dying process still reports: kept in plain globals, written with write(2) only.

std::atomic<qint64> g_action{-1};
// Index into kKindNames of the running action; -1 before the first action, printed as "start".
std::atomic<int> g_kind{-1};
// Number of actions whose checks passed, printed in the final line.
std::atomic<qint64> g_done{0};
// Wall-clock time in ms of the last sign of life: an event delivered, or the driver finishing its
// own work. The watchdog measures silence from it.
std::atomic<qint64> g_beatMs{0};
// Set once the run is over: the watchdog loop ends, and the signal handler no longer prints.
std::atomic<bool> g_finished{false};
// While the driver does work of its own (reading back a saved project), nothing is expected.
std::atomic<bool> g_driverBusy{false};
// Under the sanitizers the process carries their shadow memory and quarantine; the program's
// own memory is then its heap, counted at every allocation and release (-1: not counted).
std::atomic<long> g_heapPeakKiB{-1};
// Bytes in use on the heap, raised by onMalloc and lowered by onFree.
std::atomic<long long> g_heapBytes{0};
// Highest value g_heapBytes has reached; only raised, never lowered.
std::atomic<long long> g_heapPeakBytes{0};

// fetch_add returns the total before the addition, so adding size again gives this allocation's
// new total. The loop raises the peak only while now is larger: a failed compare_exchange_weak
// reloads peak, so if another thread meanwhile stored 120 and now is 110, the loop ends with 120
// kept.
void onMalloc(const volatile void *, size_t size) {
    const long long now = g_heapBytes.fetch_add((long long)size) + (long long)size;
    long long peak = g_heapPeakBytes.load(std::memory_order_relaxed);
    while (now > peak && !g_heapPeakBytes.compare_exchange_weak(peak, now))
        ;
}

// The free hook has no size, so the block's allocated size is asked of the sanitizer and
// subtracted; a null pointer frees nothing and is skipped.
void onFree(const volatile void *p) {
    if (p)
        g_heapBytes.fetch_sub((long long)__sanitizer_get_allocated_size(p));
}
// Copies of the seed and the start time for printLine, which runs from signal and death handlers
// and so reads only plain globals.
quint64 g_seed = 0;
qint64 g_startMs = 0;
// Holds argv[0], copied in main, for the replay command in a failure line; truncated to 255 bytes.
char g_program[256] = "quillmeter_soak";

// Steady clock, so jumps of the wall clock do not count as silence or shorten the run.
qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// VmHWM of the process in KiB, read without allocating.
long peakKiB(const char *field = "VmHWM:") {
    // The first 4095 bytes of the status file, read into the stack; a field beyond them is not
    // found and gives -1.
    char buf[4096];
    // open and read instead of QFile, so the function can run inside a signal handler or the
    // sanitizer's death callback.
    const int fd = ::open("/proc/self/status", O_RDONLY);
    if (fd < 0)
        return -1;
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    // Terminated so strstr and atol stop at the end of what was read.
    buf[n] = '\0';
    // atol skips the spaces after the colon and stops at " kB", so "VmHWM:   123456 kB" gives
    // 123456. Callers pass "VmRSS:" for the resident size now; the default is the peak.
    const char *at = std::strstr(buf, field);
    return at ? std::atol(at + std::strlen(field)) : -1;
}

// Must list the kinds in the order of enum Kind: printLine and the verbose output index this array
// by the kind number.
const char *const kKindNames[] = {"press-picture", "drag-marker", "arrow", "key", "save", "open",
                                  "paste", "type", "settings", "language", "resize", "window-state",
                                  "drop", "change-file", "click", "menu", "idle", "extract",
                                  // Levelling and the page chooser.
                                  "level", "pages"};
// Each value indexes kKindNames and kWeights; KindCount sizes kWeights and bounds the kind
// printLine accepts.
enum Kind {
    PressPicture,
    DragMarker,
    Arrow,
    Key,
    Save,
    Open,
    Paste,
    Type,
    Settings,
    Language,
    Resize,
    WindowState,
    Drop,
    ChangeFile,
    Click,
    Menu,
    Idle,
    Extract,
    // Levelling and the page chooser.
    Level,
    Pages,
    KindCount
};
// typeText stops typing once an action has run this long, since each key may make the program
// recompute a long list.
constexpr qint64 kTypingLimitMs = 20000;
// An action that has not come back by then is stuck in a loop of its own.
constexpr qint64 kActionLimitMs = 120000;
// Start time of the running action, 0 between actions, so the watchdog's 120 s test applies only
// while act runs.
std::atomic<qint64> g_actionStartMs{0};
// Relative frequencies, summing to 119: a press on the picture is drawn with chance 14/119 (about
// 12 %), a change of window state 1/119.
const int kWeights[KindCount] = {14, 10, 12, 12, 5, 5, 4, 8, 7, 2, 4, 1, 4, 5, 8, 3, 2, 5,
                                 // Levelling and the page chooser.
                                 4, 4};

// The one line at the end, for success and for every kind of failure.
void printLine(const char *reason) {
    // Built on the stack and written with one write(2), so the line is neither buffered nor split
    // when the process dies right after.
    char line[1536];
    const qint64 done = g_done.load();
    const qint64 at = g_action.load();
    const int kind = g_kind.load();
    const double secs = double(nowMs() - g_startMs) / 1000.0;
    const long peak = peakKiB();
    // Stays empty unless the sanitizer's heap hooks are in place (g_heapPeakKiB not -1); >> 20
    // turns bytes into MiB.
    char heap[64] = "";
    if (g_heapPeakKiB >= 0)
        std::snprintf(heap, sizeof heap, " (heap peak %lld MiB)", g_heapPeakBytes.load() >> 20);
    int n;
    // A null reason is the success line; any other reason is a failure line.
    if (!reason)
        n = std::snprintf(line, sizeof line,
                          "soak: seed %llu, %lld actions, %.1f s, peak %ld MiB%s: ok\n",
                          static_cast<unsigned long long>(g_seed), static_cast<long long>(done),
                          secs, peak / 1024, heap);
    else
        n = std::snprintf(
            line, sizeof line,
            "soak: seed %llu, %lld actions, %.1f s, peak %ld MiB%s: FAILED at action %lld "
            "(%s): %s; replay: %s --seed %llu --actions %lld --verbose\n",
            static_cast<unsigned long long>(g_seed), static_cast<long long>(done), secs,
            peak / 1024, heap, static_cast<long long>(at),
            kind >= 0 && kind < KindCount ? kKindNames[kind] : "start", reason, g_program,
            static_cast<unsigned long long>(g_seed), static_cast<long long>(at + 1));
    // snprintf returns the length it wanted; the write is capped at the buffer's length less the
    // terminator when the line was cut.
    if (n > 0)
        (void)!::write(STDOUT_FILENO, line, std::min<size_t>(size_t(n), sizeof line - 1));
}

// Runs after the sanitizer has printed its report; g_finished tells a report during shutdown from
// one during an action.
void onSanitizerDeath() {
    printLine(g_finished ? "sanitizer report after the last action (above)"
                         : "sanitizer report (above)");
}

// Prints once, then puts the default handler back and raises the signal again, so the process
// still ends by that signal with its usual status and core dump.
void onSignal(int sig) {
    if (!g_finished)
        printLine(sig == SIGABRT ? "aborted" : "crashed");
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// _exit runs no destructors or exit handlers, so nothing after the failure line can print again or
// block; exit status 1, where the watchdog uses 3 and a usage error 2.
[[noreturn]] void fail(const QString &reason) {
    printLine(reason.toLocal8Bit().constData());
    std::fflush(stdout);
    ::_exit(1);
}

// Every delivered event counts as the program answering.
class Heartbeat : public QObject {
protected:
    // Installed on the application object, so it sees every event sent to any object; returning
    // false lets each event go on to its receiver.
    bool eventFilter(QObject *, QEvent *) override {
        g_beatMs = nowMs();
        return false;
    }
};

// CPU time the main thread has used, in ms.
qint64 cpuMs(clockid_t clock) {
    // Zeroed so that a failing clock_gettime yields 0 rather than garbage.
    timespec ts{};
    clock_gettime(clock, &ts);
    // Seconds and nanoseconds folded into ms: 2 s and 350000000 ns give 2350.
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Silence is measured in the main thread's CPU time, so a machine busy with other work does not
// count against the program; a main thread that waits without using any (a blocking read) is
// caught by the wall clock after ten times as long.
void watchdog(int hangMs, clockid_t mainClock) {
    // Baseline of the wait: the last beat seen and the main thread's CPU time at that moment.
    qint64 lastBeat = g_beatMs.load();
    qint64 cpuAtBeat = cpuMs(mainClock);
    while (!g_finished) {
        // Polls every 50 ms, so a hang is noticed at most about 50 ms late.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A new beat, or work of the driver's own, restarts both measures.
        if (g_beatMs.load() != lastBeat || g_driverBusy) {
            lastBeat = g_beatMs.load();
            cpuAtBeat = cpuMs(mainClock);
            continue;
        }
        // With hangMs 2000 the program fails after 2000 ms of main-thread CPU without a single
        // event, or after 20000 ms of wall time when the thread waits without using CPU.
        const qint64 busy = cpuMs(mainClock) - cpuAtBeat;
        const qint64 silent = nowMs() - lastBeat;
        // g_finished and g_driverBusy are tested again because the main thread may have changed
        // them since the start of this round.
        if ((busy > hangMs || silent > 10 * qint64(hangMs)) && !g_finished && !g_driverBusy) {
            char reason[128];
            std::snprintf(reason, sizeof reason, "no answer for %lld ms (%lld ms of CPU time)",
                          static_cast<long long>(silent), static_cast<long long>(busy));
            printLine(reason);
            ::_exit(3);
        }
        // Checked apart from the beats: an action that keeps delivering events, for example from a
        // loop of its own, still ends the run after kActionLimitMs.
        const qint64 started = g_actionStartMs.load();
        if (started > 0 && nowMs() - started > kActionLimitMs && !g_finished) {
            printLine("the action did not come back within 120 s");
            ::_exit(3);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The pool: good and hostile pictures and projects, a pipe, a folder; the driver changes and
// deletes them between actions and puts them back.

struct PoolFile {
    QString path;
    // What restore writes back and changeFile cuts or copies; empty for a pipe and the folder.
    QByteArray bytes; // the original
    // Decides how restore recreates the path: a regular file, a named pipe or a directory.
    enum Type { File, Pipe, Folder } type = File;
};

QByteArray goodProject(const QByteArray &picture, int points) {
    QByteArray list;
    for (int i = 0; i < points; ++i)
        list += QByteArray::number(i * 0.5) + "\t" + QByteArray::number(i % 17) + hostile::kCrLf;
    list.chop(2);
    return hostile::project("Bild:" + picture, list);
}

// Returns the pool's paths and contents only; main writes them to disk with restore.
std::vector<PoolFile> makePool(const QString &dir, const QString &languageFile) {
    using hostile::encoded;
    using hostile::painted;
    std::vector<PoolFile> pool;
    // Each name is joined to the pool folder; entries are kept in the order added, which decides
    // which file bounded() picks for a given seed.
    auto add = [&](const QString &name, const QByteArray &bytes) {
        pool.push_back({QDir(dir).filePath(name), bytes, PoolFile::File});
    };
    add(QStringLiteral("good.png"), encoded(painted(QSize(400, 300), Qt::black), "PNG"));
    add(QStringLiteral("photo.jpg"), encoded(painted(QSize(640, 480), Qt::darkGreen), "JPEG"));
    add(QStringLiteral("tall.png"), encoded(painted(QSize(40, 900), Qt::red), "PNG"));
    add(QStringLiteral("wide.bmp"), encoded(painted(QSize(1200, 30), Qt::blue), "BMP"));
    add(QStringLiteral("dot.png"), encoded(painted(QSize(1, 1), Qt::black), "PNG"));
    add(QStringLiteral("large.jpg"), encoded(painted(QSize(3000, 2000), Qt::magenta), "JPEG"));
    add(QStringLiteral("Bild ü ж.png"), encoded(painted(QSize(200, 150), Qt::cyan), "PNG"));
    // A picture with its project beside it, and projects of their own.
    add(QStringLiteral("chart.png"), encoded(painted(QSize(500, 400), Qt::black), "PNG"));
    add(QStringLiteral("chart.qlm"), goodProject("chart.png", 40));
    add(QStringLiteral("nopicture.qlm"), goodProject("", 3));
    add(QStringLiteral("elsewhere.qlm"), goodProject("../gone/missing.png", 500));
    // Charts the Extract window finds something in: markers of two series, and curves.
    {
        // Draws 150 markers of 7 kinds in two colours by parity, sized 5 to 9; the positions step
        // by 37 and 53 modulo 860 and 560, offset by 20, so all stay inside the 900 x 600 picture.
        QImage markers = painted(QSize(900, 600), Qt::black);
        for (int i = 0; i < 150; ++i)
            drawn::drawMarker(markers, drawn::Kind(i % 7),
                              QPointF(20 + (i * 37) % 860, 20 + (i * 53) % 560), 5 + i % 5,
                              i % 2 ? QColor(200, 20, 20) : QColor(20, 40, 200));
        add(QStringLiteral("markers.png"), encoded(markers, "PNG"));
        add(QStringLiteral("markers.jpg"), encoded(markers, "JPEG"));
        add(QStringLiteral("curves.png"),
            encoded(charts::drawCurveChart(charts::Kind::CrossingSame, 2, QSize(1000, 700)).image,
                    "PNG"));
        add(QStringLiteral("loop.png"),
            encoded(charts::drawCurveChart(charts::Kind::Loop, 1, QSize(800, 560)).image, "PNG"));
    }
    for (const hostile::File &f : hostile::files())
        add(f.name, f.bytes);
    // PDFs: a chart, several pages, a page's project, and broken ones.
    const QByteArray pages = pdf::numberedPages(5);
    add(QStringLiteral("paper.pdf"), pdf::vectorChart());
    add(QStringLiteral("paper.p1.qlm"), goodProject("paper.pdf", 6));
    add(QStringLiteral("pages.pdf"), pages);
    add(QStringLiteral("two pages.pdf"), pdf::numberedPages(2, QSizeF(200, 150)));
    add(QStringLiteral("scan.pdf"), pdf::bitmapPage());
    // A document cut in the middle, so its end and cross-reference table are missing.
    add(QStringLiteral("cut.pdf"), pages.left(pages.size() / 2));
    add(QStringLiteral("huge page.pdf"), pdf::handMade({"0 g 0 0 9 9 re f"}, QSizeF(14400, 14400)));
    add(QStringLiteral("no pages.pdf"), pdf::handMade({}, QSizeF(100, 100)));
    add(QStringLiteral("garbage.pdf"), "%PDF-1.7\n" + hostile::randomBytes(3000) + "\n%%EOF\n");
    add(QStringLiteral("notes.pdf"), "Not a PDF, just words.\r\n");
    // Changes the entries' generation field to 99999 and puts a 9 in front of the startxref
    // offset, so the table no longer matches the file.
    QByteArray xref = pdf::handMade({"0 g 10 10 50 50 re f"}, QSizeF(200, 200));
    xref.replace(" 00000 n ", " 99999 n ");
    xref.replace("startxref\n", "startxref\n9");
    add(QStringLiteral("broken xref.pdf"), xref);
    // Added only when the fixture can be read; without it the pool is one entry shorter and the
    // same seed picks other files.
    QFile locked(QStringLiteral(QM_SOURCE_DIR "/tests/picture/fixtures/locked-aes256.pdf"));
    if (locked.open(QIODevice::ReadOnly))
        add(QStringLiteral("locked.pdf"), locked.readAll());
    // Named pipes with no writer: a program that opens one for reading waits there, which the
    // watchdog's wall-clock limit catches.
    pool.push_back({QDir(dir).filePath(QStringLiteral("pipe.pdf")), {}, PoolFile::Pipe});
    pool.push_back({QDir(dir).filePath(QStringLiteral("pipe.png")), {}, PoolFile::Pipe});
    pool.push_back({QDir(dir).filePath(QStringLiteral("pipe.qlm")), {}, PoolFile::Pipe});
    // A directory named like a picture, to be opened or dropped as one.
    pool.push_back({QDir(dir).filePath(QStringLiteral("folder.jpg")), {}, PoolFile::Folder});
    // The language file sits in the program folder, not the pool, yet changeFile may cut, delete
    // or replace it like any pool file.
    QFile language(languageFile);
    if (language.open(QIODevice::ReadOnly))
        pool.push_back({languageFile, language.readAll(), PoolFile::File});
    return pool;
}

// A symbolic link to a directory is removed as a link, so its target's contents are left alone.
void removePath(const QString &path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void restore(const PoolFile &f) {
    // Whatever now lies at the path (a file, a pipe, a folder, or nothing) is removed first, so
    // each kind can take the place of any other.
    removePath(f.path);
    switch (f.type) {
    case PoolFile::File:
        hostile::writeFile(f.path, f.bytes);
        break;
    case PoolFile::Pipe:
        ::mkfifo(QFile::encodeName(f.path).constData(), 0600);
        break;
    case PoolFile::Folder:
        QDir().mkpath(f.path);
        break;
    }
}

// ---------------------------------------------------------------------------------------------

struct Options {
    // The 64-bit seed; act splits it into two 32-bit words for each action's generator.
    quint64 seed = 0;
    double seconds = -1; // not given: 60, unless a number of actions is given; 0: no limit
    qint64 actions = -1; // stop after this many; -1: only the time counts
    QList<qint64> only;  // run just these action numbers, in this order
    bool verbose = false;
    // CPU ms of main-thread silence the watchdog allows; ten times this much of wall time.
    int hangMs = 2000;
    // Limit for the heap peak under the sanitizers, else for the resident size and its peak.
    long memoryLimitMiB = 1024;
};

// A change in any of size, modification time in ns or inode counts as a write; the inode changes
// when a file is replaced by a new one under the same name.
struct FileStamp {
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp &) const = default;
};

// stat follows symbolic links; a path that cannot be stat'ed gives no stamp and is left out of the
// map.
std::optional<FileStamp> stampOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     quint64(st.st_ino)};
}

// Splits at '\n', drops empty lines and lone "\r", and trims a trailing '\r', so "a\r\n\r\nb" and
// "a\nb" both give ["a", "b"] and line endings never make two lists differ.
QStringList nonEmptyLines(const QString &text) {
    QStringList lines;
    for (const QString &l : text.split(QLatin1Char('\n')))
        if (!l.isEmpty() && l != QLatin1String("\r"))
            lines << (l.endsWith(QLatin1Char('\r')) ? l.chopped(1) : l);
    return lines;
}

// Keeps what the invariants compare between actions (the list text, the shown picture, the
// projects' stamps) along with the state of the running action.
class Soak {
public:
    Soak(Form1 *form, Options options, std::vector<PoolFile> pool, QString poolDir)
        : m_form(form), m_opt(std::move(options)), m_pool(std::move(pool)),
          m_poolDir(std::move(poolDir)) {
        // Controls are found by object name; a missing one ends the run at once through fail,
        // since every action and check needs them.
        m_list = m_form->findChild<QPlainTextEdit *>(QStringLiteral("txtErg"));
        m_picture = m_form->findChild<QWidget *>(QStringLiteral("imgBild"));
        for (const char *name : {"lblXAchse", "lblXTick", "lblYAchse", "lblYTick"})
            m_markers << m_form->findChild<QWidget *>(QLatin1String(name));
        if (!m_list || !m_picture || m_markers.contains(nullptr))
            fail(QStringLiteral("a control of the main window was not found by name"));
        m_dialogTimer.setInterval(20);
        // The timer also fires inside the loops that dialogs, menus and message boxes run, which
        // is how an action that blocks in one gets answered.
        QObject::connect(&m_dialogTimer, &QTimer::timeout, [this] { answerDialogs(); });
    }

    int run() {
        // Snapshots taken before the first action, so the first check compares against the state
        // the window started in.
        m_projects = projectStamps();
        m_listText = m_list->toPlainText();
        m_shownPicture = shownPicture();
        // The time limit counts from the program's start, start-up included.
        const qint64 deadline = g_startMs + qint64(m_opt.seconds * 1000);
        qint64 n = 0;
        for (;; ++n) {
            // The action's number: its place in the run, or with --only the next listed number;
            // the random choices depend on it and the seed only.
            qint64 index = n;
            if (!m_opt.only.isEmpty()) {
                if (n >= m_opt.only.size())
                    break;
                index = m_opt.only[n];
            } else if (m_opt.actions >= 0 && n >= m_opt.actions) {
                break;
            }
            // Whichever limit comes first ends the run.
            if (m_opt.seconds > 0 && nowMs() >= deadline)
                break;
            // Passed on to typeText so long typing stops at the end of the run; -1 means no time
            // limit.
            m_deadline = m_opt.seconds > 0 ? deadline : -1;
            act(index);
            check();
            // Counted only after the checks passed, so a failure reports the actions finished
            // before it.
            g_done = n + 1;
        }
        m_dialogTimer.stop();
        return 0;
    }

private:
    // ---- the actions ----

    void act(qint64 index) {
        // The generator is seeded with the seed's low and high words, the action number and a
        // fixed fourth word, so action i draws the same numbers whether it runs in a whole run or
        // alone with --only.
        QRandomGenerator rng(std::array<quint32, 4>{quint32(m_opt.seed), quint32(m_opt.seed >> 32),
                                                    quint32(index), 0x50a4u}
                                 .data(),
                             4);
        // Points at this local generator; bounded, chance and the other helpers may be used only
        // while act runs, and m_rng is reset to null at its end.
        m_rng = &rng;
        int total = 0;
        for (int w : kWeights)
            total += w;
        // Weighted choice: with pick 30, 30 >= 14 leaves 16 and kind 1, 16 >= 10 leaves 6 and kind
        // 2, 6 < 12 stops at Arrow.
        int pick = rng.bounded(total);
        int kind = 0;
        while (pick >= kWeights[kind])
            pick -= kWeights[kind++];
        g_action = index;
        g_kind = kind;
        // Restarts the silence measure, so time the driver spent between actions is not counted
        // against the program.
        g_beatMs = nowMs();
        m_listMayShrink = false;
        m_note.clear();
        // With the focus in the point list any key or click may edit it, so a shorter list is
        // allowed.
        if (focusIsList())
            m_listMayShrink = true;
        if (m_opt.verbose) {
            std::fprintf(stderr, "#%lld %s\n", static_cast<long long>(index), kKindNames[kind]);
            std::fflush(stderr);
        }

        // Whatever the action opens that runs a loop of its own (the open dialog, a menu, a
        // message box) is answered from a timer.
        m_dialogPlan = chance(15) ? QString() : poolPath();
        m_dialogAnswered = 0;
        m_dialogSeen = false;
        m_answerPending = false;
        m_actionStart = nowMs();
        g_actionStartMs = m_actionStart;
        // Started before the action, because the action itself may block in a dialog's loop until
        // the timer answers it.
        m_dialogTimer.start();

        switch (Kind(kind)) {
        case PressPicture:
            pressPicture();
            break;
        case DragMarker:
            dragMarker();
            break;
        case Arrow:
            arrow();
            break;
        case Key:
            key();
            break;
        case Save:
            sendKey(Qt::Key_S, Qt::ControlModifier);
            break;
        case Open:
            open();
            break;
        case Paste:
            paste();
            break;
        case Type:
            type();
            break;
        case Settings:
            settings();
            break;
        case Language:
            language();
            break;
        case Resize:
            resize();
            break;
        case WindowState:
            windowState();
            break;
        case Drop:
            drop();
            break;
        case ChangeFile:
            changeFile();
            break;
        case Click:
            click();
            break;
        case Menu:
            menu();
            break;
        case Idle:
            idle();
            break;
        case Extract:
            extract();
            break;
        // Levelling and the page chooser.
        case Level:
            level();
            break;
        case Pages:
            pages();
            break;
        case KindCount:
            break;
        }
        // A short breath for what the action posted (layouts, timers, paints).
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        m_dialogTimer.stop();
        // Closes any file dialog or message box the timer did not answer before the checks look at
        // the window.
        closeStrayDialogs();
        // A file dialog given a path may have loaded a picture or project, which replaces the
        // list.
        if (m_dialogSeen && !m_dialogPlan.isEmpty())
            m_listMayShrink = true;
        if (focusIsList())
            m_listMayShrink = true;
        // Under the sanitizers the resident memory is mostly their shadow and quarantine; the
        // heap in use and its peak so far say what the program holds.
        if (m_opt.verbose && g_heapPeakKiB >= 0)
            std::fprintf(stderr, "   %s (%lld ms, %ld MiB; heap %lld MiB, heap peak %lld MiB)\n",
                         qPrintable(m_note), static_cast<long long>(nowMs() - m_actionStart),
                         peakKiB("VmRSS:") / 1024, g_heapBytes.load() >> 20,
                         g_heapPeakBytes.load() >> 20);
        else if (m_opt.verbose)
            std::fprintf(stderr, "   %s (%lld ms, %ld MiB)\n", qPrintable(m_note),
                         static_cast<long long>(nowMs() - m_actionStart), peakKiB("VmRSS:") / 1024);
        std::fflush(stderr);
        // The generator is a local of this call; the pointer is cleared so nothing uses it once
        // act returns.
        m_rng = nullptr;
        // Tells the watchdog no action is running, which stops its 120 s limit.
        g_actionStartMs = 0;
    }

    // Gives 0 without drawing a number when n is 0 or negative, as for an empty list or a widget
    // of zero width.
    int bounded(int n) { return n <= 0 ? 0 : int(m_rng->bounded(n)); }
    // Both ends included: between(-1, 1) is -1 + bounded(3), so -1, 0 or 1.
    int between(int lo, int hi) { return lo + bounded(hi - lo + 1); }
    // True for percent of the 100 equally likely values: chance(15) for 0 to 14.
    bool chance(int percent) { return bounded(100) < percent; }
    // Sizes spread evenly over their magnitude, from lo to hi.
    int logBetween(int lo, int hi) {
        // Uniform in the logarithm: for 1 to 2400 half the results lie below about 49, the
        // geometric middle; the exponent is truncated to an int, and lo must be above 0.
        const double a = std::log(double(lo)), b = std::log(double(hi));
        return int(std::exp(a + (b - a) * m_rng->generateDouble()));
    }

    Qt::KeyboardModifiers anyModifiers() {
        Qt::KeyboardModifiers m;
        // Each modifier is drawn on its own, so none, one or several may be held at once.
        if (chance(35))
            m |= Qt::ShiftModifier;
        if (chance(35))
            m |= Qt::ControlModifier;
        if (chance(15))
            m |= Qt::AltModifier;
        if (chance(5))
            m |= Qt::MetaModifier;
        return m;
    }

    QWidget *activeTop() const {
        // A modal dialog first, then the active window; the main window when neither exists or the
        // one found is hidden.
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activeWindow();
        if (!w || !w->isVisible())
            w = m_form;
        return w;
    }

    // Keys reach the focus widget of the window they are sent to, also of an inactive one.
    bool focusIsList() const {
        // Both the application's focus widget and the main window's own are tested, since keys
        // sent to the main window reach its focus widget even while another window is active.
        for (const QWidget *f : {QApplication::focusWidget(), m_form->focusWidget()})
            if (f && (f == m_list || m_list->isAncestorOf(f)))
                return true;
        return false;
    }

    static QWindow *windowOf(QWidget *w) {
        // winId creates the native window when it is missing, so windowHandle is not null; QTest's
        // window-level events need that QWindow.
        QWidget *top = w->window();
        if (!top->windowHandle())
            top->winId();
        return top->windowHandle();
    }

    // A point of a widget in its top-level window's coordinates.
    static QPoint inWindow(QWidget *w, QPoint local) { return w->mapTo(w->window(), local); }

    void sendKey(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QWidget *top = activeTop();
        // The note gives the modifiers in hex, the key's text and the object name of the window
        // receiving the key.
        m_note += QStringLiteral(" key %1+%2 to %3")
                      .arg(int(mods), 0, 16)
                      .arg(QKeySequence(k).toString(), top->objectName());
        // Sent to the window, not a widget, so the key goes through the window's normal delivery
        // to its focus widget.
        QTest::keyClick(windowOf(top), k, mods);
    }

    void pressAt(QWidget *w, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
        QWindow *win = windowOf(w);
        QTest::mousePress(win, button, mods, inWindow(w, local));
        // Zero to five moves of up to 120 px on each axis, then the release at the last point: a
        // click, or a drag that may end off the widget.
        const int moves = bounded(6);
        for (int i = 0; i < moves; ++i) {
            local += QPoint(between(-120, 120), between(-120, 120));
            QTest::mouseMove(win, inWindow(w, local));
        }
        QTest::mouseRelease(win, button, mods, inWindow(w, local));
    }

    void pressPicture() {
        const QRect r = m_picture->rect();
        // Up to a fifth beyond each edge: for a width of 500 the x lies from -100 to 600, so some
        // presses miss the picture.
        const QPoint at(between(-r.width() / 5, r.width() * 6 / 5),
                        between(-r.height() / 5, r.height() * 6 / 5));
        const Qt::MouseButton button =
            chance(80) ? Qt::LeftButton : (chance(70) ? Qt::RightButton : Qt::MiddleButton);
        const Qt::KeyboardModifiers mods = chance(20) ? anyModifiers() : Qt::KeyboardModifiers();
        m_note = QStringLiteral("at %1,%2 button %3").arg(at.x()).arg(at.y()).arg(int(button));
        // The pointer moves to the point before pressing, so hover state matches the press as it
        // would for a real mouse.
        QTest::mouseMove(windowOf(m_picture), inWindow(m_picture, at));
        pressAt(m_picture, at, button, mods);
    }

    void dragMarker() {
        QWidget *m = m_markers[bounded(int(m_markers.size()))];
        // The press lands within a pixel of the marker's centre, then one to eight moves of up to
        // 300 px on each axis drag it.
        const QPoint at = m->rect().center() + QPoint(between(-1, 1), between(-1, 1));
        m_note = m->objectName();
        QWindow *win = windowOf(m);
        QTest::mouseMove(win, inWindow(m, at));
        QTest::mousePress(win, Qt::LeftButton, {}, inWindow(m, at));
        QPoint p = at;
        const int steps = between(1, 8);
        for (int i = 0; i < steps; ++i) {
            p += QPoint(between(-300, 300), between(-300, 300));
            QTest::mouseMove(win, inWindow(m, p));
        }
        QTest::mouseRelease(win, Qt::LeftButton, {}, inWindow(m, p));
    }

    // The Extract window: opened or closed, a mode chosen, a click in it on the picture, its
    // undo, a box dragged to remove found points or to set the plot area.
    void extract() {
        // The Extract window is a child of the main window, found by name; it may not exist yet.
        QWidget *w = m_form->findChild<QWidget *>(QStringLiteral("frmExtract"));
        auto button = [w](const char *name) {
            return w ? w->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr;
        };
        const int what = bounded(6);
        m_note = QStringLiteral("extract %1").arg(what);
        // While the window is missing or hidden, every draw sends one of the two toggle keys
        // instead of what was drawn.
        if (what == 0 || !w || !w->isVisible()) {
            sendKey(chance(50) ? Qt::Key_F7 : Qt::Key_E);
            return;
        }
        if (what == 1) {
            if (QAbstractButton *b = button(chance(50) ? "optExtractLine" : "optExtractMarkers"))
                b->click();
            return;
        }
        if (what == 3) {
            // Ctrl+Z to the main window, or the window's own button.
            m_listMayShrink = true;
            if (chance(50))
                QTest::keyClick(windowOf(m_form), Qt::Key_Z, Qt::ControlModifier);
            else if (QAbstractButton *b = button("cmdExtractUndo"))
                b->click();
            return;
        }
        // Choices 4 and 5 first arm removal by a box or setting the plot area; choice 2 goes
        // straight to the press below.
        if (what == 4 || what == 5) {
            if (QAbstractButton *b = button(what == 4 ? "cmdExtractRemove" : "cmdExtractArea"))
                b->click();
            m_listMayShrink = true;
        }
        // A press on the picture, dragged or not: an extraction, or the box asked for.
        const QRect r = m_picture->rect();
        // Unlike pressPicture, the press stays inside the picture widget.
        const QPoint at(between(0, r.width() - 1), between(0, r.height() - 1));
        m_note += QStringLiteral(" at %1,%2").arg(at.x()).arg(at.y());
        QTest::mouseMove(windowOf(m_picture), inWindow(m_picture, at));
        pressAt(m_picture, at, Qt::LeftButton, {});
    }

    void arrow() {
        static const Qt::Key arrows[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
        const Qt::Key k = arrows[bounded(4)];
        const Qt::KeyboardModifiers mods = anyModifiers();
        // One press mostly; 20 % of the time the same key and modifiers 2 to 30 times.
        const int repeat = chance(20) ? between(2, 30) : 1;
        for (int i = 0; i < repeat; ++i)
            sendKey(k, mods);
    }

    void key() {
        static const Qt::Key keys[] = {
            Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,   Qt::Key_A,  Qt::Key_H,
            Qt::Key_L,     Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_F1, Qt::Key_F2,
            Qt::Key_F3,    Qt::Key_F4,     Qt::Key_F5,      Qt::Key_F6, Qt::Key_Escape};
        const Qt::Key k = keys[bounded(int(std::size(keys)))];
        sendKey(k, chance(15) ? anyModifiers() : Qt::KeyboardModifiers());
    }

    QString poolPath() {
        // 5 % of the time a path that the pool never creates.
        if (chance(5))
            return QDir(m_poolDir).filePath(QStringLiteral("never-there.png"));
        return m_pool[bounded(int(m_pool.size()))].path;
    }

    // Ctrl+O; the dialog is answered from a timer while it runs its own loop.
    void open() {
        // Only the note is set here: the timer answers the dialog with m_dialogPlan once it shows.
        m_note = m_dialogPlan.isEmpty() ? QStringLiteral("cancel") : m_dialogPlan;
        sendKey(Qt::Key_O, Qt::ControlModifier);
    }

    // Runs the answer from the event loop, so the timer's slot has returned when the answer
    // opens a loop of its own (a message box of the dialog, a dialog from a menu entry).
    template <class F> void later(QWidget *w, F f) {
        // Marks an answer as queued so answerDialogs sends no second one before it runs; the mark
        // is cleared when the queued call runs, even if the target is gone.
        m_answerPending = true;
        // The QPointer guards against the target being deleted before the queued call runs; a
        // hidden target is skipped.
        QMetaObject::invokeMethod(
            qApp,
            [this, target = QPointer<QWidget>(w), f] {
                m_answerPending = false;
                if (target && target->isVisible())
                    f(target.data());
            },
            Qt::QueuedConnection);
    }

    // Looks first for a message box, then for a popup menu, then for a file dialog, answering at
    // most one per tick.
    void answerDialogs() {
        if (m_answerPending)
            return;
        // A message box of the dialog's own (a file that is not there) is closed first.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            later(box, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
            return;
        }
        // A menu that popped up (the menu bar's overflow button, a box's context menu): an
        // entry is chosen or it is closed.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            // Only visible, enabled entries that are not separators can be chosen.
            QList<QAction *> entries;
            for (QAction *a : menu->actions())
                if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                    entries << a;
            if (!entries.isEmpty() && chance(60)) {
                QAction *a = entries[bounded(int(entries.size()))];
                m_note += QStringLiteral(" menu entry %1").arg(a->objectName());
                // Clicked at the entry's centre in the menu's own coordinates, through the menu's
                // window, as a mouse would.
                const QPoint at = menu->actionGeometry(a).center();
                later(menu, [at](QWidget *w) {
                    QTest::mouseClick(windowOf(w), Qt::LeftButton, {}, inWindow(w, at));
                });
            } else {
                m_note += QStringLiteral(" menu closed");
                later(menu, [](QWidget *w) { QTest::keyClick(windowOf(w), Qt::Key_Escape); });
            }
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            m_dialogSeen = true;
            ++m_dialogAnswered;
            // Counts only ticks with no answer pending: the second and third visit leave the
            // dialog alone, from the fourth on it is rejected. A plan naming the folder, which the
            // dialog refuses, so ends after about 60 ms more.
            if (m_dialogAnswered > 1) {
                // Refused (gone, not a file): the user gives up.
                if (m_dialogAnswered > 3)
                    later(dialog, [](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
                return;
            }
            if (m_dialogPlan.isEmpty()) {
                later(dialog, [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); });
                return;
            }
            later(dialog, [path = m_dialogPlan](QWidget *d) {
                // When the name box is found the path is typed and confirmed with Return, so it
                // passes the dialog's own checks; else the file is selected and accept is called.
                auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (!name) {
                    static_cast<QFileDialog *>(d)->selectFile(path);
                    QMetaObject::invokeMethod(d, "accept");
                    return;
                }
                name->setFocus();
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            });
            return;
        }
    }

    void closeStrayDialogs() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((qobject_cast<QFileDialog *>(w) || qobject_cast<QMessageBox *>(w)) &&
                w->isVisible())
                w->close();
    }

    // 40 % numbers, 20 % the special strings, 37 % 1 to 40 characters of the alphabet, 3 % ten
    // thousand digits.
    QString randomText() {
        static const char *const special[] = {"0",
                                              "-0",
                                              "1e308",
                                              "-1e-308",
                                              "NaN",
                                              "inf",
                                              "1,5",
                                              "0.00e+0",
                                              "#,##0",
                                              "0.00%",
                                              "99999999999999999999",
                                              "-",
                                              "\\",
                                              "'",
                                              "0.0.0",
                                              "1e",
                                              "  7  ",
                                              "1E+1000",
                                              "&&",
                                              "%1%2",
                                              "0;0;0",
                                              "E+00",
                                              "\"quoted\"",
                                              "0.000000000000000000000000001"};
        const int kind = bounded(100);
        if (kind < 40) {
            // A value in [0, 1) scaled by 10 to a power from -6 to 8, negative 30 % of the time,
            // written with 1 to 17 significant digits.
            return QString::number(m_rng->generateDouble() * std::pow(10.0, between(-6, 8)) *
                                       (chance(30) ? -1 : 1),
                                   'g', between(1, 17));
        }
        if (kind < 60)
            return QString::fromLatin1(special[bounded(int(std::size(special)))]);
        if (kind < 97) {
            static const QString alphabet = QStringLiteral(
                "abcXYZ0123456789 .,;:-+eE#%&/\\()[]{}\"'!?*~^|<>=_\täöüßÄÖÜ€жщЖ中文日本語😀");
            QString s;
            const int len = between(1, 40);
            for (int i = 0; i < len; ++i) {
                const int at = bounded(int(alphabet.size()));
                // A high surrogate brings its pair along; a low surrogate drawn alone is skipped,
                // so the text may be shorter than len.
                if (alphabet[at].isHighSurrogate() && at + 1 < alphabet.size()) {
                    s += alphabet.mid(at, 2);
                } else if (!alphabet[at].isLowSurrogate()) {
                    s += alphabet[at];
                }
            }
            return s;
        }
        // Ten thousand characters.
        QString s;
        s.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            s += QChar(u'0' + (i * 7 + bounded(3)) % 10);
        return s;
    }

    void typeText(QWidget *box, const QString &text) {
        QWindow *win = windowOf(box);
        for (qsizetype i = 0; i < text.size(); ++i) {
            QString one = text.mid(i, 1);
            // A surrogate pair is sent as one event, and i moves past both halves.
            if (text[i].isHighSurrogate() && i + 1 < text.size())
                one = text.mid(i++, 2);
            Qt::Key k = Qt::Key_unknown;
            const QChar c = one[0];
            // Only tab, space and ASCII letters and digits get a key code; every other character
            // goes as text with Qt::Key_unknown.
            if (c == QLatin1Char('\t'))
                k = Qt::Key_Tab;
            else if (c.unicode() < 128 && c.isLetterOrNumber())
                k = Qt::Key(c.toUpper().unicode());
            else if (c == QLatin1Char(' '))
                k = Qt::Key_Space;
            QTest::sendKeyEvent(QTest::Click, win, k, one, Qt::KeyboardModifiers());
            // Each key may recompute a long list's statistics; one action stays within bounds.
            if ((i & 63) == 0 && ((m_deadline >= 0 && nowMs() > m_deadline) ||
                                  nowMs() - m_actionStart > kTypingLimitMs))
                return;
        }
    }

    QList<QWidget *> visibleBoxes(QWidget *top) const {
        QList<QWidget *> out;
        // Line and plain text boxes that are visible within the window and enabled.
        for (QWidget *w : top->findChildren<QWidget *>())
            if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) &&
                w->isVisibleTo(top) && w->isEnabled())
                out << w;
        // txtCoords is added whenever the window has it and it is not yet in the list, even when
        // hidden or disabled.
        if (auto *box = top->findChild<QWidget *>(QStringLiteral("txtCoords"));
            box && !out.contains(box))
            out << box;
        return out;
    }

    // A click at a random point of a box, sometimes End or Ctrl+End, the text typed, then 30 % of
    // the time Return or Tab.
    void type() {
        QWidget *top = activeTop();
        const QList<QWidget *> boxes = visibleBoxes(top);
        if (boxes.isEmpty())
            return;
        QWidget *box = boxes[bounded(int(boxes.size()))];
        if (box == m_list)
            m_listMayShrink = true;
        const QString text = randomText();
        m_note = QStringLiteral("%1 (%2 chars)").arg(box->objectName()).arg(text.size());
        QWidget *target = box;
        // A plain text box takes mouse events in its viewport, so the click goes there.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
            target = plain->viewport();
        // Keeps off the outer pixel; for a box two pixels wide or less the point is 1.
        const QPoint at(between(1, std::max(1, target->width() - 2)),
                        between(1, std::max(1, target->height() - 2)));
        QWindow *win = windowOf(target);
        QTest::mouseClick(win, Qt::LeftButton, {}, inWindow(target, at));
        // The click may have put the focus into the list even when another box was chosen.
        if (focusIsList())
            m_listMayShrink = true;
        if (chance(20))
            QTest::keyClick(win, Qt::Key_End, chance(50) ? Qt::ControlModifier : Qt::NoModifier);
        typeText(box, text);
        if (chance(30))
            QTest::keyClick(win, chance(50) ? Qt::Key_Return : Qt::Key_Tab);
    }

    void paste() {
        QClipboard *clip = QApplication::clipboard();
        const int kind = bounded(10);
        if (kind < 4) {
            // Picture sides spread by magnitude, 1 to 2400 by 1 to 1800, in a random colour.
            const QSize size(logBetween(1, 2400), logBetween(1, 1800));
            clip->setImage(hostile::painted(size, QColor::fromRgb(m_rng->generate())));
            m_note = QStringLiteral("picture %1x%2").arg(size.width()).arg(size.height());
        } else if (kind < 8) {
            const QString text = randomText();
            clip->setText(text);
            m_note = QStringLiteral("text of %1").arg(text.size());
        } else {
            clip->clear();
            m_note = QStringLiteral("empty");
        }
        // Pasted with Ctrl+V into the active window, wherever the focus is.
        sendKey(Qt::Key_V, Qt::ControlModifier);
    }

    QWidget *settingsDialog() const {
        // The settings dialog is a top-level window of its own, found by object name.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSettings") && w->isVisible())
                return w;
        return nullptr;
    }

    // inherits goes by class name, so the program's own clickable widgets count without their
    // headers.
    static bool clickable(QWidget *w) {
        return qobject_cast<QAbstractButton *>(w) || w->inherits("ClickLabel") ||
               w->inherits("IconButton");
    }

    // Picks one visible, enabled widget that accept allows and clicks a random point inside it;
    // nothing happens when none qualifies.
    void clickIn(QWidget *top, const std::function<bool(QWidget *)> &accept) {
        QList<QWidget *> candidates;
        for (QWidget *w : top->findChildren<QWidget *>())
            if (accept(w) && w->isVisibleTo(top) && w->isEnabled())
                candidates << w;
        if (candidates.isEmpty())
            return;
        QWidget *w = candidates[bounded(int(candidates.size()))];
        m_note += QStringLiteral(" click %1").arg(w->objectName());
        // cmdCls may empty the point list.
        if (w->objectName() == QLatin1String("cmdCls"))
            m_listMayShrink = true;
        const QPoint at(bounded(std::max(1, w->width())), bounded(std::max(1, w->height())));
        QTest::mouseClick(windowOf(w), Qt::LeftButton, {}, inWindow(w, at));
    }

    // The settings dialog: opened with F4, then its controls, its boxes, F1 and Esc.
    void settings() {
        QWidget *dialog = settingsDialog();
        if (!dialog) {
            m_note = QStringLiteral("open");
            QTest::keyClick(windowOf(m_form), Qt::Key_F4);
            return;
        }
        const int what = bounded(10);
        if (what < 5) {
            clickIn(dialog, clickable);
        } else if (what < 8) {
            QList<QWidget *> boxes = visibleBoxes(dialog);
            if (boxes.isEmpty())
                return;
            QWidget *box = boxes[bounded(int(boxes.size()))];
            const QString text = chance(50) ? QString::number(between(-3, 20)) : randomText();
            m_note = QStringLiteral("type into %1").arg(box->objectName());
            QTest::mouseClick(windowOf(box), Qt::LeftButton, {},
                              inWindow(box, box->rect().center()));
            typeText(box, text);
        } else if (what < 9) {
            m_note = QStringLiteral("F1");
            QTest::keyClick(windowOf(dialog), Qt::Key_F1);
        } else {
            m_note = QStringLiteral("Esc");
            QTest::keyClick(windowOf(dialog), Qt::Key_Escape);
        }
    }

    void language() {
        const QString name =
            chance(50) ? QStringLiteral("mnuLanguage0") : QStringLiteral("mnuLanguage1");
        m_note = name;
        // Triggered only when the action exists and is enabled.
        if (auto *a = m_form->findChild<QAction *>(name); a && a->isEnabled())
            a->trigger();
    }

    void resize() {
        // Sizes from 1 x 1 to 6000 x 4500, spread by magnitude; 20 % of the time a tiny one of at
        // most 40 x 40.
        QSize size(logBetween(1, 6000), logBetween(1, 4500));
        if (chance(20))
            size = QSize(between(1, 40), between(1, 40));
        m_note = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        m_form->resize(size);
        // 30 % of the time the window moves too, possibly to negative coordinates.
        if (chance(30))
            m_form->move(between(-2000, 3000), between(-2000, 3000));
    }

    void windowState() {
        static const Qt::WindowStates states[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                                  Qt::WindowMaximized, Qt::WindowFullScreen};
        const Qt::WindowStates s = states[bounded(4)];
        m_note = QString::number(int(s));
        m_form->setWindowState(s);
        // After a return to the normal state the window is activated, so keys again find an active
        // window.
        if (s == Qt::WindowNoState)
            m_form->activateWindow();
    }

    void drop() {
        auto *data = new QMimeData;
        const int kind = bounded(10);
        QList<QUrl> urls;
        // Kinds 0 to 7: one pool path (80 %) or two to three; kind 8: a web address; kind 9: text
        // only.
        if (kind < 8) {
            const int n = chance(80) ? 1 : between(2, 3);
            for (int i = 0; i < n; ++i)
                urls << QUrl::fromLocalFile(poolPath());
        } else if (kind < 9) {
            // The .invalid top-level domain never resolves, so this URL can name no reachable
            // file.
            urls << QUrl(QStringLiteral("https://example.invalid/chart.png"));
        }
        if (!urls.isEmpty())
            data->setUrls(urls);
        if (kind == 9)
            data->setText(randomText());
        m_note = urls.isEmpty() ? QStringLiteral("text") : urls.first().toString();
        // The events only borrow the data during the synchronous sends, so it can be deleted right
        // after.
        deliverDrop(data);
        delete data;
    }

    void deliverDrop(QMimeData *data) {
        // The list is copied before the events are sent, so the check below uses the URLs as they
        // were dropped.
        const QList<QUrl> urls = data->urls();
        const QRect r = m_picture->rect();
        const QPoint at(bounded(std::max(1, r.width())), bounded(std::max(1, r.height())));
        // Sent straight to the picture widget, without a drag loop; move and drop follow only when
        // the enter was accepted, as in a real drag.
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(m_picture, &enter);
        if (enter.isAccepted()) {
            QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(m_picture, &move);
            QDropEvent dropEvent(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(m_picture, &dropEvent);
            // A local file that was dropped may have loaded and replaced the list.
            if (data->hasUrls() && urls.first().isLocalFile())
                m_listMayShrink = true;
        }
    }

    // Between two actions a file of the pool changes, vanishes or comes back.
    void changeFile() {
        // Busy keeps the watchdog from counting the file work, which may take a while, as silence.
        g_driverBusy = true;
        const PoolFile &f = m_pool[bounded(int(m_pool.size()))];
        const int what = bounded(10);
        // Entries that are not regular files can only be restored; 30 % of the draws restore any
        // entry.
        if (what < 3 || f.type != PoolFile::File) {
            m_note = QStringLiteral("restore %1").arg(f.path);
            restore(f);
        } else if (what < 5) {
            m_note = QStringLiteral("delete %1").arg(f.path);
            removePath(f.path);
        } else if (what < 7) {
            // bounded gives 0 to size - 1, so the file is shorter than the original: a size of
            // 1000 keeps 0 to 999 bytes.
            const qsizetype keep =
                f.bytes.isEmpty() ? 0 : bounded(int(std::min<qsizetype>(f.bytes.size(), 1 << 30)));
            m_note = QStringLiteral("cut %1 to %2").arg(f.path).arg(keep);
            removePath(f.path);
            hostile::writeFile(f.path, f.bytes.left(keep));
        } else if (what < 9) {
            // Any entry, this one included; a pipe's or folder's empty bytes leave an empty file.
            const PoolFile &other = m_pool[bounded(int(m_pool.size()))];
            m_note = QStringLiteral("%1 gets the bytes of %2").arg(f.path, other.path);
            removePath(f.path);
            hostile::writeFile(f.path, other.bytes);
        } else {
            m_note = QStringLiteral("grow %1").arg(f.path);
            QFile file(f.path);
            // Appends to whatever is at the path now, creating the file when it is gone.
            if (file.open(QIODevice::Append))
                file.write(hostile::randomBytes(between(1, 5000)));
        }
        // Taken again after the change, so the driver's own edits of projects are not checked as
        // saves of the program.
        m_projects = projectStamps();
        g_driverBusy = false;
        // Restarts the silence measure after the driver's own work.
        g_beatMs = nowMs();
    }

    void click() {
        QWidget *top = activeTop();
        clickIn(top, [](QWidget *w) {
            if (clickable(w))
                return true;
            // The About window's labels, its link among them.
            return w->window()->objectName() == QLatin1String("frmAbout") &&
                   qobject_cast<QLabel *>(w) != nullptr;
        });
    }

    void menu() {
        static const char *const names[] = {"mnuSaveSettings", "mnuBildVonClipb",  "mnuSwapAchse",
                                            "mnuCropAxes",     "mnuEinstellungen", "mnuAbout"};
        const char *name = names[bounded(int(std::size(names)))];
        m_note = QLatin1String(name);
        // A disabled main window takes no menu clicks.
        if (auto *a = m_form->findChild<QAction *>(QLatin1String(name));
            a && a->isEnabled() && m_form->isEnabled())
            a->trigger();
    }

    void idle() {
        const int ms = between(0, 600);
        m_note = QStringLiteral("%1 ms").arg(ms);
        QElapsedTimer t;
        t.start();
        // Events are processed for up to 20 ms a call until 0 to 600 ms have passed.
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // ---- levelling and the page chooser ----

    // R or the menu entry, then two clicks on the picture (mostly along a line that is nearly
    // level, now and then one too steep); "Level automatically"; "Undo levelling".
    void level() {
        // 60 % levelling with two clicks, 20 % automatic, 20 % undo.
        const int what = bounded(10);
        if (what < 6) {
            if (chance(50)) {
                sendKey(Qt::Key_R);
            } else {
                m_note = QStringLiteral("mnuLevel");
                triggerIfEnabled("mnuLevel");
            }
            const QRect r = m_picture->rect();
            const QPoint first(bounded(std::max(1, r.width())), bounded(std::max(1, r.height())));
            // 80 % of the time the second click is within 3 px vertically of the first, a line
            // close to level; else anywhere on the picture.
            const QPoint second =
                chance(80)
                    ? QPoint(bounded(std::max(1, r.width())), first.y() + between(-3, 3))
                    : QPoint(bounded(std::max(1, r.width())), bounded(std::max(1, r.height())));
            m_note += QStringLiteral(" clicks %1,%2 %3,%4")
                          .arg(first.x())
                          .arg(first.y())
                          .arg(second.x())
                          .arg(second.y());
            for (const QPoint &at : {first, second})
                QTest::mouseClick(windowOf(m_picture), Qt::LeftButton, {}, inWindow(m_picture, at));
        } else if (what < 8) {
            m_note = QStringLiteral("mnuLevelAuto");
            triggerIfEnabled("mnuLevelAuto");
        } else {
            m_note = QStringLiteral("mnuLevelUndo");
            triggerIfEnabled("mnuLevelUndo");
        }
    }

    // A disabled main window takes no menu clicks.
    void triggerIfEnabled(const char *name) {
        if (auto *a = m_form->findChild<QAction *>(QLatin1String(name));
            a && a->isEnabled() && m_form->isEnabled())
            a->trigger();
    }

    // The page chooser: opened by dropping a PDF of several pages, then arrow keys, Enter, Esc
    // and double-clicks on a page.
    QAbstractItemView *pageList() const {
        // The chooser is a top-level window found by name; null when it is not shown or has no
        // lstPages.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmPages") && w->isVisible())
                return w->findChild<QAbstractItemView *>(QStringLiteral("lstPages"));
        return nullptr;
    }

    void pages() {
        QAbstractItemView *list = pageList();
        if (!list) {
            // The two pool PDFs with five and two pages.
            const QString path = QDir(m_poolDir).filePath(
                chance(50) ? QStringLiteral("pages.pdf") : QStringLiteral("two pages.pdf"));
            m_note = QStringLiteral("drop %1;").arg(path);
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            deliverDrop(&data);
            // The document opens on a worker thread; the chooser is used once it shows. Another
            // window open over the main one (the settings dialog) keeps the drop from opening
            // anything, so then nothing is awaited.
            bool alone = true;
            for (QWidget *w : QApplication::topLevelWidgets())
                alone = alone && (w == m_form || !w->isVisible() || w->isMinimized());
            QElapsedTimer wait;
            wait.start();
            // Waits up to 500 ms for the chooser; with another window visible it is not awaited,
            // and when it does not show the action ends here.
            while (alone && !(list = pageList()) && wait.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (!list)
                return;
        }
        const int what = bounded(10);
        // 50 % one to four movement keys, 20 % Enter, 10 % Esc, 20 % a click and a double-click in
        // the list.
        if (what < 5) {
            static const Qt::Key arrows[] = {Qt::Key_Up,    Qt::Key_Down, Qt::Key_Left,
                                             Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            const int repeat = between(1, 4);
            for (int i = 0; i < repeat; ++i) {
                const Qt::Key k = arrows[bounded(int(std::size(arrows)))];
                m_note += QStringLiteral(" %1").arg(QKeySequence(k).toString());
                QTest::keyClick(list, k);
            }
        } else if (what < 7) {
            m_note += QStringLiteral(" Enter");
            // Choosing a page may load it and replace the list.
            m_listMayShrink = true;
            QTest::keyClick(list, chance(50) ? Qt::Key_Return : Qt::Key_Enter);
        } else if (what < 8) {
            m_note += QStringLiteral(" Esc");
            QTest::keyClick(list, Qt::Key_Escape);
        } else {
            QWidget *view = list->viewport();
            const QPoint at(bounded(std::max(1, view->width())),
                            bounded(std::max(1, view->height())));
            m_note += QStringLiteral(" double-click at %1,%2").arg(at.x()).arg(at.y());
            m_listMayShrink = true;
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
            QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        }
    }

    // ---- the invariants ----

    std::map<QString, FileStamp> projectStamps() const {
        std::map<QString, FileStamp> out;
        const QDir dir(m_poolDir);
        for (const QFileInfo &info :
             dir.entryInfoList({QStringLiteral("*.qlm"), QStringLiteral("*.QLM")},
                               QDir::Files | QDir::Hidden | QDir::System)) {
            if (const auto s = stampOf(info.absoluteFilePath()))
                out[info.absoluteFilePath()] = *s;
        }
        return out;
    }

    // A project that changed on disk is a complete save of the window's list.
    void checkSaved(const QString &path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("project %1 changed and cannot be read").arg(path));
        // 512 << 20 is 536870912 bytes.
        if (f.size() > (qint64(512) << 20))
            fail(QStringLiteral("project %1 grew to %2 bytes").arg(path).arg(f.size()));
        const QByteArray bytes = f.readAll();
        // The list's end line closes a project, or the block of a levelled picture or a PDF
        // page that follows it.
        const bool complete =
            bytes.endsWith(QByteArrayLiteral("txtAvg Ende:\\\\\r\n")) ||
            (bytes.endsWith(QByteArrayLiteral("\r\nQuillmeter Ende:\\\\\r\n")) &&
             bytes.contains(QByteArrayLiteral("txtAvg Ende:\\\\\r\n//Quillmeter Anfang:\r\n")));
        if (!complete)
            fail(QStringLiteral("project %1 changed into %2 bytes without its end line (partial "
                                "save)")
                     .arg(path)
                     .arg(bytes.size()));
        const std::optional<qm::ProjectRead> read = qm::readProject(bytes, path).project;
        if (!read || !read->chkBildStretch || !read->txtErg || !read->txtAvg ||
            !read->windowState || !read->txtFormatY)
            fail(QStringLiteral("project %1 changed into an incomplete project").arg(path));
        // Compared as nonempty lines, so line endings and blank lines in either text do not count.
        const QStringList saved = nonEmptyLines(*read->txtErg);
        const QStringList shown = nonEmptyLines(qm::boxText(m_list));
        if (saved != shown)
            fail(QStringLiteral("project %1 holds %2 points, the window %3")
                     .arg(path)
                     .arg(saved.size())
                     .arg(shown.size()));
    }

    // A project the program deleted fails; a new or changed one must be a complete save. The
    // driver's own changes were already taken into m_projects.
    void checkProjects() {
        const std::map<QString, FileStamp> now = projectStamps();
        for (const auto &[path, stamp] : m_projects)
            if (!now.count(path))
                fail(QStringLiteral("project %1 vanished").arg(path));
        for (const auto &[path, stamp] : now) {
            const auto before = m_projects.find(path);
            if (before == m_projects.end() || !(before->second == stamp))
                checkSaved(path);
        }
        // The new stamps become the baseline for the next action.
        m_projects = now;
    }

    // What the window shows: a PDF page and its project arrive from a worker thread, so a load
    // may replace the list during a later action.
    QString shownPicture() const {
        const auto *view = qobject_cast<const PictureView *>(m_picture);
        const auto *path = m_form->findChild<QLabel *>(QStringLiteral("lblpfad"));
        // The picture's cacheKey and the path label's text; a load that changes either shows as a
        // different string, and no picture view gives key 0.
        return QString::number(view ? view->picture().cacheKey() : 0) + QLatin1Char('|') +
               (path ? path->text() : QString());
    }

    // The list keeps every line it had; only the last may have grown (typing at its end).
    void checkList() {
        // A different picture or path means a load replaced the list, which may then be shorter.
        const QString shown = shownPicture();
        if (shown != m_shownPicture)
            m_listMayShrink = true;
        m_shownPicture = shown;
        const QString text = m_list->toPlainText();
        // Growth only at the end passes at once; else each earlier line must match exactly and the
        // last old line may only have grown: ["1\t2","3\t4"] may become ["1\t2","3\t45","5\t6"].
        if (m_listMayShrink || text.startsWith(m_listText)) {
            m_listText = text;
            return;
        }
        const QStringList before = nonEmptyLines(m_listText);
        const QStringList after = nonEmptyLines(text);
        bool kept = after.size() >= before.size();
        for (qsizetype i = 0; kept && i < before.size(); ++i)
            kept = i + 1 < before.size() ? after[i] == before[i] : after[i].startsWith(before[i]);
        if (!kept) {
            // Finds the first line that differs for the message; value() gives an empty string
            // past the end of a list.
            qsizetype i = 0;
            while (i < before.size() && i < after.size() && before[i] == after[i])
                ++i;
            fail(QStringLiteral("the point list lost lines: %1 before, %2 after; line %3 was "
                                "\"%4\", is \"%5\"")
                     .arg(before.size())
                     .arg(after.size())
                     .arg(i + 1)
                     .arg(before.value(i).left(80), after.value(i).left(80)));
        }
        m_listText = text;
    }

    void check() {
        // Reading back large projects may take long, so the watchdog is held off meanwhile.
        g_driverBusy = true;
        checkProjects();
        checkList();
        g_driverBusy = false;
        g_beatMs = nowMs();
        // The limit is converted to KiB to compare with the KiB figures.
        const long limit = m_opt.memoryLimitMiB * 1024;
        // With the heap hooks the heap peak is compared; else the resident size and its peak,
        // since those include the sanitizers' own memory only in the hooked case.
        if (g_heapPeakKiB >= 0) {
            const long heap = long(g_heapPeakBytes / 1024);
            g_heapPeakKiB = heap;
            if (heap > limit)
                fail(QStringLiteral("heap in use reached %1 MiB, over %2 MiB")
                         .arg(heap / 1024)
                         .arg(m_opt.memoryLimitMiB));
        } else {
            const long rss = peakKiB("VmRSS:");
            const long peak = peakKiB();
            if (rss > limit || peak > limit)
                fail(QStringLiteral("memory %1 MiB (peak %2 MiB), over %3 MiB")
                         .arg(rss / 1024)
                         .arg(peak / 1024)
                         .arg(m_opt.memoryLimitMiB));
        }
        // A minimized window may be hidden; any other hidden main window counts as gone.
        if (!m_form->isVisible() && m_form->windowState() != Qt::WindowMinimized)
            fail(QStringLiteral("the main window is gone"));
        g_beatMs = nowMs();
    }

    // The main window, owned by main and living for the whole run.
    Form1 *m_form;
    Options m_opt;
    std::vector<PoolFile> m_pool;
    QString m_poolDir;
    QPlainTextEdit *m_list = nullptr;
    QWidget *m_picture = nullptr;
    QList<QWidget *> m_markers;
    // Valid only while act runs; null between actions.
    QRandomGenerator *m_rng = nullptr;
    // End of the run in ms, or -1 for no time limit; read by typeText.
    qint64 m_deadline = -1;
    // What the action did, printed with --verbose after it.
    QString m_note;
    // Set when the action may lawfully shorten the point list; cleared at the start of each
    // action.
    bool m_listMayShrink = false;
    // List text and shown-picture string after the last check, the baseline for checkList.
    QString m_listText;
    QString m_shownPicture;
    // Stamps of the pool's projects after the last check or file change.
    std::map<QString, FileStamp> m_projects;
    QTimer m_dialogTimer;
    // An answer queued by later has not run yet.
    bool m_answerPending = false;
    qint64 m_actionStart = 0;
    // Path to answer a file dialog with, or empty to cancel it.
    QString m_dialogPlan;
    // Ticks that found a file dialog open, counted per action.
    int m_dialogAnswered = 0;
    // A file dialog was shown during the action.
    bool m_dialogSeen = false;
};

void usage() {
    std::fprintf(
        stderr,
        "usage: quillmeter_soak [--seconds S] [--seed N] [--actions N] [--only i,j,...]\n"
        "                       [--verbose] [--hang-ms MS] [--memory-mib MIB]\n"
        "Drives the main window with random real events from the seed and checks it after\n"
        "each action, for S seconds (default 60; 0: no limit) or N actions, whichever ends\n"
        "first, or just the listed action numbers.\n");
}

} // namespace

// Options that need a value and come without one, like unknown options, print the usage and end
// with status 2.
int main(int argc, char *argv[]) {
    Options opt;
    bool seeded = false;
    std::snprintf(g_program, sizeof g_program, "%s", argv[0]);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--seconds" && hasValue) {
            opt.seconds = QByteArray(argv[++i]).toDouble();
        } else if (a == "--seed" && hasValue) {
            opt.seed = QByteArray(argv[++i]).toULongLong();
            seeded = true;
        } else if (a == "--actions" && hasValue) {
            opt.actions = QByteArray(argv[++i]).toLongLong();
        } else if (a == "--only" && hasValue) {
            for (const QByteArray &n : QByteArray(argv[++i]).split(','))
                opt.only << n.toLongLong();
        } else if (a == "--verbose") {
            opt.verbose = true;
        } else if (a == "--hang-ms" && hasValue) {
            opt.hangMs = QByteArray(argv[++i]).toInt();
        } else if (a == "--memory-mib" && hasValue) {
            opt.memoryLimitMiB = QByteArray(argv[++i]).toLong();
        } else {
            usage();
            return 2;
        }
    }
    if (opt.seconds < 0)
        opt.seconds = opt.actions < 0 && opt.only.isEmpty() ? 60 : 0;
    if (!seeded)
        opt.seed = QRandomGenerator::system()->generate64() % 1000000000u;
    g_seed = opt.seed;
    g_startMs = nowMs();
    g_beatMs = nowMs();

    // With a sanitizer its own reports stand in for signal handlers; the heap hooks are used only
    // when all three functions exist and the installation succeeds, and g_heapPeakKiB of 0
    // switches check to the heap.
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(onSanitizerDeath);
        if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
            __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree))
            g_heapPeakKiB = 0;
    } else {
        for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            std::signal(sig, onSignal);
    }

    // Offscreen unless the caller chose a platform; it has to be set before QApplication is
    // created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Everything the program writes stays in a folder of the run's own.
    QTemporaryDir root;
    if (!root.isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString programDir = root.filePath(QStringLiteral("program"));
    const QString poolDir = root.filePath(QStringLiteral("pool"));
    QDir().mkpath(programDir);
    QDir().mkpath(poolDir);
    // Configuration and data go into the run's folder, so the program's saved settings stay there.
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());
    qm::setProgramFolder(programDir);
    // PDF pages drawn at 72 dpi keep an action as quick as one on a picture; the settings dialog
    // may still choose another resolution.
    qm::writePdfSettings(qm::PdfSettings{72});
    const QString languageFile = QDir(programDir).filePath(QStringLiteral("Sprachen.txt"));
    // Copied from the source tree; makePool adds it to the pool only when it can be read.
    QFile::copy(QStringLiteral(QM_SOURCE_DIR "/resources/Sprachen.txt"), languageFile);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmeter"));
    int messages = 0;
    // The recorder captures messages and opt by reference; it is removed again before main's
    // locals go.
    qm::setMessageRecorder([&](const QString &text, const QString &title, QMessageBox::Icon) {
        ++messages;
        if (opt.verbose)
            std::fprintf(stderr, "  message %s: %s\n", qPrintable(title),
                         qPrintable(text.left(200)));
    });

    std::vector<PoolFile> pool = makePool(poolDir, languageFile);
    // The pool is written to disk before the window starts.
    for (const PoolFile &f : pool)
        restore(f);
    // Relative project paths (no picture yet) land in the pool as well.
    QDir::setCurrent(poolDir);

    // Installed before the window and the watchdog start, so every event from then on counts as a
    // beat.
    Heartbeat heartbeat;
    app.installEventFilter(&heartbeat);
    g_beatMs = nowMs();
    // The main thread's CPU clock is taken here, since the watchdog thread must measure this
    // thread and not its own.
    clockid_t mainClock{};
    pthread_getcpuclockid(pthread_self(), &mainClock);
    std::thread dog(watchdog, opt.hangMs, mainClock);

    int rc = 0;
    {
        // In a scope of its own, so the window is destroyed while the watchdog still watches,
        // before g_finished is set.
        Form1 form;
        // Half the runs start with a picture on the command line.
        const QString start =
            (opt.seed & 1) ? QDir(poolDir).filePath(QStringLiteral("chart.png")) : QString();
        // A failure while loading reports "start" as its action.
        g_kind = -1;
        form.Form_Load(start);
        if (!QTest::qWaitForWindowExposed(&form))
            fail(QStringLiteral("the main window was not shown"));
        Soak soak(&form, opt, std::move(pool), poolDir);
        rc = soak.run();
        // Other windows are hidden before the main window is destroyed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &form)
                w->hide();
        QCoreApplication::processEvents();
        g_beatMs = nowMs();
    }
    qm::setMessageRecorder({});
    // The watchdog sees the flag within 50 ms and ends, so join returns.
    g_finished = true;
    dog.join();
    // Reached only when no check failed; fail exits before this.
    printLine(nullptr);
    if (opt.verbose)
        std::fprintf(stderr, "%d messages shown\n", messages);
    return rc;
}
