// quillmeter-extract: the program's extraction from the command line, for batch work and
// scripts. Prints one point a line: picture x, picture y, X value, Y value, tab-separated.
#include "calibration/plot_mapping.h"
#include "common/file_size_signal.h"
#include "extract_cli/extract_markers.h"
#include "extract_cli/extract_options.h"
#include "extract_cli/extract_texts.h"
#include "extraction/curve_sampling.h"
#include "extraction/curve_tracer.h"
#include "lang/language_lookup.h"
#include "levelling/level_finder.h"
#include "levelling/level_turn.h"
#include "levelling/levelled_picture.h"
#include "levelling/turned_source.h"
#include "picture/image_source.h"
#include "picture/pdf_document.h"
#include "picture/pdf_messages.h"
#include "picture/pdf_page_loader.h"
#include "picture/picture_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The exit statuses the manual lists.
constexpr int kDone = 0;
constexpr int kNothingFound = 1;
constexpr int kRefused = 2;

// A step or spacing so small it would print more points than this is a mistake, not a request.
constexpr double kMaxPoints = 1e7;

QString maxPoints() {
    return QString::number(qint64(kMaxPoints));
}

// What a run came to, before its exit status is decided.
struct Outcome {
    int status = kDone;
    // Why it was refused or found nothing; for a run that went through, what to say should it
    // have printed nothing. A key of the language file and the values for its "%1", "%2".
    QString key;
    QStringList values;
};

Outcome refused(const char *key, const QStringList &values = {}) {
    return {kRefused, QLatin1String(key), values};
}

Outcome nothingFound(const char *key, const QStringList &values = {}) {
    return {kNothingFound, QLatin1String(key), values};
}

// Standard output through stdio. Its buffer may fail long after a line was handed to it (a full
// disk, the file-size limit, /dev/full), so the first error is kept and asked for at the end.
class Output {
public:
    // False once a write has failed: nothing more is worth computing.
    bool line(const QString &text) { return line(text.toUtf8()); }
    bool line(QByteArray bytes) {
        if (m_error)
            return false;
        bytes += '\n';
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
            m_error = errno ? errno : EIO;
        ++m_lines;
        return !m_error;
    }
    // 0 when every line reached the output, else the error of the write that failed.
    int flushed() {
        if (!m_error && std::fflush(stdout) != 0)
            m_error = errno ? errno : EIO;
        if (!m_error && std::ferror(stdout))
            m_error = EIO;
        return m_error;
    }
    qint64 lines() const { return m_lines; }

private:
    int m_error = 0;
    qint64 m_lines = 0;
};

// One line on standard error.
void say(const QString &key, const QStringList &values) {
    QString text = qm::extractText(key, values);
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    QTextStream(stderr) << "quillmeter-extract: " << text << '\n';
}

// The one place the exit status is decided. Output that did not reach its file fails the run
// whatever it found (2); a refusal (2) or a search that found nothing (1) says why; a run that
// went through but printed no line found nothing (1); else 0.
int finish(Outcome outcome, Output &out) {
    if (const int error = out.flushed()) {
        say(QStringLiteral("[Extract: output lost]"), {qm::extractReason(qt_error_string(error))});
        return kRefused;
    }
    if (outcome.status == kDone && out.lines() == 0) {
        outcome.status = kNothingFound;
        if (outcome.key.isEmpty())
            outcome.key = QStringLiteral("[Extract: nothing printed]");
    }
    if (outcome.status != kDone)
        say(outcome.key, outcome.values);
    return outcome.status;
}

QString number(double v) {
    return QString::number(v, 'g', 10);
}

QString position(QPointF p) {
    return number(p.x()) + QLatin1Char(',') + number(p.y());
}

QString box(const QRectF &b) {
    return position(b.topLeft()) + QLatin1Char(',') + position(b.bottomRight());
}

QString degrees(double d) {
    return QString::number(d, 'f', 4);
}

// Why a PDF or its page could not be had, in the words the window uses; a page too large names
// the option that helps.
Outcome pdfRefused(qm::PdfStatus status, const qm::ExtractOptions &o) {
    const char *key = status == qm::PdfStatus::TooLarge ? "[Extract: PDF page too large]"
                                                        : qm::pdfStatusKey(status);
    return refused(key, {QDir::toNativeSeparators(o.picture), QString::number(o.page),
                         QString::number(o.dpi)});
}

