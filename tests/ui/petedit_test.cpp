// The "Edit Pet" dialog driven as a user would, headless.

#include "core/datetime.h"
#include "core/entryedit.h"
#include "support/fakeboxes.h"
#include "support/modal.h"
#include "ui/editcontrols.h"
#include "ui/maskedit.h"
#include "ui/petedit.h"
#include "ui/spinbutton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace furwatch;
using namespace furwatch::test;

namespace {

using F = TEditField;

// The tests compare this with the recorded error as a whole string, so it must match what the date
// field reports letter for letter, down to the two spaces after "value.".
const char* InvalidInput = "Invalid input value.  Use escape key to abandon changes";

// The sample pet that the expected texts below are worked out from. A change to a value here has
// to be followed through the rows and comparisons that quote it, such as "$1.50" or "_7/_4/1995".
TPet Rex() {
    TPet pet;
    pet.Name = "Rex";
    pet.Source = "Shop";
    // Date and time of day are added into a single value. Month, day, hour, minute and second all
    // have one digit, so the padding becomes visible: the date reads " 7/ 4/1995" as text and
    // "_7/_4/1995" on screen. The 250 milliseconds have no place in the time field, which shows
    // "_9:_5:_7".
    pet.BirthDate = EncodeDate(1995, 7, 4) + EncodeTime(9, 5, 7, 250);
    pet.Actual = 3;
    pet.Calc = 2;
    // Prices count in cents, so 150 appears as "$1.50".
    pet.Price = 150;
    // The rate counts in tenths of a percent, so 55 appears as "5.5%".
    pet.TaxRate = 55;
    return pet;
}

// The dialog filled with Rex as the entry editing fills it, shown and active.
struct TDialog {
    // The model is filled before the form is shown, because showing activates the dialog, and the
    // activation writes the price and rate texts from the model and clears the changed flag.
    // Filling afterwards would leave the tests with a dialog in another starting state.
    explicit TDialog(TBoxes& boxes) : Form(boxes) {
        FillEditModel(Form.Model(), Rex(), "Alive");
        Form.show();
        QApplication::setActiveWindow(&Form);
    }
    // Asks the application rather than the form, so it tells where keys would really go. It is
    // null while no widget of the program has the focus.
    QWidget* Focus() const { return QApplication::focusWidget(); }
    TEditForm Form;
};

// Bundles the dialog with boxes that record instead of opening, which lets a test read what the
// user would have been told without a modal loop stopping it.
struct TFakeDialog {
    // Boxes has to stay declared above Dialog: members are built in the order of declaration, and
    // Dialog's constructor already hands the boxes to the form. In the reverse order of
    // destruction the form also goes first.
    TFakeBoxes Boxes;
    TDialog Dialog{Boxes};
    TEditForm& Form = Dialog.Form;
};

// Shows errors in the real box and closes it as soon as it is up.
class TClosingBoxes final : public TBoxes {
public:
    void ShowMessage(const QString& text) override { Messages << text; }
    // Records the error, then lets the real message box open and close, so that the dialog goes
    // through the loss of activation that a fake box would not cause.
    void ShowError(const QString& message) override {
        Errors << message;
        // This must be arranged before the box opens, since the call that shows it does not return
        // until the box is closed.
        OnNextModal([](QWidget* box) {
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
        TQtBoxes().ShowError(message);
    }
    // A fixed answer, given without opening a box, so no test can hang on a question.
    TAnswer AskWarning(const QString&) override { return TAnswer::Cancel; }
    QStringList Messages;
    QStringList Errors;
};

// The control's own name, also when the focus sits in a part of it.
QString NameOf(QWidget* widget) {
    // Climbs from the widget through its parents and stops at the first name that is neither empty
    // nor one of Qt's own. The line edit inside a spin box, which Qt names "qt_spinbox_lineedit",
    // is passed over this way and gives the name of the spin box.
    for (; widget; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            return widget->objectName();
    // Reached for a null widget or when no parent has a usable name. The empty string then fails
    // the comparison in the test instead of crashing it.
    return {};
}

} // namespace

// Qt Test runs the private slots as test functions and takes a slot ending in _data as the table
// for the one of the same name. Each test builds its own form, so none depends on what another
// left behind or on the order they run in.
class TestPetEdit : public QObject {
    Q_OBJECT

private slots:
    void windowIsAFixedDialogOnTop() {
        TFakeBoxes boxes;
        TEditForm form(boxes);
        QCOMPARE(form.windowTitle(), QStringLiteral("Edit Pet"));
        // Equal minimum and maximum sizes are what make the window fixed: there is no size left to
        // drag it to.
        QCOMPARE(form.minimumSize(), QSize(335, 179));
        QCOMPARE(form.maximumSize(), QSize(335, 179));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form.font().pixelSize(), 11);
        // A child takes over the font of its parent unless it sets its own, so the four labels
        // below have to switch bold off themselves. The loop catches one that forgot to.
        QVERIFY(form.font().bold());
        for (QLabel* label : {form.Label1, form.Label2, form.Label5, form.Label3})
            QVERIFY2(!label->font().bold(), qPrintable(label->objectName()));
        QVERIFY(form.OKBtn->isDefault());
        // The interface gives these two times to the repeat test further down, which waits 300 ms
        // and relies on no step having come by then.
        QCOMPARE(form.SpinPrice->UpButton->autoRepeatDelay(), 400);
        QCOMPARE(form.SpinPrice->UpButton->autoRepeatInterval(), 100);
    }

    void controlsHaveTheirPlaces_data() {
        // The column names and types have to agree with the QFETCH lines of the test function, and
        // the values of a row must come in this order.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place"); // width -1: a label that sizes itself
        QTest::addColumn<QString>("text");
        // The control's name also serves as the name of the row, so a failure report says at once
        // which control is out of place.
        const auto row = [](const char* name, const char* parent, QRect place, const char* text) {
            QTest::newRow(name) << name << parent << place << text;
        };
        // Places are relative to the parent named in the row, not to the window. The three boxes
        // on the left stack without a gap: 0 + 57 = 57, 57 + 57 = 114, and 114 + 59 = 173 stays
        // inside the window height of 179.
        row("GNameBox", "EditForm", {8, 0, 129, 57}, "Name/Type");
        row("NameEdit", "GNameBox", {8, 21, 113, 20}, "Rex");
        row("GroupBox1", "EditForm", {8, 57, 129, 57}, "Source");
        row("SourceEdit", "GroupBox1", {8, 21, 113, 20}, "Shop");
        row("GQuanBox", "EditForm", {8, 114, 129, 59}, "Quantity");
        row("Label1", "GQuanBox", {8, 14, -1, -1}, "Actual");
        row("Label2", "GQuanBox", {64, 14, -1, -1}, "Calc");
        row("NumberEdit", "GQuanBox", {8, 27, 40, 22}, "3");
        row("CalcEdit", "GQuanBox", {64, 27, 40, 22}, "2");
        row("GDateBox", "EditForm", {144, 0, 97, 49}, "Birthdate");
        // The expected text is the displayed one, in which the mask shows a blank position as an
        // underscore.
        row("DateEdit", "GDateBox", {8, 16, 81, 20}, "_7/_4/1995");
        row("GroupBox2", "EditForm", {144, 49, 97, 49}, "Time");
        row("TimeEdit", "GroupBox2", {8, 16, 81, 20}, "_9:_5:_7");
        // The right edge lies at 144 + 182 = 326, inside the window width of 335.
        row("GPriceBox", "EditForm", {144, 98, 182, 75}, "Price Info");
        row("Label5", "GPriceBox", {7, 14, -1, -1}, "Price Ea.");
        row("Label3", "GPriceBox", {95, 14, -1, -1}, "Tax Rate");
        row("PriceEdit", "GPriceBox", {8, 27, 57, 20}, "$1.50");
        row("SpinPrice", "GPriceBox", {67, 27, 19, 20}, "");
        row("TaxEdit", "GPriceBox", {96, 27, 57, 20}, "5.5%");
        row("SpinTax", "GPriceBox", {155, 27, 19, 20}, "");
        row("StatusEdit", "EditForm", {249, 74, 75, 21}, "Alive");
        row("OKBtn", "EditForm", {249, 8, 77, 27}, "OK");
        row("CancelBtn", "EditForm", {249, 40, 77, 27}, "Cancel");
    }

    void controlsHaveTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        TFakeDialog d;
        // The search goes through all levels below the form, so it would find a control in the
        // wrong group too; that is why the parent is compared separately.
        auto* control = d.Form.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        // A label's size follows from its font and text, which may differ between machines, so
        // only its top left corner is compared.
        if (place.width() < 0)
            QCOMPARE(control->pos(), place.topLeft());
        else
            QCOMPARE(control->geometry(), place);
        // Which property holds the visible text depends on the kind of control. The spin buttons
        // match none of the casts and leave this string null, which compares equal to the empty
        // text in their rows.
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
        QCOMPARE(shown, text);
    }

