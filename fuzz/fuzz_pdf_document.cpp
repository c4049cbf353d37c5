// PdfDocument::fromBytes on the input, and its first page drawn small as the window draws it.
#include "fuzz/target.h"

#include <QGuiApplication>

// Poppler draws text through Qt's fonts, which need the application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qm::fuzz::runOne(qm::fuzz::pdfDocument, data, size);
}
