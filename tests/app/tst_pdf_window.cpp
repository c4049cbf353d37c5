/*
 * Checks how PDF pages reach the main form: a generated PDF whose page N carries a square at a
 * known place is written to a temporary directory and opened from the command line, by a drop or
 * through BildOderQLMLaden, and showsSquareOf then reads the shown picture to tell which page is
 * on screen. A file with more than one page brings up a frmPages chooser, which chooseSecond
 * drives by key or by mouse. Each failing load must leave exactly one entry in f.messages and keep
 * the path, picture and list as they were. cleanup removes the render-limit override after every
 * test function, so the shortened limit set by slowPageIsAbandoned cannot reach later tests.
 */
#include "form_fixture.h"
#include "pdf_fixtures.h"

#include "app/picture_view.h"
#include "common/module1.h"
#include "loupe/frm_loupe.h"
#include "pages/frm_pages.h"
#include "picture/pdf_document.h"
#include "picture/pdf_messages.h"

#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <chrono>

// PDF pages opened in the main window: from the command line, through the page chooser, the
// failures that change nothing, and the project of a page.
class TestPdfWindow : public QObject {
    Q_OBJECT

private:
    // Page N holds a black square at (60 N, 100) pt, 40 pt wide, on a 300 × 400 pt page.
    static QByteArray squarePages(int pages) {
        // The tests treat page as 1-based: showsSquareOf(f, 1) must find the square on a one-page
        // file, and the loupe test puts its edge at 60 pt. On the 300 pt wide page the squares fit
        // up to page 4 (240 to 280 pt).
        return pdf::written(QSizeF(300, 400), pages, [](QPainter &p, int page) {
            p.fillRect(QRectF(60 * page, 100, 40, 40), Qt::black);
        });
    }

    // A failed write only warns and still returns the path, so the test goes on and fails later,
    // at the load that uses the file.
    static QString saved(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qWarning("could not write %s", qPrintable(path));
        return path;
    }

    // Whether the picture shows the square of `page`: dark in its middle, judged on the shown
    // copy at the place of the page's points.
    static bool showsSquareOf(const FormControls &c, int page) {
        const QImage &shown = c.imgBild->picture();
        if (shown.isNull())
            return false;
        // Points are turned into picture pixels with one factor, taken from the width. For the
        // 1250 pixel copy of a one-page file, scale is about 4.167, so page 1 is sampled at its
        // square's centre (80 pt, 120 pt), which gives pixel (333, 500).
        const double scale = shown.width() / 300.0;
        const QPoint at(qRound((60 * page + 20) * scale), qRound(120 * scale));
        return qGray(shown.pixel(at)) < 60;
    }

    // findChild returns null once no frmPages is a child of the form, so !chooser(...) means the
    // chooser is gone, not merely hidden.
    static frmPages *chooser(Form1 *form) { return form->findChild<frmPages *>(); }

    // The list must start on row 0 and Right must move to row 1, which the QCOMPARE checks. A
    // failing QCOMPARE only returns from this helper, and the calling test then goes on. In the
    // mouse branch the single click selects row 1 and the double click opens it.
    static void chooseSecond(frmPages *pages, bool byKey) {
        QListWidget *list = pages->lstPages;
        if (byKey) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Right);
            QCOMPARE(list->currentRow(), 1);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            const QPoint centre = list->visualItemRect(list->item(1)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        }
    }

