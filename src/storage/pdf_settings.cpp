#include "storage/pdf_settings.h"

#include "common/file_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qm {
namespace {

constexpr qint64 kMaxBytes = 4096; // the file holds a short line or two

} // namespace

QString pdfSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quillmeter/pdf.txt");
}

PdfSettings readPdfSettings(const QString &path) {
    PdfSettings settings;
    for (const auto &[key, value] : Module1::keyValueLines(path, kMaxBytes)) {
        bool ok = false;
        const int dpi = value.toInt(&ok);
        if (key == QLatin1String("dpi") && ok && dpi >= kMinPdfDpi && dpi <= kMaxPdfDpi)
            settings.dpi = dpi;
    }
    return settings;
}

bool writePdfSettings(const PdfSettings &settings, const QString &path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // A link in the file's place is left alone.
    return bool(Module1::replaceFile(path, QStringLiteral("dpi=%1\n").arg(settings.dpi).toUtf8()));
}

} // namespace qm
