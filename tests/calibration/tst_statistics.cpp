/*
 * Checks qm::Mean_X_und_Y_ausrechnen, which cuts a point list into fields at TAB or CR LF, pairs
 * consecutive points, and reports mean and sample spread of the X difference, the Y difference and
 * the length as three formatted lines. The data rows fix how fields are paired, how unreadable or
 * unterminated fields drop out, which pattern each line uses, and how a tilt factor scales the Y
 * line. Other tests tie list fields to numberFromLocaleText under several locales, and check
 * tiltFactorText, Mittelwert and Standardabweichung on their own. Tests run in the C locale unless
 * a LocaleGuard sets another for one test.
 */
#include "calibration/statistics.h"
#include "calibration/tilt_correction.h"
#include "common/numbers.h"

#include <QLocale>
#include <QTest>

using qm::StatisticsInput;

namespace {

using Values = std::vector<std::optional<double>>;

// The statistics text for the given six shown values.
QString statisticsText(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                       const QString &a5, const QString &a6) {
    // Lines are joined by CR LF with none after the last, so a result matches only if its line
    // breaks match too.
    return QStringLiteral("x mean: %1 +/- %2\r\ny mean: %3 +/- %4\r\nlength: %5 +/- %6")
        .arg(a1, a2, a3, a4, a5, a6);
}

// Expected whenever no complete pair exists: an empty list, a single point, or a last field with
// no terminator after it.
const QString kZeros = statisticsText("0.00", "0.00", "0.00", "0.00", "0.00", "0.00");
// Points (1, 1) and (4, 5) make one pair with dx = 3, dy = 4 and length 5, so every spread is 0.
const QString kTwoPoints = QStringLiteral("1.00\t1.00\r\n4.00\t5.00\r\n");
// Two pairs: dx 3 and 6, dy 4 and 8, lengths 5 and 10. Means are 4.5, 6 and 7.5, and sample
// spreads are sqrt(4.5) = 2.12, sqrt(8) = 2.83 and sqrt(12.5) = 3.54.
const QString kFourPoints =
    QStringLiteral("0.00\t0.00\r\n3.00\t4.00\r\n0.00\t0.00\r\n6.00\t8.00\r\n");

// Sets a default locale for one test and puts the previous one back.
class LocaleGuard {
public:
    // The current default is copied before it is replaced, so the destructor brings back whatever
    // was set when the guard was made.
    explicit LocaleGuard(const QLocale &locale) : m_previous(QLocale()) {
        QLocale::setDefault(locale);
    }
    ~LocaleGuard() { QLocale::setDefault(m_previous); }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    QLocale m_previous;
};

} // namespace

Q_DECLARE_METATYPE(Values)

class TestStatistics : public QObject {
    Q_OBJECT

private slots:
    // Pins the C locale so rows can expect a decimal point whatever locale the machine uses.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void statistics_data();
    void statistics();
    void commaLocale();
    void fieldsReadAsLocaleConversion_data();
    void fieldsReadAsLocaleConversion();
    void tiltFactorText_data();
    void tiltFactorText();
    void tiltCorrection_data();
    void tiltCorrection();
    void meanAndSpread_data();
    void meanAndSpread();
    void longList();
};

