// The "Edit Pet" dialog driven as a user would, headless.

#include "core/datetime.h"
#include "core/entryedit.h"
#include "support/entries.h"
#include "support/fakeboxes.h"
#include "support/find.h"
#include "support/modal.h"
#include "ui/cp1252validator.h"
#include "ui/focusgroupbox.h"
#include "ui/maskedit.h"
#include "ui/peteditdialog.h"
#include "ui/qtboxes.h"
#include "ui/quantityedit.h"
#include "ui/spinbutton.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace furwatch;
using namespace furwatch::test;

namespace {

using F = TEditField;

// Must equal the recorded error exactly, with both spaces after "value.", because the tests
// compare whole strings.
const char* InvalidInput = "Invalid input value.  Use escape key to abandon changes";

// The dialog filled with Rex as the entry editing fills it, shown and active.
struct TDialog {
    // Fills the model first and shows the form second. Showing activates the dialog, which writes
    // the price and rate texts from the model and clears the changed flag, so a test starts with
    // Rex on screen and nothing counted as changed.
    explicit TDialog(TBoxes& boxes) : Form(boxes) {
        FillEditModel(Form.Model(), Rex(), "Alive");
        Form.show();
        QApplication::setActiveWindow(&Form);
    }
    // Takes the focus from the application, not from the form, so a test notices when it sits in
    // another window or, as null, nowhere.
    QWidget* Focus() const { return QApplication::focusWidget(); }
    TPetEditDialog Form;
};

// The usual setting for a test: the dialog over boxes that note down messages and errors, which
// the test then compares, instead of opening windows that would wait for a user.
struct TFakeDialog {
    // Declared first because Dialog passes it to the form while being built, and members are built
    // in the order of declaration. Moving it below would hand over an object that does not exist
    // yet.
    TFakeBoxes Boxes;
    TDialog Dialog{Boxes};
    TPetEditDialog& Form = Dialog.Form;
};

// Shows errors in the real box and closes it as soon as it is up.
class TClosingBoxes final : public TBoxes {
public:
    // Messages are only noted here; the test that uses this class is about the error box.
    void ShowMessage(const QString& text, TOpening = TOpening::Asked) override { Messages << text; }
    void ShowError(const QString& message) override {
        Errors << message;
        // The closing is arranged first and the box shown second, because showing blocks until
        // someone closes the box.
        OnNextModal([](QWidget* box) {
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
        TQtBoxes().ShowError(message);
    }
    // This and the other questions are answered at once, with Cancel, No or no text, so no window
    // opens that a test would have to close.
    TAnswer AskWarning(const QString&) override { return TAnswer::Cancel; }
    TAnswer AskWarningYesNo(const QString&) override { return TAnswer::No; }
    TAnswer AskWarningDefaultNo(const QString&) override { return TAnswer::No; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void ShowAbout(const QString&, const QString&) override {}
    TListFileChoice ChooseListFile(QWidget*, const TListFileRequest& request) override {
        // No path means that no file was chosen; the folder goes back just as the request gave it.
        return {.Path = std::nullopt, .Folder = request.Folder};
    }
    QStringList Messages;
    QStringList Errors;
};

// One arrow half of a spin button.
QToolButton* Half(const QWidget& dialog, const char* spin, const char* half) {
    // Looks up the spin button first and its half inside it. Both spin buttons have a "DownHalf",
    // so a search from the dialog by that name alone could not tell price from rate.
    return Find<QToolButton>(*Find<TSpinButton>(dialog, spin), half);
}

// Whether the field shows its whole text: Qt's line edit keeps two pixels clear on either
// side of the text.
bool ShowsWhole(const QLineEdit& edit) {
    const QMargins margins = edit.textMargins();
    // The room is the inside of the frame, less the text margins, less two pixels on either side.
    // A contents width of 51 without text margins, for instance, leaves 51 - 4 = 47 pixels for the
    // text.
    const int room = edit.contentsRect().width() - margins.left() - margins.right() - 2 * 2;
    // Measures the displayed text, since that is what has to fit; an equal width still counts as
    // whole.
    return edit.fontMetrics().horizontalAdvance(edit.displayText()) <= room;
}

// Replaces the box's text by typing `text`.
void Type(QLineEdit* edit, const QString& text) {
    // Goes through focus and key events instead of setText, because the dialog treats what a user
    // types differently from text the program sets.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    // The old text is removed by a key of its own, so that an empty text works too: keyClicks then
    // sends nothing, and this Backspace alone leaves the box empty.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The control's own name, also when the focus sits in a part of it.
QString NameOf(QWidget* widget) {
    // Walks up from the widget to the first one with a name that does not start with Qt's "qt_"
    // prefix. The inner line edit of a spin box thus counts as the spin box.
    for (; widget; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            return widget->objectName();
    // A null widget, or one without a named parent, gives an empty name, which then shows up as a
    // failed comparison.
    return {};
}

} // namespace

// The private slots are the tests, and those ending in _data fill the table for the slot they are
// named after. Every test makes its own dialog, so they can be run singly or in any order.
// Controls are looked up by object name, which makes those names part of what the tests hold
// fixed.
class TestPetEditDialog : public QObject {
    Q_OBJECT

private slots:
    void windowIsAFixedDialogOnTop() {
        TFakeBoxes boxes;
        TPetEditDialog form(boxes);
        QCOMPARE(form.windowTitle(), QStringLiteral("Edit Pet"));
        // The dialog cannot be resized because its smallest and largest size are the same.
        QCOMPARE(form.minimumSize(), QSize(379, 179));
        QCOMPARE(form.maximumSize(), QSize(379, 179));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form.font().pixelSize(), 11);
        QVERIFY(form.font().bold());
        // The dialog's font is bold and children inherit it, so these four labels have to be set
        // back to normal weight one by one.
        for (QLabel* label : {Find<QLabel>(form, "ActualLabel"), Find<QLabel>(form, "CalcLabel"),
                              Find<QLabel>(form, "PriceLabel"), Find<QLabel>(form, "TaxRateLabel")})
            QVERIFY2(!label->font().bold(), qPrintable(label->objectName()));
        // The default button is what Return in a field comes down to, and several tests below rely
        // on that.
        QVERIFY(Find<QPushButton>(form, "OkButton")->isDefault());
    }

    void controlsHaveTheirPlaces_data() {
        // The order and types of these columns bind both the rows below and the QFETCH lines in
        // the test itself.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place"); // width -1: a label that sizes itself
        QTest::addColumn<QString>("text");
        // Uses the control's name for the row as well, so that a failing row names the control.
        const auto row = [](const char* name, const char* parent, QRect place, const char* text) {
            QTest::newRow(name) << name << parent << place << text;
        };
        // Rectangles count from the top left corner of the parent in the second column. A control
        // can therefore move on screen with its group while its own row stays the same.
        row("NameGroup", "PetEditDialog", {8, 0, 129, 57}, "Name/Type");
        row("NameEdit", "NameGroup", {8, 21, 113, 20}, "Rex");
        row("SourceGroup", "PetEditDialog", {8, 57, 129, 57}, "Source");
        row("SourceEdit", "SourceGroup", {8, 21, 113, 20}, "Shop");
        // The group ends at 8 + 173 = 181, seven pixels before the column that starts at 188.
        // Widening it further would soon run into the price group, which longestValuesShowWhole
        // checks.
        row("QuantityGroup", "PetEditDialog", {8, 114, 173, 59}, "Quantity");
        row("ActualLabel", "QuantityGroup", {8, 14, -1, -1}, "Actual");
        row("CalcLabel", "QuantityGroup", {86, 14, -1, -1}, "Calc");
        row("ActualEdit", "QuantityGroup", {8, 27, 62, 22}, "3");
        row("CalcEdit", "QuantityGroup", {86, 27, 62, 22}, "2");
        row("BirthDateGroup", "PetEditDialog", {188, 0, 97, 49}, "Birthdate");
        // The text is the one on screen, with an underscore for each blank position of the mask.
        row("DateEdit", "BirthDateGroup", {8, 16, 81, 20}, "_7/_4/1995");
        row("BirthTimeGroup", "PetEditDialog", {188, 49, 97, 49}, "Time");
        row("TimeEdit", "BirthTimeGroup", {8, 16, 81, 20}, "_9:_5:_7");
        // Reaches to 188 + 182 = 370 of the 379 pixels the dialog is wide.
        row("PriceGroup", "PetEditDialog", {188, 98, 182, 75}, "Price Info");
        row("PriceLabel", "PriceGroup", {7, 14, -1, -1}, "Price Ea.");
        row("TaxRateLabel", "PriceGroup", {95, 14, -1, -1}, "Tax Rate");
        row("PriceEdit", "PriceGroup", {8, 27, 57, 20}, "$1.50");
        row("PriceSpin", "PriceGroup", {67, 27, 19, 20}, "");
        row("TaxRateEdit", "PriceGroup", {96, 27, 57, 20}, "5.5%");
        row("TaxRateSpin", "PriceGroup", {155, 27, 19, 20}, "");
        row("StatusCombo", "PetEditDialog", {293, 74, 75, 21}, "Alive");
        row("OkButton", "PetEditDialog", {293, 8, 77, 27}, "OK");
        row("CancelButton", "PetEditDialog", {293, 40, 77, 27}, "Cancel");
    }

    void controlsHaveTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        TFakeDialog d;
        // Finds the control at any depth, so a control in the wrong group is caught by the
        // comparison of the parent's name, not here.
        auto* control = d.Form.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        // Labels size themselves by font and text, so for them only the corner can be fixed in the
        // table.
        if (place.width() < 0)
            QCOMPARE(control->pos(), place.topLeft());
        else
            QCOMPARE(control->geometry(), place);
        // Stays null for the two spin buttons, which are none of the kinds asked for below; a null
        // string equals the empty text in their rows.
        QString shown;
        if (auto* box = qobject_cast<QGroupBox*>(control))
            shown = box->title();
        else if (auto* label = qobject_cast<QLabel*>(control))
            shown = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(control))
            shown = button->text();
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            shown = combo->currentText();
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            shown = QString::number(spin->value());
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            shown = edit->displayText();
        // For a spin box this is its value written as a number, and for a line edit the displayed
        // text, so mask underscores are part of the comparison.
        QCOMPARE(shown, text);
    }

    void longestValuesShowWhole() {
        TFakeDialog d;
        TEditModel& model = d.Form.Model();
        model.SetValue(F::Actual, MaxQuantity);
        model.SetValue(F::Calc, MaxQuantity);
        // The highest price the dialog reads, in cents: 32767 gives "$327.67", and a typed
        // "$327.68" is refused in a later test.
        model.SetPrice(32767);
        // Tenths of a percent again, so 1000 stands for "100.0%", the highest rate that is read.
        model.SetTaxRate(1000);
        // Brings the price and rate just set onto the screen. Without it the boxes would still
        // show Rex's values, and the widths measured would be those of shorter texts.
        model.Activate();
        // A spin box draws its number in a line edit inside it, so for the two quantities it is
        // that inner box that has to be measured.
        const struct {
            const char* Name;
            QLineEdit* Edit;
            const char* Text;
        } fields[] = {
            {"ActualEdit", Find<QSpinBox>(d.Form, "ActualEdit")->findChild<QLineEdit*>(), "10000"},
            {"CalcEdit", Find<QSpinBox>(d.Form, "CalcEdit")->findChild<QLineEdit*>(), "10000"},
            {"PriceEdit", Find<QLineEdit>(d.Form, "PriceEdit"), "$327.67"},
            {"TaxRateEdit", Find<QLineEdit>(d.Form, "TaxRateEdit"), "100.0%"},
        };
        for (const auto& field : fields) {
            // The text is compared first, because a width that fits proves nothing if the box
            // shows something shorter than the longest value.
            QCOMPARE(field.Edit->displayText(), QString::fromLatin1(field.Text));
            QVERIFY2(ShowsWhole(*field.Edit), field.Name);
        }
        // Nothing of the group lies outside it, nor the group outside the dialog.
        auto* group = Find<QGroupBox>(d.Form, "QuantityGroup");
        // Just the direct children, since a widget's geometry is relative to its own parent. The
        // rectangle of the line edit inside a spin box could not be compared with that of the
        // group.
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(group->rect().contains(child->geometry()), qPrintable(child->objectName()));
        // Both groups are children of the dialog, so their rectangles share one coordinate system.
        // The left one ends at 181 and the right one starts at 188.
        QVERIFY(!group->geometry().intersects(Find<QGroupBox>(d.Form, "PriceGroup")->geometry()));
        QVERIFY(d.Form.rect().contains(group->geometry()));
    }

    // A screen reader reads a field's text run by run of its attributes, joining the runs;
    // runs that leave out part of the text leave that part unread.
    void everyFieldTellsItsWholeTextInItsRuns() {
        TFakeDialog d;
        d.Form.Model().Activate();
        // The combo box is represented by its line edit, which holds the text a user can edit.
        const QList<QLineEdit*> fields = {Find<QLineEdit>(d.Form, "NameEdit"),
                                          Find<QLineEdit>(d.Form, "SourceEdit"),
                                          Find<QLineEdit>(d.Form, "DateEdit"),
                                          Find<QLineEdit>(d.Form, "TimeEdit"),
                                          Find<QLineEdit>(d.Form, "PriceEdit"),
                                          Find<QLineEdit>(d.Form, "TaxRateEdit"),
                                          Find<QComboBox>(d.Form, "StatusCombo")->lineEdit()};
        for (QLineEdit* field : fields) {
            QAccessibleTextInterface* text =
                QAccessible::queryAccessibleInterface(field)->textInterface();
            QVERIFY2(text, qPrintable(NameOf(field)));
            const int count = text->characterCount();
            // An empty field would skip the loop below and pass without a single run having been
            // looked at.
            QVERIFY2(count > 0, qPrintable(NameOf(field)));
            // Declared outside the loop because the last value is needed after it: it marks how
            // far the runs reached.
            int end = 0;
            // Jumps to the end of the run just read. Should a run end at or before the current
            // offset, the step is still at least one character, so the loop cannot stand still.
            for (int offset = 0; offset < count; offset = std::max(end, offset + 1)) {
                int start = -1;
                text->attributes(offset, &start, &end);
                // The run must contain the offset it was asked for. With -1 as the start value, a
                // call that sets neither bound is caught by the second half, as end is then no
                // greater than offset.
                QVERIFY2(start <= offset && offset < end, qPrintable(NameOf(field)));
            }
            // The runs followed on from each other without a gap, so the text up to the last end
            // has to be the entire text of the field.
            QCOMPARE(text->text(0, end), field->text());
        }
        // The text inside a spin box is its spin box's to tell.
        QVERIFY(!QAccessible::queryAccessibleInterface(
                     Find<QSpinBox>(d.Form, "ActualEdit")->findChild<QLineEdit*>())
                     ->textInterface());
    }

    void tabGoesThroughTheFieldsInOrder() {
        TFakeDialog d;
        // Keyboard focus means little until the window is active, and activation itself sets the
        // first focus that is compared next.
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        QCOMPARE(d.Dialog.Focus(),
                 Find<QGroupBox>(d.Form, "NameGroup")); // activation: the frame, not the field
        QStringList order;
        // One Tab more than there are controls in the round: the twelfth leads from CancelButton
        // to NameEdit again and so skips the frame that had the focus after activation.
        for (int k = 0; k < 12; ++k) {
            // Sends the key to the widget that has the focus now, so one wrong step shows in all
            // that follow.
            QTest::keyClick(d.Dialog.Focus(), Qt::Key_Tab);
            order << NameOf(d.Dialog.Focus());
        }
        QCOMPARE(order, (QStringList{"NameEdit", "SourceEdit", "ActualEdit", "CalcEdit", "DateEdit",
                                     "TimeEdit", "PriceEdit", "TaxRateEdit", "StatusCombo",
                                     "OkButton", "CancelButton", "NameEdit"}));
    }

    void showModalActivatesOnceAndOkClosesUnchanged() {
        TFakeBoxes boxes;
        TPetEditDialog form(boxes);
        FillEditModel(form.Model(), Rex(), "Alive");
        form.Model().MarkChanged(); // the filling counts for nothing
        // Tells after the dialog has closed whether the checks inside the modal loop ran to their
        // end.
        bool checked = false;
        // Arranged ahead of ShowModal, as that call holds the test until the dialog closes. The
        // callback may use the locals by reference because they outlive the call.
        OnNextModal([&](QWidget* modal) {
            // A failed check returns from the function around it. Here that is this lambda, so the
            // code after check() still closes the dialog.
            const auto check = [&] {
                QCOMPARE(modal, &form);
                QVERIFY(QTest::qWaitForWindowActive(&form));
                QCOMPARE(QApplication::focusWidget(), Find<QGroupBox>(form, "NameGroup"));
                QCOMPARE(Find<QLineEdit>(form, "PriceEdit")->text(), QStringLiteral("$1.50"));
                QCOMPARE(Find<QLineEdit>(form, "TaxRateEdit")->text(), QStringLiteral("5.5%"));
                // Activation keeps the date as text, with spaces in the blank positions, and a
                // refused date is later put back to it.
                QCOMPARE(form.Model().SavedDateText(), std::string(" 7/ 4/1995"));
                QVERIFY(!form.Model().Changed());
                checked = true;
            };
            check();
            // Return on the frame ends up at OK. With nothing edited the changed flag must still
            // be clear afterwards.
            QTest::keyClick(Find<QGroupBox>(form, "NameGroup"), Qt::Key_Return);
            if (form.isVisible())
                form.done(QDialog::Rejected); // a failed check must not leave the loop running
        });
        form.ShowModal();
        QVERIFY(checked);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Model().Changed());
        QVERIFY(boxes.Messages.isEmpty());

        // Hidden, it keeps its contents; the next showing activates afresh.
        QCOMPARE(Find<QLineEdit>(form, "NameEdit")->text(), QStringLiteral("Rex"));
        // The model takes the new price silently; the text "$9.99" appears because showing the
        // form activates it again.
        form.Model().SetPrice(999);
        form.show();
        QCOMPARE(Find<QLineEdit>(form, "PriceEdit")->text(), QStringLiteral("$9.99"));
        QVERIFY(!form.Model().Changed());
    }

