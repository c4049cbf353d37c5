/*
 * Exercises the program's number reading and writing. A lenient reader takes the leading number of
 * a text with a point decimal in any locale. A pattern formatter writes doubles with the default
 * locale's separator, and a strict reader accepts only text that is wholly a number in that
 * locale. The file also covers half-even rounding to whole numbers and a seven-digit float form.
 * Round-trip tests pass each formatter's text to the strict reader, so both must agree on
 * separators and exponent forms. initTestCase saves the starting locale, and cleanup restores it
 * after every row.
 */
#include "common/numbers.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>

using OptionalDouble = std::optional<double>;
using OptionalText = std::optional<QString>;
using OptionalWhole = std::optional<qint32>;
// Registering the optionals lets them serve as QTest data columns.
Q_DECLARE_METATYPE(OptionalDouble)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(OptionalWhole)

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Any name other than "de" yields US English.
QLocale localeNamed(const QString &name) {
    return name == QLatin1String("de") ? QLocale(QLocale::German, QLocale::Germany)
                                       : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

// Reading, writing and rounding numbers; the locale is chosen per row and restored after.
class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { saved_ = QLocale(); }
    // Runs after every row, so a locale set by one row does not carry into the next.
    void cleanup() { QLocale::setDefault(saved_); }

    void readLeadingNumber_data();
    void readLeadingNumber();
    void readLeadingNumberIgnoresLocale();
    void readLeadingNumberAbsurdInput_data();
    void readLeadingNumberAbsurdInput();

    void formatWithPattern_data();
    void formatWithPattern();
    void formatWithPatternExtremes();
    void formatWithPatternNotFinite_data();
    void formatWithPatternNotFinite();

    void numberFromLocaleText_data();
    void numberFromLocaleText();
    void patternRoundTrip_data();
    void patternRoundTrip();

    void roundHalfEven_data();
    void roundHalfEven();
    void toWholeNumber_data();
    void toWholeNumber();
    void half_data();
    void half();

    void formatGeneral7_data();
    void formatGeneral7();
    void formatGeneral7ReadsBack_data();
    void formatGeneral7ReadsBack();

private:
    QLocale saved_;
};

void TestNumbers::readLeadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Reading skips leading blanks, tabs, CR and LF, then takes a sign, digits, one point and an
    // optional E or D exponent. It stops at the first character that does not fit, and text with
    // no digits reads as 0.
    QTest::newRow("number then letters") << "12abc" << 12.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("comma stops 2,5") << "2,5" << 2.0;
    QTest::newRow("comma stops 22,5") << "22,5" << 22.0;
    QTest::newRow("blanks sign exponent") << "  -1.5e2x" << -150.0;
    QTest::newRow("tabs line feeds CR") << "\t\n\r 7.25" << 7.25;
    QTest::newRow("plus sign") << "+3" << 3.0;
    // An exponent letter without digits is ignored: 1e reads as 1.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e+" << 1.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("negative leading point") << "-.5" << -0.5;
    QTest::newRow("second point stops") << "1.5.3" << 1.5;
    QTest::newRow("blank inside stops") << "12 34" << 12.0;
    QTest::newRow("D exponent") << "1D3" << 1000.0;
    QTest::newRow("lower d negative exponent") << "25d-2" << 0.25;
    QTest::newRow("capital E plus") << "3.16E+01" << 31.6;
    QTest::newRow("exponent stops at point") << "1.5e2.5" << 150.0;
    QTest::newRow("small decimal") << "0.000123" << 0.000123;
    QTest::newRow("leading zeros") << "000042.50" << 42.5;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("letter E only") << "E5" << 0.0;
    // The &H and &O prefixes read hex and octal digits in either case. Octal stops at 8 as it
    // would at any other non-digit.
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("hex lower case") << "&h1fz" << 31.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("octal stops at 8") << "&o178" << 15.0;
    // FFFF wraps as a signed 16-bit value to -1. 10000 needs more than 16 bits and stays 65536,
    // and FFFFFFFE wraps as signed 32-bit to -2.
    QTest::newRow("hex 16-bit wraps") << "&HFFFF" << -1.0;
    QTest::newRow("hex above 16 bit") << "&H10000" << 65536.0;
    QTest::newRow("hex 32-bit wraps") << "&HFFFFFFFE" << -2.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("hex after blanks") << "  &HA" << 10.0;
}