void TestStatistics::statistics_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("formatX");
    QTest::addColumn<QString>("formatY");
    QTest::addColumn<QString>("expected");

    const QString p = QStringLiteral("0.00");
    const QString twoPointStats = statisticsText("3.00", "0.00", "4.00", "0.00", "5.00", "0.00");
    const QString fourPointStats = statisticsText("4.50", "2.12", "6.00", "2.83", "7.50", "3.54");

    QTest::newRow("two points") << kTwoPoints << p << p << twoPointStats;
    QTest::newRow("four points, sample deviation") << kFourPoints << p << p << fourPointStats;
    QTest::newRow("third point waits for its partner")
        << kTwoPoints + QStringLiteral("7.00\t9.00\r\n") << p << p << twoPointStats;
    // Pairs (1,1)-(4,5) and (7,9)-(7,9) give dx 3 and 0, dy 4 and 0, lengths 5 and 0. The means
    // halve, and the spreads equal those of kFourPoints.
    QTest::newRow("fourth point completes the second pair")
        << kTwoPoints + QStringLiteral("7.00\t9.00\r\n7.00\t9.00\r\n") << p << p
        << statisticsText("1.50", "2.12", "2.00", "2.83", "2.50", "3.54");
    QTest::newRow("empty list") << QString() << p << p << kZeros;
    QTest::newRow("one point") << QStringLiteral("1.00\t1.00\r\n") << p << p << kZeros;
    // The final field has no CR LF after it and is dropped, which leaves three fields and so no
    // second point.
    QTest::newRow("two points, last line without CR LF: no pair")
        << QStringLiteral("1.00\t1.00\r\n4.00\t5.00") << p << p << kZeros;
    // Dropping the final 8.00 leaves three points, and only (0, 0)-(3, 4) forms a pair.
    QTest::newRow("four points, last line without CR LF: one pair")
        << QStringLiteral("0.00\t0.00\r\n3.00\t4.00\r\n0.00\t0.00\r\n6.00\t8.00") << p << p
        << statisticsText("3.00", "0.00", "4.00", "0.00", "5.00", "0.00");
    // The X difference of the first pair drops out; its length is |dy| = 4.
    QTest::newRow("abc field") << QStringLiteral(
                                      "abc\t1.00\r\n3.00\t5.00\r\n0.00\t0.00\r\n6.00\t8.00\r\n")
                               << p << p
                               << statisticsText("6.00", "0.00", "6.00", "2.83", "7.00", "4.24");
    // A bare CR LF adds one field and shifts every later pairing by one place: the pair is
    // ("", 1.00) and (1.00, 4.00), so only dy = 3 is readable.
    QTest::newRow("empty line shifts the pairing")
        << QStringLiteral("\r\n1.00\t1.00\r\n4.00\t5.00\r\n") << p << p
        << statisticsText("0.00", "0.00", "3.00", "0.00", "3.00", "0.00");
    QTest::newRow("fields are cut by position, TAB or CR LF alike")
        << QStringLiteral("0\t0\t3\t4\t") << p << p
        << statisticsText("3.00", "0.00", "4.00", "0.00", "5.00", "0.00");
    QTest::newRow("X and length use formatX, Y uses formatY")
        << kTwoPoints << QStringLiteral("0.0") << QStringLiteral("0.000")
        << statisticsText("3.0", "0.0", "4.000", "0.000", "5.0", "0.0");
    // (1, 10) and (4, 50) give dx 3, dy 40 and length sqrt(9 + 1600) = 40.11. The E-notation
    // fields read as plain numbers.
    QTest::newRow("scientific fields")
        << QStringLiteral("1.00E+00\t1.00E+01\r\n4.00E+00\t5.00E+01\r\n") << p << p
        << statisticsText("3.00", "0.00", "40.00", "0.00", "40.11", "0.00");
}

// Each row runs twice. The second run sets an angle text while tiltOn keeps its default, and that
// must leave the output unchanged.
void TestStatistics::statistics() {
    QFETCH(QString, list);
    QFETCH(QString, formatX);
    QFETCH(QString, formatY);
    QFETCH(QString, expected);

    StatisticsInput in;
    in.list = list;
    in.formatX = formatX;
    in.formatY = formatY;
    QCOMPARE(qm::Mean_X_und_Y_ausrechnen(in), expected);

    // Tilt off ignores the angle.
    in.angleText = QStringLiteral("30");
    QCOMPARE(qm::Mean_X_und_Y_ausrechnen(in), expected);
}

// Under the German locale, list fields are read with a decimal comma and results are written with
// one. The tilt factor text uses the comma too.
void TestStatistics::commaLocale() {
    LocaleGuard guard{QLocale(QLocale::German, QLocale::Germany)};
    StatisticsInput in;
    in.list = QStringLiteral("1,00\t1,00\r\n4,00\t5,00\r\n");
    in.formatX = QStringLiteral("0.00");
    in.formatY = QStringLiteral("0.00");
    QCOMPARE(qm::Mean_X_und_Y_ausrechnen(in),
             statisticsText("3,00", "0,00", "4,00", "0,00", "5,00", "0,00"));

    // The tilt correction reads the comma texts back.
    in.tiltOn = true;
    // The 45 factor is about 1.4142, so the Y mean 4,00 becomes 5,66 while the X and length lines
    // stay.
    in.angleText = QStringLiteral("45");
    QCOMPARE(qm::Mean_X_und_Y_ausrechnen(in),
             statisticsText("3,00", "0,00", "5,66", "0,00", "5,00", "0,00"));
    QCOMPARE(qm::tiltFactorText(QStringLiteral("45")), QStringLiteral("1,41"));
}