    void tabGoesThroughTheFieldsInOrder() {
        TFakeDialog d;
        // Focus follows the active window, so the keys below would have no reliable target before
        // the window system has made the form active.
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        QCOMPARE(d.Dialog.Focus(), d.Form.GNameBox); // activation: the frame, not the field
        QStringList order;
        // Eleven controls take part, and the twelfth Tab shows that the round closes: it leads
        // from CancelBtn back to NameEdit, not to the frame that had the focus at first.
        for (int k = 0; k < 12; ++k) {
            // The key goes to whichever widget has the focus at that moment, so the order seen is
            // the one a user would walk through.
            QTest::keyClick(d.Dialog.Focus(), Qt::Key_Tab);
            order << NameOf(d.Dialog.Focus());
        }
        QCOMPARE(order, (QStringList{"NameEdit", "SourceEdit", "NumberEdit", "CalcEdit", "DateEdit",
                                     "TimeEdit", "PriceEdit", "TaxEdit", "StatusEdit", "OKBtn",
                                     "CancelBtn", "NameEdit"}));
    }

    void showModalActivatesOnceAndOkClosesUnchanged() {
        TFakeBoxes boxes;
        TEditForm form(boxes);
        FillEditModel(form.Model(), Rex(), "Alive");
        form.Model().EditChanged = true; // the filling counts for nothing
        // Set at the end of the checks inside the modal loop. Without it the test would pass even
        // if the callback never ran or gave up halfway.
        bool checked = false;
        // Has to be arranged before ShowModal, which returns only once the dialog is closed; the
        // callback runs while that call is still waiting.
        OnNextModal([&](QWidget* modal) {
            // QCOMPARE and QVERIFY leave the function they stand in when they fail. In a lambda of
            // their own they leave just the checks, and the lines that close the dialog still run.
            const auto check = [&] {
                QCOMPARE(modal, &form);
                QVERIFY(QTest::qWaitForWindowActive(&form));
                QCOMPARE(QApplication::focusWidget(), form.GNameBox);
                QCOMPARE(form.PriceEdit->text(), QStringLiteral("$1.50"));
                QCOMPARE(form.TaxEdit->text(), QStringLiteral("5.5%"));
                // The saved text keeps spaces for the blank positions, unlike the displayed text
                // with its underscores.
                QCOMPARE(form.Model().SavedDateText, std::string(" 7/ 4/1995"));
                QVERIFY(!form.Model().EditChanged);
                checked = true;
            };
            check();
            // The frame has no use for Return, so the key reaches the default button, OK.
            QTest::keyClick(form.GNameBox, Qt::Key_Return);
            if (form.isVisible())
                form.done(QDialog::Rejected); // a failed check must not leave the loop running
        });
        form.ShowModal();
        QVERIFY(checked);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Model().EditChanged);
        QVERIFY(boxes.Messages.isEmpty());