private slots:
    // Qt Test runs cleanup after each test function, including failed ones, so the default render
    // limit comes back even when slowPageIsAbandoned stops early.
    void cleanup() { qm::PdfDocument::overrideRenderLimit(std::nullopt); }

    void onePageFromCommandLine() {
        QTemporaryDir dir;
        const QString path = saved(dir, QStringLiteral("one.pdf"), squarePages(1));
        StartedForm f(path);
        // 300 × 400 pt at 300 dpi, with no chooser for one page.
        QTRY_COMPARE(f->property("BildPixelBreite").toInt(), 1250);
        // 300 pt / 72 × 300 = 1250 pixels wide and 400 pt / 72 × 300 = 1666.7, rounded to 1667
        // high. Plain checks are enough here because the QTRY_COMPARE above has already waited for
        // the load.
        QCOMPARE(f->property("BildPixelHoehe").toInt(), 1667);
        QVERIFY(!chooser(f.get()));
        QCOMPARE(f.c.lblpfad->text(), path);
        QCOMPARE(f.c.imgBild->pixelSize(), QSize(1250, 1667));
        QVERIFY(showsSquareOf(f, 1));
        // Page 2's square would lie at 120 to 160 pt, which must stay light on a page that only
        // has the square of page 1.
        QVERIFY(!showsSquareOf(f, 2));
        QVERIFY(f.messages.isEmpty());
    }

    // The loupe reads the page through the window's picture: its edge at 60 pt, pixel 250 at
    // 300 dpi, lies between two neighbouring loupe pixels, dark right of it and light left.
    void loupeShowsPage() {
        QTemporaryDir dir;
        StartedForm f(saved(dir, QStringLiteral("one.pdf"), squarePages(1)));
        QTRY_VERIFY(showsSquareOf(f, 1));
        QTest::keyClick(f.get(), Qt::Key_F6);
        const QRect area = f.c.imgBild->contentsRect();
        const QSize pixels = f.c.imgBild->pixelSize();
        // Picture pixel 250.5 sits half a pixel right of the edge at 250 (60 pt × 300 / 72). Row
        // 500.5 falls inside the square's rows, 416.7 to 583.3.
        const QPointF at(250.5, 500.5);
        // The picture pixel is scaled into the widget's contents rectangle, and the widget pixel
        // is then multiplied by 15 because twipsMove takes twips.
        twipsMove(f.c.imgBild, float((area.left() + at.x() * area.width() / pixels.width()) * 15),
                  float((area.top() + at.y() * area.height() / pixels.height()) * 15));
        auto *loupe = f->findChild<frmLoupe *>(QStringLiteral("frmLoupe"));
        QVERIFY(loupe);
        // The lens is only sampled after the loupe reports that it shows its own pixels, which can
        // take up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(loupe->showsOwnPixels(), 5000);
        QWidget *lens = loupe->findChild<QWidget *>(QStringLiteral("picLoupe"));
        const QImage shot = lens->grab().toImage();
        const QPoint mid(lens->width() / 2, lens->height() / 2);
        // Just right of and below the centre lies the dark side of the edge, and 6 pixels to the
        // left the light side, so the edge must fall between the lens centre and that left sample.
        QVERIFY(qGray(shot.pixel(mid + QPoint(2, 2))) < 80);
        QVERIFY(qGray(shot.pixel(mid + QPoint(-6, 2))) > 200);
    }

    // A dropped PDF opens as a dropped picture does.
    void droppedPdfOpens() {
        QTemporaryDir dir;
        const QString path = saved(dir, QStringLiteral("dropped.pdf"), squarePages(1));
        StartedForm f;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPointF at = f.c.imgBild->rect().center();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // A widget only receives a drop after accepting the drag enter event, so the enter event
        // is sent first and checked. sendEvent delivers both synchronously.
        QApplication::sendEvent(f.c.imgBild, &enter);
        QVERIFY(enter.isAccepted());
        QApplication::sendEvent(f.c.imgBild, &drop);
        QVERIFY(drop.isAccepted());
        QTRY_VERIFY(showsSquareOf(f, 1));
        QCOMPARE(f.c.lblpfad->text(), path);
        QVERIFY(f.messages.isEmpty());
    }

    void chooserOpensChosenPage_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Enter") << true;
        QTest::newRow("double-click") << false;
    }

    void chooserOpensChosenPage() {
        QFETCH(bool, byKey);
        QTemporaryDir dir;
        const QString path = saved(dir, QStringLiteral("three.pdf"), squarePages(3));
        StartedForm f;
        f->BildOderQLMLaden(path);
        QTRY_VERIFY(chooser(f.get()) && chooser(f.get())->isVisible());
        frmPages *pages = chooser(f.get());
        // The title depends on the language index: 1 gives the German title and any other value
        // the English one.
        QCOMPARE(pages->windowTitle(), Module1::gSprachIndex == 1 ? QStringLiteral("Seite wählen")
                                                                  : QStringLiteral("Choose page"));
        QCOMPARE(pages->lstPages->count(), 3);
        // Nothing is shown before the choice.
        QVERIFY(f.c.imgBild->picture().isNull());
        chooseSecond(pages, byKey);
        QTRY_VERIFY(showsSquareOf(f, 2));
        QVERIFY(!showsSquareOf(f, 1));
        QCOMPARE(f.c.lblpfad->text(), path);
        // After the choice the chooser must be gone from the form, not just hidden.
        QTRY_VERIFY(!chooser(f.get()));
    }

    // Esc closes the chooser without a choice: the window keeps its picture and path.
    void chooserClosedChangesNothing() {
        QTemporaryDir dir;
        const QString before = saved(dir, QStringLiteral("before.pdf"), squarePages(1));
        StartedForm f(before);
        QTRY_VERIFY(showsSquareOf(f, 1));
        f->BildOderQLMLaden(saved(dir, QStringLiteral("three.pdf"), squarePages(3)));
        QTRY_VERIFY(chooser(f.get()) && chooser(f.get())->isVisible());
        QTest::keyClick(chooser(f.get())->lstPages, Qt::Key_Escape);
        QTRY_VERIFY(!chooser(f.get()));
        // The pause gives a load that is wrongly still running time to replace the picture before
        // it is checked.
        QTest::qWait(200);
        QVERIFY(showsSquareOf(f, 1));
        QCOMPARE(f.c.lblpfad->text(), before);
        QVERIFY(f.messages.isEmpty());
    }

    void failureChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        const QByteArray whole = squarePages(1);
        // Half of a valid file must be reported as damaged, not as unreadable.
        QTest::newRow("truncated")
            << "cut.pdf" << whole.left(whole.size() / 2) << int(qm::PdfStatus::Damaged);
        QFile locked(QStringLiteral(QM_SOURCE_DIR "/tests/picture/fixtures/locked-aes256.pdf"));
        QVERIFY(locked.open(QIODevice::ReadOnly));
        QTest::newRow("encrypted")
            << "locked.pdf" << locked.readAll() << int(qm::PdfStatus::Locked);
        // 200 × 200 inches, 60000 pixels square at 300 dpi.
        QTest::newRow("huge page")
            << "huge.pdf" << pdf::handMade({"0 0 m 10 10 l S"}, QSizeF(14400, 14400))
            << int(qm::PdfStatus::TooLarge);
        // Text saved under a .pdf name still gets a PDF status message, Unreadable, so the file
        // goes through the PDF path because of its name.
        QTest::newRow("no PDF at all")
            << "text.pdf" << QByteArray("just some words\n") << int(qm::PdfStatus::Unreadable);
    }

    void failureChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString before = saved(dir, QStringLiteral("before.pdf"), squarePages(1));
        StartedForm f(before);
        QTRY_VERIFY(showsSquareOf(f, 1));
        // A known list is set so the test can check that the failing load leaves txtErg alone.
        f.c.txtErg->setPlainText(QStringLiteral("1\t2\n"));
        const QImage shown = f.c.imgBild->picture();

        const QString path = saved(dir, name, bytes);
        f->BildOderQLMLaden(path);
        QTRY_COMPARE(f.messages.size(), 1);
        // The message is rebuilt from the same pieces the form uses: the title, ": ", and the
        // status text for this path, page 1 and 300 dpi in the current language.
        QCOMPARE(f.messages.first(),
                 QLatin1String(qm::kTitle) + QStringLiteral(": ") +
                     qm::pdfStatusMessage(qm::PdfStatus(status), path, 1, 300,
                                          static_cast<qint16>(Module1::gSprachIndex)));
        // Only the English locked message is also checked against literal wording, so that text
        // cannot silently drift.
        if (qm::PdfStatus(status) == qm::PdfStatus::Locked && Module1::gSprachIndex == 0)
            QVERIFY(f.messages.first().contains(QStringLiteral("protected by a password")));
        QCOMPARE(f.c.lblpfad->text(), before);
        QCOMPARE(f.c.imgBild->picture(), shown);
        // 1250 is the width of the one-page file opened before, so the failed load must not change
        // BildPixelBreite.
        QCOMPARE(f->property("BildPixelBreite").toInt(), 1250);
        QCOMPARE(f.c.txtErg->toPlainText(), QStringLiteral("1\t2\n"));
        QVERIFY(!chooser(f.get()));
    }

    // A page that draws past the time limit is abandoned with the message and changes nothing,
    // and the window answers all the while. The limit is shortened from 10 s; the page takes
    // seconds to draw, so a drawing that is not abandoned shows the page instead.
    void slowPageIsAbandoned() {
        using namespace std::chrono_literals;
        constexpr auto kLimit = 150ms;
        QTemporaryDir dir;
        const QString before = saved(dir, QStringLiteral("before.pdf"), squarePages(1));
        StartedForm f(before);
        QTRY_VERIFY(showsSquareOf(f, 1));
        f.c.txtErg->setPlainText(QStringLiteral("1\t2\n"));
        const QImage shown = f.c.imgBild->picture();
        const QString slow = saved(dir, QStringLiteral("slow.pdf"), pdf::slowPage(20000));

        // The override must be set before BildOderQLMLaden so that this load runs under the 150 ms
        // limit.
        qm::PdfDocument::overrideRenderLimit(kLimit);
        // The event loop's longest pause while the page draws, seen by a 10 ms timer.
        QElapsedTimer sinceTick;
        qint64 longestPause = 0;
        QTimer tick;
        tick.setInterval(10);
        connect(&tick, &QTimer::timeout,
                [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
        QElapsedTimer clock;
        clock.start();
        f->BildOderQLMLaden(slow);
        // The time BildOderQLMLaden itself takes is measured apart from the event-loop pauses.
        // Below 500 ms means the call hands the drawing off instead of blocking.
        const qint64 returnedAfter = clock.elapsed();
        // The tick clock only starts after the call returns, so the call's own time cannot inflate
        // longestPause.
        sinceTick.start();
        tick.start();
        // Keys typed meanwhile arrive.
        f.c.txtErg->setFocus();
        // Ctrl+End puts the caret after "1\t2\n", so the typed "34" must end up as "1\t2\n34" if
        // the keys arrive while the page draws.
        QTest::keyClick(f.c.txtErg, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(f.c.txtErg, QStringLiteral("34"));
        // The wait is long enough for a drawing that is never abandoned to finish, so the later
        // checks can tell the two apart.
        QTRY_COMPARE_WITH_TIMEOUT(f.messages.size(), 1, 20000);
        const qint64 messageAfter = clock.elapsed();
        tick.stop();

        QCOMPARE(f.messages.first(),
                 QLatin1String(qm::kTitle) + QStringLiteral(": ") +
                     qm::pdfStatusMessage(qm::PdfStatus::TimedOut, slow, 1, 300,
                                          static_cast<qint16>(Module1::gSprachIndex)));
        QVERIFY2(returnedAfter < 500, qPrintable(QString::number(returnedAfter)));
        // Abandoned near the limit, not at the end of the drawing.
        QVERIFY2(messageAfter < 5000, qPrintable(QString::number(messageAfter)));
        QVERIFY2(longestPause < 500, qPrintable(QString::number(longestPause)));
        QCOMPARE(f.c.txtErg->toPlainText(), QStringLiteral("1\t2\n34"));
        QCOMPARE(f.c.lblpfad->text(), before);
        QCOMPARE(f.c.imgBild->picture(), shown);
        QCOMPARE(f->property("BildPixelBreite").toInt(), 1250);
        QVERIFY(!chooser(f.get()));
        // Nothing arrives late.
        QTest::qWait(300);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.c.imgBild->picture(), shown);

        // With the limit back at 10 s the window still opens pages.
        qm::PdfDocument::overrideRenderLimit(std::nullopt);
        // A two-page file must still open the chooser, which shows the window works normally after
        // a timeout.
        f->BildOderQLMLaden(saved(dir, QStringLiteral("next.pdf"), squarePages(2)));
        QTRY_VERIFY(chooser(f.get()) && chooser(f.get())->isVisible());
        chooseSecond(chooser(f.get()), true);
        QTRY_VERIFY(showsSquareOf(f, 2));
        QCOMPARE(f.messages.size(), 1);
    }

    void pageProjectRoundTrip() {
        QTemporaryDir dir;
        const QString pdfPath = saved(dir, QStringLiteral("paper.pdf"), squarePages(3));
        // The project of page 2 is expected under this name; the test opens it after saving.
        const QString project = dir.filePath(QStringLiteral("paper.p2.qlm"));
        const QString list = QStringLiteral("1.5\t2.5\n3\t4\n");
        {
            StartedForm f(pdfPath);
            QTRY_VERIFY(chooser(f.get()) && chooser(f.get())->isVisible());
            chooseSecond(chooser(f.get()), true);
            QTRY_VERIFY(showsSquareOf(f, 2));
            f.c.txtErg->setPlainText(list);
            f->ProjektSpeichern();
            QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        }
        QFile file(project);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is decoded as Latin-1 so that the "ö" in "Auflösung" compares as one character.
        const QString text = QStringDecoder(QStringDecoder::Latin1)(file.readAll());
        // The project names the picture without its directory, relative to the project.
        QVERIFY(text.startsWith(QStringLiteral("Bild:paper.pdf\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\n//Quillmeter Anfang:\r\nBild.Seite:2\r\n"
                                             "Bild.Auflösung:300\r\nQuillmeter Ende:\\\\\r\n")));
        // Saving the project of a page writes no project under the PDF's own name.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("paper.qlm"))));

        {
            // The project opens its page with its list.
            StartedForm f(project);
            QTRY_VERIFY(showsSquareOf(f, 2));
            // The page comes from Bild.Seite in the project, so no chooser appears.
            QVERIFY(!chooser(f.get()));
            QCOMPARE(f.c.lblpfad->text(), pdfPath);
            // The CR characters are removed because the restored list may use CR LF line ends.
            QTRY_COMPARE(f.c.txtErg->toPlainText().remove(QLatin1Char('\r')), list);
        }
        {
            // Choosing the page of the PDF restores its project; another page has none.
            StartedForm f(pdfPath);
            QTRY_VERIFY(chooser(f.get()) && chooser(f.get())->isVisible());
            chooseSecond(chooser(f.get()), false);
            QTRY_VERIFY(showsSquareOf(f, 2));
            QTRY_COMPARE(f.c.txtErg->toPlainText().remove(QLatin1Char('\r')), list);
        }
        {
            // A project of a page the PDF lacks names the page and changes nothing.
            QFile page5(dir.filePath(QStringLiteral("paper.p5.qlm")));
            QVERIFY(page5.open(QIODevice::WriteOnly));
            page5.write(QString(text)
                            .replace(QStringLiteral("Bild.Seite:2"), QStringLiteral("Bild.Seite:5"))
                            .toLatin1());
            page5.close();
            StartedForm f;
            f->BildOderQLMLaden(page5.fileName());
            QTRY_COMPARE(f.messages.size(), 1);
            // The message carries page 5, the page the project asked for.
            QCOMPARE(f.messages.first(),
                     QLatin1String(qm::kTitle) + QStringLiteral(": ") +
                         qm::pdfStatusMessage(qm::PdfStatus::NoSuchPage, pdfPath, 5, 300,
                                              static_cast<qint16>(Module1::gSprachIndex)));
            // A fresh form is used, so a null picture and an empty list show that nothing of the
            // PDF or the project was taken over.
            QVERIFY(f.c.imgBild->picture().isNull());
            QVERIFY(f.c.txtErg->toPlainText().isEmpty());
        }
    }
};

QTEST_MAIN(TestPdfWindow)
#include "tst_pdf_window.moc"