void TestStatistics::fieldsReadAsLocaleConversion_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("field");

    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden); // minus sign U+2212
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);    // digits of its own
    // Some of these forms may be rejected by the C conversion, such as grouping, blanks, a bare
    // exponent or two points. A row passes as long as the list reads each field the same way the
    // conversion does.
    const QStringList cFields = {"12.5",    "-3.25E-02", "1e5",   "007",  "1.",  ".5",  "+5",
                                 "1,000.5", " 2.5 ",     "1E400", "1.5E", "1E+", "--1", "1.2.3"};
    for (const QString &f : cFields)
        QTest::addRow("C %s", qPrintable(f)) << c << f;
    const QStringList germanFields = {"1,5", "1.000,5", "1.000", "-3,25E-02", "12.5", "2,5e3"};
    for (const QString &f : germanFields)
        QTest::addRow("German %s", qPrintable(f)) << german << f;
    const QStringList swedishFields = {QStringLiteral("\u22122,5"), "-2,5", "1e5", "1E5", "2,5"};
    for (const QString &f : swedishFields)
        QTest::addRow("Swedish %s", qPrintable(f)) << swedish << f;
    // Each locale's own digits are paired with Western ones. Either outcome passes if the list and
    // the conversion agree.
    const QStringList arabicFields = {QStringLiteral("\u0661\u0662"), "12", "-7"};
    for (const QString &f : arabicFields)
        QTest::addRow("Arabic %s", qPrintable(f)) << arabic << f;
}

// A list field reads exactly as the locale conversion reads it, or drops out as it does.
void TestStatistics::fieldsReadAsLocaleConversion() {
    QFETCH(QLocale, locale);
    QFETCH(QString, field);
    LocaleGuard guard{locale};

    // Ten decimals in E form make a difference in any significant place show up in the text.
    const QString pattern = QStringLiteral("0.0000000000E+00");
    // An unreadable field falls back to 0 here because its dx drops out, and a column with no
    // values shows mean 0, as the "none" row of meanAndSpread fixes.
    const double expected = qm::numberFromLocaleText(field).value_or(0.0);
    const QString expectedLine =
        QStringLiteral("x mean: %1 +/- %2")
            .arg(*qm::formatWithPattern(expected, pattern), *qm::formatWithPattern(0.0, pattern));

    StatisticsInput in;
    // The points are (0, 0) and then (field, 0), so dx equals the field's value and the x mean
    // shows exactly how the field was read.
    in.list = QStringLiteral("0\t0\r\n") + field + QStringLiteral("\t0\r\n");
    in.formatX = pattern;
    in.formatY = pattern;
    const QString result = qm::Mean_X_und_Y_ausrechnen(in);
    // Only the x mean line is compared. section takes the text before the first CR LF.
    QCOMPARE(result.section(QStringLiteral("\r\n"), 0, 0), expectedLine);
}

void TestStatistics::tiltFactorText_data() {
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("expected");

    // The rows match 1/sin of the angle in degrees, written with two decimals: 1/sin 30° = 2.00
    // and 1/sin 90° = 1.00.
    QTest::newRow("45") << "45"
                        << "1.41";
    QTest::newRow("90") << "90"
                        << "1.00";
    // At 180 the sine is nearly zero, so a tiny error in the conversion to radians gives a large
    // finite factor instead of none.
    QTest::newRow("180 is not quite pi") << "180"
                                         << "10792.89";
    QTest::newRow("30") << "30"
                        << "2.00";
    // 22,5 is read as 22, giving 1/sin 22° = 2.67, against 2.61 for 22.5.
    QTest::newRow("comma ends the number") << "22,5"
                                           << "2.67";
    QTest::newRow("decimal point") << "22.5"
                                   << "2.61";
    // 1/sin 0 has no finite value, so angle 0 yields no factor, the same as empty or unreadable
    // text.
    QTest::newRow("0: no factor") << "0"
                                  << "";
    QTest::newRow("empty: no factor") << ""
                                      << "";
    QTest::newRow("no number: no factor") << "abc"
                                          << "";
}

void TestStatistics::tiltFactorText() {
    QFETCH(QString, angle);
    QFETCH(QString, expected);
    QCOMPARE(qm::tiltFactorText(angle), expected);
    // The optional is tied to the text: a factor exists exactly when its text is non-empty.
    QCOMPARE(qm::tiltFactor(angle).has_value(), !expected.isEmpty());
}

