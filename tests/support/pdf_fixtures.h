#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <cmath>
#include <functional>

// PDFs made in the tests: by QPdfWriter as a program writes them, and by hand where QPdfWriter
// cannot (a turned page, an absurd page size).
namespace pdf {

// A PDF of `pages` pages of `points` (1/72 inch) each; `draw` paints page `page` (from 1) in
// points, y down from the page's top edge.
inline QByteArray written(QSizeF points, int pages,
                          const std::function<void(QPainter &, int)> &draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                writer.newPage();
            draw(painter, page);
        }
    }
    return bytes;
}

// A page with its number written large in its middle.
inline QByteArray numberedPages(int pages, QSizeF points = QSizeF(300, 400)) {
    return written(points, pages, [points](QPainter &p, int page) {
        QFont font = p.font();
        font.setPixelSize(60);
        p.setFont(font);
        p.drawText(QRectF(QPointF(0, 0), points), Qt::AlignCenter, QString::number(page));
    });
}

// A vector chart on a 600 × 800 pt page: axes, a curve, square markers, a thin vertical line at
// x = 100.25 pt and a horizontal one at y = 300.75 pt, each 0.5 pt wide, and a round black dot
// of 8 pt at (250.3, 450.7), whose centres the tests find again.
inline constexpr double kLineX = 100.25;
inline constexpr double kLineY = 300.75;
inline constexpr QPointF kDot(250.3, 450.7);
inline QByteArray vectorChart() {
    return written(QSizeF(600, 800), 1, [](QPainter &p, int) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 0.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(kLineX, 50), QPointF(kLineX, 750));
        p.drawLine(QPointF(60, kLineY), QPointF(560, kLineY));
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(80, 700), QPointF(560, 700)); // X axis
        p.drawLine(QPointF(80, 700), QPointF(80, 380));  // Y axis
        QPolygonF curve;
        for (int i = 0; i <= 48; ++i)
            curve << QPointF(80 + i * 10, 700 - 300 * (i / 48.0) * (i / 48.0));
        p.setPen(QPen(Qt::blue, 1));
        p.drawPolyline(curve);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(kDot, 4, 4);
        p.setBrush(Qt::red);
        for (int i = 0; i <= 48; i += 8)
            p.drawRect(QRectF(curve[i] - QPointF(3, 3), QSizeF(6, 6)));
    });
}

// A scanned page: 4 × 4 squares of two colours, each `cell` bitmap pixels wide, drawn over
// 80 × 80 pt from (100, 100).
inline QImage checkerBitmap(int cell = 1) {
    QImage image(4 * cell, 4 * cell, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           (x / cell + y / cell) % 2 ? qRgb(20, 40, 200) : qRgb(240, 230, 30));
    return image;
}
// As QPdfWriter writes it: JPEG-packed, so each square is 16 × 16 bitmap pixels, whole blocks
// of the JPEG's colour sampling.
inline QByteArray bitmapPage() {
    return written(QSizeF(300, 300), 1, [](QPainter &p, int) {
        p.drawImage(QRectF(100, 100, 80, 80), checkerBitmap(16));
    });
}
// A journal page: A4, two columns of text, a vector chart and a small photograph.
inline QByteArray journalPage() {
    return written(QSizeF(595, 842), 1, [](QPainter &p, int) {
        QFont font = p.font();
        font.setPointSizeF(8.5);
        p.setFont(font);
        for (int column = 0; column < 2; ++column)
            for (int line = 0; line < 75; ++line)
                p.drawText(QPointF(50 + column * 260, 60 + line * 10.2),
                           QStringLiteral("Line %1 of the column: measured values of the sample "
                                          "agree within their errors.")
                               .arg(line));
        p.fillRect(QRectF(60, 420, 230, 160), Qt::white);
        p.setPen(QPen(Qt::black, 0.8));
        p.drawRect(QRectF(80, 430, 200, 130));
        QPolygonF curve;
        for (int i = 0; i <= 100; ++i)
            curve << QPointF(80 + 2 * i, 560 - 120 * (1 - std::exp(-i / 25.0)));
        p.setPen(QPen(Qt::red, 1));
        p.drawPolyline(curve);
        p.fillRect(QRectF(320, 420, 220, 160), Qt::white);
        p.drawImage(QRectF(330, 430, 200, 140), checkerBitmap(32));
    });
}

// A page so full of short lines that drawing it takes a while.
inline QByteArray slowPage(int lines = 40000) {
    return written(QSizeF(400, 400), 1, [lines](QPainter &p, int) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::darkGreen, 0.3));
        for (int i = 0; i < lines; ++i) {
            const double a = i * 0.618;
            p.drawLine(QPointF(200 + 190 * std::sin(a), 200 + 190 * std::cos(a)),
                       QPointF(200 + 150 * std::sin(a * 1.3), 200 + 150 * std::cos(a * 1.7)));
        }
    });
}

// A PDF written by hand, one page per content stream, each `mediaBox` points large and turned by
// `rotate` degrees; the cross-reference table is exact.
inline QByteArray handMade(const QList<QByteArray> &contents, QSizeF mediaBox, int rotate = 0) {
    QByteArray out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray &body) {
        offsets << out.size();
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const int n = int(contents.size());
    object("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int i = 0; i < n; ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) + " >>");
    for (int i = 0; i < n; ++i) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
               QByteArray::number(mediaBox.width()) + " " + QByteArray::number(mediaBox.height()) +
               "] /Rotate " + QByteArray::number(rotate) + " /Resources << >> /Contents " +
               QByteArray::number(4 + 2 * i) + " 0 R >>");
        object("<< /Length " + QByteArray::number(contents[i].size()) + " >>\nstream\n" +
               contents[i] + "\nendstream");
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype at : offsets)
        out += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// The same squares as a 4 × 4 bitmap of raw RGB bytes inside the page's content, written by
// hand: every bitmap pixel is one square, its colour exact.
inline QByteArray inlineBitmapPage() {
    const QImage bitmap = checkerBitmap(1);
    QByteArray raw;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const QRgb c = bitmap.pixel(x, y);
            raw += char(qRed(c));
            raw += char(qGreen(c));
            raw += char(qBlue(c));
        }
    // PDF's y runs up: the squares' top edge at 200 pt from the bottom of the 300 pt page.
    return handMade({"q 80 0 0 80 100 120 cm BI /W 4 /H 4 /CS /RGB /BPC 8 ID " + raw + " EI Q"},
                    QSizeF(300, 300));
}

} // namespace pdf
