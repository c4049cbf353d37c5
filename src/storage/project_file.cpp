#include "storage/project_file.h"

#include "common/ansi_codec.h"
#include "common/file_helpers.h"
#include "common/numbers.h"
#include "storage/page_project_name.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringView>
#include <cmath>
#include <limits>

namespace qm {
namespace {

const QLatin1String kBild("Bild:");
const QLatin1String kErgAnfang("//txtErg Anfang:");
const QLatin1String kErgEnde("txtErg Ende:\\\\");
const QLatin1String kAvgAnfang("//txtAvg Anfang:");
const QLatin1String kAvgEnde("txtAvg Ende:\\\\");
const QLatin1String kCrLf("\r\n");
const QLatin1String kOwnAnfang("//Quillmeter Anfang:");
const QLatin1String kOwnEnde("Quillmeter Ende:\\\\");
const QLatin1String kDrehung("Bild.Drehung:");
const QLatin1String kSeite("Bild.Seite:");
const QString kAufloesung = QStringLiteral("Bild.Aufl\u00f6sung:");
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Lines 2 to 35 in the file's order. ProjectState and ProjectRead share the member names, so
// the writer and the reader walk the same table.
template <class Marker, class Visitor> void visitMarker(const char *name, Marker &m, Visitor &v) {
    const QString prefix = QLatin1String(name);
    v.decimal(prefix + QLatin1String(".Left:"), m.left);
    v.decimal(prefix + QLatin1String(".Width:"), m.width);
    v.decimal(prefix + QLatin1String(".Height:"), m.height);
    v.decimal(prefix + QLatin1String(".Top:"), m.top);
}

template <class State, class Visitor> void visitValueLines(State &s, Visitor &v) {
    v.whole(QStringLiteral("Form1.WindowState:"), s.windowState);
    v.decimal(QStringLiteral("Form.Width:"), s.formWidth);
    v.decimal(QStringLiteral("Form.Height:"), s.formHeight);
    v.decimal(QStringLiteral("Form.Left:"), s.formLeft);
    v.decimal(QStringLiteral("Form.Top:"), s.formTop);
    visitMarker("lblXAchse", s.xAchse, v);
    visitMarker("lblXTick", s.xTick, v);
    visitMarker("lblYAchse", s.yAchse, v);
    visitMarker("lblYTick", s.yTick, v);
    v.text(QStringLiteral("txtStartX:"), s.txtStartX);
    v.text(QStringLiteral("txtStartY:"), s.txtStartY);
    v.text(QStringLiteral("txtEndeX:"), s.txtEndeX);
    v.text(QStringLiteral("txtEndeY:"), s.txtEndeY);
    v.whole(QStringLiteral("chkLogX:"), s.chkLogX);
    v.whole(QStringLiteral("chkLogY:"), s.chkLogY);
    v.text(QStringLiteral("txtFormatX:"), s.txtFormatX);
    v.text(QStringLiteral("txtFormatY:"), s.txtFormatY);
    v.text(QStringLiteral("txtAchsendicke:"), s.txtAchsendicke);
    v.text(QStringLiteral("txtAchsenfarbe:"), s.txtAchsenfarbe);
    v.text(QStringLiteral("txtMausCursorBild:"), s.txtMausCursorBild);
    v.text(QStringLiteral("txtMausCursorAchsen:"), s.txtMausCursorAchsen);
    v.whole(QStringLiteral("chkBildStretch:"), s.chkBildStretch);
}

// Every line of a list ends with CR LF in the file, also when the text came with bare LF
// line ends, so a reader that splits only at CR LF sees the same lines.
void appendWithCrLf(QString &out, const QString &text) {
    out.reserve(out.size() + text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += kCrLf;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += kCrLf;
        } else {
            out += c;
        }
    }
}

struct Writer {
    QString &out;
    void line(const QString &key, const QString &value) {
        out += key;
        out += value;
        out += kCrLf;
    }
    void whole(const QString &key, int value) { line(key, QString::number(value)); }
    void decimal(const QString &key, float value) { line(key, formatGeneral7(value)); }
    void text(const QString &key, const QString &value) { line(key, value); }
};

// The angle with at most 6 decimals and "." as decimal point, trailing zeros dropped; empty
// when it rounds to 0 (the default, not written) or is no number.
QString angleText(double degrees) {
    if (!std::isfinite(degrees))
        return {};
    QString text = QString::number(degrees, 'f', 6); // the C locale's rules, whatever QLocale()
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("0") || text == QLatin1String("-0"))
        return {};
    return text;
}