// The picture of `o` with its full-resolution source set: a PDF's page drawn at --dpi, else
// large pictures as the window gets them, a reduced copy beside their own pixels, which are
// read region by region. Empty, or why it cannot be had.
std::optional<Outcome> load(const qm::ExtractOptions &o, qm::LoadedPicture &picture) {
    if (qm::PdfDocument::isPdf(o.picture)) {
        const qm::PdfDocument::Opened opened = qm::PdfDocument::open(o.picture);
        if (opened.status != qm::PdfStatus::Ok)
            return pdfRefused(opened.status, o);
        if (o.page > opened.document->pageCount())
            return pdfRefused(qm::PdfStatus::NoSuchPage, o);
        // The small copy is drawn whole, so a page that cannot be drawn says so here.
        qm::PdfPageLoad page = qm::loadPdfPage(opened.document, o.page, o.dpi, QSize(1920, 1080));
        if (page.status != qm::PdfStatus::Ok || !page.picture.full)
            return pdfRefused(
                page.status == qm::PdfStatus::Ok ? qm::PdfStatus::Damaged : page.status, o);
        picture = std::move(page.picture);
        return std::nullopt;
    }
    qm::PictureRefusal refusal;
    std::optional<qm::LoadedPicture> loaded =
        qm::loadPictureFile(o.picture, QSize(1920, 1080), &refusal);
    if (!loaded && refusal.tooLarge)
        return refused(qm::lang::kPictureTooLargeKey,
                       {QDir::toNativeSeparators(o.picture), QString::number(refusal.size.width()),
                        QString::number(refusal.size.height()), QString::number(qm::kMaxMegapixels),
                        QString::number(qm::kAllocationLimitMiB)});
    if (!loaded)
        return refused("[Extract: unreadable picture]", {o.picture});
    picture = std::move(*loaded);
    if (!picture.full)
        picture.full = std::make_shared<qm::ImageSource>(picture.image);
    return std::nullopt;
}

// --print-level: the angle "Level automatically" finds, on one line.
Outcome printLevel(const qm::ExtractOptions &o, Output &out) {
    qm::LoadedPicture picture;
    if (std::optional<Outcome> failed = load(o, picture))
        return *failed;
    const std::optional<double> angle = qm::findLevelAngle(*picture.full);
    if (!angle)
        return nothingFound("[Extract: no level line]", {o.picture});
    out.line(degrees(*angle));
    return {};
}

// The option whose axis gives a value beyond the range of numbers somewhere in a picture of
// `size`; null when none does. Both axes run one way, so the edges show it first.
const char *axisBeyondRange(const qm::PlotMapping &mapping, QSize size) {
    for (const double x : {0.0, double(size.width())})
        if (!std::isfinite(mapping.value(QPointF(x, 0)).x))
            return "--x";
    for (const double y : {0.0, double(size.height())})
        if (!std::isfinite(mapping.value(QPointF(0, y)).y))
            return "--y";
    return nullptr;
}

// Prints the points, once all are known to be numbers.
Outcome print(const std::vector<qm::CurvePoint> &points, Output &out) {
    for (const qm::CurvePoint &p : points)
        if (!std::isfinite(p.value.x) || !std::isfinite(p.value.y))
            return refused("[Extract: values beyond range]",
                           {QLatin1String(std::isfinite(p.value.x) ? "--y" : "--x")});
    for (const qm::CurvePoint &p : points)
        if (!out.line(QByteArray::number(p.picture.x(), 'f', 4) + '\t' +
                      QByteArray::number(p.picture.y(), 'f', 4) + '\t' +
                      QByteArray::number(p.value.x, 'g', 12) + '\t' +
                      QByteArray::number(p.value.y, 'g', 12)))
            break;
    return {};
}

