// In-process timings of the main window's hot paths.
#include "bench_support.h"
#include "common/ui/box_text.h"

#include "app/key_sink_edit.h"
#include "app/picture_view.h"
#include "calibration/statistics.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

QString pictureFolder;

void BM_Statistics(benchmark::State &state) {
    const qm::StatisticsInput in{bench::pointList(int(state.range(0))), QStringLiteral("0.00"),
                                 QStringLiteral("0.00"), false, QString()};
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::Mean_X_und_Y_ausrechnen(in));
}
BENCHMARK(BM_Statistics)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Space in txtCoords appends the readout to the list and refreshes the statistics; the list
// grows by one line per iteration, which is small beside its starting length.
void BM_AppendPointSpace(benchmark::State &state) {
    // An empty readout appends nothing, so a pointer move over a picture sets one first.
    const QString path = QDir(pictureFolder).filePath(QStringLiteral("800x600.png"));
    if (!bench::makePicture(path, 800, 600)) {
        state.SkipWithError("could not write the picture");
        return;
    }
    bench::StartedForm f;
    f->BildInImgBildEinfügen(path);
    QApplication::processEvents();
    const QPointF at(100.5, 80.5);
    QMouseEvent move(QEvent::MouseMove, at, f.c.imgBild->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.c.imgBild, &move);
    qm::setBoxText(f.c.txtErg, bench::pointList(int(state.range(0))));
    f->activateWindow();
    f.c.txtCoords->setFocus();
    QApplication::processEvents();
    const int before = f.c.txtErg->blockCount();
    for (auto _ : state) {
        QTest::keyClick(f.c.txtCoords, Qt::Key_Space);
        // The box lays out and paints the new line once the loop runs.
        QApplication::processEvents();
    }
    if (f.c.txtErg->blockCount() - before != int(state.iterations()))
        state.SkipWithError("Space did not append one line per press");
}
BENCHMARK(BM_AppendPointSpace)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One pointer move over a 12000 x 9000 picture, delivered as the window system delivers it;
// the position alternates so the readout changes each time.
void BM_PointerMove12000x9000(benchmark::State &state) {
    const QString path = QDir(pictureFolder).filePath(QStringLiteral("12000x9000.jpg"));
    if (!bench::makePicture(path, 12000, 9000)) {
        state.SkipWithError("could not write the picture");
        return;
    }
    bench::StartedForm f;
    f->BildInImgBildEinfügen(path);
    QApplication::processEvents();
    const QPointF a(100.5, 80.5), b(101.5, 81.5);
    bool odd = false;
    qint64 moves = 0;
    QObject::connect(f.c.imgBild, &PictureView::mouseMoved, f.form.get(), [&moves] { ++moves; });
    for (auto _ : state) {
        const QPointF local = odd ? a : b;
        odd = !odd;
        QMouseEvent event(QEvent::MouseMove, local, f.c.imgBild->mapToGlobal(local), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.c.imgBild, &event);
    }
    if (moves != qint64(state.iterations()))
        state.SkipWithError("the picture did not report every move");
}
BENCHMARK(BM_PointerMove12000x9000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // bench/run shares its pictures with the probes through QM_BENCH_PICTURES.
    QTemporaryDir own;
    pictureFolder = qEnvironmentVariableIsEmpty("QM_BENCH_PICTURES")
                        ? own.path()
                        : qEnvironmentVariable("QM_BENCH_PICTURES");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
