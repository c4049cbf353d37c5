/*
 * Turns the tool's command-line words into ExtractOptions or a single ArgumentError, and maps a
 * box of picture positions to whole pixels. parseExtractArguments walks the arguments once. A word
 * without "--" is the picture, and a known option takes its value after '=' or from the next word.
 * The small helpers read numbers, number lists, axis pairs and colours, and each returns empty on
 * any bad text. After the walk, the options are checked against each other, and the first problem
 * found is the one returned through failure.
 */
#include "extract_cli/extract_options.h"

#include <cmath>

namespace qm {
namespace {

// Numbers with '.' as the decimal point whatever the locale; finite only.
std::optional<double> number(const QString &text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The finiteness test turns away infinite and NaN results, so later range checks such as *v >
    // 0 only ever see real numbers.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Splits on commas and needs exactly `count` parts, each trimmed by number: "10, 20" with count 2
// gives {10, 20}, while "10,20," has three parts and fails.
std::optional<std::vector<double>> numbers(const QString &text, int count) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count)
        return std::nullopt;
    std::vector<double> out;
    for (const QString &part : parts) {
        const std::optional<double> v = number(part);
        if (!v)
            return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

// "P1=V1,P2=V2"
std::optional<ExtractOptions::AxisPoints> axisPoints(const QString &text) {
    // Example: "120=0,560=100" gives p0 120, v0 0, p1 560, v1 100, the picture coordinate first in
    // each pair.
    const QStringList pairs = text.split(QLatin1Char(','));
    if (pairs.size() != 2)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 2; ++i) {
        const QStringList sides = pairs[i].split(QLatin1Char('='));
        if (sides.size() != 2)
            return std::nullopt;
        const auto p = number(sides[0]), value = number(sides[1]);
        if (!p || !value)
            return std::nullopt;
        v[2 * i] = *p;
        v[2 * i + 1] = *value;
    }
    return ExtractOptions::AxisPoints{v[0], v[1], v[2], v[3]};
}

// Takes six hex digits after one optional '#': "#ff8000" gives v 0xff8000, so red 255, green 128
// and blue 0.
std::optional<QRgb> colour(QString text) {
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    if (text.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return qRgb(int(v >> 16) & 0xff, int(v >> 8) & 0xff, int(v) & 0xff);
}

// The result has help false and no options; `key` names a language-file message, and `first` and
// `second` fill its %1 and %2.
ParsedArguments failure(const char *key, const QString &first = {}, const QString &second = {}) {
    return {false, std::nullopt, {QLatin1String(key), first, second}};
}

} // namespace

ParsedArguments parseExtractArguments(const QStringList &arguments) {
    // This is checked before any parsing, so "-h" anywhere, even where a value would go, gives the
    // usage and no error.
    if (arguments.contains(QLatin1String("-h")) || arguments.contains(QLatin1String("--help")))
        return {true, std::nullopt, {}};
    ExtractOptions o;
    bool markers = false, line = false;
    QStringList given; // the options named so far: each may be given once
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        // Any word not starting with "--" is the picture, including one beginning with a single
        // '-'; words taken as values are skipped by the ++i below.
        if (!name.startsWith(QLatin1String("--"))) {
            if (!o.picture.isEmpty())
                return failure("[Extract: one picture]", name);
            o.picture = name;
            continue;
        }
        QString value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--x=120=0,560=100" gives the name "--x" and the value
        // "120=0,560=100".
        if (const int eq = name.indexOf(QLatin1Char('=')); eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        static const QStringList flags{QStringLiteral("--markers"), QStringLiteral("--line"),
                                       QStringLiteral("--log-x"), QStringLiteral("--log-y"),
                                       QStringLiteral("--print-level")};
        static const QStringList valued{
            QStringLiteral("--at"),    QStringLiteral("--x"),      QStringLiteral("--y"),
            QStringLiteral("--box"),   QStringLiteral("--colour"), QStringLiteral("--tolerance"),
            QStringLiteral("--step"),  QStringLiteral("--every"),  QStringLiteral("--gap"),
            QStringLiteral("--level"), QStringLiteral("--page"),   QStringLiteral("--dpi")};
        const bool flag = flags.contains(name);
        if (!flag && !valued.contains(name))
            return failure("[Extract: unknown option]", name);
        // A second value would silently overrule the first: the caller meant one of them.
        if (given.contains(name))
            return failure("[Extract: given twice]", name);
        // Recorded before the value is checked, so given holds every option named, and givenOf
        // below relies on it.
        given << name;
        if (flag) {
            // "--line=1" is refused rather than read as true.
            if (inlineValue)
                return failure("[Extract: takes no value]", name);
            // Binds the flag's own bool; any flag not named before it is --print-level.
            bool &target = name == QLatin1String("--markers") ? markers
                           : name == QLatin1String("--line")  ? line
                           : name == QLatin1String("--log-x") ? o.logX
                           : name == QLatin1String("--log-y") ? o.logY
                                                              : o.printLevel;
            target = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return failure("[Extract: needs a value]", name);
            // The next word is taken whatever it looks like, so "--colour --line" reads "--line"
            // as a colour and fails as a bad value.
            value = arguments[++i];
        }
        if (name == QLatin1String("--at")) {
            const auto v = numbers(value, 2);
            if (!v)
                return failure("[Extract: bad value]", name, value);
            o.at = QPointF((*v)[0], (*v)[1]);
        } else if (name == QLatin1String("--x") || name == QLatin1String("--y")) {
            const auto a = axisPoints(value);
            if (!a)
                return failure("[Extract: bad value]", name, value);
            (name == QLatin1String("--x") ? o.x : o.y) = *a;
        } else if (name == QLatin1String("--level")) {
            if (value.trimmed() == QLatin1String("auto")) {
                // With automatic set, the degrees are only a placeholder.
                o.level = ExtractOptions::Level{true, 0};
            } else {
                const auto v = number(value);
                if (!v)
                    return failure("[Extract: bad value]", name, value);
                o.level = ExtractOptions::Level{false, *v};
            }
        } else if (name == QLatin1String("--page") || name == QLatin1String("--dpi")) {
            bool ok = false;
            const int v = value.trimmed().toInt(&ok);
            const bool isPage = name == QLatin1String("--page");
            // A page must be at least 1, and dpi must lie in 72..1200.
            if (!ok || (isPage ? v < 1 : v < 72 || v > 1200))
                return failure("[Extract: bad value]", name, value);
            (isPage ? o.page : o.dpi) = v;
        } else if (name == QLatin1String("--box")) {
            const auto v = numbers(value, 4);
            if (!v)
                return failure("[Extract: bad value]", name, value);
            // normalized swaps the corners, so "500,400,100,50" gives the same rectangle as
            // "100,50,500,400": left 100, top 50, 400 wide and 350 high.
            o.box = QRectF(QPointF((*v)[0], (*v)[1]), QPointF((*v)[2], (*v)[3])).normalized();
            // Without width or height it holds no pixel, wherever it lies.
            if (o.box->isEmpty())
                return failure("[Extract: empty box]", value.trimmed());
        } else if (name == QLatin1String("--colour")) {
            o.colour = colour(value);
            if (!o.colour)
                return failure("[Extract: bad value]", name, value);
        } else {
            // Only --tolerance, --gap, --step and --every reach here; tolerance may be 0..255, gap
            // 0..10000, and step and every must be above zero.
            const auto v = number(value);
            const bool positive = v && *v > 0;
            const bool valid = name == QLatin1String("--tolerance") ? v && *v >= 0 && *v <= 255
                               : name == QLatin1String("--gap")     ? v && *v >= 0 && *v <= 10000
                                                                    : positive;
            if (!valid)
                return failure("[Extract: bad value]", name, value);
            (name == QLatin1String("--tolerance") ? o.tolerance
             : name == QLatin1String("--gap")     ? o.gap
             : name == QLatin1String("--step")    ? o.step
                                                  : o.every) = *v;
        }
    }
    if (o.picture.isEmpty())
        return failure("[Extract: missing]", QStringLiteral("PICTURE"));
    // An option the run would not use is a mistake the caller should hear of.
    auto givenOf = [&](std::initializer_list<const char *> options) -> const char * {
        for (const char *option : options)
            if (given.contains(QLatin1String(option)))
                return option;
        return nullptr;
    };
    // Only the angle is asked: nothing is extracted, so nothing else is needed.
    if (o.printLevel) {
        // When several clash, --level is named first, then --markers, then --line.
        if (markers || line || o.level)
            return failure("[Extract: one of]", QStringLiteral("--print-level"),
                           QLatin1String(o.level   ? "--level"
                                         : markers ? "--markers"
                                                   : "--line"));
        if (const char *option = givenOf({"--at", "--x", "--y", "--log-x", "--log-y", "--box",
                                          "--colour", "--tolerance", "--step", "--every", "--gap"}))
            return failure("[Extract: no use with]", QLatin1String(option),
                           QStringLiteral("--print-level"));
        // mode stays at its default, since nothing is extracted.
        return {false, o, {}};
    }
    // True when neither flag is given or both are.
    if (markers == line)
        return failure("[Extract: one of]", QStringLiteral("--markers"), QStringLiteral("--line"));
    if (o.step && o.every)
        return failure("[Extract: one of]", QStringLiteral("--step"), QStringLiteral("--every"));
    // Markers are found whole: there is no line to step along or to bridge.
    if (const char *option = markers ? givenOf({"--step", "--every", "--gap"}) : nullptr)
        return failure("[Extract: no use with]", QLatin1String(option),
                       QStringLiteral("--markers"));
    // Required only here, since the --print-level path has already returned.
    for (const char *option : {"--at", "--x", "--y"})
        if (!given.contains(QLatin1String(option)))
            return failure("[Extract: missing]", QLatin1String(option));
    o.mode = markers ? ExtractOptions::Mode::Markers : ExtractOptions::Mode::Line;
    return {false, o, {}};
}

QRect boxPixels(const QRectF &box, QSize size) {
    // Cut to the picture first, so the edges turned to whole numbers are small.
    const QRectF inside = box.normalized().intersected(QRectF(QPointF(0, 0), QSizeF(size)));
    // A box that meets the picture only along an edge has no area after the cut, and gives an
    // empty QRect.
    if (inside.isEmpty())
        return {};
    return QRect(QPoint(int(std::floor(inside.left())), int(std::floor(inside.top()))),
                 QPoint(int(std::ceil(inside.right())) - 1, int(std::ceil(inside.bottom())) - 1));
}

} // namespace qm