    void arrowKeysStepPriceAndRate_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("rate");
        // An int, to fit the column; the test casts it back to the modifier type.
        const int none = Qt::NoModifier;
        // The table starts from 150 cents. Right and Left add or take one cent, giving "$1.51" and
        // "$1.49"; Up and Down add or take 100, giving "$2.50" and "$0.50".
        QTest::newRow("price Right") << "PriceEdit" << int(Qt::Key_Right) << none << "$1.51"
                                     << "5.5%";
        QTest::newRow("price Shift+Right")
            << "PriceEdit" << int(Qt::Key_Right) << int(Qt::ShiftModifier) << "$1.51"
            << "5.5%";
        QTest::newRow("price Left") << "PriceEdit" << int(Qt::Key_Left) << none << "$1.49"
                                    << "5.5%";
        QTest::newRow("price Up") << "PriceEdit" << int(Qt::Key_Up) << none << "$2.50"
                                  << "5.5%";
        QTest::newRow("price Down") << "PriceEdit" << int(Qt::Key_Down) << none << "$0.50"
                                    << "5.5%";
        // One step of the rate is a tenth of a percent: 55 becomes 56, shown as "5.6%".
        QTest::newRow("rate Up") << "TaxRateEdit" << int(Qt::Key_Up) << none << "$1.50"
                                 << "5.6%";
        // Modifiers do not turn a step into something else: Alt with Up still adds a dollar, just
        // as Shift and Ctrl change nothing in their rows.
        QTest::newRow("price Alt+Up")
            << "PriceEdit" << int(Qt::Key_Up) << int(Qt::AltModifier) << "$2.50"
            << "5.5%";
        QTest::newRow("rate Ctrl+Down")
            << "TaxRateEdit" << int(Qt::Key_Down) << int(Qt::ControlModifier) << "$1.50"
            << "5.4%";
        // The rate steps with Up and Down alone. Left and Right belong to the caret there, so
        // these two rows expect the starting texts and a clear flag.
        QTest::newRow("rate Left") << "TaxRateEdit" << int(Qt::Key_Left) << none << "$1.50"
                                   << "5.5%";
        QTest::newRow("rate Right") << "TaxRateEdit" << int(Qt::Key_Right) << none << "$1.50"
                                    << "5.5%";
    }

