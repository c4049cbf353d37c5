// Draws two chart pictures with known data, for trying the readout by hand: a linear chart and
// one with a logarithmic Y axis. Beside each picture a text file lists the true points and
// where the axis ends lie in pixels.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One data value in axis units, not pixels; columnOf and rowOf turn it into pixel positions.
struct Point {
    double x;
    double y;
};

struct Tick {
    double value;
    // An empty label makes the tick minor in drawChart: a 4-pixel mark instead of 8, a lighter
    // grid line and no text.
    QString label; // empty for a minor tick
};

// The value "from" lands on the left or bottom edge of the plot and "to" on the right or top edge;
// a logarithmic axis needs positive from, to and values, because axisFraction takes log10 of them.
struct Axis {
    double from;
    double to;
    bool logarithmic;
    QString title;
    std::vector<Tick> ticks;
};

struct Chart {
    QString title;
    Axis x;
    Axis y;
    std::vector<Point> points;
    QString fileBase;
};

constexpr int kWidth = 900;
constexpr int kHeight = 650;
// Pixel columns and rows (counted from 0 at the top left) of the axis ends.
constexpr int kLeft = 100;
// Right and bottom are the last pixel column and row of the plot, so the plot spans 761 columns
// and 511 rows.
constexpr int kRight = 860;
constexpr int kTop = 60;
constexpr int kBottom = 570;

// Gives 0 at axis.from and 1 at axis.to, linearly or in log10; for example, on the 1 to 10000 log
// axis, 100 gives (2 - 0) / (4 - 0) = 0.5.
double axisFraction(const Axis &axis, double value) {
    if (axis.logarithmic)
        return (std::log10(value) - std::log10(axis.from)) /
               (std::log10(axis.to) - std::log10(axis.from));
    return (value - axis.from) / (axis.to - axis.from);
}

// Pixel column or row of a value; the centre of that pixel is at +0.5 in painter coordinates.
double columnOf(const Chart &c, double x) {
    // For example, x = 5 on the 0 to 10 axis gives 100 + 0.5 * 760 = 480.
    return kLeft + axisFraction(c.x, x) * (kRight - kLeft);
}
double rowOf(const Chart &c, double y) {
    // Subtracts because rows grow downwards; y = 100 on the log axis gives 570 - 0.5 * 510 = 315.
    return kBottom - axisFraction(c.y, y) * (kBottom - kTop);
}

QPointF centre(double column, double row) {
    // With the half-pixel offset, a 1-pixel pen drawn along a column or row covers exactly that
    // pixel instead of smearing over two.
    return {column + 0.5, row + 0.5};
}