// The block of our own after the statistics. A page's project always names its resolution,
// so a later change of the default does not change an existing project's pixels.
void writeOwnBlock(Writer &w, const ProjectState &s) {
    const QString angle = angleText(s.levelAngle);
    const bool page = s.pdfPage.has_value();
    const bool dpi = page || s.pdfDpi != kDefaultPdfDpi;
    if (angle.isEmpty() && !page && !dpi)
        return;
    w.line(kOwnAnfang, {});
    if (!angle.isEmpty())
        w.line(kDrehung, angle);
    if (page)
        w.whole(kSeite, *s.pdfPage);
    if (dpi)
        w.whole(kAufloesung, s.pdfDpi);
    w.line(kOwnEnde, {});
}

// Hands out the lines of a text one by one; a line ends at CR LF, a lone CR or a lone LF.
class LineReader {
public:
    explicit LineReader(QStringView text) : m_text(text) {}

    std::optional<QStringView> next() {
        const qsizetype size = m_text.size();
        if (m_pos >= size)
            return std::nullopt;
        qsizetype end = m_pos;
        while (end < size && m_text[end] != QLatin1Char('\r') && m_text[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = m_text.sliced(m_pos, end - m_pos);
        m_pos = end;
        if (m_pos < size) {
            const bool crLf = m_text[m_pos] == QLatin1Char('\r') && m_pos + 1 < size &&
                              m_text[m_pos + 1] == QLatin1Char('\n');
            m_pos += crLf ? 2 : 1;
        }
        return line;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// Every occurrence of key removed, in one linear pass.
QString removeAll(QStringView line, QStringView key) {
    QString out;
    qsizetype from = 0;
    qsizetype hit = line.indexOf(key, from);
    if (hit < 0)
        return line.toString();
    out.reserve(line.size());
    while (hit >= 0) {
        out += line.sliced(from, hit - from);
        from = hit + key.size();
        hit = line.indexOf(key, from);
    }
    out += line.sliced(from);
    return out;
}

// No number a control can take is this long; a damaged file's megabyte line is not converted.
constexpr qsizetype kMaxNumberText = 4096;

std::optional<double> toNumber(const QString &value) {
    if (value.size() > kMaxNumberText)
        return std::nullopt;
    return numberFromLocaleText(value);
}

std::optional<float> toSingle(const QString &value) {
    const std::optional<double> d = toNumber(value);
    if (!d || !std::isfinite(*d) || std::fabs(*d) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*d);
}

std::optional<int> toWhole(const QString &value) {
    const std::optional<double> d = toNumber(value);
    if (!d)
        return std::nullopt;
    return toWholeNumber(*d);
}

struct Reader {
    LineReader &lines;
    std::optional<QString> value(const QString &key) {
        const std::optional<QStringView> line = lines.next();
        if (!line)
            return std::nullopt;
        return removeAll(*line, key);
    }
    void whole(const QString &key, std::optional<int> &field) {
        if (const auto v = value(key))
            field = toWhole(*v);
    }
    void decimal(const QString &key, std::optional<float> &field) {
        if (const auto v = value(key))
            field = toSingle(*v);
    }
    void text(const QString &key, std::optional<QString> &field) { field = value(key); }
};

// Lines after the start line up to endLine, empty lines dropped, each kept line with CR LF.
// startLine is the line last read; when it is the end line itself nothing more is read.
QString collectList(LineReader &lines, QStringView startLine, QLatin1String endLine) {
    QString out;
    if (startLine == endLine)
        return out;
    while (const std::optional<QStringView> line = lines.next()) {
        if (*line == endLine)
            break;
        if (line->isEmpty())
            continue;
        out += *line;
        out += kCrLf;
    }
    return out;
}

// The block's numbers are written in one form only: a sign, ASCII digits and, for a decimal,
// one "." between digits. Anything else (a comma, an exponent, blanks) is damage.
std::optional<double> blockNumber(QStringView text, bool whole) {
    constexpr qsizetype kMaxDigits = 16;
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')))
        ++i;
    qsizetype before = 0, after = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++(point ? after : before);
        else if (c == u'.' && !point && !whole)
            point = true;
        else
            return std::nullopt;
    }
    if (before == 0 || (point && after == 0) || before + after > kMaxDigits)
        return std::nullopt;
    bool ok = false;
    const double value = text.toString().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> blockWhole(QStringView text, int low, int high) {
    const std::optional<double> v = blockNumber(text, true);
    if (!v || *v < low || *v > high)
        return std::nullopt;
    return int(*v);
}

struct OwnValues {
    std::optional<double> levelAngle;
    std::optional<int> pdfPage, pdfDpi;
};

// No document has more pages than this; a larger number is damage.
constexpr int kMaxPdfPage = 1000000;

// The block of our own, when the lines after the statistics hold it whole: known keys in any
// order, each at most once and with a value that converts; unknown keys (of a later version)
// are passed over. Empty when there is no block or it is damaged, so nothing of it is taken.
std::optional<OwnValues> readOwnBlock(LineReader &lines) {
    std::optional<QStringView> line = lines.next();
    while (line && line->isEmpty())
        line = lines.next();
    if (!line || *line != kOwnAnfang)
        return std::nullopt;
    OwnValues v;
    while ((line = lines.next())) {
        if (*line == kOwnEnde)
            return v;
        if (line->isEmpty())
            continue;
        const qsizetype colon = line->indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return std::nullopt;
        const QStringView key = line->first(colon + 1);
        const QStringView value = line->sliced(colon + 1);
        if (key == kDrehung) {
            const std::optional<double> angle = blockNumber(value, false);
            if (v.levelAngle || !angle || std::fabs(*angle) > kMaxLevelAngleDegrees)
                return std::nullopt;
            v.levelAngle = *angle + 0.0; // no negative zero
        } else if (key == kSeite) {
            const std::optional<int> page = blockWhole(value, 1, kMaxPdfPage);
            if (v.pdfPage || !page)
                return std::nullopt;
            v.pdfPage = page;
        } else if (key == kAufloesung) {
            const std::optional<int> dpi = blockWhole(value, kMinPdfDpi, kMaxPdfDpi);
            if (v.pdfDpi || !dpi)
                return std::nullopt;
            v.pdfDpi = dpi;
        }
    }
    return std::nullopt; // the end line never came
}

// No file system holds a longer file name; a longer value names no picture.
constexpr qsizetype kMaxFileNameBytes = 255;

bool holdsControlCharacter(const QString &text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// "." and ".." would name a folder, not a picture beside the project; a name with control
// characters comes from a damaged or foreign file, and saving would carry it on.
QString pictureFileName(const QString &value) {
    const Module1::PathParts parts = Module1::PfadZerlegen(value);
    const QString name = parts.name + parts.endung;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    if (name.size() > kMaxFileNameBytes || name.toUtf8().size() > kMaxFileNameBytes)
        return {};
    if (holdsControlCharacter(name))
        return {};
    return name;
}

// The text of a project's bytes: a byte-order mark chooses UTF-8 or UTF-16, else Windows-1252.
QString decodeProject(const QByteArray &bytes) {
    const QByteArrayView view(bytes);
    if (view.startsWith(kUtf8Bom))
        return QString::fromUtf8(view.sliced(3));
    const auto utf16 = [&](QStringConverter::Encoding encoding) {
        QStringDecoder decoder(encoding);
        return QString(decoder(view.sliced(2)));
    };
    if (view.startsWith("\xFF\xFE"))
        return utf16(QStringConverter::Utf16LE);
    if (view.startsWith("\xFE\xFF"))
        return utf16(QStringConverter::Utf16BE);
    return ansi::decode(bytes);
}

// The lines a project has before its point list.
constexpr int kHeadLines = 36;

// A project starts with its picture line and holds no NUL character before its point list; a
// picture, a binary file or a text of another program does not.
bool looksLikeProject(QStringView text) {
    if (!text.startsWith(kBild))
        return false;
    LineReader lines(text);
    for (int i = 0; i < kHeadLines; ++i) {
        const std::optional<QStringView> line = lines.next();
        if (!line)
            break;
        if (line->contains(QChar(0)))
            return false;
    }
    return true;
}

} // namespace

QString projectPathFor(const QString &picturePath) {
    const Module1::PathParts parts = Module1::PfadZerlegen(picturePath);
    return parts.ordner + parts.name + QLatin1String(".qlm");
}

QByteArray writeProject(const ProjectState &s) {
    QString out;
    out.reserve(2048 + s.txtErg.size() + s.txtAvg.size());
    Writer w{out};
    const Module1::PathParts picture = Module1::PfadZerlegen(s.picturePath);
    w.text(kBild, picture.name + picture.endung);
    visitValueLines(s, w);
    w.line(kErgAnfang, {});
    appendWithCrLf(out, s.txtErg);
    out += kCrLf;
    w.line(kErgEnde, {});
    w.line(kAvgAnfang, {});
    appendWithCrLf(out, s.txtAvg);
    out += kCrLf;
    w.line(kAvgEnde, {});
    writeOwnBlock(w, s);

    if (ansi::canEncode(out))
        return ansi::encode(out);
    QByteArray bytes(kUtf8Bom);
    bytes += out.toUtf8();
    return bytes;
}

bool pictureNameSavable(const QString &picturePath) {
    const Module1::PathParts parts = Module1::PfadZerlegen(picturePath);
    return !holdsControlCharacter(parts.name + parts.endung);
}

QString projectPathFor(const QString &picturePath, std::optional<int> pdfPage) {
    return pdfPage ? pageProjectPath(picturePath, *pdfPage) : projectPathFor(picturePath);
}

Module1::WriteResult ProjektSpeichern(const ProjectState &s, Module1::NonRegular nonRegular) {
    // Line 1 would break into several lines, and every later value would be read one line off.
    if (!pictureNameSavable(s.picturePath))
        return {Module1::WriteFailure::BadPath, {}};
    return Module1::replaceFile(projectPathFor(s.picturePath, s.pdfPage), writeProject(s),
                                nonRegular);
}

ProjectSaveTarget projectSaveTarget(const QString &projectPath) {
    const QFileInfo entry(projectPath);
    if (entry.isSymLink())
        return ProjectSaveTarget::Link;
    if (!entry.exists() || entry.isDir())
        return ProjectSaveTarget::Ours;
    switch (readProjectFile(projectPath).status) {
    case ProjectFileStatus::NotAProject:
    case ProjectFileStatus::Unreadable:
        return ProjectSaveTarget::Foreign;
    case ProjectFileStatus::Read:
    case ProjectFileStatus::Missing:
    case ProjectFileStatus::Empty:
        break;
    }
    return ProjectSaveTarget::Ours;
}

ProjectFileRead readProject(const QByteArray &bytes, const QString &projectPath) {
    if (bytes.isEmpty())
        return {ProjectFileStatus::Empty, std::nullopt};
    const QString text = decodeProject(bytes);
    if (!looksLikeProject(text))
        return {ProjectFileStatus::NotAProject, std::nullopt};

    ProjectFileRead result{ProjectFileStatus::Read, ProjectRead()};
    ProjectRead &r = *result.project;
    LineReader lines(text);
    if (const std::optional<QStringView> first = lines.next()) {
        const QString name = pictureFileName(removeAll(*first, QString(kBild)));
        r.picturePath =
            name.isEmpty() ? QString() : Module1::PfadZerlegen(projectPath).ordner + name;
    }
    Reader reader{lines};
    visitValueLines(r, reader);

    const std::optional<QStringView> line36 = lines.next();
    if (!line36)
        return result;
    r.txtErg = collectList(lines, *line36, kErgEnde);
    if (!lines.next()) // the "//txtAvg Anfang:" line, not examined
        return result;
    r.txtAvg = collectList(lines, {}, kAvgEnde);
    if (const std::optional<OwnValues> own = readOwnBlock(lines)) {
        r.levelAngle = own->levelAngle;
        r.pdfPage = own->pdfPage;
        r.pdfDpi = own->pdfDpi;
    }
    return result;
}

ProjectFileRead readProjectFile(const QString &path) {
    if (!Module1::DateiExistiert(path))
        return {ProjectFileStatus::Missing, std::nullopt};
    const std::optional<QByteArray> bytes = Module1::readFileBytes(path);
    if (!bytes)
        return {ProjectFileStatus::Unreadable, std::nullopt};
    return readProject(*bytes, path);
}

} // namespace qm
