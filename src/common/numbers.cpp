#include "common/numbers.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace qm {
namespace {

// Far more significant digits than a double holds; longer runs only shift the exponent.
constexpr int kMaxKeptDigits = 40;
// Exponents beyond this give inf or 0 anyway; the cap keeps the sums from overflowing.
constexpr int kExponentCap = 100000;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    return d < base ? d : -1;
}

// &H and &O: whole numbers that, as in the classic reader, fill a 16-bit and then a 32-bit
// signed integer in two's complement (&HFFFF is -1, &H10000 is 65536). Larger values are
// given as they stand.
double readPrefixedWhole(const QString &text, qsizetype i, int base) {
    double value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            break;
        value = value * base + d;
    }
    if (value <= 0xFFFF)
        return static_cast<qint16>(static_cast<quint16>(value));
    if (value <= 0xFFFFFFFFu)
        return static_cast<qint32>(static_cast<quint32>(value));
    return value;
}

// The decimal digits of a value: digits[0] stands at 10^exponent; no trailing zeros.
struct Decimal {
    char digits[32];
    int count = 0;
    int exponent = 0;
    bool zero = true;
};

// |value| to `significant` digits (correctly rounded); the value must be finite.
template <typename T> Decimal toDecimal(T value, int significant) {
    Decimal d;
    if (value == 0)
        return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, significant - 1);
    const char *p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.digits[d.count++] = *p;
    int exp = 0;
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exp);
    d.exponent = exp;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    d.zero = false;
    return d;
}

// Keeps the digits at places >= 10^lowest, rounding halves away from zero.
void roundAtPlace(Decimal &d, int lowest) {
    if (d.zero)
        return;
    const int keep = d.exponent - lowest + 1;
    if (keep >= d.count)
        return;
    const bool up = keep >= 0 && d.digits[keep] >= '5';
    if (keep <= 0) {
        // Everything lies below the last place: either one unit there or nothing.
        d.count = up ? 1 : 0;
        if (!up) {
            d.zero = true;
            return;
        }
        d.digits[0] = '1';
        d.exponent = lowest;
        return;
    }
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        if (i < 0) {
            d.digits[0] = '1';
            d.count = 1;
            ++d.exponent;
        } else {
            ++d.digits[i];
            d.count = i + 1;
        }
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
}

char digitAt(const Decimal &d, int place) {
    const int i = d.exponent - place;
    return (!d.zero && i >= 0 && i < d.count) ? d.digits[i] : '0';
}

// What a pattern asks for, gathered in a first pass so the second pass only writes.
struct PatternInfo {
    int intSlots = 0;      // 0 and # before the decimal point
    int firstIntZero = -1; // index of the first 0 among them
    int fracSlots = 0;     // 0 and # after the decimal point
    int lastFracZero = -1; // index of the last 0 among them
    bool hasPoint = false;
    qsizetype expPos = -1; // position of the E or e of the exponent section
    qsizetype expEnd = -1; // first position after its digits
    int expZeros = 0;
    bool percent = false;
};

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

PatternInfo analyse(const QString &pattern) {
    PatternInfo info;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'%') {
            info.percent = true;
        } else if (info.expPos >= 0) {
            continue; // after the exponent everything is literal
        } else if (isPlaceholder(c)) {
            if (info.hasPoint) {
                if (c == u'0')
                    info.lastFracZero = info.fracSlots;
                ++info.fracSlots;
            } else {
                if (c == u'0' && info.firstIntZero < 0)
                    info.firstIntZero = info.intSlots;
                ++info.intSlots;
            }
        } else if (c == u'.' && !info.hasPoint) {
            info.hasPoint = true;
        } else if ((c == u'E' || c == u'e') && i + 2 < pattern.size() &&
                   (pattern[i + 1] == u'+' || pattern[i + 1] == u'-') &&
                   isPlaceholder(pattern[i + 2]) && info.intSlots + info.fracSlots > 0) {
            info.expPos = i;
            qsizetype j = i + 2;
            for (; j < pattern.size() && isPlaceholder(pattern[j]); ++j)
                info.expZeros += pattern[j] == u'0';
            info.expEnd = j;
            i = j - 1;
        }
    }
    return info;
}

// Writes the number part and the literals of the pattern, in the pattern's order.
class PatternWriter {
public:
    PatternWriter(const QString &pattern, const PatternInfo &info, QString &out)
        : pattern_(pattern), info_(info), out_(out) {}

