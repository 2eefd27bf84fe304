// The printed stock list: its pages as a PDF file reads back, the print module's preview,
// and the print command without the module.

#include "core/listprintout.h"
#include "core/rowtexts.h"
#include "support/entries.h"
#include "support/events.h"
#include "support/window.h"
#include "ui/listprintpainter.h"
#include "ui/printmodule.h"

#include <QApplication>
#include <QLibrary>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// The name is read with an explicit length, so it needs no terminating null. The column is not
// checked here, and callers keep it from 0 to GridColumns - 1.
QString Head(int column) {
    return QString::fromLatin1(GridColumnNames[column].data(),
                               qsizetype(GridColumnNames[column].size()));
}

/// The pages of the PDF file that `printout` prints to, as pdftotext reads them in `mode`.
QStringList PrintedPages(const TTempDir& dir, const TListPrintout& printout,
                         const QString& mode = QStringLiteral("-layout")) {
    const QString pdf = QString::fromStdString(dir.File("list.pdf"));
    {
        // The printer lives in its own block so that it is destroyed, and the PDF finished, before
        // pdftotext opens the file.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Landscape);
        PaintListPrintout(printout, printer);
    }
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {mode, pdf, QStringLiteral("-")});
    // A reader that does not start, runs past 60 seconds or exits with an error gives an empty
    // list, which the callers' page counts then reject.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so "A\fB\f" splits into "A", "B" and an empty
    // piece. Only that last piece is dropped, which keeps the page count exact.
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Entries are numbered from 1, so pets[0] becomes entry 1. PetCount is 16 bits wide, which limits
// the vector to 32767 pets.
TState List(const std::vector<TPet>& pets) {
    TState state;
    for (std::size_t k = 0; k < pets.size(); ++k)
        state.Pets.Give(int(k + 1)) = pets[k];
    state.PetCount = std::int16_t(pets.size());
    state.Settings.FileName = "/home/shop/stock.pet";
    return state;
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

private slots:
    void everyEntryWholeWithTheHeadsOnEveryPage() {
        TTempDir dir;
        std::vector<TPet> pets;
        // The names run from "Entry 101" to "Entry 160". With three digits in each, no name is
        // part of another, so the search below can count them exactly.
        for (int k = 1; k <= 60; ++k)
            pets.push_back(Pet("Entry " + std::to_string(100 + k) + ", longer than its grid cell"));
        const TState state = List(pets);
        const TListPrintout printout = ListPrintout(state, TDateTimeForm{}, March10At14);
        const QStringList pages = PrintedPages(dir, printout);
        // With a single page, the check that heads repeat on every page would prove nothing.
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        for (const QString& page : pages) {
            QVERIFY(page.contains(QStringLiteral("/home/shop/stock.pet")));
            QVERIFY(page.contains(QStringLiteral("3/10/00")));
            for (int c = 0; c < GridColumns; ++c)
                QVERIFY2(page.contains(Head(c)), qPrintable(Head(c) + u'\n' + page));
        }
        const QString all = pages.join(u'\f');
        // A count of 1 over the joined pages shows that a name is neither lost nor printed twice
        // at a page break, and that it is not cut short.
        for (const TPet& pet : pets)
            QCOMPARE(all.count(QString::fromStdString(pet.Name)), 1);
        // Runs of spaces are collapsed on both sides, because the -layout mode pads the text to
        // imitate columns.
        const QString last = pages.last().simplified();
        const TListTotals totals = ListTotals(state);
        for (const std::string& total :
             {totals.PetText, totals.ExtendedText, totals.TaxText, totals.GrandText})
            QVERIFY2(last.contains(QString::fromStdString(total).simplified()),
                     qPrintable(QString::fromStdString(total) + u'\n' + last));
        // The expected texts above come from ListTotals itself, so a wrong sum there could match
        // the page. The literal amount pins the result independently.
        QCOMPARE(QString::fromStdString(totals.GrandText), QStringLiteral("$63.00"));
    }

    void aNameWiderThanItsShareWrapsWhole() {
        TTempDir dir;
        std::string wide;
        for (int k = 0; k < 25; ++k)
            wide += "Word" + std::to_string(k) + " ";
        wide += "End";
        TPet pet = Pet(wide);
        pet.Source = wide;
        // The -raw mode follows the order of the content rather than the position on the page, so
        // the wrapped lines of the name and the source, which stand side by side, are not
        // interleaved.
        const QStringList pages =
            PrintedPages(dir, ListPrintout(List({pet, Pet("Rex")}), TDateTimeForm{}, March10At14),
                         QStringLiteral("-raw"));
        QCOMPARE(pages.size(), 1);
        QString text = pages[0];
        // Wrapping adds line breaks at unknown places, so all white space goes from both texts and
        // "Word0 Word1" is compared as "Word0Word1".
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        QString expected = QString::fromStdString(wide);
        expected.remove(u' ');
        QCOMPARE(text.count(expected), 2); // name and source, each whole
        QVERIFY(pages[0].contains(QStringLiteral("Rex")));
    }

    void theModuleShowsThePreviewOfThePages() {
        QLibrary module(QStringLiteral(FURWATCH_PRINT_MODULE));
        // resolve() loads the library if needed and returns null on failure. The compiler cannot
        // check the cast, so TPrintPreviewEntry must match the function that the module exports.
        auto entry = reinterpret_cast<TPrintPreviewEntry>(module.resolve(PrintPreviewEntryName));
        QVERIFY2(entry, qPrintable(module.errorString()));
        int painted = 0;
        QString seen;
        QTimer poll;
        // The preview is modal, so this timer runs from the dialog's own event loop while entry()
        // is still waiting. It closes the dialog only after a page has been painted.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview || painted == 0)
                return;
            seen = preview->windowTitle();
            preview->reject();
        });
        poll.start(10);
        // A function pointer cannot carry captures, so the counter travels through the void
        // pointer. The callback draws nothing and only counts its calls.
        entry(
            nullptr, [](QPagedPaintDevice&, void* count) { ++*static_cast<int*>(count); },
            &painted);
        QVERIFY(painted > 0);
        QVERIFY(!seen.isEmpty());
    }

    void ctrlPWithoutTheModuleShowsTheError() {
        // The module lies beside the program, not beside the tests.
        TWindow w;
        QVERIFY(w.ShowActive());
        QTest::keyClick(&w.Window, Qt::Key_P, Qt::ControlModifier);
        RunQueued();
        // Comparing the whole list also proves that exactly one error was shown.
        QCOMPARE(w.Boxes.Errors,
                 QStringList{QStringLiteral(
                     "Printing is not available: libfurwatch-print.so could not be loaded")});
    }
};

QTEST_MAIN(TestPrint)
#include "print_test.moc"
