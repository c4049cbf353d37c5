#include "common/numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace qm {

double readLeadingNumber(const QString &text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

std::optional<QString> formatWithPattern(double value, const QString &) {
    if (!std::isfinite(value))
        return std::nullopt;
    return QLocale().toString(value, 'f', 2);
}

std::optional<double> numberFromLocaleText(const QString &text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

double roundHalfEven(double value) { return std::nearbyint(value); }

std::optional<qint32> toWholeNumber(double value) {
    const double r = roundHalfEven(value);
    if (!(r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(r);
}

int half(double size) {
    const auto whole = toWholeNumber(size);
    return whole ? *whole / 2 : 0;
}

QString formatGeneral7(float value) {
    QString s = QString::number(static_cast<double>(value), 'g', 7);
    return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace qm
