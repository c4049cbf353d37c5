/*
 * Reads and writes the extraction window's settings as key=value lines in a small file under the
 * user's config folder. readExtractSettings starts from ExtractSettings' defaults and replaces a
 * field only when its line parses and lies in range. Unknown keys and bad values therefore change
 * nothing, and a key met again overrides the earlier one. writeExtractSettings writes each field
 * in the form the reader accepts.
 */
#include "extract_window/extract_settings.h"

#include "common/file_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

namespace qm {
namespace {

constexpr qint64 kMaxBytes = 4096; // the file holds a few short lines

// Accepts only finite values in (0, most]: for gap, "0" and "1500" are refused and "2.5" is kept.
std::optional<double> positive(const QString &text, double most) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || !(v > 0) || v > most)
        return std::nullopt;
    return v;
}

// Accepts 1..441, so 0 is refused.
std::optional<int> tolerance(const QString &text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 1 || v > 441) // 441: the largest RGB distance
        return std::nullopt;
    return v;
}

// With 15 significant digits, a written value reads back essentially unchanged.
QString number(double v) {
    return QString::number(v, 'g', 15);
}

} // namespace

QString extractSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quillmeter/extract.txt");
}

ExtractSettings readExtractSettings(const QString &path) {
    ExtractSettings s;
    for (const auto &[key, value] : Module1::keyValueLines(path, kMaxBytes)) {
        if (key == QLatin1String("mode")) {
            if (value == QLatin1String("line"))
                s.mode = ExtractSettings::Mode::Line;
            else if (value == QLatin1String("markers"))
                s.mode = ExtractSettings::Mode::Markers;
        } else if (key == QLatin1String("markerTolerance")) {
            // A bad or out-of-range value keeps the value held so far.
            s.markerTolerance = tolerance(value).value_or(s.markerTolerance);
        } else if (key == QLatin1String("lineTolerance")) {
            s.lineTolerance = tolerance(value).value_or(s.lineTolerance);
        } else if (key == QLatin1String("gap")) {
            s.gap = positive(value, 1000).value_or(s.gap);
        } else if (key == QLatin1String("output")) {
            // Any other word leaves byStep as it was.
            if (value == QLatin1String("step") || value == QLatin1String("every"))
                s.byStep = value == QLatin1String("step");
        } else if (key == QLatin1String("step")) {
            s.step = positive(value, 1e300).value_or(s.step);
        } else if (key == QLatin1String("every")) {
            s.every = positive(value, 10000).value_or(s.every);
        } else if (key == QLatin1String("geometry")) {
            // "100 200  800 600" gives x 100, y 200, width 800 and height 600; repeated spaces are
            // skipped.
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            int n[4] = {};
            bool ok = parts.size() == 4;
            // Stops at the first part that is not a whole number, leaving ok false.
            for (int i = 0; ok && i < 4; ++i)
                n[i] = parts[i].toInt(&ok);
            const QRect r(n[0], n[1], n[2], n[3]);
            // The width and height must be 1..9999; the position is not limited.
            if (ok && r.width() > 0 && r.height() > 0 && r.width() < 10000 && r.height() < 10000)
                s.geometry = r;
        }
    }
    return s;
}

bool writeExtractSettings(const ExtractSettings &s, const QString &path) {
    // Creates the folder first; failing that, nothing is written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QString text;
    text += QStringLiteral("mode=%1\n")
                .arg(QLatin1String(s.mode == ExtractSettings::Mode::Line ? "line" : "markers"));
    text += QStringLiteral("markerTolerance=%1\nlineTolerance=%2\n")
                .arg(s.markerTolerance)
                .arg(s.lineTolerance);
    text += QStringLiteral("gap=%1\noutput=%2\nstep=%3\nevery=%4\n")
                .arg(number(s.gap), QLatin1String(s.byStep ? "step" : "every"), number(s.step),
                     number(s.every));
    // A default QRect is not valid, so no geometry line is written until one has been set.
    if (s.geometry.isValid())
        text += QStringLiteral("geometry=%1 %2 %3 %4\n")
                    .arg(s.geometry.x())
                    .arg(s.geometry.y())
                    .arg(s.geometry.width())
                    .arg(s.geometry.height());
    // A link in the file's place is left alone.
    return bool(Module1::replaceFile(path, text.toUtf8()));
}

} // namespace qm
