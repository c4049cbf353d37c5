/*
 * Shared setup for the benchmarks. prepareProgramFolder points the program, its configuration and
 * data folders, and its message boxes at a throwaway folder. StartedForm does this in its own
 * temporary folder before it makes and loads the main window, then finds the driven controls by
 * name; its destructor clears the message recorder again. makePicture and makePhoto write
 * synthetic test pictures once and keep any existing file. pointList builds text in the point
 * list's tab and CRLF layout, and peakMemoryKiB reads VmHWM from /proc.
 */
#include "bench_support.h"

#include "app/key_sink_edit.h"
#include "app/picture_view.h"
#include "common/ui/message_box.h"

#include "common/program_info.h"
#include <QPlainTextEdit>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

namespace bench {

void prepareProgramFolder(const QString &folder) {
    // A do-nothing recorder takes the message boxes, so no box waits for a click in the middle of
    // a measured run.
    qm::setMessageRecorder([](const QString &, const QString &, QMessageBox::Icon) {});
    qm::setProgramFolder(folder);
    // Nothing measured may write into the user's real configuration or desktop.
    qputenv("XDG_CONFIG_HOME", QDir(folder).filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(folder).filePath(QStringLiteral("data")).toLocal8Bit());
    QFile::copy(QStringLiteral(QM_SOURCE_DIR "/resources/Sprachen.txt"),
                QDir(folder).filePath(QStringLiteral("Sprachen.txt")));
}

StartedForm::StartedForm(const QString &commandLine) {
    // This must come before Form1 is made, so the window starts with the program and configuration
    // folders already pointed into the temporary folder.
    prepareProgramFolder(folder.path());
    form = std::make_unique<Form1>();
    form->Form_Load(commandLine);
    // An unexposed window only warns, and the controls found below may then stay null.
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("main window was not exposed");
    c.imgBild = form->findChild<PictureView *>(QStringLiteral("imgBild"));
    c.txtCoords = form->findChild<KeySinkEdit *>(QStringLiteral("txtCoords"));
    c.txtErg = form->findChild<QPlainTextEdit *>(QStringLiteral("txtErg"));
}

StartedForm::~StartedForm() {
    qm::setMessageRecorder({});
}

bool makePicture(const QString &path, int width, int height) {
    // Existing files are kept, so pictures shared through a common folder are drawn only once.
    if (QFileInfo::exists(path))
        return true;
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Grid, axes and a curve, as a scanned chart has.
        p.setPen(QPen(QColor(200, 200, 200), qMax(1, width / 2000)));
        for (int i = 1; i < 20; ++i) {
            p.drawLine(i * width / 20, 0, i * width / 20, height);
            p.drawLine(0, i * height / 20, width, i * height / 20);
        }
        p.setPen(QPen(Qt::black, qMax(2, width / 800)));
        p.drawLine(width / 10, height * 9 / 10, width * 9 / 10, height * 9 / 10);
        p.drawLine(width / 10, height / 10, width / 10, height * 9 / 10);
        p.setPen(QPen(Qt::blue, qMax(2, width / 600)));
        QPainterPath curve;
        curve.moveTo(width / 10, height * 9 / 10);
        curve.cubicTo(width * 0.4, height * 0.1, width * 0.6, height * 0.9, width * 0.9,
                      height * 0.2);
        p.drawPath(curve);
        QFont font = p.font();
        font.setPixelSize(qMax(10, height / 60));
        p.setFont(font);
        p.setPen(Qt::black);
        // Labels step by 8% of the width from 10%, so the label 100 lands at 0.1w + 0.8w = 0.9w,
        // the X axis' right end.
        for (int i = 0; i <= 10; ++i)
            p.drawText(width / 10 + i * width * 8 / 100, height * 9 / 10 + height / 30,
                       QString::number(i * 10));
    }
    QImageWriter writer(path);
    if (path.endsWith(QStringLiteral(".jpg")))
        writer.setQuality(90);
    return writer.write(image);
}

bool makePhoto(const QString &path, int width, int height) {
    if (QFileInfo::exists(path))
        return true;
    QImage image(width, height, QImage::Format_RGB888);
    // A fixed seed gives the same pixels for the same size on every run.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        uchar *p = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const int shade = (x * (c + 1) / 47 + y * (3 - c) / 61) % 200;
                *p++ = uchar(shade + 28 + int(seed >> 28) - 8);
            }
        }
    }
    QImageWriter writer(path);
    return writer.write(image);
}

QString pointList(int count) {
    QString text;
    text.reserve(count * 14);
    for (int i = 0; i < count; ++i) {
        text += QString::number(0.5 + i * 0.01, 'f', 2);
        text += QLatin1Char('\t');
        text += QString::number(3.25 + (i % 97) * 0.03, 'f', 2);
        text += QStringLiteral("\r\n");
    }
    return text;
}

long peakMemoryKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    // Where /proc is missing, as off Linux, the result is -1.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace bench