void TestNumbers::readLeadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(qm::readLeadingNumber(text), expected);
}

// With a German default the comma still ends the number and the point is still decimal, so 1.234,5
// reads as 1.234.
void TestNumbers::readLeadingNumberIgnoresLocale() {
    QLocale::setDefault(localeNamed(QStringLiteral("de")));
    QCOMPARE(qm::readLeadingNumber(QStringLiteral("2,5")), 2.0);
    QCOMPARE(qm::readLeadingNumber(QStringLiteral("2.5")), 2.5);
    QCOMPARE(qm::readLeadingNumber(QStringLiteral("1.234,5")), 1.234);
}

void TestNumbers::readLeadingNumberAbsurdInput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // There is no length limit. A million digits overflow to infinity rather than failing, and 400
    // leading fraction zeros underflow to 0.
    QTest::newRow("301 digits") << QLatin1Char('1') + QString(300, u'0') << 1e300;
    QTest::newRow("million digits") << QString(1000000, u'7') << kInf;
    QTest::newRow("million digits negative") << u'-' + QString(1000000, u'3') << -kInf;
    QTest::newRow("long fraction kept exact")
        << QStringLiteral("1.2345678901234567890123456789012345678901234567890123")
        << 1.2345678901234567890;
    // The exponent applies to the whole digit string: 0. followed by 299 zeros and a 1, times
    // 1e300, is exactly 1.
    QTest::newRow("many fraction zeros then exponent")
        << QStringLiteral("0.") + QString(299, u'0') + QStringLiteral("1e300") << 1.0;
    QTest::newRow("underflow") << QStringLiteral("0.") + QString(400, u'0') + u'1' << 0.0;
    QTest::newRow("huge exponent") << "1e99999999999999999999999" << kInf;
    QTest::newRow("huge negative exponent") << "-1e-99999999999999999999" << -0.0;
    QTest::newRow("beyond double") << "1.8e308" << kInf;
    QTest::newRow("zeros with huge exponent") << "0.000e99999" << 0.0;
    // Hex past 32 bits does not wrap: 400 F digits give infinity.
    QTest::newRow("long hex") << "&H" + QString(400, u'F') << kInf;
}

void TestNumbers::readLeadingNumberAbsurdInput() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(qm::readLeadingNumber(text), expected);
}

