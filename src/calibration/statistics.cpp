#include "calibration/statistics.h"

#include "calibration/tilt_correction.h"
#include "common/numbers.h"

#include <QLocale>
#include <QStringView>
#include <array>
#include <charconv>
#include <cmath>

namespace qm {

namespace {

// Walks the list's fields in one pass: a TAB or a CR LF ends a field; a lone CR or LF belongs
// to the field.
class FieldCursor {
public:
    explicit FieldCursor(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_done; }

    // The next field; *separated tells whether a separator followed it, i.e. whether it is not
    // the last field.
    QStringView next(bool *separated) {
        const QChar *data = m_text.data();
        const qsizetype size = m_text.size();
        const qsizetype start = m_pos;
        for (qsizetype i = start; i < size; ++i) {
            const char16_t c = data[i].unicode();
            if (c == u'\t' || (c == u'\r' && i + 1 < size && data[i + 1].unicode() == u'\n')) {
                m_pos = i + (c == u'\t' ? 1 : 2);
                *separated = true;
                return m_text.sliced(start, i - start);
            }
        }
        m_done = true;
        *separated = false;
        return m_text.sliced(start);
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    bool m_done = false;
};

// Reads list fields as the locale conversion does. A list of 100,000 points would spend most
// of its time in the locale parser, so a plain number (digits, the locale's decimal point and
// digits, an exponent) is read directly; every other text goes to the locale conversion.
class FieldReader {
public:
    explicit FieldReader(const QLocale &locale) {
        const QString point = locale.decimalPoint();
        m_fastPath = locale.zeroDigit() == QLatin1String("0") && point.size() == 1 &&
                     point.at(0).unicode() < 128 && point.at(0).unicode() != u'-';
        if (m_fastPath)
            m_point = point.at(0).unicode();
        m_minusAllowed = locale.negativeSign() == QLatin1String("-");
        m_exponentAllowed =
            locale.exponential().compare(QLatin1String("e"), Qt::CaseInsensitive) == 0;
    }

