#include "fuzz/drivers.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// Every seed in fuzz/corpus/<target>/ and every kept crash input in fuzz/regressions/<target>/,
// run through the driver of its fuzz target, so the normal test suite replays what the fuzzers
// start from and what they once broke.
class TestFuzzRegressions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyTargetHasSeeds_data();
    void everyTargetHasSeeds();
    void inputs_data();
    void inputs();

private:
    QLocale m_locale;
};

namespace {

QString inputFolder(const char *kind, const char *target) {
    return QStringLiteral(QM_SOURCE_DIR "/fuzz/") + QLatin1String(kind) + QLatin1Char('/') +
           QLatin1String(target);
}

QStringList inputFiles(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

void TestFuzzRegressions::initTestCase() {
    m_locale = QLocale();
}

// The drivers point the program's folders and stores at their temporary folder.
void TestFuzzRegressions::cleanup() {
    QLocale::setDefault(m_locale);
    qm::setProgramFolder(QString());
    qm::overrideProgramFolderWritable(std::nullopt);
    qm::FileRegistryStore::setDefaultFilePath(QString());
    Module1::gSprachIndex = 0;
}

void TestFuzzRegressions::everyTargetHasSeeds_data() {
    QTest::addColumn<QString>("folder");
    for (const qm::fuzz::Target &target : qm::fuzz::kTargets)
        QTest::newRow(target.name) << inputFolder("corpus", target.name);
}

// A seed folder that moved would silently leave its target without a regression run.
void TestFuzzRegressions::everyTargetHasSeeds() {
    QFETCH(QString, folder);
    QVERIFY2(!inputFiles(folder).isEmpty(), qPrintable(folder));
}

void TestFuzzRegressions::inputs_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("path");
    for (int t = 0; t < int(std::size(qm::fuzz::kTargets)); ++t) {
        const char *name = qm::fuzz::kTargets[t].name;
        for (const char *kind : {"corpus", "regressions"}) {
            const QString folder = inputFolder(kind, name);
            for (const QString &file : inputFiles(folder)) {
                const QString row = QLatin1String(name) + QLatin1Char('/') + QLatin1String(kind) +
                                    QLatin1Char('/') + file;
                QTest::newRow(qPrintable(row)) << t << folder + QLatin1Char('/') + file;
            }
        }
    }
}

void TestFuzzRegressions::inputs() {
    QFETCH(int, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray data = file.readAll();
    QTemporaryDir workDir;
    QVERIFY(workDir.isValid());
    const QString problem = qm::fuzz::kTargets[target].run(data, workDir.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The PDF driver draws pages with Qt Gui.
QTEST_MAIN(TestFuzzRegressions)
#include "tst_fuzz_regressions.moc"
