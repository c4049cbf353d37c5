#pragma once

#include <QString>
#include <optional>

// Number services shared by the readout, the statistics, the tilt correction and the files.
namespace qm {

// The number at the start of a text, "." as decimal point, locale ignored.
// Skips blanks, tabs and line feeds; sign, digits, one ".", exponent E or D; &H and &O
// read hexadecimal and octal whole numbers. 0 when nothing is read.
double readLeadingNumber(const QString &text);

// Writes value with a number pattern: 0 a digit or zero, # a digit if present, "." the
// decimal separator of QLocale(), E+ E- e+ e- followed by zeros for scientific notation,
// other characters literal. Halves round away from zero on the decimal value
// (2.675 with "0.00" gives 2.68). Empty when the value cannot be written (inf, NaN).
std::optional<QString> formatWithPattern(double value, const QString &pattern);

// Reads back a text as the pattern formatting writes it, in QLocale()'s rules:
// decimal separator, group separators, scientific notation, surrounding blanks.
std::optional<double> numberFromLocaleText(const QString &text);

// Rounds halves to the even neighbour.
double roundHalfEven(double value);

// roundHalfEven into a 32-bit integer; empty when out of range or not a number.
std::optional<qint32> toWholeNumber(double value);

// A marker size rounded to a whole number and halved in whole numbers, remainder dropped.
int half(double size);

// A single-precision value in general form with at most seven significant digits, in
// QLocale()'s decimal separator, no group separators, trailing zeros dropped.
QString formatGeneral7(float value);

} // namespace qm
