/*
 * Reads and writes the loupe's settings as key=value lines. Reading starts from the defaults and
 * overrides a field only for a known key whose value passes its checks, so unknown keys and bad
 * values are skipped, and a repeated key keeps its last good value. Writing always writes snap and
 * magnification, and writes geometry only once it is valid.
 */
#include "loupe/loupe_settings.h"

#include "common/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qm {
namespace {

constexpr qint64 kMaxBytes = 4096; // the file holds a few short lines

} // namespace

QString loupeSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quillmeter/loupe.txt");
}

LoupeSettings readLoupeSettings(const QString &path) {
    LoupeSettings settings;
    for (const auto &[key, value] : Module1::keyValueLines(path, kMaxBytes)) {
        if (key == QLatin1String("snap")) {
            // Only the exact value "1" turns snapping on; "true" or "yes" turn it off.
            settings.snap = value == QLatin1String("1");
        } else if (key == QLatin1String("geometry")) {
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            int numbers[4] = {};
            // ok starts false unless there are exactly four parts, and the loop stops at the first
            // part that is not an integer. "10 20 300" keeps the default, and "10 20 300 200"
            // gives QRect(10, 20, 300, 200).
            bool ok = parts.size() == 4;
            for (int i = 0; ok && i < 4; ++i)
                numbers[i] = parts[i].toInt(&ok);
            const QRect r(numbers[0], numbers[1], numbers[2], numbers[3]);
            // Width and height must each lie between 1 and 9999; the position is not checked and
            // may be negative.
            if (ok && r.width() > 0 && r.height() > 0 && r.width() < 10000 && r.height() < 10000)
                settings.geometry = r;
        } else if (key == QLatin1String("magnification")) {
            bool ok = false;
            const int m = value.toInt(&ok);
            // Values outside 2..32, or values that are not numbers, keep the default of 8.
            if (ok && m >= 2 && m <= 32)
                settings.magnification = m;
        }
    }
    return settings;
}

bool writeLoupeSettings(const LoupeSettings &settings, const QString &path) {
    // If the folder cannot be created, this returns false before any file is touched.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QString text = QStringLiteral("snap=%1\nmagnification=%2\n")
                       .arg(settings.snap ? 1 : 0)
                       .arg(settings.magnification);
    // A window that was never placed writes no geometry line, so reading the file back leaves the
    // geometry invalid.
    if (settings.geometry.isValid())
        text += QStringLiteral("geometry=%1 %2 %3 %4\n")
                    .arg(settings.geometry.x())
                    .arg(settings.geometry.y())
                    .arg(settings.geometry.width())
                    .arg(settings.geometry.height());
    // A link in the file's place is left alone.
    return bool(Module1::replaceFile(path, text.toUtf8()));
}

} // namespace qm
