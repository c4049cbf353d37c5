#include "shell/desktop_integration.h"

#include "common/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace qm::desktop {
namespace {

// A desktop entry larger than this is not ours; it is replaced.
constexpr qint64 kMaxEntryBytes = 64 * 1024;

// False when the file could not be written. A link (or another special file) in its place is
// the user's own: it is left alone and counts as no failure.
bool writeFile(const QString &path, const QByteArray &bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const Module1::WriteResult written = Module1::replaceFile(path, bytes);
    return written || written.failure == Module1::WriteFailure::NotRegular;
}

QByteArray readSmallFile(const QString &path) {
    // A FIFO would block the start, a device never end.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntryBytes)
        return {};
    return file.read(kMaxEntryBytes);
}

// One argument of an Exec line, quoted when it holds a character the desktop's command-line
// splitting treats specially.
QString quotedArgument(const QString &arg) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = arg.isEmpty();
    for (const QChar c : arg)
        if (reserved.contains(c))
            needsQuotes = true;
    if (!needsQuotes)
        return arg;
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

// The escapes of a string value in a desktop entry, applied after the quoting.
QString escapedValue(const QString &value) {
    QString out;
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

} // namespace

QByteArray desktopEntry(const QString &executable) {
    const QString text =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Quillmeter\n"
                       "GenericName=Chart reader\n"
                       "GenericName[de]=Diagramm ablesen\n"
                       "Comment=Turns a picture of a chart into numbers\n"
                       "Comment[de]=Macht aus dem Bild eines Diagramms Zahlen\n"
                       "Exec=%1\n"
                       "Icon=%2\n"
                       "Terminal=false\n"
                       "Categories=Science;\n"
                       "Keywords=digitizer;chart;plot;graph;measure;\n"
                       "Keywords[de]=Digitalisierer;Diagramm;Grafik;Kurve;messen;\n"
                       "MimeType=%3;%4;\n")
            .arg(execLine(executable), QLatin1String(kIconName), QLatin1String(kMimeType),
                 QLatin1String(kPdfMimeType));
    return text.toUtf8();
}

QByteArray mimePackage() {
    const QString text =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"%1\">\n"
            "    <comment>Quillmeter project</comment>\n"
            "    <comment xml:lang=\"de\">Quillmeter-Projekt</comment>\n"
            "    <sub-class-of type=\"text/plain\"/>\n"
            "    <icon name=\"%2\"/>\n"
            "    <glob pattern=\"*.qlm\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n")
            .arg(QLatin1String(kMimeType), QLatin1String(kMimeIconName));
    return text.toUtf8();
}

namespace {

bool entryStarts(const QString &entryPath, const QString &executable) {
    const QByteArray expected = QStringLiteral("Exec=%1").arg(execLine(executable)).toUtf8();
    const QList<QByteArray> lines = readSmallFile(entryPath).split('\n');
    for (const QByteArray &line : lines)
        if (line.trimmed() == expected)
            return true;
    return false;
}

// Copies quillmeter-<size>.png and qlm-<size>.png into the hicolor theme of the data folder.
bool copyIcons(const QString &iconFolder, const QString &dataHome) {
    static const QRegularExpression pattern(QStringLiteral("^(quillmeter|qlm)-(\\d{1,4})\\.png$"));
    const QStringList names =
        QDir(iconFolder).entryList({QStringLiteral("*.png")}, QDir::Files | QDir::Readable);
    bool ok = true;
    for (const QString &name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const bool app = m.captured(1) == QLatin1String("quillmeter");
        const QString size = QString::number(m.captured(2).toInt());
        const QString target =
            QStringLiteral("%1/icons/hicolor/%2x%2/%3/%4.png")
                .arg(dataHome, size, app ? QStringLiteral("apps") : QStringLiteral("mimetypes"),
                     QLatin1String(app ? kIconName : kMimeIconName));
        QFile source(QDir(iconFolder).filePath(name));
        if (!source.open(QIODevice::ReadOnly) || !writeFile(target, source.readAll()))
            ok = false;
    }
    return ok;
}

// A cache tool run in the background; it is given a moment to finish when its owner goes,
// so that it does not write into a folder that is being removed.
class CacheTool final : public QProcess {
public:
    using QProcess::QProcess;
    ~CacheTool() override {
        if (state() != QProcess::NotRunning)
            waitForFinished(2000);
    }
};

// The desktop's caches are rebuilt in the background; without the tools they stay as they are.
void refreshCaches(const QString &dataHome, QObject *owner) {
    const std::pair<const char *, QString> tools[] = {
        {"update-mime-database", dataHome + QStringLiteral("/mime")},
        {"update-desktop-database", dataHome + QStringLiteral("/applications")},
    };
    for (const auto &[tool, folder] : tools) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
        if (program.isEmpty())
            continue;
        auto *process = new CacheTool(owner);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        QObject::connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
        process->start(program, {folder});
    }
}

} // namespace

QString dataHome() {
    const QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (!base.isEmpty() && QDir::isAbsolutePath(base))
        return base;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QStringList dataDirs() {
    QStringList dirs;
    const QStringList listed =
        qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &dir : listed)
        if (QDir::isAbsolutePath(dir))
            dirs << QDir::cleanPath(dir);
    if (dirs.isEmpty())
        dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return dirs;
}

bool installedEntryFound(const QString &programFolder, const QStringList &dataDirs) {
    const QString folder = QDir::cleanPath(programFolder);
    for (const QString &dir : dataDirs) {
        const QString prefix = QFileInfo(QDir::cleanPath(dir)).path();
        const QString base = prefix == QLatin1String("/") ? prefix : prefix + QLatin1Char('/');
        if (folder.startsWith(base) && QFileInfo(desktopEntryPath(dir)).isFile() &&
            QFileInfo(mimePackagePath(dir)).isFile())
            return true;
    }
    return false;
}

bool associationFailed(bool, IntegrationResult desktop) {
    // The private registry store only serves the association dialog; the desktop never reads it.
    return desktop == IntegrationResult::Failed;
}

QString desktopEntryPath(const QString &dataHome) {
    return dataHome + QStringLiteral("/applications/") + QLatin1String(kEntryName);
}

QString mimePackagePath(const QString &dataHome) {
    return dataHome + QStringLiteral("/mime/packages/quillmeter.xml");
}

QString execLine(const QString &executable) {
    QString command = quotedArgument(executable);
    command.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return escapedValue(command + QStringLiteral(" %f"));
}

IntegrationResult integrate(const Integration &integration) {
    const QString entry = desktopEntryPath(integration.dataHome);
    const QString mime = mimePackagePath(integration.dataHome);
    if (entryStarts(entry, integration.executable) && QFileInfo(mime).isFile())
        return IntegrationResult::Current;

    bool ok = copyIcons(integration.iconFolder, integration.dataHome);
    ok = writeFile(mime, mimePackage()) && ok;
    // The entry comes last: while anything before it is missing, the next start tries again.
    ok = ok && writeFile(entry, desktopEntry(integration.executable));
    if (!ok)
        return IntegrationResult::Failed;
    if (integration.cacheRefreshOwner)
        refreshCaches(integration.dataHome, integration.cacheRefreshOwner);
    return IntegrationResult::Written;
}

} // namespace qm::desktop