Outcome run(const qm::ParsedArguments &parsed, Output &out) {
    if (parsed.help) {
        out.line(qm::extractText(QStringLiteral("[Extract: usage]"), {maxPoints()})
                     .replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return {};
    }
    if (!parsed.options)
        return {kRefused, parsed.error.key, {parsed.error.first, parsed.error.second}};
    const qm::ExtractOptions &o = *parsed.options;
    if (o.level && !o.level->automatic && std::abs(o.level->degrees) > qm::kMaxLevelDegrees)
        return refused("[Extract: level beyond 10]", {number(o.level->degrees)});
    if (o.printLevel)
        return printLevel(o, out);

    const auto xAxis = qm::PlotMapping::axisFromValues(o.x.p0, o.x.v0, o.x.p1, o.x.v1, o.logX);
    const auto yAxis = qm::PlotMapping::axisFromValues(o.y.p0, o.y.v0, o.y.p1, o.y.v1, o.logY);
    if (!xAxis || !yAxis)
        return refused("[Extract: bad axis]", {QLatin1String(xAxis ? "--y" : "--x")});
    const qm::PlotMapping mapping(*xAxis, *yAxis);

    qm::LoadedPicture picture;
    if (std::optional<Outcome> failed = load(o, picture))
        return *failed;
    std::shared_ptr<const qm::FullResolutionSource> source = picture.full;
    if (o.level) {
        double angle = o.level->degrees;
        if (o.level->automatic) {
            const std::optional<double> found = qm::findLevelAngle(*source);
            if (!found)
                return nothingFound("[Extract: no level line]", {o.picture});
            if (std::abs(*found) > qm::kMaxLevelDegrees)
                return refused("[Extract: level too steep]", {o.picture, number(*found)});
            angle = *found;
        }
        source = qm::levelledSource(source, angle, qm::backgroundColour(picture.image));
    }
    const QSize size = source->size();
    if (const char *option = axisBeyondRange(mapping, size))
        return refused("[Extract: values beyond range]", {QLatin1String(option)});

    // Pixel i covers [i, i + 1): the far edges lie outside.
    if (!(o.at.x() >= 0 && o.at.y() >= 0 && o.at.x() < size.width() && o.at.y() < size.height()))
        return refused("[Extract: outside the picture]", {QStringLiteral("--at"), position(o.at)});
    const QRect area = o.box ? qm::boxPixels(*o.box, size) : QRect(QPoint(0, 0), size);
    if (area.isEmpty())
        return refused("[Extract: outside the picture]", {QStringLiteral("--box"), box(*o.box)});
    if (o.box && !area.contains(QPoint(int(std::floor(o.at.x())), int(std::floor(o.at.y())))))
        return refused("[Extract: outside the box]", {position(o.at), box(*o.box)});

    const double xSpan = std::abs((xAxis->u1 - xAxis->u0) / (xAxis->p1 - xAxis->p0)) * size.width();
    if (o.step && xSpan / *o.step > kMaxPoints)
        return refused("[Extract: too many points]",
                       {QStringLiteral("--step"), number(*o.step), maxPoints()});
    if (o.every && 16.0 * (size.width() + size.height()) / *o.every > kMaxPoints)
        return refused("[Extract: too many points]",
                       {QStringLiteral("--every"), number(*o.every), maxPoints()});

    if (o.mode == qm::ExtractOptions::Mode::Markers) {
        const qm::MarkerExtraction found = qm::extractMarkers(*source, o);
        if (found.status == qm::MarkerExtraction::Status::NoneAt || found.centres.empty())
            return nothingFound("[Extract: no marker]", {position(o.at)});
        std::vector<qm::CurvePoint> points;
        for (const QPointF &c : found.centres)
            points.push_back({c, mapping.value(c)});
        return print(points, out);
    }

    qm::CurveSettings settings;
    settings.box = area;
    settings.colour = o.colour;
    if (o.tolerance)
        settings.tolerance = *o.tolerance;
    if (o.gap)
        settings.gap = *o.gap;
    std::optional<qm::TracedCurve> curve = qm::CurveTracer::trace(*source, o.at, settings);
    if (!curve)
        return nothingFound("[Extract: no curve]", {position(o.at)});
    qm::CurveSampling::orientAlongX(*curve, mapping);
    const std::vector<qm::CurvePoint> points =
        o.step ? qm::CurveSampling::atStep(*curve, mapping, *o.step)
               : qm::CurveSampling::every(*curve, mapping, o.every.value_or(1.0));
    Outcome printed = print(points, out);
    // Said only should the curve give no point: no X value of the step lies on it.
    if (printed.status == kDone && o.step) {
        printed.key = QStringLiteral("[Extract: no step on curve]");
        printed.values = {position(o.at), number(*o.step)};
    }
    return printed;
}

} // namespace

int main(int argc, char *argv[]) {
    // A write beyond the file-size limit then fails and is reported instead of killing the tool.
    qm::ignoreFileSizeSignal();
    // Standard error carries the tool's own one-line messages, which scripts read; Qt's notes
    // on its platform (no XDG_RUNTIME_DIR, fonts) would come between them.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const qm::ParsedArguments parsed = qm::parseExtractArguments(arguments);
    // Poppler draws a page's text through Qt's fonts, which need a GUI application; on the
    // offscreen platform it needs no display. Pictures need only the core.
    int appArguments = 1;
    std::unique_ptr<QCoreApplication> app;
    if (parsed.options && qm::PdfDocument::isPdf(parsed.options->picture)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(appArguments, argv);
    } else {
        app = std::make_unique<QCoreApplication>(appArguments, argv);
    }
    Output out;
    return finish(run(parsed, out), out);
}
