#include "form_fixture.h"

#include <QAction>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Short sequences the soak driver found to fail, kept in the normal run.
namespace {

// Unblocks a reader stuck in opening the pipe, so a regression fails instead of hanging; tells
// whether it had to.
class PipeRescue {
public:
    explicit PipeRescue(const QString &pipe) : m_path(QFile::encodeName(pipe)) {
        m_thread = std::thread([this] {
            for (int i = 0; i < 60 && !m_stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Opening the writing end without blocking succeeds only while a reader waits.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_readerWasStuck = true;
                ::close(fd);
            }
        });
    }
    ~PipeRescue() { finish(); }
    bool readerWasStuck() {
        finish();
        return m_readerWasStuck;
    }

private:
    void finish() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    QByteArray m_path;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_readerWasStuck{false};
};

void dropFile(QWidget *target, const QString &path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}

} // namespace

class TestSoakRegressions : public QObject {
    Q_OBJECT

private slots:
    void pipeInsteadOfFile_data() {
        QTest::addColumn<QString>("pipe");
        QTest::addColumn<QString>("dropped");
        QTest::newRow("project that is a pipe") << "pipe.qlm"
                                                << "pipe.qlm";
        QTest::newRow("picture whose project is a pipe") << "chart.qlm"
                                                         << "chart.png";
        QTest::newRow("language file that is a pipe") << "Sprachen.txt"
                                                      << "";
    }

    // A pipe (or device) where a file is expected is refused at once; the window answers.
    void pipeInsteadOfFile() {
        QFETCH(QString, pipe);
        QFETCH(QString, dropped);
        QTemporaryDir pool;
        QVERIFY(pool.isValid());
        StartedForm f;
        const QString pipePath =
            pipe == QLatin1String("Sprachen.txt") ? f.folder.filePath(pipe) : pool.filePath(pipe);
        QFile::remove(pipePath);
        QCOMPARE(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
        QVERIFY(QImage(QSize(50, 40), QImage::Format_RGB32).save(pool.filePath("chart.png")));

        PipeRescue rescue(pipePath);
        QElapsedTimer timer;
        timer.start();
        if (dropped.isEmpty()) {
            // Switching the language reads the language file again.
            auto *english = f->findChild<QAction *>(QStringLiteral("mnuLanguage0"));
            QVERIFY(english);
            english->trigger();
        } else {
            auto *picture = f->findChild<QWidget *>(QStringLiteral("imgBild"));
            QVERIFY(picture);
            dropFile(picture, pool.filePath(dropped));
        }
        QVERIFY2(!rescue.readerWasStuck(), "the window blocked in opening the pipe");
        QVERIFY(timer.elapsed() < 2000);
    }

    // The window takes the picture's proportions; a tall picture in a window made wide by the
    // user asked for a window tens of thousands of pixels high (gigabytes, minutes to paint).
    void tallPictureInWideWindow() {
        QTemporaryDir pool;
        QVERIFY(pool.isValid());
        const QString tall = pool.filePath(QStringLiteral("tall.png"));
        QImage picture(QSize(40, 900), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QVERIFY(picture.save(tall));
        const QString wide = pool.filePath(QStringLiteral("wide.png"));
        QVERIFY(QImage(QSize(1600, 400), QImage::Format_RGB32).save(wide));

        StartedForm f;
        auto *view = f->findChild<QWidget *>(QStringLiteral("imgBild"));
        QVERIFY(view);
        dropFile(view, wide);
        // The user makes the window large; the wide picture takes its width.
        f->resize(1500, 1200);
        QCoreApplication::processEvents();
        QVERIFY(view->width() > 1000);
        const int userHeight = f->frameGeometry().height();
        dropFile(view, tall);
        QCoreApplication::processEvents();

        // At most as high as the desktop (4096 pixels on a smaller one), or as the user made it.
        const QScreen *screen = f->screen();
        QVERIFY(screen);
        const int limit = std::max({screen->virtualGeometry().height(), userHeight, 4096});
        QVERIFY2(
            f->frameGeometry().height() <= limit,
            qPrintable(QStringLiteral("window %1 pixels high").arg(f->frameGeometry().height())));
    }
};

QTEST_MAIN(TestSoakRegressions)
#include "tst_soak_regressions.moc"
