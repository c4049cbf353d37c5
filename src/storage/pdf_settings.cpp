#include "storage/pdf_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
    if (!QFileInfo(path).isFile())
        return settings;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return settings;
    const QString text = QString::fromUtf8(file.read(kMaxBytes));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("dpi"))
            continue;
        bool ok = false;
        const int dpi = line.mid(eq + 1).trimmed().toInt(&ok);
        if (ok && dpi >= kMinPdfDpi && dpi <= kMaxPdfDpi)
            settings.dpi = dpi;
    }
    return settings;
}

bool writePdfSettings(const PdfSettings &settings, const QString &path) {
    // A link would have its target replaced, wherever that lies.
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return false;
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QStringLiteral("dpi=%1\n").arg(settings.dpi).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace qm