    void arrowKeysStepPriceAndRate() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, price);
        QFETCH(QString, rate);
        TFakeDialog d;
        auto* edit = d.Form.findChild<QLineEdit*>(box);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Find<QLineEdit>(d.Form, "PriceEdit")->text(), price);
        QCOMPARE(Find<QLineEdit>(d.Form, "TaxRateEdit")->text(), rate);
        // Works out the flag from the row instead of using a further column: it must be set
        // exactly when one of the texts is no longer the starting one.
        QCOMPARE(d.Form.Model().Changed(), price != "$1.50" || rate != "5.5%");
    }

    void keyStepsLeaveTheCaretToTheBox() {
        TFakeDialog d;
        d.Form.Model().SetPrice(0);
        // Rewrites the box as "$0.00" from the price set above and leaves the changed flag clear,
        // so the check after the first key is about that key alone.
        d.Form.Model().Activate();
        Find<QLineEdit>(d.Form, "PriceEdit")->setCursorPosition(5);
        QTest::keyClick(Find<QLineEdit>(d.Form, "PriceEdit"),
                        Qt::Key_Left); // no step at 0, the caret moves
        QCOMPARE(Find<QLineEdit>(d.Form, "PriceEdit")->text(), QStringLiteral("$0.00"));
        QCOMPARE(Find<QLineEdit>(d.Form, "PriceEdit")->cursorPosition(), 4);
        QVERIFY(!d.Form.Model().Changed());
        QTest::keyClick(Find<QLineEdit>(d.Form, "PriceEdit"), Qt::Key_Left);
        QCOMPARE(Find<QLineEdit>(d.Form, "PriceEdit")->cursorPosition(), 3);
        // Two things happen on one key: the price goes from 0 to 1 cent and the caret from 3 to 4.
        // Replacing the text of a line edit moves its caret to the end, here 5, so the 4 shows
        // that the old position was kept first.
        QTest::keyClick(Find<QLineEdit>(d.Form, "PriceEdit"), Qt::Key_Right);
        QCOMPARE(Find<QLineEdit>(d.Form, "PriceEdit")->text(), QStringLiteral("$0.01"));
        QCOMPARE(Find<QLineEdit>(d.Form, "PriceEdit")->cursorPosition(), 4);
    }

    void spinButtonsStepOnReleaseAndRepeatWhileHeld() {
        TFakeDialog d;
        // Press and release together make one step, from 150 to 151 cents.
        QTest::mouseClick(Half(d.Form, "PriceSpin", "UpHalf"), Qt::LeftButton);
        QCOMPARE(Find<QLineEdit>(d.Form, "PriceEdit")->text(), QStringLiteral("$1.51"));
        QTest::mouseClick(Half(d.Form, "TaxRateSpin", "DownHalf"), Qt::LeftButton);
        QCOMPARE(Find<QLineEdit>(d.Form, "TaxRateEdit")->text(), QStringLiteral("5.4%"));
        QVERIFY(d.Form.Model().Changed());

        QToolButton* down = Half(d.Form, "PriceSpin", "DownHalf");
        // Measures when the steps come, since a slow machine can delay a repeat but not bring it
        // forward.
        QElapsedTimer sincePress;
        QList<qint64> steps; // when each step came, in ms after the press
        // The lambda writes to locals of this test, so the button must not be clicked once they
        // are gone; the last click here is the release at the end.
        connect(down, &QToolButton::clicked, down, [&] { steps << sincePress.elapsed(); });
        // Started just before the press, so a time noted is never shorter than the real delay.
        sincePress.start();
        QTest::mousePress(down, Qt::LeftButton);
        QCOMPARE(d.Form.Model().Price(), 151);      // a press alone is no step
        // Two repeats are needed, 151 to 150 and 150 to 149, so at least one step has been timed
        // when the list is read below.
        QTRY_VERIFY(d.Form.Model().Price() <= 149); // 400 ms, then every 100 ms
        // The first repeat waits its 400 ms, less the 5% a coarse timer may fire early (Qt's
        // own 300 ms would not do); a loaded machine can only run it later.
        QVERIFY2(steps.first() >= 350, qPrintable(QString::number(steps.first())));
        const int held = d.Form.Model().Price();
        QTest::mouseRelease(Half(d.Form, "PriceSpin", "DownHalf"), Qt::LeftButton);
        // The release counts as a click too and takes one more cent off the price read while the
        // button was held.
        QVERIFY(d.Form.Model().Price() < held);
    }

    void typedPriceTextIsReplacedByTheNextStep() {
        TFakeDialog d;
        Find<QLineEdit>(d.Form, "PriceEdit")->selectAll();
        QTest::keyClicks(Find<QLineEdit>(d.Form, "PriceEdit"), QStringLiteral("abc"));
        QVERIFY(d.Form.Model().Changed());
        // Typed letters set the flag but not the price. The text is read at OK, not while typing,
        // so the Down key below steps from 150 to 50 cents and overwrites "abc".
        QCOMPARE(d.Form.Model().Price(), 150);
        QTest::keyClick(Find<QLineEdit>(d.Form, "PriceEdit"), Qt::Key_Down);
        QCOMPARE(Find<QLineEdit>(d.Form, "PriceEdit")->text(), QStringLiteral("$0.50"));
    }

    void typedPriceAndRateAreReadAtOk() {
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        // The dollar sign may be left out: "2.50" is read as 250 cents.
        Type(Find<QLineEdit>(d.Form, "PriceEdit"), QStringLiteral("2.50"));
        // No decimal is needed either, and 7% becomes 70 tenths.
        Type(Find<QLineEdit>(d.Form, "TaxRateEdit"), QStringLiteral("7%"));
        // Return in the rate box is OK, which reads both texts before it closes the dialog.
        QTest::keyClick(Find<QLineEdit>(d.Form, "TaxRateEdit"), Qt::Key_Return);
        QVERIFY(d.Boxes.Errors.isEmpty());
        QVERIFY(!d.Form.isVisible());
        QCOMPARE(d.Form.result(), int(QDialog::Accepted));
        QCOMPARE(int(d.Form.Model().Price()), 250);
        QCOMPARE(int(d.Form.Model().TaxRate()), 70);
        QVERIFY(d.Form.Model().Changed());
    }

    void aTypedTextThatDoesNotReadKeepsTheDialogOpen_data() {
        // The first column takes a control's object name, the second what is typed into it and the
        // third the error that OK must report for it.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const auto row = [](const char* name, const char* box, const char* text,
                            const char* error) {
            QTest::newRow(name) << box << text << error;
        };
        row("a word for the price", "PriceEdit", "abc", "'abc' is not a valid price");
        // One cent above 32767, the highest price, with a dollar sign that would be accepted by
        // itself. The error quotes the text just as it was typed.
        row("a cent past the top", "PriceEdit", "$327.68", "'$327.68' is not a valid price");
        row("a negative price", "PriceEdit", "-1", "'-1' is not a valid price");
        // An empty box is refused; it is not taken as a price of zero.
        row("an empty price", "PriceEdit", "", "'' is not a valid price");
        // Would be 1001 tenths, one above the limit of 1000.
        row("a tenth past the top", "TaxRateEdit", "100.1%", "'100.1%' is not a valid tax rate");
        // Would be 55.5 tenths, which a whole number cannot hold; it is refused instead of
        // rounded.
        row("two decimals of a rate", "TaxRateEdit", "5.55", "'5.55' is not a valid tax rate");
        row("no status word", "StatusCombo", "deceased", "'deceased' is not a valid status");
    }

    void aTypedTextThatDoesNotReadKeepsTheDialogOpen() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, error);
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        QWidget* control = d.Form.findChild<QWidget*>(box);
        auto* combo = qobject_cast<QComboBox*>(control);
        // A combo box takes its typing in its line edit, while the other controls in the table are
        // line edits themselves.
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
        Type(edit, text);
        QTest::mouseClick(Find<QPushButton>(d.Form, "OkButton"), Qt::LeftButton);
        QCOMPARE(d.Boxes.Errors, QStringList{error});
        QVERIFY(d.Boxes.Messages.isEmpty());
        QVERIFY(d.Form.isVisible());
        // The focus goes to the box with the unreadable text. NameOf makes this work for the combo
        // box as well, even if the focus sits in its line edit.
        QCOMPARE(NameOf(d.Dialog.Focus()), box);
        QCOMPARE(edit->text(), text); // for the user to mend
        // Price and rate are still Rex's: the refused text has not touched the numbers in the
        // model.
        QCOMPARE(int(d.Form.Model().Price()), 150);
        QCOMPARE(int(d.Form.Model().TaxRate()), 55);

        QTest::keyClick(edit, Qt::Key_Escape); // Cancel still leaves everything
        QVERIFY(!d.Form.isVisible());
        QCOMPARE(d.Form.result(), int(QDialog::Rejected));
        // The typing had set the flag, and Cancel clears it, so the caller finds an entry without
        // changes.
        QVERIFY(!d.Form.Model().Changed());
        QCOMPARE(int(d.Form.Model().Price()), 150);
    }

    void aRefusedTypedTextShowsTheErrorBox() {
        // Uses the real boxes, since this test is about what the error window itself shows.
        TQtBoxes boxes;
        TDialog d(boxes);
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        Type(Find<QLineEdit>(d.Form, "PriceEdit"), QStringLiteral("abc"));
        QString caption;
        QString text;
        // Starts with a value that the comparison below does not accept, so the test fails if no
        // box ever opened.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Some other modal window is closed straight away, so the test goes on and fails at
            // the empty caption instead of waiting forever.
            if (!box) {
                modal->close();
                return;
            }
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        // Does not return until the callback above has closed the box.
        QTest::mouseClick(Find<QPushButton>(d.Form, "OkButton"), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Furwatch"));
        // The box shows a full stop at the end that the error noted by the fake boxes does not
        // have.
        QCOMPARE(text, QStringLiteral("'abc' is not a valid price."));
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(d.Form.isVisible());
        d.Form.activateWindow(); // the window system gives it back its activation
        QTRY_VERIFY(QApplication::activeWindow() == &d.Form);
        QCOMPARE(d.Focus(), Find<QLineEdit>(d.Form, "PriceEdit"));
    }

    void okRefusesAnInvalidDateAndRestoresIt() {
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        Find<QLineEdit>(d.Form, "NameEdit")->setText(QStringLiteral("Rex II"));
        Find<TMaskEdit>(d.Form, "DateEdit")->setFocus(Qt::MouseFocusReason);
        Find<TMaskEdit>(d.Form, "DateEdit")->selectAll();
        QTest::keyClick(Find<TMaskEdit>(d.Form, "DateEdit"), Qt::Key_Backspace);
        // Eight digits fill the mask completely as 02/29/1995. The field's own check has no blank
        // to complain about, but there was no February 29 in 1995, so it is OK that refuses.
        QTest::keyClicks(Find<TMaskEdit>(d.Form, "DateEdit"), QStringLiteral("02291995"));
        QTest::mouseClick(Find<QPushButton>(d.Form, "OkButton"), Qt::LeftButton);
        // It arrives as a message, not as an error, which keeps it apart from the field's own
        // refusal of a text with blanks.
        QCOMPARE(d.Boxes.Messages, QStringList{"You entered an invalid date or time."});
        QVERIFY(d.Boxes.Errors.isEmpty());
        QVERIFY(d.Form.isVisible());
        // The saved date is back, so the next OK has a valid one to accept. The new name and the
        // changed flag are untouched by the refusal.
        QCOMPARE(Find<TMaskEdit>(d.Form, "DateEdit")->displayText(), QStringLiteral("_7/_4/1995"));
        QCOMPARE(Find<QLineEdit>(d.Form, "NameEdit")->text(), QStringLiteral("Rex II"));
        QVERIFY(d.Form.Model().Changed());

        QTest::mouseClick(Find<QPushButton>(d.Form, "OkButton"), Qt::LeftButton);
        QVERIFY(!d.Form.isVisible());
        QCOMPARE(d.Form.result(), int(QDialog::Accepted));
    }

    void enterInATypedDateIsTheFieldsCheck() {
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        Find<TMaskEdit>(d.Form, "DateEdit")->setFocus(Qt::TabFocusReason);
        // The caret stands before the final 5 of " 7/ 4/1995"; Backspace blanks the 9 before it
        // and gives " 7/ 4/19 5".
        Find<TMaskEdit>(d.Form, "DateEdit")->setCursorPosition(9);
        QTest::keyClick(Find<TMaskEdit>(d.Form, "DateEdit"), Qt::Key_Backspace);
        // While typing is pending the field takes Return as a request to check itself. It refuses
        // the incomplete year, and the key does not get through to OK.
        QTest::keyClick(Find<TMaskEdit>(d.Form, "DateEdit"), Qt::Key_Return);
        QCOMPARE(d.Boxes.Errors, QStringList{InvalidInput});
        QVERIFY(d.Form.isVisible());
        QTest::keyClick(Find<TMaskEdit>(d.Form, "DateEdit"),
                        Qt::Key_Escape); // abandons the typing only
        QCOMPARE(Find<TMaskEdit>(d.Form, "DateEdit")->displayText(), QStringLiteral("_7/_4/1995"));
        QVERIFY(d.Form.isVisible());
        QTest::keyClick(Find<TMaskEdit>(d.Form, "DateEdit"), Qt::Key_Return); // now OK's
        QVERIFY(!d.Form.isVisible());
        QCOMPARE(d.Form.result(), int(QDialog::Accepted));
    }

    void cancelClearsTheFlagAndCloseKeepsIt_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("changed");
        QTest::newRow("Cancel button") << "button" << false;
        QTest::newRow("Esc") << "Esc" << false;
        // Closing the window leaves the flag as it was, unlike Cancel, which clears it.
        QTest::newRow("close command") << "close" << true;
        // Return presses the button that has the focus, so on Cancel it cancels, although OK is
        // the dialog's default button.
        QTest::newRow("Enter on the focused Cancel button") << "cancelEnter" << false;
        QTest::newRow("Esc on the focused OK button") << "okEsc" << false;
        // OK keeps the flag, which is how a caller learns that there is something to store.
        QTest::newRow("Enter in a field is OK") << "Enter" << true;
    }

    void cancelClearsTheFlagAndCloseKeepsIt() {
        QFETCH(QString, how);
        QFETCH(bool, changed);
        TFakeDialog d;
        QTest::keyClicks(Find<QLineEdit>(d.Form, "NameEdit"), QStringLiteral("y"));
        QVERIFY(d.Form.Model().Changed());
        if (how == "button")
            QTest::mouseClick(Find<QPushButton>(d.Form, "CancelButton"), Qt::LeftButton);
        else if (how == "Esc")
            QTest::keyClick(Find<QLineEdit>(d.Form, "NameEdit"), Qt::Key_Escape);
        else if (how == "Enter")
            QTest::keyClick(Find<QLineEdit>(d.Form, "NameEdit"), Qt::Key_Return);
        else if (how == "close")
            QVERIFY(d.Form.close());
        else {
            QPushButton* button =
                Find<QPushButton>(d.Form, how == "okEsc" ? "OkButton" : "CancelButton");
            // The button has to have the focus first: the two rows handled here are about what a
            // key does on a focused button, not in a field.
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, how == "okEsc" ? Qt::Key_Escape : Qt::Key_Return);
        }
        QVERIFY(!d.Form.isVisible());
        QCOMPARE(d.Form.Model().Changed(), changed);
        // The typed name is still in the box after each way out. Cancelling is expressed by the
        // flag alone, not by restoring the fields.
        QCOMPARE(Find<QLineEdit>(d.Form, "NameEdit")->text(), QStringLiteral("Rexy"));
    }

    void typingFromAnEarlierShowingIsOver() {
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        Find<TMaskEdit>(d.Form, "TimeEdit")->setFocus(Qt::TabFocusReason);
        // Position 1 is where the 9 of " 9: 5: 7" stands, so typing a 9 leaves the text as it was
        // but marks the field as typed in.
        Find<TMaskEdit>(d.Form, "TimeEdit")->setCursorPosition(1);
        QTest::keyClicks(Find<TMaskEdit>(d.Form, "TimeEdit"),
                         QStringLiteral("9")); // " 9: 5: 7" again
        QVERIFY(Find<TMaskEdit>(d.Form, "TimeEdit")->Typed());
        QVERIFY(d.Form.close());

        // The same values as before, so the field cannot forget its typing just because it is
        // given a different text.
        FillEditModel(d.Form.Model(), Rex(), "Alive"); // the same entry once more
        d.Form.show();
        QApplication::setActiveWindow(&d.Form);
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        Find<TMaskEdit>(d.Form, "TimeEdit")->setFocus(Qt::TabFocusReason);
        // Tab must simply move on to PriceEdit. Typing left over from the first showing would have
        // the field check its text before letting the focus go.
        QTest::keyClick(Find<TMaskEdit>(d.Form, "TimeEdit"),
                        Qt::Key_Tab); // nothing typed in this showing
        QVERIFY(d.Boxes.Errors.isEmpty());
        QCOMPARE(d.Dialog.Focus(), Find<QLineEdit>(d.Form, "PriceEdit"));
    }

    void aBoxOverTheDialogIsNoNewActivation() {
        TClosingBoxes boxes;
        TDialog d(boxes);
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        QTest::keyClicks(Find<QLineEdit>(d.Form, "NameEdit"), QStringLiteral("y"));
        // Takes the price to 151 cents, a change that has to be seen again after the box has
        // closed.
        QTest::keyClick(Find<QLineEdit>(d.Form, "PriceEdit"), Qt::Key_Right);
        Find<TMaskEdit>(d.Form, "DateEdit")->setFocus(Qt::TabFocusReason);
        Find<TMaskEdit>(d.Form, "DateEdit")->setCursorPosition(9);
        QTest::keyClick(Find<TMaskEdit>(d.Form, "DateEdit"), Qt::Key_Backspace);
        QTest::keyClick(Find<TMaskEdit>(d.Form, "DateEdit"),
                        Qt::Key_Tab); // the real error box opens and closes
        QCOMPARE(boxes.Errors, QStringList{InvalidInput});
        d.Form.activateWindow(); // the window system gives it back its activation
        QTRY_VERIFY(QApplication::activeWindow() == &d.Form);
        // The field refused to be left, so the focus is still in it. A new activation would have
        // put it on the NameGroup frame and cleared the changed flag.
        QCOMPARE(d.Focus(), Find<TMaskEdit>(d.Form, "DateEdit"));
        QVERIFY(d.Form.Model().Changed());
        QCOMPARE(d.Form.Model().SavedDateText(), std::string(" 7/ 4/1995"));
        QCOMPARE(Find<QLineEdit>(d.Form, "PriceEdit")->text(), QStringLiteral("$1.51"));
        // The gap in the year is still there: closing the box neither restored the date nor threw
        // away what was typed.
        QCOMPARE(Find<TMaskEdit>(d.Form, "DateEdit")->Text(), QStringLiteral(" 7/ 4/19 5"));
        QTest::keyClick(Find<TMaskEdit>(d.Form, "DateEdit"),
                        Qt::Key_Escape); // the text it had on entry
        QCOMPARE(Find<TMaskEdit>(d.Form, "DateEdit")->Text(), QStringLiteral(" 7/ 4/1995"));
    }

    void statusPicksAndTypingBothCount() {
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        QComboBox* status = Find<QComboBox>(d.Form, "StatusCombo");
        status->showPopup();
        QAbstractItemView* view = status->view();
        QTRY_VERIFY(view->isVisible());
        // Row 1 of the list is "Dead". Its rectangle is asked for after the popup is visible, when
        // the rows have their final places.
        const QRect dead = view->visualRect(view->model()->index(1, 0));
        // The click goes to the viewport, the part of an item view that receives mouse events and
        // to which the rectangle refers.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, dead.center());
        QCOMPARE(status->currentText(), QStringLiteral("Dead"));
        QCOMPARE(d.Form.Model().Text(F::Status), std::string("Dead"));
        QVERIFY(d.Form.Model().Changed());

        // Clears the flag from the first pick, so the second one has to set it again on its own.
        d.Form.Model().ClearChanged();
        // The selected row does not change on this pick, so code that listened just for a change
        // of index would miss it.
        status->showPopup(); // the same item again is still a pick
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, dead.center());
        QVERIFY(d.Form.Model().Changed());

        d.Form.Model().ClearChanged();
        status->setFocus();
        status->lineEdit()->selectAll();
        QTest::keyClicks(status->lineEdit(), QStringLiteral("dead"));
        QCOMPARE(status->currentText(), QStringLiteral("dead")); // no completion to "Dead"
        QVERIFY(d.Form.Model().Changed());
        // OK accepts the word in lower case, as the dialog closes below, whereas "deceased" is
        // refused in another test. An editable combo box would by default add the text to its list
        // on Return, which the count of three rules out.
        QTest::keyClick(status->lineEdit(), Qt::Key_Return); // OK, and nothing joins the list
        QCOMPARE(status->count(), 3);
        QVERIFY(!d.Form.isVisible());
    }
};

// Supplies the main function, which creates the QApplication that widgets need and runs the tests.
// The moc file included after it holds the code for Q_OBJECT, needed here because the class is
// declared in a source file.
QTEST_MAIN(TestPetEditDialog)
#include "peteditdialog_test.moc"