        // Hidden, it keeps its contents; the next showing activates afresh.
        QCOMPARE(form.NameEdit->text(), QStringLiteral("Rex"));
        // Writing the price straight into the model changes no text on screen. The 999 cents
        // become "$9.99" when the next showing activates the dialog.
        form.Model().EditPrice = 999;
        form.show();
        QCOMPARE(form.PriceEdit->text(), QStringLiteral("$9.99"));
        QVERIFY(!form.Model().EditChanged);
    }

    void arrowKeysStepPriceAndRate_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("rate");
        // Held as an int because the modifiers column is an int; the test function casts it back
        // to the Qt type.
        const int none = Qt::NoModifier;
        // Left and Right move the price by one cent, from 150 to 151 here, and Up and Down by a
        // whole dollar, from 150 to 250 or 50. Shift makes no difference.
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
        // The rate moves by a tenth of a percent, from 55 to 56.
        QTest::newRow("rate Up") << "TaxEdit" << int(Qt::Key_Up) << none << "$1.50"
                                 << "5.6%";
        QTest::newRow("rate Ctrl+Down")
            << "TaxEdit" << int(Qt::Key_Down) << int(Qt::ControlModifier) << "$1.50"
            << "5.4%";
        // In the rate box Left and Right are no steps, so both texts stay and the changed flag
        // must stay clear as well.
        QTest::newRow("rate Left") << "TaxEdit" << int(Qt::Key_Left) << none << "$1.50"
                                   << "5.5%";
        QTest::newRow("rate Right") << "TaxEdit" << int(Qt::Key_Right) << none << "$1.50"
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
        QCOMPARE(d.Form.PriceEdit->text(), price);
        QCOMPARE(d.Form.TaxEdit->text(), rate);
        // The expected flag is derived from the row: a step that altered either text must have set
        // it, and a key that altered neither must not.
        QCOMPARE(d.Form.Model().EditChanged, price != "$1.50" || rate != "5.5%");
    }

    void keyStepsLeaveTheCaretToTheBox() {
        TFakeDialog d;
        d.Form.Model().EditPrice = 0;
        // The zero written above reaches the box only through an activation, which rewrites the
        // text as "$0.00". That text has five characters, so caret position 5 below is its end.
        d.Form.FormActivate();
        d.Form.PriceEdit->setCursorPosition(5);
        QTest::keyClick(d.Form.PriceEdit, Qt::Key_Left); // no step at 0, the caret moves
        QCOMPARE(d.Form.PriceEdit->text(), QStringLiteral("$0.00"));
        QCOMPARE(d.Form.PriceEdit->cursorPosition(), 4);
        QVERIFY(!d.Form.Model().EditChanged);
        QTest::keyClick(d.Form.PriceEdit, Qt::Key_Left);
        QCOMPARE(d.Form.PriceEdit->cursorPosition(), 3);
        // The step replaces the text and the key still moves the caret, from 3 to 4. Setting a
        // line edit's text by itself would put the caret at the end, at 5, so this also shows that
        // the position outlives the step.
        QTest::keyClick(d.Form.PriceEdit, Qt::Key_Right);
        QCOMPARE(d.Form.PriceEdit->text(), QStringLiteral("$0.01"));
        QCOMPARE(d.Form.PriceEdit->cursorPosition(), 4);
    }

    void spinButtonsStepOnReleaseAndRepeatWhileHeld() {
        TFakeDialog d;
        // A click is a press and a release and must make exactly one step, from 150 to 151 cents.
        QTest::mouseClick(d.Form.SpinPrice->UpButton, Qt::LeftButton);
        QCOMPARE(d.Form.PriceEdit->text(), QStringLiteral("$1.51"));
        QTest::mouseClick(d.Form.SpinTax->DownButton, Qt::LeftButton);
        QCOMPARE(d.Form.TaxEdit->text(), QStringLiteral("5.4%"));
        QVERIFY(d.Form.Model().EditChanged);

        QTest::mousePress(d.Form.SpinPrice->DownButton, Qt::LeftButton);
        QCOMPARE(d.Form.Model().EditPrice, 151); // a press alone is no step
        // Shorter than the 400 ms delay before the first repeat, so the price must still be
        // untouched.
        QTest::qWait(300);
        QCOMPARE(d.Form.Model().EditPrice, 151);
        // Needs two repeats: the first takes 151 to 150, the second to 149. The macro keeps
        // checking while events run, since the repeat timer depends on the event loop.
        QTRY_VERIFY(d.Form.Model().EditPrice <= 149); // 400 ms, then every 100 ms
        const int held = d.Form.Model().EditPrice;
        QTest::mouseRelease(d.Form.SpinPrice->DownButton, Qt::LeftButton);
        // Letting go makes a last step of its own, so the price ends below the value read while
        // the button was held.
        QVERIFY(d.Form.Model().EditPrice < held);
    }

    void typedPriceTextIsReplacedByTheNextStep() {
        TFakeDialog d;
        d.Form.PriceEdit->selectAll();
        QTest::keyClicks(d.Form.PriceEdit, QStringLiteral("abc"));
        QVERIFY(d.Form.Model().EditChanged);
        // Typing marks the entry as changed but leaves the number alone, so the Down key counts
        // from 150 and arrives at 50 cents, whatever the box says.
        QCOMPARE(d.Form.Model().EditPrice, 150);
        QTest::keyClick(d.Form.PriceEdit, Qt::Key_Down);
        QCOMPARE(d.Form.PriceEdit->text(), QStringLiteral("$0.50"));
    }

    void okRefusesAnInvalidDateAndRestoresIt() {
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        d.Form.NameEdit->setText(QStringLiteral("Rex II"));
        d.Form.DateEdit->setFocus(Qt::MouseFocusReason);
        d.Form.DateEdit->selectAll();
        QTest::keyClick(d.Form.DateEdit, Qt::Key_Backspace);
        // The digits fill the mask as 02/29/1995. No position is blank, so the field itself has
        // nothing to object to, but 1995 is no leap year and the date does not exist; OK has to
        // find that out.
        QTest::keyClicks(d.Form.DateEdit, QStringLiteral("02291995"));
        QTest::mouseClick(d.Form.OKBtn, Qt::LeftButton);
        QCOMPARE(d.Boxes.Messages, QStringList{"You entered an invalid date or time."});
        QVERIFY(d.Boxes.Errors.isEmpty());
        QVERIFY(d.Form.isVisible());
        // The date goes back to the one saved at activation, while the name typed before it stays.
        // Since the restored date is valid, the second OK closes the dialog.
        QCOMPARE(d.Form.DateEdit->displayText(), QStringLiteral("_7/_4/1995"));
        QCOMPARE(d.Form.NameEdit->text(), QStringLiteral("Rex II"));
        QVERIFY(d.Form.Model().EditChanged);

        QTest::mouseClick(d.Form.OKBtn, Qt::LeftButton);
        QVERIFY(!d.Form.isVisible());
        QCOMPARE(d.Form.result(), int(QDialog::Accepted));
    }

    void enterInATypedDateIsTheFieldsCheck() {
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        d.Form.DateEdit->setFocus(Qt::TabFocusReason);
        // Position 9 lies before the last digit of " 7/ 4/1995". Backspace there blanks the digit
        // in front of it and leaves " 7/ 4/19 5", a year with a hole.
        d.Form.DateEdit->setCursorPosition(9);
        QTest::keyClick(d.Form.DateEdit, Qt::Key_Backspace);
        // With typing pending, Return makes the field check itself and goes no further, so the
        // form stays open and the message is the field's, not the one OK gives for a wrong date.
        QTest::keyClick(d.Form.DateEdit, Qt::Key_Return);
        QCOMPARE(d.Boxes.Errors, QStringList{InvalidInput});
        QVERIFY(d.Form.isVisible());
        QTest::keyClick(d.Form.DateEdit, Qt::Key_Escape); // abandons the typing only
        QCOMPARE(d.Form.DateEdit->displayText(), QStringLiteral("_7/_4/1995"));
        QVERIFY(d.Form.isVisible());
        QTest::keyClick(d.Form.DateEdit, Qt::Key_Return); // now OK's
        QVERIFY(!d.Form.isVisible());
        QCOMPARE(d.Form.result(), int(QDialog::Accepted));
    }

    void cancelClearsTheFlagAndCloseKeepsIt_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("changed");
        QTest::newRow("Cancel button") << "button" << false;
        QTest::newRow("Esc") << "Esc" << false;
        // Closing the window is not the same as Cancel: the changed flag survives, and whoever
        // reads it afterwards sees true.
        QTest::newRow("close command") << "close" << true;
    }

    void cancelClearsTheFlagAndCloseKeepsIt() {
        QFETCH(QString, how);
        QFETCH(bool, changed);
        TFakeDialog d;
        QTest::keyClicks(d.Form.NameEdit, QStringLiteral("y"));
        QVERIFY(d.Form.Model().EditChanged);
        if (how == "button")
            QTest::mouseClick(d.Form.CancelBtn, Qt::LeftButton);
        else if (how == "Esc")
            QTest::keyClick(d.Form.NameEdit, Qt::Key_Escape);
        else
            QVERIFY(d.Form.close());
        QVERIFY(!d.Form.isVisible());
        QCOMPARE(d.Form.Model().EditChanged, changed);
        // None of the three ways out puts the old name back; they differ only in the flag.
        QCOMPARE(d.Form.NameEdit->text(), QStringLiteral("Rexy"));
    }

    void typingFromAnEarlierShowingIsOver() {
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        d.Form.TimeEdit->setFocus(Qt::TabFocusReason);
        // Types the 9 over the 9 that is already there. The text ends up the same, yet the field
        // counts as typed in, which a comparison of texts would not reveal.
        d.Form.TimeEdit->setCursorPosition(1);
        QTest::keyClicks(d.Form.TimeEdit, QStringLiteral("9")); // " 9: 5: 7" again
        QVERIFY(d.Form.TimeEdit->Typed());
        QVERIFY(d.Form.close());

        FillEditModel(d.Form.Model(), Rex(), "Alive"); // the same entry once more
        d.Form.show();
        QApplication::setActiveWindow(&d.Form);
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        d.Form.TimeEdit->setFocus(Qt::TabFocusReason);
        // If the earlier typing still counted, leaving the field would check its text and could
        // hold the focus there. No error and the focus on PriceEdit show that the new showing
        // began clean.
        QTest::keyClick(d.Form.TimeEdit, Qt::Key_Tab); // nothing typed in this showing
        QVERIFY(d.Boxes.Errors.isEmpty());
        QCOMPARE(d.Dialog.Focus(), d.Form.PriceEdit);
    }

    void aBoxOverTheDialogIsNoNewActivation() {
        TClosingBoxes boxes;
        TDialog d(boxes);
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        QTest::keyClicks(d.Form.NameEdit, QStringLiteral("y"));
        QTest::keyClick(d.Form.PriceEdit, Qt::Key_Right);
        d.Form.DateEdit->setFocus(Qt::TabFocusReason);
        d.Form.DateEdit->setCursorPosition(9);
        QTest::keyClick(d.Form.DateEdit, Qt::Key_Backspace);
        QTest::keyClick(d.Form.DateEdit, Qt::Key_Tab); // the real error box opens and closes
        QCOMPARE(boxes.Errors, QStringList{InvalidInput});
        d.Form.activateWindow(); // the window system gives it back its activation
        QTRY_VERIFY(QApplication::activeWindow() == &d.Form);
        // A fresh activation would have moved the focus to GNameBox and cleared the changed flag.
        // Focus, flag and the half erased date must all be as they were before the box opened.
        QCOMPARE(d.Focus(), d.Form.DateEdit);
        QVERIFY(d.Form.Model().EditChanged);
        QCOMPARE(d.Form.Model().SavedDateText, std::string(" 7/ 4/1995"));
        QCOMPARE(d.Form.PriceEdit->text(), QStringLiteral("$1.51"));
        QCOMPARE(d.Form.DateEdit->Text(), QStringLiteral(" 7/ 4/19 5"));
        QTest::keyClick(d.Form.DateEdit, Qt::Key_Escape); // the text it had on entry
        QCOMPARE(d.Form.DateEdit->Text(), QStringLiteral(" 7/ 4/1995"));
    }

    void statusPicksAndTypingBothCount() {
        TFakeDialog d;
        QVERIFY(QTest::qWaitForWindowActive(&d.Form));
        QComboBox* status = d.Form.StatusEdit;
        status->showPopup();
        QAbstractItemView* view = status->view();
        // The popup may take a moment to appear, and the rectangle of a row is of use only once
        // the list has been laid out.
        QTRY_VERIFY(view->isVisible());
        const QRect dead = view->visualRect(view->model()->index(1, 0));
        // Item views receive their mouse events through the viewport, and visualRect gives its
        // coordinates in that widget too.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, dead.center());
        QCOMPARE(status->currentText(), QStringLiteral("Dead"));
        QCOMPARE(d.Form.Model().Text(F::StatusEdit), std::string("Dead"));
        QVERIFY(d.Form.Model().EditChanged);

        // Cleared by hand so that the next pick has to set it again by itself; otherwise the check
        // would pass on the earlier change.
        d.Form.Model().EditChanged = false;
        status->showPopup(); // the same item again is still a pick
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, dead.center());
        QVERIFY(d.Form.Model().EditChanged);

        d.Form.Model().EditChanged = false;
        status->setFocus();
        status->lineEdit()->selectAll();
        QTest::keyClicks(status->lineEdit(), QStringLiteral("dead"));
        QCOMPARE(status->currentText(), QStringLiteral("dead")); // no completion to "Dead"
        QVERIFY(d.Form.Model().EditChanged);
        QTest::keyClick(status->lineEdit(), Qt::Key_Return); // OK, and nothing joins the list
        // An editable combo box by default adds its text to the list on Return. The count of three
        // shows that "dead" was not added.
        QCOMPARE(status->count(), 3);
        QVERIFY(!d.Form.isVisible());
    }
};

QTEST_MAIN(TestPetEdit)
#include "petedit_test.moc"
