// quillmeter-extract: the program's extraction from the command line, for batch work and
// scripts. Prints one point a line: picture x, picture y, X value, Y value, tab-separated.
#include "calibration/plot_mapping.h"
#include "common/file_helpers.h"
#include "common/numbers.h"
#include "extract_cli/extract_markers.h"
#include "extract_cli/extract_options.h"
#include "extraction/curve_sampling.h"
#include "extraction/curve_tracer.h"
#include "lang/language_lookup.h"
#include "picture/image_source.h"
#include "picture/picture_loader.h"
#include "storage/settings_file.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kBadArguments = 2;
constexpr int kNothingFound = 1;

// The language the program was last used in; nothing is written.
qint16 languageIndex() {
    const std::optional<QString> raw = Module1::DateiLesen(qm::settingsFilePath(), 64 * 1024);
    if (!raw)
        return 0;
    const QString value = qm::lang::SprachenDatenHolen(QStringLiteral("[Language]"),
                                                       qm::lang::normaliseLanguageText(*raw), 0);
    const std::optional<qint32> index = qm::toWholeNumber(qm::readLeadingNumber(value));
    return index && *index >= 0 && *index <= 1 ? qint16(*index) : 0;
}

// One line on standard error, from the language file.
int fail(int status, const QString &key, const QString &first = {}, const QString &second = {}) {
    QString text = qm::lang::MeldungLaden(key, languageIndex());
    if (text.isEmpty())
        text = key; // no language file beside the program: the key still says what went wrong
    text.replace(QLatin1String("%1"), first).replace(QLatin1String("%2"), second);
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    QTextStream(stderr) << "quillmeter-extract: " << text << '\n';
    return status;
}

QString position(QPointF p) {
    return QString::number(p.x(), 'g', 10) + QLatin1Char(',') + QString::number(p.y(), 'g', 10);
}

void print(QTextStream &out, QPointF picture, qm::PlotValue value) {
    out << QString::number(picture.x(), 'f', 4) << '\t' << QString::number(picture.y(), 'f', 4)
        << '\t' << QString::number(value.x, 'g', 12) << '\t' << QString::number(value.y, 'g', 12)
        << '\n';
}

int run(const QStringList &arguments) {
    const qm::ParsedArguments parsed = qm::parseExtractArguments(arguments);
    if (!parsed.options)
        return fail(kBadArguments, parsed.error.key, parsed.error.first, parsed.error.second);
    const qm::ExtractOptions &o = *parsed.options;

    const auto xAxis = qm::PlotMapping::axisFromValues(o.x.p0, o.x.v0, o.x.p1, o.x.v1, o.logX);
    const auto yAxis = qm::PlotMapping::axisFromValues(o.y.p0, o.y.v0, o.y.p1, o.y.v1, o.logY);
    if (!xAxis || !yAxis)
        return fail(kBadArguments, QStringLiteral("[Extract: bad axis]"),
                    QLatin1String(xAxis ? "--y" : "--x"));
    const qm::PlotMapping mapping(*xAxis, *yAxis);

    // Large pictures come as the window gets them: a reduced copy beside their own pixels,
    // which are read region by region.
    const std::optional<qm::LoadedPicture> picture =
        qm::loadPictureFile(o.picture, QSize(1920, 1080));
    if (!picture)
        return fail(kBadArguments, QStringLiteral("[Extract: unreadable picture]"), o.picture);
    std::shared_ptr<const qm::FullResolutionSource> source = picture->full;
    if (!source)
        source = std::make_shared<qm::ImageSource>(picture->image);

    // Pixel i covers [i, i + 1): the far edges lie outside.
    if (!(o.at.x() >= 0 && o.at.y() >= 0 && o.at.x() < source->size().width() &&
          o.at.y() < source->size().height()))
        return fail(kBadArguments, QStringLiteral("[Extract: outside the picture]"),
                    QStringLiteral("--at"), position(o.at));
    QRect box;
    if (o.box) {
        box = QRect(QPoint(int(std::floor(o.box->left())), int(std::floor(o.box->top()))),
                    QPoint(int(std::ceil(o.box->right())) - 1, int(std::ceil(o.box->bottom())) - 1))
                  .intersected(QRect(QPoint(0, 0), source->size()));
        if (box.isEmpty())
            return fail(kBadArguments, QStringLiteral("[Extract: outside the picture]"),
                        QStringLiteral("--box"),
                        o.box->isValid() ? position(o.box->topLeft()) : QString());
    }

    // A step or spacing so small it would print millions of points is a mistake, not a request.
    constexpr double kMaxPoints = 1e7;
    const double xSpan =
        std::abs((xAxis->u1 - xAxis->u0) / (xAxis->p1 - xAxis->p0)) * source->size().width();
    if (o.step && xSpan / *o.step > kMaxPoints)
        return fail(kBadArguments, QStringLiteral("[Extract: bad value]"), QStringLiteral("--step"),
                    QString::number(*o.step, 'g', 12));
    if (o.every &&
        16.0 * (source->size().width() + source->size().height()) / *o.every > kMaxPoints)
        return fail(kBadArguments, QStringLiteral("[Extract: bad value]"),
                    QStringLiteral("--every"), QString::number(*o.every, 'g', 12));

    QTextStream out(stdout);
    if (o.mode == qm::ExtractOptions::Mode::Markers) {
        const qm::MarkerExtraction found = qm::extractMarkers(*source, o);
        if (found.status == qm::MarkerExtraction::Status::NotBuilt)
            return fail(kBadArguments, QStringLiteral("[Extract: markers not built]"));
        if (found.status == qm::MarkerExtraction::Status::NoneAt || found.centres.empty())
            return fail(kNothingFound, QStringLiteral("[Extract: no marker]"), position(o.at));
        for (const QPointF &c : found.centres)
            print(out, c, mapping.value(c));
        return 0;
    }

    qm::CurveSettings settings;
    settings.box = box;
    settings.colour = o.colour;
    if (o.tolerance)
        settings.tolerance = *o.tolerance;
    if (o.gap)
        settings.gap = *o.gap;
    std::optional<qm::TracedCurve> curve = qm::CurveTracer::trace(*source, o.at, settings);
    if (!curve)
        return fail(kNothingFound, QStringLiteral("[Extract: no curve]"), position(o.at));
    qm::CurveSampling::orientAlongX(*curve, mapping);
    const std::vector<qm::CurvePoint> points =
        o.step ? qm::CurveSampling::atStep(*curve, mapping, *o.step)
               : qm::CurveSampling::every(*curve, mapping, o.every.value_or(1.0));
    for (const qm::CurvePoint &p : points)
        print(out, p.picture, p.value);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    // No display is needed: pictures are read and their pixels looked at, nothing is shown.
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return run(arguments);
}
