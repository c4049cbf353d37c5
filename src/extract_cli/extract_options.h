#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

// What quillmeter-extract was asked to do, read from its arguments.
struct ExtractOptions {
    enum class Mode { Markers, Line };
    // Two picture coordinates of one axis and the values there, as the axis' labels read.
    struct AxisPoints {
        double p0 = 0, v0 = 0, p1 = 1, v1 = 1;
    };

    QString picture;
    Mode mode = Mode::Line;
    QPointF at;
    AxisPoints x, y;
    bool logX = false, logY = false;
    std::optional<QRectF> box; // picture positions; empty: the whole picture
    std::optional<QRgb> colour;
    std::optional<double> tolerance;
    std::optional<double> step;  // X step in data units (exponent steps on a log axis)
    std::optional<double> every; // picture pixels along the line
    std::optional<double> gap;
    // --print-level: only the picture's level angle is printed.
    bool printLevel = false;
    // --level: undone before extracting; "auto" finds it, else degrees as --print-level has them.
    struct Level {
        bool automatic = false;
        double degrees = 0;
    };
    std::optional<Level> level;
    int page = 1;  // of a PDF, from 1
    int dpi = 300; // a PDF page drawn at this resolution
};

// A complaint about the arguments: a key of the language file and what fills its %1 and %2.
struct ArgumentError {
    QString key;
    QString first;
    QString second;
};

// Reads the arguments after the program's name: -h or --help anywhere asks for the usage
// text alone; else exactly one of the options or one error.
struct ParsedArguments {
    bool help = false;
    std::optional<ExtractOptions> options;
    ArgumentError error;
};
ParsedArguments parseExtractArguments(const QStringList &arguments);

// The whole pixels a box of picture positions touches, inside a picture of `size`; empty when
// it touches none. Any finite box may be given, however far out.
QRect boxPixels(const QRectF &box, QSize size);

} // namespace qm
