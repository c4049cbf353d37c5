#pragma once

#include <QString>
#include <optional>
#include <vector>

// Mean and spread of the point list taken pair by pair: the list's points 1 and 2, 3 and 4, ...
// are the two ends of one distance each.
namespace qm {

// What the statistics read from the main window.
struct StatisticsInput {
    QString list;        // text of txtErg
    QString formatX;     // txtFormatX
    QString formatY;     // txtFormatY
    bool tiltOn = false; // SEMmodus
    QString angleText;   // txtWinkel
};

// The three-line statistics text of txtAvg: X differences, Y differences and lengths of the
// pairs, each as mean " +/- " sample standard deviation.
QString Mean_X_und_Y_ausrechnen(const StatisticsInput &in);

// Mean of the entries that are not empty; 0 when there is none.
double Mittelwert(const std::vector<std::optional<double>> &values);

// Sample standard deviation (divisor count - 1) of the entries that are not empty; 0 for
// none or one entry.
double Standardabweichung(const std::vector<std::optional<double>> &values);

} // namespace qm