// Paints in layers: background, grid, frame with ticks and labels, titles, then the data, so later
// layers lie on top.
void drawChart(QPainter &p, const Chart &c) {
    p.fillRect(QRect(0, 0, kWidth, kHeight), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    p.setFont(font);
    const QFontMetricsF metrics(font);

    // Grid first, so the axes and the data lie on top of it.
    const QPen majorGrid(QColor(215, 215, 215), 1);
    const QPen minorGrid(QColor(238, 238, 238), 1);
    for (const Tick &t : c.x.ticks) {
        const double col = columnOf(c, t.value);
        p.setPen(t.label.isEmpty() ? minorGrid : majorGrid);
        p.drawLine(centre(col, kTop), centre(col, kBottom));
    }
    for (const Tick &t : c.y.ticks) {
        const double row = rowOf(c, t.value);
        p.setPen(t.label.isEmpty() ? minorGrid : majorGrid);
        p.drawLine(centre(kLeft, row), centre(kRight, row));
    }

    // Axes: a frame round the plot, ticks pointing outwards.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // The corners are pixel centres, so the frame's 1-pixel edges fall on columns 100 and 860 and
    // rows 60 and 570.
    p.drawRect(QRectF(centre(kLeft, kTop), centre(kRight, kBottom)));
    for (const Tick &t : c.x.ticks) {
        const double col = columnOf(c, t.value);
        const double length = t.label.isEmpty() ? 4 : 8;
        p.drawLine(centre(col, kBottom), centre(col, kBottom + length));
        if (!t.label.isEmpty()) {
            const double w = metrics.horizontalAdvance(t.label);
            // Centres the label under the tick; putting the baseline at the ascent places the top
            // of the text 12 pixels below the axis row.
            p.drawText(QPointF(col + 0.5 - w / 2, kBottom + 12 + metrics.ascent()), t.label);
        }
    }
    for (const Tick &t : c.y.ticks) {
        const double row = rowOf(c, t.value);
        const double length = t.label.isEmpty() ? 4 : 8;
        p.drawLine(centre(kLeft - length, row), centre(kLeft, row));
        if (!t.label.isEmpty()) {
            const double w = metrics.horizontalAdvance(t.label);
            // Right-aligns the label 12 pixels left of the axis and centres its capital letters on
            // the tick row.
            p.drawText(QPointF(kLeft - 12 - w, row + 0.5 + metrics.capHeight() / 2), t.label);
        }
    }

    // Axis titles and chart title.
    const double xTitleWidth = metrics.horizontalAdvance(c.x.title);
    p.drawText(QPointF((kLeft + kRight) / 2.0 - xTitleWidth / 2, kBottom + 55), c.x.title);
    p.save();
    // The Y title is drawn rotated, reading upwards, about a point 28 pixels from the left edge,
    // halfway down the plot; save and restore undo the rotation for the title that follows.
    p.translate(28, (kTop + kBottom) / 2.0);
    p.rotate(-90);
    p.drawText(QPointF(-metrics.horizontalAdvance(c.y.title) / 2, 0), c.y.title);
    p.restore();
    QFont titleFont = font;
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    p.setFont(titleFont);
    const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(c.title);
    p.drawText(QPointF((kLeft + kRight) / 2.0 - titleWidth / 2, 36), c.title);

    // Data: a thin line through the points, each point a filled circle with a clear centre.
    p.setClipRect(QRect(kLeft, kTop, kRight - kLeft + 1, kBottom - kTop + 1));
    QPainterPath line;
    for (size_t i = 0; i < c.points.size(); ++i) {
        const QPointF at = centre(columnOf(c, c.points[i].x), rowOf(c, c.points[i].y));
        if (i == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    p.setPen(QPen(QColor(70, 110, 190), 1.5));
    p.drawPath(line);
    // The circles come after the line so they cover it at each point.
    for (const Point &pt : c.points) {
        const QPointF at = centre(columnOf(c, pt.x), rowOf(c, pt.y));
        p.setPen(QPen(QColor(20, 50, 120), 1));
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(at, 4.5, 4.5);
    }
}

QString number(double v) {
    // Ten significant digits, so values such as 8.75 or 10000 print without exponent or rounding
    // noise.
    return QString::number(v, 'g', 10);
}

QString describe(const Axis &axis) {
    return QStringLiteral("%1, %2 from %3 to %4")
        .arg(axis.title,
             axis.logarithmic ? QStringLiteral("logarithmic") : QStringLiteral("linear"),
             number(axis.from), number(axis.to));
}

bool writeData(const QString &path, const Chart &c) {
    QFile file(path);
    // Truncate replaces an older file; the Text flag writes the platform's line endings.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "# " << c.title << ", " << kWidth << " x " << kHeight << " pixels; pixel column and row "
        << "counted from 0 at the top left\n";
    out << "# X axis: " << describe(c.x) << "; X = " << number(c.x.from) << " at column " << kLeft
        << ", X = " << number(c.x.to) << " at column " << kRight << ", both on row " << kBottom
        << "\n";
    out << "# Y axis: " << describe(c.y) << "; Y = " << number(c.y.from) << " at row " << kBottom
        << ", Y = " << number(c.y.to) << " at row " << kTop << ", both on column " << kLeft << "\n";
    out << "X\tY\n";
    for (const Point &pt : c.points)
        out << number(pt.x) << '\t' << number(pt.y) << '\n';
    // Only a stream error is reported here; every header line starts with "#", followed by a
    // tab-separated "X Y" table.
    return out.status() == QTextStream::Ok;
}

bool make(const QString &folder, const Chart &c) {
    // The format has no alpha, and drawChart paints the whole area white first.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    {
        // The painter is scoped so it ends before the image is saved.
        QPainter painter(&image);
        drawChart(painter, c);
    }
    const QString base = QDir(folder).filePath(c.fileBase);
    if (!image.save(base + QStringLiteral(".png"))) {
        std::fprintf(stderr, "cannot write %s.png\n", qPrintable(base));
        return false;
    }
    if (!writeData(base + QStringLiteral(".txt"), c)) {
        std::fprintf(stderr, "cannot write %s.txt\n", qPrintable(base));
        return false;
    }
    return true;
}

Chart linearChart() {
    Chart c;
    c.title = QStringLiteral("Linear chart");
    c.fileBase = QStringLiteral("linear-chart");
    c.x = {0, 10, false, QStringLiteral("time [s]"), {}};
    c.y = {0, 100, false, QStringLiteral("distance [m]"), {}};
    for (int i = 0; i <= 10; ++i)
        c.x.ticks.push_back({double(i), QString::number(i)});
    for (int i = 0; i <= 100; i += 10)
        c.y.ticks.push_back({double(i), QString::number(i)});
    c.points = {{0.5, 4},  {1, 8},  {2, 15}, {3, 24},    {4, 31},  {5, 42},
                {6, 50.5}, {7, 61}, {8, 72}, {8.75, 80}, {9.5, 93}};
    return c;
}

Chart logChart() {
    Chart c;
    c.title = QStringLiteral("Logarithmic Y axis");
    c.fileBase = QStringLiteral("log-chart");
    c.x = {0, 50, false, QStringLiteral("temperature [°C]"), {}};
    c.y = {1, 10000, true, QStringLiteral("count rate [1/s]"), {}};
    for (int i = 0; i <= 50; i += 5)
        c.x.ticks.push_back({double(i), QString::number(i)});
    // Labelled ticks go at 1, 10, 100, 1000 and 10000, with minor ticks at 2 to 9 times each
    // decade; the last decade gets none, since 20000 would lie past the axis end.
    for (int decade = 0; decade <= 4; ++decade) {
        const double base = std::pow(10.0, decade);
        c.y.ticks.push_back({base, QString::number(qRound(base))});
        if (decade < 4)
            for (int m = 2; m <= 9; ++m)
                c.y.ticks.push_back({m * base, QString()});
    }
    c.points = {{2, 1.5},  {5, 3},     {10, 12},   {15, 40},   {20, 150},
                {25, 500}, {30, 1800}, {35, 3000}, {40, 5000}, {45, 7000}};
    return c;
}

} // namespace

int main(int argc, char *argv[]) {
    // Uses the offscreen platform so the tool runs without a display, unless the caller has chosen
    // a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    const QString folder = args.size() > 1 ? args.at(1) : QStringLiteral("examples");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    // The && stops after a failed linear chart, so the log chart is then not drawn; make has
    // already printed which file failed.
    const bool ok = make(folder, linearChart()) && make(folder, logChart());
    return ok ? 0 : 1;
}
