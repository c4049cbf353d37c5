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
#include "levelling/level_finder.h"
#include "levelling/level_turn.h"
#include "levelling/levelled_picture.h"
#include "levelling/turned_source.h"
#include "picture/image_source.h"
#include "picture/pdf_document.h"
#include "picture/pdf_messages.h"
#include "picture/pdf_page_loader.h"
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

// Why a PDF page could not be had, in the words the window uses.
int failPdf(qm::PdfStatus status, const qm::ExtractOptions &o) {
    QString text = qm::pdfStatusMessage(status, o.picture, o.page, o.dpi, languageIndex());
    if (text.isEmpty()) // no language file beside the program: the key still says what went wrong
        text = QLatin1String(qm::pdfStatusKey(status)) + QLatin1Char(' ') + o.picture;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    QTextStream(stderr) << "quillmeter-extract: " << text << '\n';
    return kBadArguments;
}

QString degrees(double d) {
    return QString::number(d, 'f', 4);
}

void print(QTextStream &out, QPointF picture, qm::PlotValue value) {
    out << QString::number(picture.x(), 'f', 4) << '\t' << QString::number(picture.y(), 'f', 4)
        << '\t' << QString::number(value.x, 'g', 12) << '\t' << QString::number(value.y, 'g', 12)
        << '\n';
}

// The picture of `o` with its full-resolution source set: a PDF's page drawn at --dpi, else
// large pictures as the window gets them, a reduced copy beside their own pixels, which are
// read region by region. 0, or the exit status after the message.
int load(const qm::ExtractOptions &o, qm::LoadedPicture &picture) {
    if (qm::PdfDocument::isPdf(o.picture)) {
        const qm::PdfDocument::Opened opened = qm::PdfDocument::open(o.picture);
        if (opened.status != qm::PdfStatus::Ok)
            return failPdf(opened.status, o);
        if (o.page > opened.document->pageCount())
            return failPdf(qm::PdfStatus::NoSuchPage, o);
        // The small copy is drawn whole, so a page that cannot be drawn says so here.
        qm::PdfPageLoad page = qm::loadPdfPage(opened.document, o.page, o.dpi, QSize(1920, 1080));
        if (page.status != qm::PdfStatus::Ok || !page.picture.full)
            return failPdf(page.status == qm::PdfStatus::Ok ? qm::PdfStatus::Damaged : page.status,
                           o);
        picture = std::move(page.picture);
        return 0;
    }
    std::optional<qm::LoadedPicture> loaded = qm::loadPictureFile(o.picture, QSize(1920, 1080));
    if (!loaded)
        return fail(kBadArguments, QStringLiteral("[Extract: unreadable picture]"), o.picture);
    picture = std::move(*loaded);
    if (!picture.full)
        picture.full = std::make_shared<qm::ImageSource>(picture.image);
    return 0;
}

// --print-level: the angle "Level automatically" finds, on one line.
int printLevel(const qm::ExtractOptions &o) {
    qm::LoadedPicture picture;
    if (const int status = load(o, picture))
        return status;
    const std::optional<double> angle = qm::findLevelAngle(*picture.full);
    if (!angle)
        return fail(kNothingFound, QStringLiteral("[Extract: no level line]"), o.picture);
    QTextStream(stdout) << degrees(*angle) << '\n';
    return 0;
}

int run(const QStringList &arguments) {
    const qm::ParsedArguments parsed = qm::parseExtractArguments(arguments);
    if (!parsed.options)
        return fail(kBadArguments, parsed.error.key, parsed.error.first, parsed.error.second);
    const qm::ExtractOptions &o = *parsed.options;
    if (o.level && !o.level->automatic && std::abs(o.level->degrees) > qm::kMaxLevelDegrees)
        return fail(kBadArguments, QStringLiteral("[Extract: level too steep]"), o.picture,
                    QString::number(o.level->degrees, 'g', 6));
    if (o.printLevel)
        return printLevel(o);

    const auto xAxis = qm::PlotMapping::axisFromValues(o.x.p0, o.x.v0, o.x.p1, o.x.v1, o.logX);
    const auto yAxis = qm::PlotMapping::axisFromValues(o.y.p0, o.y.v0, o.y.p1, o.y.v1, o.logY);
    if (!xAxis || !yAxis)
        return fail(kBadArguments, QStringLiteral("[Extract: bad axis]"),
                    QLatin1String(xAxis ? "--y" : "--x"));
    const qm::PlotMapping mapping(*xAxis, *yAxis);

    qm::LoadedPicture picture;
    if (const int status = load(o, picture))
        return status;
    std::shared_ptr<const qm::FullResolutionSource> source = picture.full;
    if (o.level) {
        double angle = o.level->degrees;
        if (o.level->automatic) {
            const std::optional<double> found = qm::findLevelAngle(*source);
            if (!found)
                return fail(kNothingFound, QStringLiteral("[Extract: no level line]"), o.picture);
            if (std::abs(*found) > qm::kMaxLevelDegrees)
                return fail(kBadArguments, QStringLiteral("[Extract: level too steep]"), o.picture,
                            QString::number(*found, 'g', 6));
            angle = *found;
        }
        source = qm::levelledSource(source, angle, qm::backgroundColour(picture.image));
    }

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
