// The windows and boxes as assistive tools read them: names, roles, relations and the
// grid's column heads, through Qt's accessibility interfaces (the tree AT-SPI shows).

#include "core/rowtexts.h"
#include "support/entries.h"
#include "support/eventlog.h"
#include "support/find.h"
#include "support/modal.h"
#include "support/window.h"
#include "ui/birthdayclock.h"
#include "ui/gridrows.h"
#include "ui/peteditdialog.h"
#include "ui/petgridview.h"
#include "ui/qtboxes.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <functional>
#include <map>
#include <set>

using namespace furwatch;
using namespace furwatch::test;

namespace {

QString Describe(QAccessibleInterface* iface) {
    // Some interfaces have no QObject behind them; those are described by their role in
    // hexadecimal instead of a class name.
    const QObject* object = iface->object();
    QString what = object ? QString::fromLatin1(object->metaObject()->className())
                          : QStringLiteral("role %1").arg(int(iface->role()), 0, 16);
    if (object && !object->objectName().isEmpty())
        what += u' ' + object->objectName();
    return QStringLiteral("\"%1\" (%2)").arg(iface->text(QAccessible::Name), what);
}

// Areas that only hold or frame other objects, and pictures: nothing a user works with.
bool IsContainer(QAccessibleInterface* iface) {
    switch (iface->role()) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::LayeredPane:
    case QAccessible::Separator:
    case QAccessible::Graphic:
        return true;
    default:
        // A button box is recognised by its class, whatever role it reports.
        return qobject_cast<const QDialogButtonBox*>(iface->object()) != nullptr;
    }
}

// Every object of the tree under `root`, the window itself included. Of a table only its
// column heads count: its cells and row heads are its content, as a list's items are.
std::vector<QAccessibleInterface*> Controls(QAccessibleInterface* root) {
    std::vector<QAccessibleInterface*> nodes;
    // Held in a std::function so that the lambda can call itself.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
        nodes.push_back(iface);
        const bool table = iface->role() == QAccessible::Table;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            // A skipped child is left out with everything below it. Outside a table only missing
            // children and list items are dropped.
            if (!child || child->role() == QAccessible::ListItem ||
                (table && child->role() != QAccessible::ColumnHeader))
                continue;
            walk(child);
        }
    };
    walk(root);
    return nodes;
}

bool Labels(QAccessibleInterface* label, QAccessibleInterface* control) {
    // The control is asked for its relations, and the label is looked for by address, not by name.
    // Two captions with equal text are therefore told apart.
    for (const auto& [other, relation] : control->relations(QAccessible::Label)) {
        if (other == label)
            return true;
    }
    return false;
}

// Whether two objects of one name are one thing to the user: a caption and the field it
// labels, or a list named after its current item (as Qt names a row of tabs).
bool OneThing(QAccessibleInterface* a, QAccessibleInterface* b) {
    // Both directions are tried, because the caller passes the pair in the order of the tree walk,
    // where either the caption or the field may come first.
    return Labels(a, b) || Labels(b, a) || a->parent() == b || b->parent() == a;
}

// What is wrong with the names of one window: a control without one, or two controls with
// one name that are not one thing.
QStringList NameFaults(QAccessibleInterface* window) {
    QStringList faults;
    // Named objects are grouped first and compared afterwards. A container may go without a name,
    // but one that has a name takes part in the comparison like any control.
    std::map<QString, std::vector<QAccessibleInterface*>> byName;
    for (QAccessibleInterface* node : Controls(window)) {
        const QString name = node->text(QAccessible::Name);
        if (!name.isEmpty())
            byName[name].push_back(node);
        else if (!IsContainer(node))
            faults << QStringLiteral("no name: ") + Describe(node);
    }
    for (const auto& [name, nodes] : byName) {
        for (std::size_t a = 0; a < nodes.size(); ++a) {
            // Starting at a + 1 looks at each pair once. Three unrelated controls of one name thus
            // give three faults: first and second, first and third, second and third.
            for (std::size_t b = a + 1; b < nodes.size(); ++b) {
                if (!OneThing(nodes[a], nodes[b]))
                    faults << QStringLiteral("one name: %1 and %2")
                                  .arg(Describe(nodes[a]), Describe(nodes[b]));
            }
        }
    }
    return faults;
}

