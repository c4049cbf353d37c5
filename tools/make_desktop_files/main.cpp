// Writes the desktop entry and the MIME type that an install puts below <prefix>/share, from
// the same code that registers the program in a user's data folder:
//   make_desktop_files FOLDER   FOLDER/applications/quillmeter.desktop and
//                               FOLDER/mime/packages/quillmeter.xml
#include "shell/desktop_integration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {

bool write(const QString &path, const QByteArray &bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           file.commit();
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_desktop_files FOLDER\n");
        return 2;
    }
    namespace desktop = qm::desktop;
    // The installed link in bin starts the program, wherever the prefix is.
    const bool ok = write(desktop::desktopEntryPath(args[1]),
                          desktop::desktopEntry(QStringLiteral("quillmeter"))) &&
                    write(desktop::mimePackagePath(args[1]), desktop::mimePackage());
    if (!ok)
        std::fprintf(stderr, "make_desktop_files: cannot write below %s\n", qPrintable(args[1]));
    return ok ? 0 : 1;
}