    void write(const Decimal &d, int lowestPlace, int mantissaExponent) {
        // Whole part: all digits from the highest place down to 10^0, at least as many as
        // the leftmost 0 asks for.
        const int minInt = info_.firstIntZero < 0 ? 0 : info_.intSlots - info_.firstIntZero;
        const int highest = d.zero ? -1 : d.exponent - mantissaExponent;
        intDigits_ = std::max(highest + 1, minInt);
        // Fraction: up to the last 0, then only what is not a trailing zero.
        const int lastPlace = d.exponent - d.count + 1 - mantissaExponent;
        fracDigits_ = info_.lastFracZero + 1;
        if (!d.zero && lastPlace < 0)
            fracDigits_ = std::max(fracDigits_, std::min(-lastPlace, -lowestPlace));
        d_ = &d;
        shift_ = mantissaExponent;

        const QString point = QLocale().decimalPoint();
        bool quoted = false;
        int intSlot = 0;
        int fracSlot = 0;
        bool afterPoint = false;
        for (qsizetype i = 0; i < pattern_.size(); ++i) {
            const QChar c = pattern_[i];
            if (quoted) {
                if (c == u'"')
                    quoted = false;
                else
                    out_ += c;
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u'\\') {
                if (++i < pattern_.size())
                    out_ += pattern_[i];
            } else if (i == info_.expPos) {
                writeExponent(mantissaExponent);
                i = info_.expEnd - 1;
            } else if (i > info_.expPos && info_.expPos >= 0) {
                out_ += c;
            } else if (isPlaceholder(c) && !afterPoint) {
                writeIntSlot(intSlot++);
            } else if (isPlaceholder(c)) {
                if (fracSlot < fracDigits_)
                    out_ += QLatin1Char(digitAt(d, -(fracSlot + 1) + shift_));
                ++fracSlot;
            } else if (c == u'.' && !afterPoint) {
                afterPoint = true;
                // Without a slot before the point the whole part still stands in full.
                if (info_.intSlots == 0)
                    for (int place = intDigits_ - 1; place >= 0; --place)
                        out_ += QLatin1Char(digitAt(*d_, place + shift_));
                out_ += point;
            } else {
                out_ += c;
            }
        }
    }

private:
    // The first slot takes every digit beyond the slots; the others one digit each.
    void writeIntSlot(int slot) {
        const int fromRight = info_.intSlots - 1 - slot; // place of this slot
        if (slot == 0) {
            for (int place = intDigits_ - 1; place > fromRight; --place)
                out_ += QLatin1Char(digitAt(*d_, place + shift_));
        }
        if (fromRight < intDigits_)
            out_ += QLatin1Char(digitAt(*d_, fromRight + shift_));
    }

    void writeExponent(int exponent) {
        const QChar e = pattern_[info_.expPos];
        const bool alwaysSign = pattern_[info_.expPos + 1] == u'+';
        out_ += e;
        if (exponent < 0)
            out_ += QLatin1Char('-');
        else if (alwaysSign)
            out_ += QLatin1Char('+');
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::abs(exponent));
        for (int pad = static_cast<int>(res.ptr - buf); pad < info_.expZeros; ++pad)
            out_ += QLatin1Char('0');
        out_ += QLatin1StringView(buf, res.ptr - buf);
    }

    const QString &pattern_;
    const PatternInfo &info_;
    QString &out_;
    const Decimal *d_ = nullptr;
    int intDigits_ = 0;
    int fracDigits_ = 0;
    int shift_ = 0;
};

