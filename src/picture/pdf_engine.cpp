#include "picture/pdf_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <mutex>

namespace qm {

const PdfEngine *pdfEngine() {
    static const PdfEngine *engine = nullptr;
    // Kept loaded for the rest of the run, documents hold its code; held here, where a leak
    // checker sees it is still in use.
    static QLibrary *library = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        using Entry = const PdfEngine *(*)();
        // Beside the program when installed; tests and benchmarks run from a folder beside the
        // build's bin. Never a search path: only our own folders are looked in.
        const QString here = QCoreApplication::instance()
                                 ? QCoreApplication::applicationDirPath()
                                 : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        for (const QString &dir : {here, here + QStringLiteral("/../bin")}) {
            const QString path = QDir(dir).filePath(QStringLiteral("libquillmeter-pdf.so"));
            if (!QFileInfo(path).isFile())
                continue;
            library = new QLibrary(path);
            if (auto entry = reinterpret_cast<Entry>(library->resolve(QM_PDF_ENGINE_SYMBOL))) {
                engine = entry();
                return;
            }
            delete library;
            library = nullptr;
        }
    });
    return engine;
}

} // namespace qm