    std::optional<double> read(QStringView field) {
        if (m_fastPath) {
            if (const auto value = readPlain(field))
                return value;
        }
        m_buffer.resize(0);
        m_buffer.append(field);
        return numberFromLocaleText(m_buffer);
    }

private:
    // -digits[<point>digits][E[+-]digits], nothing else; empty when the text is not of that
    // form or does not fit a finite double.
    std::optional<double> readPlain(QStringView field) const {
        constexpr qsizetype kMaxLength = 48;
        const qsizetype size = field.size();
        if (size == 0 || size > kMaxLength)
            return std::nullopt;
        char buffer[kMaxLength];
        qsizetype i = 0;
        auto at = [&](qsizetype j) { return j < size ? field[j].unicode() : char16_t(0); };
        auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
        auto copyDigits = [&]() {
            const qsizetype begin = i;
            while (isDigit(at(i))) {
                buffer[i] = static_cast<char>(at(i));
                ++i;
            }
            return i > begin;
        };

        if (at(0) == u'-') {
            if (!m_minusAllowed)
                return std::nullopt;
            buffer[i++] = '-';
        }
        if (!copyDigits())
            return std::nullopt;
        if (i < size && at(i) == m_point) {
            buffer[i++] = '.';
            if (!copyDigits())
                return std::nullopt;
        }
        if (i < size && (at(i) == u'E' || at(i) == u'e')) {
            if (!m_exponentAllowed)
                return std::nullopt;
            buffer[i++] = 'e';
            if (at(i) == u'+' || at(i) == u'-') {
                buffer[i] = static_cast<char>(at(i));
                ++i;
            }
            if (!copyDigits())
                return std::nullopt;
        }
        if (i != size)
            return std::nullopt;

        double value = 0;
        const auto [end, error] = std::from_chars(buffer, buffer + size, value);
        if (error != std::errc() || end != buffer + size || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    bool m_fastPath = false;
    bool m_minusAllowed = false;
    bool m_exponentAllowed = false;
    char16_t m_point = u'.';
    QString m_buffer;
};

std::optional<double> difference(const std::optional<double> &first,
                                 const std::optional<double> &second) {
    if (!first || !second)
        return std::nullopt;
    return *second - *first;
}

QString formatted(double value, const QString &pattern) {
    return formatWithPattern(value, pattern).value_or(QString());
}

// Reads a formatted statistic back, multiplies it by the factor and formats it anew; a text
// that does not read back or a product that cannot be written stays as it was.
QString corrected(const QString &text, double factor, const QString &pattern) {
    const auto value = numberFromLocaleText(text);
    if (!value)
        return text;
    return formatWithPattern(factor * *value, pattern).value_or(text);
}

} // namespace

double Mittelwert(const std::vector<std::optional<double>> &values) {
    double sum = 0;
    qsizetype count = 0;
    for (const auto &v : values) {
        if (v) {
            sum += *v;
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

double Standardabweichung(const std::vector<std::optional<double>> &values) {
    const double mean = Mittelwert(values);
    double squares = 0;
    qsizetype count = 0;
    for (const auto &v : values) {
        if (v) {
            squares += (*v - mean) * (*v - mean);
            ++count;
        }
    }
    if (count <= 1)
        return std::sqrt(squares); // 0: one entry has no spread
    return std::sqrt(squares / static_cast<double>(count - 1));
}

QString Mean_X_und_Y_ausrechnen(const StatisticsInput &in) {
    // Field 4k+3 closes pair k only when another field follows it: the pairs number
    // (fields - 1) \ 4, and an empty text has no fields at all.
    const qsizetype pairEstimate = in.list.size() / 16 + 1;
    std::vector<std::optional<double>> dx;
    std::vector<std::optional<double>> dy;
    std::vector<std::optional<double>> lengths;
    dx.reserve(static_cast<size_t>(pairEstimate));
    dy.reserve(static_cast<size_t>(pairEstimate));
    lengths.reserve(static_cast<size_t>(pairEstimate));

    FieldReader reader{QLocale()};
    FieldCursor cursor{in.list};
    std::array<QStringView, 4> group;
    while (!in.list.isEmpty() && !cursor.atEnd()) {
        bool separated = false;
        for (QStringView &field : group) {
            field = cursor.next(&separated);
            if (!separated)
                break;
        }
        if (!separated)
            break;
        const auto ddx = difference(reader.read(group[0]), reader.read(group[2]));
        const auto ddy = difference(reader.read(group[1]), reader.read(group[3]));
        dx.push_back(ddx);
        dy.push_back(ddy);
        // An unreadable difference counts as 0 here, so the pair still enters the lengths.
        const double lx = ddx.value_or(0.0);
        const double ly = ddy.value_or(0.0);
        lengths.push_back(std::sqrt(lx * lx + ly * ly));
    }

    const QString a1 = formatted(Mittelwert(dx), in.formatX);
    const QString a2 = formatted(Standardabweichung(dx), in.formatX);
    QString a3 = formatted(Mittelwert(dy), in.formatY);
    QString a4 = formatted(Standardabweichung(dy), in.formatY);
    const QString a5 = formatted(Mittelwert(lengths), in.formatX);
    const QString a6 = formatted(Standardabweichung(lengths), in.formatX);

    if (in.tiltOn) {
        // Works on the shown (rounded) Y values, not on the unrounded ones.
        if (const auto factor = tiltFactor(in.angleText)) {
            a3 = corrected(a3, *factor, in.formatY);
            a4 = corrected(a4, *factor, in.formatY);
        }
    }

    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("x mean: ") + a1 + QStringLiteral(" +/- ") + a2 + crlf +
           QStringLiteral("y mean: ") + a3 + QStringLiteral(" +/- ") + a4 + crlf +
           QStringLiteral("length: ") + a5 + QStringLiteral(" +/- ") + a6;
}

} // namespace qm