void TestNumbers::formatWithPattern_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Each row fits on one line. locale is a short name passed to localeNamed.
    const auto row = [](const char *name, const char *locale, double value, const char *pattern,
                        const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(locale) << value << QString::fromLatin1(pattern)
                            << expected;
    };
    // The readout's worked example and the program's own patterns.
    row("50 fixed", "en", 50, "0.00", "50.00");
    row("50 fixed de", "de", 50, "0.00", "50,00");
    row("10^1.5 scientific", "en", 31.6227766, "0.00E+00", "3.16E+01");
    row("10^1.5 scientific de", "de", 31.6227766, "0.00E+00", "3,16E+01");
    row("10^1.5 lower case", "en", 31.6227766, "0.00e+0", "3.16e+1");
    row("10^1.5 lower case de", "de", 31.6227766, "0.00e+0", "3,16e+1");
    row("three decimals", "en", 3.14159, "0.000", "3.142");
    row("three decimals de", "de", 3.14159, "0.000", "3,142");
    // A # slot prints nothing for a leading or trailing zero, so 0.5 gives .5 and 0 leaves only
    // the separator.
    row("optional digits", "en", 0.5, "#.##", ".5");
    row("optional digits de", "de", 0.5, "#.##", ",5");
    row("optional digits zero", "en", 0, "#.##", ".");
    row("optional digits zero de", "de", 0, "#.##", ",");
    row("optional digits whole", "en", 5, "#.##", "5.");
    // A pattern with no whole-number slot still writes the whole part in full.
    row("no whole slot keeps the whole part", "en", 123, ".00", "123.00");
    row("no whole slot rounds", "en", 123.456, ".0", "123.5");
    row("no whole slot negative", "en", -5, ".0", "-5.0");
    row("no whole slot below one", "de", 0.25, ".0", ",3");
    row("point alone", "en", -14, ".", "-14.");
    row("optional digits rounded de", "de", 1.2345, "#.##", "1,23");
    row("fixed four digits de", "de", 10792.8929, "0.00", "10792,89");

    // Rounding: halves away from zero on the decimal value.
    row("2.675 up", "en", 2.675, "0.00", "2.68");
    // 1.005 is stored as 1.00499999..., yet the row expects 1.01.
    row("1.005 up", "en", 1.005, "0.00", "1.01");
    row("10792.8929", "en", 10792.8929, "0.00", "10792.89");
    row("4.5 whole", "en", 4.5, "0", "5");
    row("-2.5 whole", "en", -2.5, "0", "-3");
    row("0.5 whole", "en", 0.5, "0", "1");
    row("carry into new digit", "en", 99.995, "0.00", "100.00");
    // A value that rounds to zero loses its minus sign, as -0.0 does.
    row("negative rounding to zero", "en", -0.001, "0.00", "0.00");
    row("negative zero", "en", -0.0, "0.00", "0.00");
    row("negative fixed", "en", -12.345, "0.00", "-12.35");

    // Scientific sections.
    row("small E-", "en", 0.000123, "0.00E-00", "1.23E-04");
    row("small E+", "en", 0.000123, "0.00E+0", "1.23E-4");
    // E- writes a minus only for negative exponents, while E+ writes a sign either way.
    row("E- leaves positive sign out", "en", 1234.5, "0.00E-00", "1.23E03");
    row("1234.5 scientific", "en", 1234.5, "0.00E+00", "1.23E+03");
    row("zero scientific", "en", 0, "0.00E+00", "0.00E+00");
    row("negative scientific", "en", -0.004, "0.00E+00", "-4.00E-03");
    row("carry raises exponent", "en", 9.999, "0.00E+00", "1.00E+01");
    // The zeros after E set a minimum exponent width, and more digits are added when needed.
    row("exponent wider than zeros", "en", 1e100, "0.00E+0", "1.00E+100");
    row("three exponent digits", "en", 1.5e-10, "0.0E+000", "1.5E-010");
    row("two whole digits", "en", 31.6227766, "00.00E+00", "31.62E+00");
    // With no whole digit the mantissa lies below 1: 31.62 becomes .32 times 10^2.
    row("no whole digit", "en", 31.6227766, ".00E+00", ".32E+02");
    row("optional mantissa digits", "en", 31.6227766, "0.##E+00", "3.16E+01");
    // Optional mantissa digits drop trailing zeros but keep the point, so 30 gives 3.E+01.
    row("optional mantissa digits trimmed", "en", 30, "0.##E+00", "3.E+01");

    // Whole digits and literal text.
    row("more digits than slots", "en", 1234, "0", "1234");
    row("leading zeros", "en", 7, "000", "007");
    row("mixed optional fraction", "en", 0.2, "0.0#", "0.2");
    row("mixed optional fraction full", "en", 0.25, "0.0#", "0.25");
    row("unit after", "en", 12.345, "0.00 mm", "12.35 mm");
    row("text before", "de", 12.345, "x = 0.0", "x = 12,3");
    // The minus goes before any leading literal text.
    row("minus before literal", "en", -5, "$0.00", "-$5.00");
    // Quoted text and a backslash-escaped character are copied as they are, so E and # inside them
    // are not format codes.
    row("quoted text keeps E", "en", 5, "0.0\" E+00\"", "5.0 E+00");
    row("escaped character", "en", 5, "0\\#", "5#");
    row("E without digits is literal", "en", 5, "0 E+x", "5 E+x");
    // % multiplies by 100 before formatting, so 0.125 becomes 12.5%.
    row("percent", "en", 0.125, "0.0%", "12.5%");
    row("second point is literal", "de", 1.5, "0.0.", "1,5.");

    // Empty pattern: general form.
    row("empty pattern", "en", 1234.5, "", "1234.5");
    row("empty pattern de", "de", 1234.5, "", "1234,5");
    row("empty pattern tiny", "en", 0.1 + 0.2, "", "0.3");
}

