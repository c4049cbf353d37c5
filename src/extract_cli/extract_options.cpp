#include "extract_cli/extract_options.h"

#include <cmath>

namespace qm {
namespace {

// Numbers with '.' as the decimal point whatever the locale; finite only.
std::optional<double> number(const QString &text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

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

ParsedArguments failure(const char *key, const QString &first = {}, const QString &second = {}) {
    return {std::nullopt, {QLatin1String(key), first, second}};
}

} // namespace

ParsedArguments parseExtractArguments(const QStringList &arguments) {
    ExtractOptions o;
    bool markers = false, line = false, haveAt = false, haveX = false, haveY = false;
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        if (!name.startsWith(QLatin1String("--"))) {
            if (!o.picture.isEmpty())
                return failure("[Extract: one picture]", name);
            o.picture = name;
            continue;
        }
        QString value;
        bool inlineValue = false;
        if (const int eq = name.indexOf(QLatin1Char('=')); eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        auto flag = [&](bool &target) {
            target = true;
            return !inlineValue;
        };
        if (name == QLatin1String("--markers") || name == QLatin1String("--line") ||
            name == QLatin1String("--log-x") || name == QLatin1String("--log-y") ||
            name == QLatin1String("--print-level")) {
            bool &target = name == QLatin1String("--markers") ? markers
                           : name == QLatin1String("--line")  ? line
                           : name == QLatin1String("--log-x") ? o.logX
                           : name == QLatin1String("--log-y") ? o.logY
                                                              : o.printLevel;
            if (!flag(target))
                return failure("[Extract: takes no value]", name);
            continue;
        }
        static const QStringList valued{
            QStringLiteral("--at"),    QStringLiteral("--x"),      QStringLiteral("--y"),
            QStringLiteral("--box"),   QStringLiteral("--colour"), QStringLiteral("--tolerance"),
            QStringLiteral("--step"),  QStringLiteral("--every"),  QStringLiteral("--gap"),
            QStringLiteral("--level"), QStringLiteral("--page"),   QStringLiteral("--dpi")};
        if (!valued.contains(name))
            return failure("[Extract: unknown option]", name);
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return failure("[Extract: needs a value]", name);
            value = arguments[++i];
        }
        if (name == QLatin1String("--at")) {
            const auto v = numbers(value, 2);
            if (!v)
                return failure("[Extract: bad value]", name, value);
            o.at = QPointF((*v)[0], (*v)[1]);
            haveAt = true;
        } else if (name == QLatin1String("--x") || name == QLatin1String("--y")) {
            const auto a = axisPoints(value);
            if (!a)
                return failure("[Extract: bad value]", name, value);
            (name == QLatin1String("--x") ? o.x : o.y) = *a;
            (name == QLatin1String("--x") ? haveX : haveY) = true;
        } else if (name == QLatin1String("--level")) {
            if (value.trimmed() == QLatin1String("auto")) {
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
            if (!ok || (isPage ? v < 1 : v < 72 || v > 1200))
                return failure("[Extract: bad value]", name, value);
            (isPage ? o.page : o.dpi) = v;
        } else if (name == QLatin1String("--box")) {
            const auto v = numbers(value, 4);
            if (!v)
                return failure("[Extract: bad value]", name, value);
            o.box = QRectF(QPointF((*v)[0], (*v)[1]), QPointF((*v)[2], (*v)[3])).normalized();
        } else if (name == QLatin1String("--colour")) {
            o.colour = colour(value);
            if (!o.colour)
                return failure("[Extract: bad value]", name, value);
        } else {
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
    // Only the angle is asked: nothing is extracted, so nothing else is needed.
    if (o.printLevel) {
        if (markers || line || o.level)
            return failure("[Extract: one of]", QStringLiteral("--print-level"),
                           QLatin1String(o.level   ? "--level"
                                         : markers ? "--markers"
                                                   : "--line"));
        return {o, {}};
    }
    if (markers == line)
        return failure("[Extract: one of]", QStringLiteral("--markers"), QStringLiteral("--line"));
    if (o.step && o.every)
        return failure("[Extract: one of]", QStringLiteral("--step"), QStringLiteral("--every"));
    for (const auto &[given, option] :
         {std::pair{haveAt, "--at"}, std::pair{haveX, "--x"}, std::pair{haveY, "--y"}})
        if (!given)
            return failure("[Extract: missing]", QLatin1String(option));
    o.mode = markers ? ExtractOptions::Mode::Markers : ExtractOptions::Mode::Line;
    return {o, {}};
}

} // namespace qm
