#pragma once

// What each fuzz target does with one input. The regression test runs its kept inputs through
// the same functions, so a case found by the fuzzer is replayed by exactly the code that found
// it. A driver returns the empty string, or the expectation the input broke; crashes, hangs and
// leaks are the sanitizers' to report.

#include "common/ansi_codec.h"
#include "common/module1.h"
#include "common/numbers.h"
#include "common/program_info.h"
#include "fuzz/levelling_driver.h"
#include "fuzz/pdf_driver.h"
#include "lang/language_lookup.h"
#include "shell/mod_registry.h"
#include "shell/registry_store.h"
#include "shell/registry_store_file.h"
#include "storage/project_file.h"
#include "storage/settings_file.h"
#include "text/encoded_file.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace qm::fuzz {

using Driver = QString (*)(const QByteArray &data, const QString &workDir);

namespace detail {

// Gives the default locale back when a driver is done with its own.
class LocaleScope {
public:
    LocaleScope() = default;
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_saved;
};

// The two decimal separators the program meets.
inline constexpr QLocale::Language kLanguages[] = {QLocale::English, QLocale::German};

inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// The first line (a CR before its LF dropped) and everything after it.
inline std::pair<QByteArray, QByteArray> splitFirstLine(const QByteArray &data) {
    const qsizetype nl = data.indexOf('\n');
    if (nl < 0)
        return {data, QByteArray()};
    QByteArray first = data.left(nl);
    if (first.endsWith('\r'))
        first.chop(1);
    return {first, data.mid(nl + 1)};
}

// The places after the point of a plain pattern: placeholders and at most one point. Empty for
// any other pattern.
inline std::optional<int> plainFractionPlaces(const QString &pattern) {
    const qsizetype point = pattern.indexOf(u'.');
    if (pattern.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (i != point && pattern[i] != u'0' && pattern[i] != u'#')
            return std::nullopt;
    return point < 0 ? 0 : int(pattern.size() - point - 1);
}

inline QString number(double value) {
    return QString::number(value, 'g', 17);
}

inline QString inLocale(const QString &what) {
    return what + QStringLiteral(" (locale ") + QLocale().name() + QLatin1Char(')');
}

} // namespace detail

// readLeadingNumber on the input as UTF-8.
inline QString leadingNumber(const QByteArray &data, const QString &) {
    const QString text = QString::fromUtf8(data);
    const double value = readLeadingNumber(text);
    if (std::isnan(value))
        return QStringLiteral("NaN read");
    const double afterBlanks = readLeadingNumber(QStringLiteral(" \t\n") + text);
    if (!(afterBlanks == value && std::signbit(afterBlanks) == std::signbit(value)))
        return QStringLiteral("leading blanks change ") + detail::number(value) +
               QStringLiteral(" into ") + detail::number(afterBlanks);
    if (!text.isEmpty() && text[0] >= u'0' && text[0] <= u'9') {
        const double negated = readLeadingNumber(QLatin1Char('-') + text);
        if (!(negated == -value && std::signbit(negated) != std::signbit(value)))
            return QStringLiteral("a minus sign gives ") + detail::number(negated) +
                   QStringLiteral(" for ") + detail::number(value);
        if (readLeadingNumber(QLatin1Char('+') + text) != value)
            return QStringLiteral("a plus sign changes the number");
    }
    return {};
}

// First line: a number (std::from_chars, 0 when it is none); the rest: a pattern in UTF-8.
// formatWithPattern under "." and ","; the program's own patterns must read back.
inline QString patternFormat(const QByteArray &data, const QString &) {
    const auto [numberText, rest] = detail::splitFirstLine(data);
    double value = 0;
    std::from_chars(numberText.constData(), numberText.constData() + numberText.size(), value);
    const QString pattern = QString::fromUtf8(rest);

    const detail::LocaleScope scope;
    for (const QLocale::Language language : detail::kLanguages) {
        QLocale::setDefault(QLocale(language));
        const std::optional<QString> out = formatWithPattern(value, pattern);
        if (std::isfinite(value) && !pattern.contains(u'%') && !out)
            return detail::inLocale(QStringLiteral("no text for the finite value ") +
                                    detail::number(value));

        // The statistics read the readout's texts back: "0.00" to the hundredth, "0.00E+00"
        // to three significant digits. Subnormal and huge values are left out.
        const double size = std::fabs(value);
        if (!std::isfinite(value) || size > 1e300 || (size < 1e-300 && value != 0))
            continue;
        const struct {
            const char *pattern;
            double tolerance;
        } own[] = {{"0.00", 0.0051 + size * 1e-13}, {"0.00E+00", size * 0.006}};
        for (const auto &o : own) {
            const std::optional<QString> text = formatWithPattern(value, QLatin1String(o.pattern));
            const std::optional<double> back = text ? numberFromLocaleText(*text) : std::nullopt;
            if (!back || !(std::fabs(*back - value) <= o.tolerance))
                return detail::inLocale(detail::number(value) + QStringLiteral(" written as \"") +
                                        text.value_or(QString()) +
                                        QStringLiteral("\" does not read back"));
        }
        // A plain pattern writes the value to within half a unit of its last place; "#" writes
        // nothing for a value that rounds to 0.
        if (const std::optional<int> places = detail::plainFractionPlaces(pattern); out && places) {
            const std::optional<double> back = out->isEmpty() ? 0.0 : numberFromLocaleText(*out);
            const double tolerance = 0.5000001 * std::pow(10.0, -*places) + size * 1e-13;
            if (!back || !(std::fabs(*back - value) <= tolerance))
                return detail::inLocale(detail::number(value) + QStringLiteral(" written as \"") +
                                        *out + QStringLiteral("\" with \"") + pattern +
                                        QStringLiteral("\" does not read back"));
        }
    }
    return {};
}

// numberFromLocaleText on the input as UTF-8 under "." and ",": a finite value or none, blanks
// around it ignored, and every text QLocale reads gives QLocale's value.
inline QString localeNumber(const QByteArray &data, const QString &) {
    const QString text = QString::fromUtf8(data);
    const detail::LocaleScope scope;
    for (const QLocale::Language language : detail::kLanguages) {
        const QLocale locale(language);
        QLocale::setDefault(locale);
        const std::optional<double> value = numberFromLocaleText(text);
        if (value && !std::isfinite(*value))
            return detail::inLocale(QStringLiteral("not a finite number"));
        if (numberFromLocaleText(QLatin1Char(' ') + text + QLatin1Char('\t')) != value)
            return detail::inLocale(QStringLiteral("surrounding blanks change the number"));
        bool ok = false;
        const double full = locale.toDouble(QStringView(text).trimmed(), &ok);
        if (ok && std::isfinite(full) && (!value || *value != full))
            return detail::inLocale(QStringLiteral("QLocale reads ") + detail::number(full) +
                                    QStringLiteral(", we read ") +
                                    (value ? detail::number(*value) : QStringLiteral("nothing")));
    }
    return {};
}

namespace detail {

// Writes what a reading gave and reads it again: every field read must come back.
inline QString projectRoundTrip(const ProjectRead &r, const QString &projectPath) {
    ProjectState s;
    s.picturePath = r.picturePath.value_or(QString());
    const auto take = [](auto &to, const auto &from) {
        if (from)
            to = *from;
    };
    take(s.windowState, r.windowState);
    take(s.formWidth, r.formWidth);
    take(s.formHeight, r.formHeight);
    take(s.formLeft, r.formLeft);
    take(s.formTop, r.formTop);
    const std::pair<ProjectMarker *, const ProjectMarkerRead *> markers[] = {
        {&s.xAchse, &r.xAchse}, {&s.xTick, &r.xTick}, {&s.yAchse, &r.yAchse}, {&s.yTick, &r.yTick}};
    for (const auto &[to, from] : markers) {
        take(to->left, from->left);
        take(to->width, from->width);
        take(to->height, from->height);
        take(to->top, from->top);
    }
    take(s.txtStartX, r.txtStartX);
    take(s.txtStartY, r.txtStartY);
    take(s.txtEndeX, r.txtEndeX);
    take(s.txtEndeY, r.txtEndeY);
    take(s.chkLogX, r.chkLogX);
    take(s.chkLogY, r.chkLogY);
    take(s.txtFormatX, r.txtFormatX);
    take(s.txtFormatY, r.txtFormatY);
    take(s.txtAchsendicke, r.txtAchsendicke);
    take(s.txtAchsenfarbe, r.txtAchsenfarbe);
    take(s.txtMausCursorBild, r.txtMausCursorBild);
    take(s.txtMausCursorAchsen, r.txtMausCursorAchsen);
    take(s.chkBildStretch, r.chkBildStretch);
    take(s.txtErg, r.txtErg);
    take(s.txtAvg, r.txtAvg);

    const std::optional<ProjectRead> again = readProject(writeProject(s), projectPath).project;
    if (!again)
        return QStringLiteral("the written project reads as nothing");

    // The reader removes every occurrence of a line's key, so a value that still holds its
    // key (or the picture's "Bild:") loses it on the next reading, as it should.
    if (r.picturePath && !s.picturePath.contains(QLatin1String("Bild:")) &&
        again->picturePath != r.picturePath)
        return QStringLiteral("picture path");
    const auto sameWhole = [](const std::optional<int> &a, const std::optional<int> &b) {
        return !a || a == b;
    };
    const auto sameSingle = [](const std::optional<float> &a, const std::optional<float> &b) {
        // Seven significant digits bring a single back to within its last digits.
        return !a || (b && std::fabs(*b - *a) <=
                               std::fabs(*a) * 1e-6f + std::numeric_limits<float>::denorm_min());
    };
    const auto sameText = [](const std::optional<QString> &a, const std::optional<QString> &b,
                             const char *key) {
        return !a || a->contains(QLatin1String(key)) || a == b;
    };
    if (!sameWhole(r.windowState, again->windowState) || !sameWhole(r.chkLogX, again->chkLogX) ||
        !sameWhole(r.chkLogY, again->chkLogY) ||
        !sameWhole(r.chkBildStretch, again->chkBildStretch))
        return QStringLiteral("a whole number");
    if (!sameSingle(r.formWidth, again->formWidth) ||
        !sameSingle(r.formHeight, again->formHeight) || !sameSingle(r.formLeft, again->formLeft) ||
        !sameSingle(r.formTop, again->formTop))
        return QStringLiteral("the window geometry");
    const std::pair<const ProjectMarkerRead *, const ProjectMarkerRead *> markersRead[] = {
        {&r.xAchse, &again->xAchse},
        {&r.xTick, &again->xTick},
        {&r.yAchse, &again->yAchse},
        {&r.yTick, &again->yTick}};
    for (const auto &[a, b] : markersRead)
        if (!sameSingle(a->left, b->left) || !sameSingle(a->width, b->width) ||
            !sameSingle(a->height, b->height) || !sameSingle(a->top, b->top))
            return QStringLiteral("a marker");
    if (!sameText(r.txtStartX, again->txtStartX, "txtStartX:") ||
        !sameText(r.txtStartY, again->txtStartY, "txtStartY:") ||
        !sameText(r.txtEndeX, again->txtEndeX, "txtEndeX:") ||
        !sameText(r.txtEndeY, again->txtEndeY, "txtEndeY:") ||
        !sameText(r.txtFormatX, again->txtFormatX, "txtFormatX:") ||
        !sameText(r.txtFormatY, again->txtFormatY, "txtFormatY:") ||
        !sameText(r.txtAchsendicke, again->txtAchsendicke, "txtAchsendicke:") ||
        !sameText(r.txtAchsenfarbe, again->txtAchsenfarbe, "txtAchsenfarbe:") ||
        !sameText(r.txtMausCursorBild, again->txtMausCursorBild, "txtMausCursorBild:") ||
        !sameText(r.txtMausCursorAchsen, again->txtMausCursorAchsen, "txtMausCursorAchsen:"))
        return QStringLiteral("a text");
    if ((r.txtErg && again->txtErg != r.txtErg) || (r.txtAvg && again->txtAvg != r.txtAvg))
        return QStringLiteral("a list");
    return {};
}

} // namespace detail

// readProject on the bytes under "." and ","; what it reads must survive a write and a
// second reading.
inline QString projectReader(const QByteArray &data, const QString &workDir) {
    const QString projectPath = workDir + QStringLiteral("/plot.qlm");
    const detail::LocaleScope scope;
    for (const QLocale::Language language : detail::kLanguages) {
        QLocale::setDefault(QLocale(language));
        const ProjectFileRead file = readProject(data, projectPath);
        const std::optional<ProjectRead> &read = file.project;
        if ((file.status == ProjectFileStatus::Empty) != data.isEmpty() ||
            read.has_value() != (file.status == ProjectFileStatus::Read))
            return detail::inLocale(QStringLiteral("bytes present and a reading disagree"));
        if (!read)
            continue;
        const QString lost = detail::projectRoundTrip(*read, projectPath);
        if (!lost.isEmpty())
            return detail::inLocale(lost + QStringLiteral(" does not survive writing"));
    }
    return {};
}

// First line: a text key; the rest: a language file's text (both ANSI). The lookups on it,
// and MeldungLaden on the same bytes as Sprachen.txt.
inline QString languageLookup(const QByteArray &data, const QString &workDir) {
    const auto [keyBytes, rest] = detail::splitFirstLine(data);
    const QString key = ansi::decode(keyBytes);
    const QString text = ansi::decode(rest);

    const QString normalised = lang::normaliseLanguageText(text);
    if (normalised.contains(QLatin1String("\t\t")) ||
        normalised.contains(QLatin1String("\r\n\r\n")))
        return QStringLiteral("runs of TABs or empty lines are left");
    for (const qint16 index : {qint16(-1), qint16(0), qint16(1), qint16(2), qint16(32767)}) {
        const QString found = lang::SprachenDatenHolen(key, normalised, index);
        if (found.contains(u'\t') || (index < 0 && !found.isEmpty()))
            return QStringLiteral("column %1 gives \"%2\"").arg(index).arg(found);
    }
    if (lang::GetInfoFromString(key, text).contains(u'\t'))
        return QStringLiteral("GetInfoFromString gives a TAB");

    setProgramFolder(workDir);
    if (!detail::writeFile(lang::languageFilePath(), rest))
        return QStringLiteral("cannot write the language file");
    if (lang::MeldungLaden(key, 1) != lang::SprachenDatenHolen(key, normalised, 1))
        return QStringLiteral("the file and the text disagree");
    return {};
}

// The input as Settings.txt in a program folder of its own, read at two starts in a row: the
// second start must find the language of the first.
inline QString settingsReader(const QByteArray &data, const QString &workDir) {
    setProgramFolder(workDir);
    overrideProgramFolderWritable(true);
    if (!detail::writeFile(settingsFilePath(), data))
        return QStringLiteral("cannot write Settings.txt");
    Module1::gSprachIndex = 12345;
    SettingsLaden();
    const qint32 first = Module1::gSprachIndex;
    SettingsLaden();
    if (Module1::gSprachIndex != first)
        return QStringLiteral("language %1 at the first start, %2 at the second")
            .arg(first)
            .arg(Module1::gSprachIndex);
    return {};
}

// The input as the registry store file: the reads the program makes, then the file-type
// registration, which must read back.
inline QString registryStore(const QByteArray &data, const QString &workDir) {
    const QString path = workDir + QStringLiteral("/registry.json");
    if (!detail::writeFile(path, data))
        return QStringLiteral("cannot write the store file");
    FileRegistryStore::setDefaultFilePath(path);

    using namespace modRegistry;
    constexpr quint32 classes = RegistryRoot::ClassesRoot;
    constexpr quint32 user = RegistryRoot::CurrentUser;
    const QString software = QStringLiteral("Software\\Quillmeter");
    regGetString(classes, QStringLiteral(".qlm"), QString());
    regGetString(classes, QStringLiteral("qlmfile\\shell\\open\\command"), QString());
    regGetDword(user, software, QStringLiteral("Count"));
    regGetBinary(user, software, QStringLiteral("Data"));
    for (const qint32 type : {1, 3, 4, 7})
        regGetValue(user, software, QStringLiteral("Value"), type, QString());
    openRegistryStore()->keyExists(classes, QStringLiteral("qlmfile\\DefaultIcon"));

    const QString program = QStringLiteral("/opt/quillmeter/quillmeter");
    const QString parameter = QStringLiteral("\"%1\"");
    const QString icon = QStringLiteral("/opt/quillmeter/Icons/qlm.ico");
    regRegisterFileType(QStringLiteral(".qlm"), program, parameter, icon);
    if (regGetString(classes, QStringLiteral(".qlm"), QString()) != QLatin1String("qlmfile") ||
        regGetString(classes, QStringLiteral("qlmfile\\shell\\open\\command"), QString()) !=
            program + QLatin1Char(' ') + parameter ||
        regGetString(classes, QStringLiteral("qlmfile\\DefaultIcon"), QString()) != icon)
        return QStringLiteral("the file-type registration does not read back");
    regSaveDword(user, software, QStringLiteral("Count"), -7);
    if (regGetDword(user, software, QStringLiteral("Count")) != -7)
        return QStringLiteral("a DWORD does not read back");
    return {};
}

// CEncodedFile::Load of the input, Save to another file, Load again: the same text in the
// same encoding.
inline QString encodedFile(const QByteArray &data, const QString &workDir) {
    const QString in = workDir + QStringLiteral("/in.txt");
    const QString out = workDir + QStringLiteral("/out.txt");
    if (!detail::writeFile(in, data))
        return QStringLiteral("cannot write the input file");
    CEncodedFile file;
    QString reason;
    if (!file.Load(in, &reason))
        return QStringLiteral("Load: ") + reason;
    file.setPath(out);
    if (!file.Save(&reason))
        return QStringLiteral("Save: ") + reason;
    if (QFile::exists(out + QStringLiteral("$temp$.tmp")))
        return QStringLiteral("the temporary file is left");
    CEncodedFile again;
    if (!again.Load(out, &reason))
        return QStringLiteral("Load after Save: ") + reason;
    // FF FE 00 00 always reads as UTF-32 LE, so a UTF-16 LE text that starts with U+0000
    // cannot come back as such.
    if (file.Encoding() == CEncodedFile::Utf16LE && file.Text().startsWith(QChar(0)))
        return {};
    if (again.Encoding() != file.Encoding())
        return QStringLiteral("encoding %1 comes back as %2")
            .arg(file.Encoding())
            .arg(again.Encoding());
    if (again.Text() != file.Text())
        return QStringLiteral("the text changes");
    return {};
}

struct Target {
    const char *name;
    Driver run;
};

// Every fuzz target by the name of its file and its corpus folder.
inline constexpr Target kTargets[] = {
    {"fuzz_leading_number", &leadingNumber},   {"fuzz_pattern_format", &patternFormat},
    {"fuzz_locale_number", &localeNumber},     {"fuzz_project_reader", &projectReader},
    {"fuzz_language_lookup", &languageLookup}, {"fuzz_settings_reader", &settingsReader},
    {"fuzz_registry_store", &registryStore},   {"fuzz_encoded_file", &encodedFile},
    {"fuzz_pdf_document", &pdfDocument},       {"fuzz_levelling", &levelling},
};

} // namespace qm::fuzz