void TestNumbers::formatWithPattern() {
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QLocale::setDefault(localeNamed(locale));
    QCOMPARE(qm::formatWithPattern(value, pattern), OptionalText(expected));
}

void TestNumbers::formatWithPatternExtremes() {
    // Every whole digit of a huge value is written.
    const auto huge = qm::formatWithPattern(1e300, QStringLiteral("0.00"));
    QVERIFY(huge);
    QCOMPARE(*huge, QLatin1Char('1') + QString(300, u'0') + QStringLiteral(".00"));

    // -DBL_MAX has 309 whole digits, which with the minus make 310 characters.
    const auto lowest = qm::formatWithPattern(-std::numeric_limits<double>::max(), "0");
    QVERIFY(lowest);
    QCOMPARE(lowest->size(), 310);
    QVERIFY(lowest->startsWith(QLatin1String("-179769313486232")));

    // 1e-300 rounds to zero at two places, while the smallest subnormal still gets a mantissa in E
    // form.
    QCOMPARE(qm::formatWithPattern(1e-300, "0.00"), OptionalText("0.00"));
    QCOMPARE(qm::formatWithPattern(std::numeric_limits<double>::denorm_min(), "0.00E+000"),
             OptionalText("4.94E-324"));
    QCOMPARE(qm::formatWithPattern(std::numeric_limits<double>::max(), "0.00E+00"),
             OptionalText("1.80E+308"));

    // More fraction slots than the 15 digits taken from the value: the rest are zeros.
    QCOMPARE(qm::formatWithPattern(1.0 / 3, QStringLiteral("0.") + QString(20, u'0')),
             OptionalText("0.33333333333333300000"));
}

void TestNumbers::formatWithPatternNotFinite_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("inf") << kInf << "0.00";
    QTest::newRow("-inf") << -kInf << "0.00E+00";
    QTest::newRow("NaN") << kNaN << "0.00";
    QTest::newRow("NaN general") << kNaN << "";
    // Percent scaling turns 1e308 into infinity, which gives no text, just as a non-finite input
    // does.
    QTest::newRow("percent overflows") << 1e308 << "0%";
}

void TestNumbers::formatWithPatternNotFinite() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QCOMPARE(qm::formatWithPattern(value, pattern), std::nullopt);
}

// Unlike readLeadingNumber, the whole text must be a number under the default locale. Only blanks
// and tabs around it are allowed, and trailing letters give nullopt.
void TestNumbers::numberFromLocaleText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalDouble>("expected");
    const auto row = [](const char *name, const char *locale, const QString &text,
                        OptionalDouble expected) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text << expected;
    };
    row("scientific", "en", "3.16E+01", 31.6);
    row("scientific de", "de", "3,16E+01", 31.6);
    row("lower case exponent", "en", "1.23e-4", 1.23e-4);
    row("blanks and tabs around", "en", " \t2.5\t ", 2.5);
    // The locale's group separators are accepted, so 1,234.5 reads in English while 2,5 does not.
    row("group separators", "en", "1,234.5", 1234.5);
    row("group separators de", "de", "1.234,5", 1234.5);
    row("negative de", "de", "-15,5", -15.5);
    row("decimal comma de", "de", "2,5", 2.5);
    row("point is not decimal de", "de", "2.5", std::nullopt);
    row("comma is not decimal", "en", "2,5", std::nullopt);
    // A bare decimal separator reads as 0, which lets the '#.##' text for zero round-trip.
    row("trailing separator", "de", "5,", 5.0);
    row("bare separator", "de", ",", 0.0);
    row("empty", "en", "", std::nullopt);
    row("blank", "de", "  ", std::nullopt);
    row("letters", "en", "abc", std::nullopt);
    row("number then letters", "en", "12abc", std::nullopt);
    row("plus sign", "de", "+3", 3.0);
    row("two signs", "en", "+-5", std::nullopt);
    row("doubled minus", "en", "--5", std::nullopt);
    row("second separator", "de", "1,5,3", std::nullopt);
    row("exponent without digits", "en", "1e", std::nullopt);
    row("exponent sign without digits", "de", "5E+", std::nullopt);
    // inf and values beyond the double range give nullopt instead of infinity.
    row("infinity", "en", "inf", std::nullopt);
    row("beyond double", "en", "1e999", std::nullopt);
}

