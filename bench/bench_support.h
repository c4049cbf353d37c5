#pragma once

#include "app/form1.h"

class KeySinkEdit;
class PictureView;
class QPlainTextEdit;

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace bench {

// A main window started as the program starts it, in a program folder of its own; message
// boxes are swallowed.
struct StartedForm {
    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
    // The controls the benchmarks drive, found by their names.
    struct Controls {
        PictureView *imgBild = nullptr;
        KeySinkEdit *txtCoords = nullptr;
        QPlainTextEdit *txtErg = nullptr;
    } c;

    explicit StartedForm(const QString &commandLine = QString());
    ~StartedForm();
    StartedForm(const StartedForm &) = delete;
    StartedForm &operator=(const StartedForm &) = delete;
    Form1 *operator->() const { return form.get(); }
};

// Points the program at a fresh program folder and configuration folders below `folder`.
void prepareProgramFolder(const QString &folder);

// Writes a chart-like picture of the given size as `path` (format from the suffix); true on
// success. An existing file is kept.
bool makePicture(const QString &path, int width, int height);

// A list of `count` points as txtErg holds it.
QString pointList(int count);

// Peak resident memory of this process in KiB (VmHWM), or -1.
long peakMemoryKiB();

} // namespace bench