QString withLocalePoint(QString text) {
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

// The plain form that the pattern formatting writes (sign, digits, separator, exponent) read
// without QLocale's full parser, which is many times slower; empty when the text needs it.
std::optional<double> plainDecimal(QStringView text, const QLocale &locale) {
    const QString point = locale.decimalPoint();
    if (point.size() != 1 || text.isEmpty() || text.size() > 64)
        return std::nullopt;
    char buf[64];
    qsizetype n = 0;
    qsizetype i = text[0] == u'-' || text[0] == u'+' ? 1 : 0;
    if (text[0] == u'-')
        buf[n++] = '-';
    if (i >= text.size() || !(text[i].isDigit() || text[i] == point[0]))
        return std::nullopt;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == point[0])
            buf[n++] = '.';
        else if ((c >= u'0' && c <= u'9') || c == u'e' || c == u'E' || c == u'+' || c == u'-')
            buf[n++] = static_cast<char>(c);
        else
            return std::nullopt;
    }
    double value = 0;
    const auto res = std::from_chars(buf, buf + n, value);
    if (res.ec != std::errc() || res.ptr != buf + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

double readLeadingNumber(const QString &text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    if (i + 1 < n && text[i] == u'&') {
        const QChar p = text[i + 1].toUpper();
        if (p == u'H')
            return readPrefixedWhole(text, i + 2, 16);
        if (p == u'O')
            return readPrefixedWhole(text, i + 2, 8);
    }

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    // Significant digits go into a fixed buffer; the decimal exponent keeps track of the rest.
    char digits[kMaxKeptDigits];
    int kept = 0;
    long long exponent = 0; // of the last kept digit
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (kept == 0 && c == u'0') {
                if (point)
                    --exponent;
            } else if (kept < kMaxKeptDigits) {
                digits[kept++] = static_cast<char>(c);
                if (point)
                    --exponent;
            } else if (!point) {
                exponent = std::min<long long>(exponent + 1, kExponentCap);
            }
            if (exponent < -kExponentCap)
                exponent = -kExponentCap;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;

    // Exponent: only taken when at least one digit follows the letter and its sign.
    if (i + 1 < n) {
        const char16_t c = text[i].unicode();
        if (c == u'e' || c == u'E' || c == u'd' || c == u'D') {
            qsizetype j = i + 1;
            bool expNegative = false;
            if (text[j] == u'+' || text[j] == u'-')
                expNegative = text[j++] == u'-';
            long long e = 0;
            for (; j < n && text[j] >= u'0' && text[j] <= u'9'; ++j)
                e = std::min<long long>(e * 10 + (text[j].unicode() - u'0'), kExponentCap);
            exponent += expNegative ? -e : e;
        }
    }
    if (kept == 0)
        return negative ? -0.0 : 0.0;

    // "<digits>e<exponent>" for the exact conversion.
    char buf[kMaxKeptDigits + 32];
    std::copy(digits, digits + kept, buf);
    char *end = buf + kept;
    *end++ = 'e';
    end = std::to_chars(end, buf + sizeof buf, exponent).ptr;
    double value = 0;
    const auto res = std::from_chars(buf, end, value);
    if (res.ec == std::errc::result_out_of_range)
        value = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

std::optional<QString> formatWithPattern(double value, const QString &pattern) {
    if (!std::isfinite(value))
        return std::nullopt;
    if (pattern.isEmpty())
        return withLocalePoint(QString::number(value, 'g', 15));

    const PatternInfo info = analyse(pattern);
    if (info.percent)
        value *= 100;
    if (!std::isfinite(value))
        return std::nullopt;
    // 15 significant digits, as the classic formatter takes them, so that the rounding below
    // sees 2.675 and not the binary 2.67499999...
    Decimal d = toDecimal(value, 15);

    // In scientific form the mantissa has as many whole digits as the pattern has slots.
    int mantissaExponent = 0;
    if (info.expPos >= 0 && !d.zero) {
        mantissaExponent = d.exponent - info.intSlots + 1;
        roundAtPlace(d, mantissaExponent - info.fracSlots);
        mantissaExponent = d.exponent - info.intSlots + 1; // a carry may have added a digit
    } else {
        roundAtPlace(d, -info.fracSlots);
    }

    QString out;
    out.reserve(pattern.size() + 24);
    // No minus for a value that shows as zero.
    if (value < 0 && !d.zero && (info.intSlots + info.fracSlots > 0 || info.hasPoint))
        out += QLatin1Char('-');
    PatternWriter(pattern, info, out).write(d, -info.fracSlots, mantissaExponent);
    return out;
}

std::optional<double> numberFromLocaleText(const QString &text) {
    const QLocale locale;
    const QStringView trimmed = QStringView(text).trimmed();
    if (const auto quick = plainDecimal(trimmed, locale))
        return quick;
    bool ok = false;
    double value = locale.toDouble(trimmed, &ok);
    if (!ok) {
        // A bare separator is what "#.##" writes for zero.
        const QString point = locale.decimalPoint();
        if (trimmed == point || trimmed == QLatin1Char('-') + point)
            return 0.0;
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::optional<qint32> toWholeNumber(double value) {
    const double r = roundHalfEven(value);
    if (!(r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(r);
}

// A size that is no whole number (NaN, out of range) counts as 0.
int half(double size) {
    const auto whole = toWholeNumber(size);
    return whole ? *whole / 2 : 0;
}

// Fixed form for decimal exponents -4 to 6 (as printf's %g), otherwise the classic "1.234568E+07"
// form with a capital E, a sign and at least two exponent digits.
QString formatGeneral7(float value) {
    if (!std::isfinite(value)) // "inf", "-inf", "nan": nothing reads them back
        return QString::number(static_cast<double>(value));
    const Decimal d = toDecimal(value, 7);
    if (d.zero)
        return QStringLiteral("0");

    const QString point = QLocale().decimalPoint();
    QString out;
    out.reserve(16);
    if (value < 0)
        out += QLatin1Char('-');
    if (d.exponent < -4 || d.exponent >= 7) {
        out += QLatin1Char(d.digits[0]);
        if (d.count > 1) {
            out += point;
            out += QLatin1StringView(d.digits + 1, d.count - 1);
        }
        out += QLatin1String(d.exponent < 0 ? "E-" : "E+");
        const int e = std::abs(d.exponent);
        if (e < 10)
            out += QLatin1Char('0');
        out += QString::number(e);
        return out;
    }
    for (int place = std::max(d.exponent, 0); place >= 0; --place)
        out += QLatin1Char(digitAt(d, place));
    if (d.exponent - d.count + 1 < 0) {
        out += point;
        for (int place = -1; place >= d.exponent - d.count + 1; --place)
            out += QLatin1Char(digitAt(d, place));
    }
    return out;
}

} // namespace qm