void TestNumbers::numberFromLocaleText() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(OptionalDouble, expected);
    QLocale::setDefault(localeNamed(locale));
    QCOMPARE(qm::numberFromLocaleText(text), expected);
}

void TestNumbers::patternRoundTrip_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("tolerance"); // half a unit of the last written place, relative
                                           // for the scientific patterns
    QTest::addColumn<bool>("relative");
    // Each pattern runs in both locales, so the formatter and the reader must also agree on the
    // decimal comma.
    for (const char *locale : {"en", "de"}) {
        const auto row = [locale](const char *pattern, double tolerance, bool relative) {
            QTest::addRow("%s %s", locale, pattern)
                << QString::fromLatin1(locale) << QString::fromLatin1(pattern) << tolerance
                << relative;
        };
        row("0.00", 0.005, false);
        row("0.000", 0.0005, false);
        row("#.##", 0.005, false);
        row("0", 0.5, false);
        row("0.00E+00", 0.005, true);
        row("0.00e+0", 0.005, true);
        row("0.00E-00", 0.005, true);
        // The empty pattern must keep near full precision, relative to the value.
        row("", 1e-14, true);
    }
}

void TestNumbers::patternRoundTrip() {
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QFETCH(double, tolerance);
    QFETCH(bool, relative);
    QLocale::setDefault(localeNamed(locale));
    // With a relative tolerance the allowance for 0 is zero, so zero must read back exactly.
    for (double value : {0.0, 0.5, -7.5, 31.6227766, 1234567.891, -0.000123, 1e10, 2.675}) {
        const auto text = qm::formatWithPattern(value, pattern);
        QVERIFY(text);
        const auto back = qm::numberFromLocaleText(*text);
        QVERIFY2(back, qPrintable(*text));
        const double allowed = relative ? tolerance * std::fabs(value) : tolerance;
        // The 1 + 1e-12 factor absorbs the subtraction's own error when the difference is exactly
        // half a unit, as with 2.675 written as 2.68.
        QVERIFY2(std::fabs(*back - value) <= allowed * (1 + 1e-12),
                 qPrintable(*text + QLatin1String(" from ") + QString::number(value)));
    }
}

void TestNumbers::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // Halves go to the even neighbour for both signs, and anything off the half rounds normally.
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("below half") << 2.4999 << 2.0;
    QTest::newRow("above half") << 2.5001 << 3.0;
    QTest::newRow("negative above half") << -2.6 << -3.0;
    QTest::newRow("small negative") << -0.4 << 0.0;
    QTest::newRow("huge") << 1e20 << 1e20;
}

void TestNumbers::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(qm::roundHalfEven(value), expected);
}

void TestNumbers::toWholeNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<OptionalWhole>("expected");
    QTest::newRow("2.5") << 2.5 << OptionalWhole(2);
    QTest::newRow("3.5") << 3.5 << OptionalWhole(4);
    QTest::newRow("-2.5") << -2.5 << OptionalWhole(-2);
    // The qint32 range is checked after rounding. 2147483647.5 rounds to the even 2147483648 and
    // is rejected, while -2147483648.5 rounds to -2147483648 and fits.
    QTest::newRow("largest") << 2147483647.4 << OptionalWhole(2147483647);
    QTest::newRow("rounds beyond largest") << 2147483647.5 << OptionalWhole();
    QTest::newRow("smallest by even rounding") << -2147483648.5 << OptionalWhole(-2147483647 - 1);
    QTest::newRow("below smallest") << -2147483649.0 << OptionalWhole();
    // NaN and the infinities have no whole value and give nullopt.
    QTest::newRow("NaN") << kNaN << OptionalWhole();
    QTest::newRow("inf") << kInf << OptionalWhole();
    QTest::newRow("-inf") << -kInf << OptionalWhole();
}

void TestNumbers::toWholeNumber() {
    QFETCH(double, value);
    QFETCH(OptionalWhole, expected);
    QCOMPARE(qm::toWholeNumber(value), expected);
}