void TestStatistics::tiltCorrection_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("formatY");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("expected");

    const QString p = QStringLiteral("0.00");
    // Only the Y line is scaled: 4.00 times about 1.4142 gives 5.66, while X and length keep their
    // values.
    QTest::newRow("45") << kTwoPoints << p << "45"
                        << statisticsText("3.00", "0.00", "5.66", "0.00", "5.00", "0.00");
    // The Y spread is scaled as well, so 6.00 and 2.83 become 8.49 and 4.00.
    QTest::newRow("45, spread corrected too")
        << kFourPoints << p << "45"
        << statisticsText("4.50", "2.12", "8.49", "4.00", "7.50", "3.54");
    QTest::newRow("90") << kTwoPoints << p << "90"
                        << statisticsText("3.00", "0.00", "4.00", "0.00", "5.00", "0.00");
    // The 180 factor of about 10792.89 turns dy 4.00 into 43171.56.
    QTest::newRow("180") << kTwoPoints << p << "180"
                         << statisticsText("3.00", "0.00", "43171.56", "0.00", "5.00", "0.00");
    QTest::newRow("30") << kTwoPoints << p << "30"
                        << statisticsText("3.00", "0.00", "8.00", "0.00", "5.00", "0.00");
    // 4.00 times 1/sin 22° (about 2.67) gives 10.68.
    QTest::newRow("22,5 reads as 22")
        << kTwoPoints << p << "22,5"
        << statisticsText("3.00", "0.00", "10.68", "0.00", "5.00", "0.00");
    QTest::newRow("angle 0: uncorrected")
        << kTwoPoints << p << "0" << statisticsText("3.00", "0.00", "4.00", "0.00", "5.00", "0.00");
    QTest::newRow("empty angle: uncorrected")
        << kTwoPoints << p << "" << statisticsText("3.00", "0.00", "4.00", "0.00", "5.00", "0.00");
    // dy = 1.234 shows as 1.23 first, and the correction works on that: 1.74, not 1.75.
    QTest::newRow("corrects the rounded value")
        << QStringLiteral("0\t0\r\n0\t1.234\r\n") << p << "45"
        << statisticsText("0.00", "0.00", "1.74", "0.00", "1.23", "0.00");
    // The corrected value is written again with formatY, so the E form survives.
    QTest::newRow("scientific pattern kept")
        << kTwoPoints << QStringLiteral("0.00E+00") << "45"
        << statisticsText("3.00", "0.00", "5.66E+00", "0.00E+00", "5.00", "0.00");
    // A unit in the pattern keeps the text from reading back: it stays uncorrected.
    QTest::newRow("text that does not read back stays")
        << kTwoPoints << QStringLiteral("0.00 mm") << "45"
        << statisticsText("3.00", "0.00", "4.00 mm", "0.00 mm", "5.00", "0.00");
}

void TestStatistics::tiltCorrection() {
    QFETCH(QString, list);
    QFETCH(QString, formatY);
    QFETCH(QString, angle);
    QFETCH(QString, expected);

    StatisticsInput in;
    in.list = list;
    in.formatX = QStringLiteral("0.00");
    in.formatY = formatY;
    in.tiltOn = true;
    in.angleText = angle;
    QCOMPARE(qm::Mean_X_und_Y_ausrechnen(in), expected);
}

void TestStatistics::meanAndSpread_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("spread");

    QTest::newRow("none") << Values{} << 0.0 << 0.0;
    QTest::newRow("only empty entries") << Values{std::nullopt, std::nullopt} << 0.0 << 0.0;
    QTest::newRow("one entry") << Values{7.5} << 7.5 << 0.0;
    // Spread is the sample deviation, dividing by n - 1. For 3 and 6 the squares 2.25 + 2.25,
    // divided by 1, give 4.5.
    QTest::newRow("two entries") << Values{3.0, 6.0} << 4.5 << std::sqrt(4.5);
    // The mean of 2, 4 and 9 is 5. The squares 9 + 1 + 16 = 26, divided by 2, give 13, so nullopt
    // entries count for nothing.
    QTest::newRow("empty entries are left out")
        << Values{2.0, std::nullopt, 4.0, 9.0, std::nullopt} << 5.0 << std::sqrt(13.0);
}

void TestStatistics::meanAndSpread() {
    QFETCH(Values, values);
    QFETCH(double, mean);
    QFETCH(double, spread);
    // QCOMPARE on doubles allows tiny differences, so the sqrt values need not match bit for bit.
    QCOMPARE(qm::Mittelwert(values), mean);
    QCOMPARE(qm::Standardabweichung(values), spread);
}

void TestStatistics::longList() {
    // 100,000 points alternating (0, 0) and (3, 4): every pair is 3, 4, 5 with no spread.
    QString list;
    // Reserving room up front keeps the 50,000 appends from growing the string step by step.
    list.reserve(100000 * 12);
    for (int i = 0; i < 50000; ++i)
        list += QStringLiteral("0.00\t0.00\r\n3.00\t4.00\r\n");
    StatisticsInput in;
    in.list = list;
    in.formatX = QStringLiteral("0.00");
    in.formatY = QStringLiteral("0.00");
    QCOMPARE(qm::Mean_X_und_Y_ausrechnen(in),
             statisticsText("3.00", "0.00", "4.00", "0.00", "5.00", "0.00"));
}

// Builds a main that runs each slot under a QCoreApplication. The moc include supplies the
// Q_OBJECT code for this class, which is declared only in the .cpp file.
QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
