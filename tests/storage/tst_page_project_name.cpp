/*
 * Tests both directions of the naming rule for per-page projects. pageProjectPath builds
 * paper.pN.qlm beside a PDF from its path and a page number. pageOfProject parses such a name back
 * into the PDF path and page, or gives no value. The data-driven rows pin down the edge cases of
 * each direction. roundTrip ties the two together by requiring that every name it builds reads
 * back to the same PDF and page.
 */
#include "storage/page_project_name.h"

#include <QTest>

// The project of page N of paper.pdf is paper.pN.qlm beside it, and such a name reads back.
class TestPageProjectName : public QObject {
    Q_OBJECT

private slots:
    // Only the suffix after the file name's last dot is replaced, whatever its case:
    // "smith.et.al.pdf" keeps its inner dots. A dot in a folder name is no suffix, so
    // "/data/v1.2/paper" gets ".p2.qlm" appended. A page below 1 or an empty path gives an empty
    // string.
    void projectOfPage_data() {
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("project");
        QTest::newRow("page 1 too") << "/home/a/paper.pdf" << 1 << "/home/a/paper.p1.qlm";
        QTest::newRow("page 12") << "/home/a/paper.pdf" << 12 << "/home/a/paper.p12.qlm";
        QTest::newRow("capital suffix") << "/home/a/Paper.PDF" << 3 << "/home/a/Paper.p3.qlm";
        QTest::newRow("dots in the name")
            << "/data/v1.2/smith.et.al.pdf" << 7 << "/data/v1.2/smith.et.al.p7.qlm";
        QTest::newRow("dot in the folder only")
            << "/data/v1.2/paper" << 2 << "/data/v1.2/paper.p2.qlm";
        QTest::newRow("relative") << "paper.pdf" << 300 << "paper.p300.qlm";
        QTest::newRow("spaces and umlauts")
            << "/tmp/Über die Länge.pdf" << 4 << "/tmp/Über die Länge.p4.qlm";
        QTest::newRow("page 0") << "/home/a/paper.pdf" << 0 << "";
        QTest::newRow("negative page") << "/home/a/paper.pdf" << -2 << "";
        QTest::newRow("no path") << "" << 1 << "";
    }
    void projectOfPage() {
        QFETCH(QString, pdf);
        QFETCH(int, page);
        QFETCH(QString, project);
        QCOMPARE(qm::pageProjectPath(pdf, page), project);
    }

    // A name is accepted only as a base name, ".p", a decimal page from 1 up to nine digits, then
    // ".qlm" in any case. Refused are: a leading zero, a sign, a capital P, no base name, and
    // non-ASCII digits. 1234567890 would still fit an int, yet it is refused, so the limit counts
    // digits. The PDF always comes back with a lowercase ".pdf".
    void pageOfProject_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("isPage");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<int>("page");
        QTest::newRow("page 1") << "/home/a/paper.p1.qlm" << true << "/home/a/paper.pdf" << 1;
        QTest::newRow("page 250") << "/home/a/paper.p250.qlm" << true << "/home/a/paper.pdf" << 250;
        QTest::newRow("capital suffix")
            << "/home/a/paper.p3.QLM" << true << "/home/a/paper.pdf" << 3;
        QTest::newRow("dots in the name")
            << "/d/smith.et.al.p7.qlm" << true << "/d/smith.et.al.pdf" << 7;
        QTest::newRow("largest page") << "x.p999999999.qlm" << true << "x.pdf" << 999999999;
        QTest::newRow("a picture's project") << "/home/a/paper.qlm" << false << "" << 0;
        QTest::newRow("leading zero") << "/home/a/paper.p01.qlm" << false << "" << 0;
        QTest::newRow("page 0") << "/home/a/paper.p0.qlm" << false << "" << 0;
        QTest::newRow("no number") << "/home/a/paper.p.qlm" << false << "" << 0;
        QTest::newRow("letters after p") << "/home/a/paper.png.qlm" << false << "" << 0;
        QTest::newRow("sign") << "/home/a/paper.p-3.qlm" << false << "" << 0;
        QTest::newRow("too many digits") << "x.p1234567890.qlm" << false << "" << 0;
        QTest::newRow("capital P") << "/home/a/paper.P3.qlm" << false << "" << 0;
        QTest::newRow("no name before") << "/home/a/.p3.qlm" << false << "" << 0;
        QTest::newRow("other suffix") << "/home/a/paper.p3.txt" << false << "" << 0;
        // Only the file name is matched, not the folders above it.
        QTest::newRow("in a folder named so") << "/home/a.p3.qlm/paper" << false << "" << 0;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("x.p\u0663.qlm") << false << "" << 0;
    }
    void pageOfProject() {
        QFETCH(QString, project);
        QFETCH(bool, isPage);
        QFETCH(QString, pdf);
        QFETCH(int, page);
        // The optional is empty for any name that is no page project; the fields are compared only
        // when it holds a value.
        const std::optional<qm::PageProjectName> read = qm::pageOfProject(project);
        QCOMPARE(read.has_value(), isPage);
        if (!read)
            return;
        QCOMPARE(read->pdfPath, pdf);
        QCOMPARE(read->page, page);
    }

    // Every PDF here ends in lowercase ".pdf", since the reverse direction always gives ".pdf":
    // "Paper.PDF" would come back as "Paper.pdf".
    void roundTrip_data() {
        QTest::addColumn<QString>("pdf");
        QTest::newRow("plain") << "/home/a/paper.pdf";
        QTest::newRow("dotted") << "/home/a/J. Phys. 12.pdf";
        QTest::newRow("relative") << "paper.pdf";
    }
    void roundTrip() {
        QFETCH(QString, pdf);
        // The pages cross from one digit to two and from two to four, so the number's length is
        // not fixed.
        for (const int page : {1, 2, 9, 10, 99, 1000}) {
            const std::optional<qm::PageProjectName> read =
                qm::pageOfProject(qm::pageProjectPath(pdf, page));
            QVERIFY(read);
            QCOMPARE(read->pdfPath, pdf);
            QCOMPARE(read->page, page);
        }
    }
};

QTEST_MAIN(TestPageProjectName)
#include "tst_page_project_name.moc"