void TestNumbers::half_data() {
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("expected");
    // The size is rounded half to even and then halved, with any remainder dropped toward zero:
    // 29.5 gives 30 and then 15, 14.5 gives 14 and then 7, 15 gives 7, and -15 gives -7.
    QTest::newRow("28") << 28.0 << 14;
    QTest::newRow("15") << 15.0 << 7;
    QTest::newRow("30.5 rounds down to 30") << 30.5 << 15;
    QTest::newRow("29.5 rounds up to 30") << 29.5 << 15;
    QTest::newRow("14.5 rounds down to 14") << 14.5 << 7;
    QTest::newRow("1") << 1.0 << 0;
    QTest::newRow("negative drops towards zero") << -15.0 << -7;
}

void TestNumbers::half() {
    QFETCH(double, size);
    QFETCH(int, expected);
    QCOMPARE(qm::half(size), expected);
}

void TestNumbers::formatGeneral7_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *locale, float value, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(locale) << value
                            << QString::fromLatin1(expected);
    };
    // Values are written with up to seven significant digits in plain form. Trailing zeros and
    // float noise are dropped, no group separators appear, and the locale's decimal separator is
    // used.
    row("whole", "en", 734.0f, "734");
    row("four decimals", "en", 8777.333f, "8777.333");
    row("four decimals de", "de", 8777.333f, "8777,333");
    row("tenth", "en", 0.1f, "0.1");
    row("seven digits rounded", "en", 1234567.8f, "1234568");
    row("no group separator de", "de", 1234567.8f, "1234568");
    row("negative de", "de", -15.5f, "-15,5");
    row("trailing zeros dropped", "en", 2.5f, "2.5");
    row("float noise dropped", "en", 0.3f, "0.3");
    row("zero", "en", 0.0f, "0");
    // -0.0 shows as 0 without a sign.
    row("negative zero", "en", -0.0f, "0");
    // Plain form reaches as far as 1000000 and 0.0001. 1e7 and 1e-5 switch to E form with a signed
    // exponent of at least two digits, and the mantissa's trailing zeros are removed.
    row("million", "en", 1000000.0f, "1000000");
    row("ten million", "en", 10000000.0f, "1E+07");
    row("eight digits", "en", 12345678.0f, "1.234568E+07");
    row("eight digits de", "de", 12345678.0f, "1,234568E+07");
    row("1e10", "en", 1e10f, "1E+10");
    row("1e-4 fixed", "en", 0.0001f, "0.0001");
    row("1e-5 scientific", "en", 0.00001f, "1E-05");
    row("small scientific de", "de", -1.5e-7f, "-1,5E-07");
    // The float extremes, the largest value and the smallest subnormal, still show seven digits.
    row("largest float", "en", std::numeric_limits<float>::max(), "3.402823E+38");
    row("smallest float", "en", std::numeric_limits<float>::denorm_min(), "1.401298E-45");
}

void TestNumbers::formatGeneral7() {
    QFETCH(QString, locale);
    QFETCH(float, value);
    QFETCH(QString, expected);
    QLocale::setDefault(localeNamed(locale));
    QCOMPARE(qm::formatGeneral7(value), expected);
}

void TestNumbers::formatGeneral7ReadsBack_data() {
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"en", "de"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

// In both locales each value must read back through numberFromLocaleText to the same float, so the
// E form and separators stay readable by the strict reader.
void TestNumbers::formatGeneral7ReadsBack() {
    QFETCH(QString, locale);
    QLocale::setDefault(localeNamed(locale));
    // Values that seven digits hold exactly.
    for (float value : {1e10f, -2.5e12f, 1e-10f, 3.4e38f, 1.5e-7f, 8777.333f, 0.1f, -15.5f,
                        1234567.0f, 0.0001f}) {
        const QString text = qm::formatGeneral7(value);
        const auto back = qm::numberFromLocaleText(text);
        QVERIFY2(back, qPrintable(text));
        // Narrowing to float first makes the check exact at float precision, since the double read
        // back need not equal the float's exact value.
        QCOMPARE(static_cast<float>(*back), value);
    }
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