QStringList NameFaults(QObject& window) {
    return NameFaults(QAccessible::queryAccessibleInterface(&window));
}

QAccessibleInterface* Accessible(const QObject& root, const char* name) {
    return QAccessible::queryAccessibleInterface(Find<QObject>(root, name));
}

// A window with three entries, its edit dialog made.
struct TFilledWindow {
    TFilledWindow() {
        W.Fill({Pet("Rex"), Pet("Tom"), Pet("Kitty")});
        W.Show();
    }
    TWindow W;
    // Declared after W, because members are initialised in this order and the reference needs W to
    // exist.
    TMainWindow& Window = W.Window;
};

} // namespace

// Tests run by Qt Test. A slot ending in _data fills a table, and the slot of the same name
// without that ending then runs once for each row, reading its columns with QFETCH. Tests that
// need a window build their own, so no state passes from one to the next except what the
// application itself holds.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so a modal window left open by an earlier one is
    // reported at once instead of disturbing what follows.
    void init() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    void everyControlOfTheWindowsHasANameOfItsOwn() {
        TFilledWindow w;
        // The faults of the main window, the edit dialog and the context menu are gathered before
        // anything is judged, so one run lists them all. Each call compares the names within its
        // own tree only: the same name in the window and in the dialog is no fault.
        QStringList faults = NameFaults(w.Window);
        TPetEditDialog& dialog = w.Window.EditDialog();
        dialog.show();
        faults << NameFaults(dialog);
        dialog.hide();
        faults << NameFaults(w.Window.ContextMenu());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void controlsAreNamedForWhatTheyAre_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The path serves as the row's name too, so a failure shows which control it was. A path
        // starting with "dialog" begins at the edit dialog, any other at the main window.
        const auto row = [](const char* path, const char* name) {
            QTest::newRow(path) << QString::fromLatin1(path) << QString::fromLatin1(name);
        };
        row("PetGrid", "Pet list");
        row("PetCountLabel", "Pet counts");
        row("ExtendedTotalLabel", "Extended total");
        row("TaxTotalLabel", "Tax total");
        row("GrandTotalLabel", "Grand total");
        row("CellReadoutLabel", "Cell under the pointer");
        row("DateLabel", "Date");
        row("TimeLabel", "Time");
        row("DaysBeforeSpin", "Days Before");
        row("DaysAfterSpin", "Days After");
        row("dialog/ActualEdit", "Actual quantity");
        row("dialog/CalcEdit", "Calculated quantity");
        row("dialog/PriceEdit", "Price each");
        row("dialog/TaxRateEdit", "Tax rate");
        row("dialog/PriceSpin/UpHalf", "Increase price");
        row("dialog/PriceSpin/DownHalf", "Decrease price");
        row("dialog/TaxRateSpin/UpHalf", "Increase tax rate");
        row("dialog/TaxRateSpin/DownHalf", "Decrease tax rate");
        row("dialog/StatusCombo", "Status");
    }

    void controlsAreNamedForWhatTheyAre() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        TFilledWindow w;
        // For "dialog/PriceSpin/UpHalf" the first step selects the edit dialog and is removed;
        // then PriceSpin is searched for in the dialog and UpHalf in PriceSpin. The middle step is
        // needed because the tax rate spin has an UpHalf as well.
        QStringList steps = path.split(u'/');
        const QObject* at = &w.Window;
        if (steps.front() == QLatin1String("dialog")) {
            at = &w.Window.EditDialog();
            steps.pop_front();
        }
        for (const QString& step : steps)
            at = Find<QObject>(*at, qPrintable(step));
        // The query takes a pointer to a non-const object, while the search above works on const
        // ones; the cast only bridges the two.
        QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QObject*>(at))
                     ->text(QAccessible::Name),
                 name);
    }

    void captionsLabelTheirFields_data() {
        QTest::addColumn<bool>("inDialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        // Each row is named after its field, so a field can be found by name in the test's output.
        const auto row = [](bool inDialog, const char* field, const char* caption) {
            QTest::newRow(field) << inDialog << QString::fromLatin1(field)
                                 << QString::fromLatin1(caption);
        };
        row(true, "NameEdit", "NameGroup");
        row(true, "SourceEdit", "SourceGroup");
        row(true, "ActualEdit", "ActualLabel");
        row(true, "CalcEdit", "CalcLabel");
        row(true, "DateEdit", "BirthDateGroup");
        row(true, "TimeEdit", "BirthTimeGroup");
        row(true, "PriceEdit", "PriceLabel");
        row(true, "TaxRateEdit", "TaxRateLabel");
        row(false, "DaysBeforeSpin", "DaysBeforeLabel");
        row(false, "DaysAfterSpin", "DaysAfterLabel");
    }

    void captionsLabelTheirFields() {
        QFETCH(bool, inDialog);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        TFilledWindow w;
        // Both casts give the branches of the conditional one common type, QObject.
        const QObject& root = inDialog ? static_cast<QObject&>(w.Window.EditDialog())
                                       : static_cast<QObject&>(w.Window);
        QAccessibleInterface* label = Accessible(root, qPrintable(caption));
        QAccessibleInterface* labelled = Accessible(root, qPrintable(field));
        // The relation is tested on its own, since equal names alone would not tell an assistive
        // tool that caption and field belong together.
        QVERIFY(Labels(label, labelled));
        // A caption of its own says the field's name, so a screen reader says it once.
        if (label->role() == QAccessible::StaticText)
            QCOMPARE(label->text(QAccessible::Name), labelled->text(QAccessible::Name));
    }

    void theGridNamesItsColumnsWithoutShowingThem() {
        TFilledWindow w;
        QTableView* grid = Grid(w.Window);
        // A null table interface would mean that the grid is not offered as a table at all; the
        // check below stops the test before it is used.
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(grid)->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->columnCount(), GridColumns);
        for (int c = 0; c < GridColumns; ++c) {
            // Built from pointer and length, so the name need not end in a null character.
            const QString name = QString::fromLatin1(GridColumnNames[c].data(),
                                                     qsizetype(GridColumnNames[c].size()));
            // A column may go without a description, in which case the name is compared with
            // itself and passes. A description that is present must equal the name.
            QCOMPARE(table->columnDescription(c).isEmpty() ? name : table->columnDescription(c),
                     name);
            // The last row stands for all of them here: its cell must lead to exactly one column
            // head, and that head must carry the column's name.
            auto* cell = table->cellAt(table->rowCount() - 1, c)->tableCellInterface();
            QVERIFY(cell);
            const QList<QAccessibleInterface*> heads = cell->columnHeaderCells();
            QCOMPARE(heads.size(), 1);
            QCOMPARE(heads.front()->text(QAccessible::Name), name);
            // The header band paints its display text, and that stays empty.
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), QString());
        }
    }

    void theGridsRowsAreItsEntriesAlone() {
        TFilledWindow w;
        auto* grid = Find<TPetGridView>(w.Window, "PetGrid");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
        QAccessibleTableInterface* table = iface->tableInterface();
        // A missing cell yields a text that matches no expected name, so the comparison fails with
        // a readable message instead of following a null pointer.
        const auto name = [&](int row) {
            QAccessibleInterface* cell = table->cellAt(row, 0);
            return cell ? cell->text(QAccessible::Name) : QStringLiteral("(none)");
        };
        // The header band's row is no row of the table.
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(name(0), QStringLiteral("Rex"));
        QCOMPARE(name(2), QStringLiteral("Kitty"));
        // The cell's own row number must agree with the row it was fetched by, so it does not
        // count the band either.
        QCOMPARE(table->cellAt(2, 0)->tableCellInterface()->rowIndex(), 2);
        // The heads and then the cells, row by row, each child where its number says, and
        // the number the grid's events give a cell is that cell's.
        QCOMPARE(iface->childCount(), GridColumns * 4);
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            QVERIFY2(child && iface->indexOfChild(child) == i, qPrintable(QString::number(i)));
        }
        // Model rows are one ahead of table rows while the band is there. Model row 1, column 7 is
        // table cell (0, 7), and as a child it comes seven places after the first cell, which
        // directly follows the heads.
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(iface->child(grid->AccessibleChild(grid->model()->index(row, 7))),
                     table->cellAt(row - 1, 7));
        // The band's cells have no place among the children, which -1 says.
        QCOMPARE(grid->AccessibleChild(grid->model()->index(HeaderRow, 0)), -1);
        // In a freshly filled window the focus is on the first entry, not on the band.
        QCOMPARE(iface->focusChild(), table->cellAt(0, 0));

        // After an empty list the band's row is an ordinary blank row, and a row of the table.
        w.W.Fill({});
        // The interface obtained before the list was emptied is used again, so it has to follow
        // the model. One entry now gives two rows, the blank one first, and Tom moves to row 1.
        w.W.Fill({Pet("Tom")});
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(name(0), QString());
        QCOMPARE(name(1), QStringLiteral("Tom"));
        // The former band's first cell is now the first child after the heads, whose numbers run
        // from 0 to GridColumns - 1.
        QCOMPARE(grid->AccessibleChild(grid->model()->index(HeaderRow, 0)), GridColumns);
    }

    // A screen reader reads a row by the cells it is told are shown: a row in view counts as
    // shown to its last column, which lies beyond the grid's right edge.
    void aRowInViewIsShownToItsLastColumn() {
        TWindow w;
        // Enough entries to reach below the bottom edge, which the last check relies on.
        std::vector<TPet> pets(60, Pet("Rex"));
        w.Fill(pets);
        w.Show();
        QTableView* grid = Grid(w.Window);
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(grid)->tableInterface();
        const int last = GridColumns - 1;
        // Model row 1 is the first entry, table row 0. The check makes sure that its last column
        // really lies outside the viewport; if it fitted, the loop below would prove nothing.
        const QModelIndex beyond = grid->model()->index(1, last);
        QVERIFY(!grid->viewport()->rect().intersects(grid->visualRect(beyond)));
        // The first column is in plain view and the last one is not, yet both must report the
        // same: neither invisible nor off the screen.
        for (const int column : {0, last}) {
            const QAccessible::State state = table->cellAt(0, column)->state();
            QVERIFY2(!state.invisible && !state.offscreen, qPrintable(QString::number(column)));
        }
        // A row below the bottom edge is off the screen, not hidden.
        const QAccessible::State below = table->cellAt(table->rowCount() - 1, 0)->state();
        QVERIFY(below.offscreen);
        QVERIFY(!below.invisible);
    }

    void statusLabelsKeepTheirNamesAndDescribeTheirText() {
        TFilledWindow w;
        auto* time = Find<QLabel>(w.Window, "TimeLabel");
        // The log starts before the tick, so that it catches the events sent when the clock
        // changes the label.
        TEventLog log(*time);
        w.Window.BirthdayClock().Tick();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(time);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Time"));
        // The shown text has to differ from the name; otherwise a label that used its text as its
        // name could pass unnoticed.
        QVERIFY(time->text() != QLatin1String("Time"));
        QCOMPARE(iface->text(QAccessible::Description), time->text());
        // A tick changes the description only. A NameChanged event here would tell a screen reader
        // that the label had become something else.
        QVERIFY(std::find(log.Events.begin(), log.Events.end(), QAccessible::NameChanged) ==
                log.Events.end());
        for (const char* label : {"PetCountLabel", "ExtendedTotalLabel", "TaxTotalLabel",
                                  "GrandTotalLabel", "CellReadoutLabel", "DateLabel"}) {
            QCOMPARE(Accessible(w.Window, label)->text(QAccessible::Description),
                     Find<QLabel>(w.Window, label)->text());
        }
        // Pins one shown text to a fixed value, so that the loop above is not satisfied by
        // comparing empty texts alone.
        QCOMPARE(Find<QLabel>(w.Window, "ExtendedTotalLabel")->text(), QStringLiteral("$3.00"));
    }

    // A review of the screen reads the status line box by box: the bevel by its description,
    // then its label's shown text.
    void theStatusLineReviewsAsNamesAndValues() {
        TFilledWindow w;
        // The tick brings the date and time up to date before they are read. The position checks
        // below need at least two characters in each label.
        w.Window.BirthdayClock().Tick();
        for (const char* name : {"PetCount", "ExtendedTotal", "TaxTotal", "GrandTotal",
                                 "CellReadout", "Date", "Time"}) {
            // Label and bevel are found by a shared stem: "PetCount" leads to PetCountLabel and
            // PetCountBevel.
            const QByteArray labelName = QByteArray(name) + "Label";
            const QByteArray bevelName = QByteArray(name) + "Bevel";
            auto* label = Find<QLabel>(w.Window, labelName.constData());
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
            QAccessibleTextInterface* text = iface->textInterface();
            QVERIFY2(text, labelName.constData());
            QCOMPARE(text->characterCount(), int(label->text().size()));
            QCOMPARE(text->text(0, text->characterCount()), label->text());
            // The call has to be given places for the line's bounds, but only the returned text is
            // compared: a status label is a single line, so the line at offset 0 is its whole
            // text.
            int start = -1;
            int end = -1;
            QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), label->text());
            // Each character where the label paints it, the first before the last.
            const QRect onScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
            const QRect first = text->characterRect(0);
            const QRect last = text->characterRect(text->characterCount() - 1);
            QVERIFY2(onScreen.contains(first) && onScreen.contains(last), labelName.constData());
            QVERIFY(first.left() < last.left());
            QAccessibleInterface* bevel = QAccessible::queryAccessibleInterface(
                Find<QObject>(w.Window, bevelName.constData()));
            // The bevel carries the label's name as its description and has no name itself. With a
            // name it would clash with the label when names are checked for being unique.
            QCOMPARE(bevel->text(QAccessible::Name), QString());
            QCOMPARE(bevel->text(QAccessible::Description), iface->text(QAccessible::Name));
            // A reader going from left to right meets the bevel first and so says the name before
            // the value.
            QVERIFY(bevel->rect().left() < first.left());
        }
    }

    void boxesAreAlertsThatDescribeTheirMessage_data() {
        QTest::addColumn<std::function<void(TBoxes&)>>("open");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("role");
        using TOpen = std::function<void(TBoxes&)>;
        // Most boxes are alerts, so that role is the default, and only a row that differs states
        // its own.
        const auto row = [](const char* name, const TOpen& open, const char* message,
                            QAccessible::Role role = QAccessible::AlertMessage) {
            QTest::newRow(name) << open << QString::fromLatin1(message) << int(role);
        };
        // The lambdas below capture this text by value, because they run after this function has
        // returned.
        const QString text = QStringLiteral("Rex is 4 years old.");
        row(
            "message", [text](TBoxes& b) { b.ShowMessage(text); }, "Rex is 4 years old.");
        // The expected text ends in two periods: one from the sentence passed in, and one more
        // that an error box puts after its message.
        row(
            "error", [text](TBoxes& b) { b.ShowError(text); }, "Rex is 4 years old..");
        row(
            "warning", [text](TBoxes& b) { b.AskWarning(text); }, "Rex is 4 years old.");
        row(
            "yes or no", [text](TBoxes& b) { b.AskWarningYesNo(text); }, "Rex is 4 years old.");
        row(
            "no by default", [text](TBoxes& b) { b.AskWarningDefaultNo(text); },
            "Rex is 4 years old.");
        row(
            "about", [text](TBoxes& b) { b.ShowAbout(QStringLiteral("About Furwatch"), text); },
            "Rex is 4 years old.");
        // The box that asks for a text is an ordinary dialog rather than an alert, and it is
        // expected to have no description.
        row(
            "find", [text](TBoxes& b) { b.AskText(QStringLiteral("Find"), text, {}); }, "",
            QAccessible::Dialog);
    }

    void boxesAreAlertsThatDescribeTheirMessage() {
        QFETCH(std::function<void(TBoxes&)>, open);
        QFETCH(QString, message);
        QFETCH(int, role);
        TQtBoxes boxes;
        QStringList faults;
        bool seen = false;
        // The callback is set before the box opens, because it is what closes the box again. It
        // only collects faults: a QVERIFY inside the lambda would leave the lambda alone and not
        // the test, so judging waits until open has returned.
        OnNextModal([&](QWidget* box) {
            seen = true;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
            faults = NameFaults(iface);
            if (int(iface->role()) != role)
                faults << QStringLiteral("role %1").arg(int(iface->role()), 0, 16);
            if (iface->text(QAccessible::Description) != message)
                faults << QStringLiteral("described as \"%1\"")
                              .arg(iface->text(QAccessible::Description));
            box->close();
        });
        open(boxes);
        // Without this check the test would pass when no box appeared, since the list of faults
        // would then be empty.
        QVERIFY(seen);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

// Supplies a main function that creates the QApplication the widgets need. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestAccessibility)
#include "accessibility_test.moc"
