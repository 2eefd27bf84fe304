/*
 * Builds the page's controls and converts between them and a TReminderOptions value. AddSwitch
 * records each check box together with a pointer to the option byte it stands for, and that one
 * list drives the tab order, reading and writing. A new switch therefore needs just another
 * AddSwitch call in the constructor, while the two day counts are handled by name. Nothing here
 * reacts to a change: the values stay in the controls until Options reads them.
 */
#include "ui/reminderoptionspage.h"

#include "ui/daysspin.h"
#include "ui/focusmarkstyle.h"
#include "ui/fonts.h"
#include "ui/windowplaces.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace furwatch {

namespace {

QGroupBox* Group(QWidget* page, const char* objectName, const char* caption) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), page);
    box->setFont(SansFont(11, true));
    Place(*box, objectName, MainWindowPlaces());
    return box;
}

QLabel* Caption(QWidget* page, const char* objectName, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), page);
    label->setFont(SansFont(11, true));
    Place(*label, objectName, MainWindowPlaces());
    return label;
}

// A day count under its caption, named by it and linked to it as its label.
TDaysSpin* DaysSpin(QLabel* caption, const char* objectName) {
    // The spin becomes a sibling of its caption, so the caption must already have the page as its
    // parent.
    QWidget* page = caption->parentWidget();
    auto* spin = new TDaysSpin(page);
    Place(*spin, objectName, MainWindowPlaces());
    spin->setAccessibleName(caption->text());
    caption->setBuddy(spin);
    return spin;
}

} // namespace

TReminderOptionsPage::TReminderOptionsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReminderOptionsPage"));
    QGroupBox* general = Group(this, "GeneralOptionsGroup", "General Options");
    AddSwitch(general, "TestOnLoadBox", "Furwatch loading", &TReminderOptions::TestOnLoad);
    AddSwitch(general, "SkipDeadPetsBox", "Don't test dead pets", &TReminderOptions::SkipDeadPets);
    AddSwitch(general, "TimeAlarmBox", "Time alarm", &TReminderOptions::TimeAlarm);
    QGroupBox* loading = Group(this, "LoadingOptionsGroup", "Loading Options");
    AddSwitch(loading, "AdvanceRemindersBox", "Advance Reminders",
              &TReminderOptions::AdvanceReminders);
    AddSwitch(loading, "SameDayRemindersBox", "Same Day Reminders",
              &TReminderOptions::SameDayReminders);
    AddSwitch(loading, "BelatedRemindersBox", "Belated Reminders",
              &TReminderOptions::BelatedReminders);

    DaysBeforeSpin_ = DaysSpin(Caption(this, "DaysBeforeLabel", "Days Before"), "DaysBeforeSpin");
    DaysAfterSpin_ = DaysSpin(Caption(this, "DaysAfterLabel", "Days After"), "DaysAfterSpin");

    // Each call links one pair, so the chain is built front to back: the switches in the order
    // they were added, then the two day counts. At least one switch must exist by now, or
    // `previous` would still be null below.
    QWidget* previous = nullptr;
    for (const TSwitch& item : Switches_) {
        if (previous)
            QWidget::setTabOrder(previous, item.Box);
        previous = item.Box;
    }
    QWidget::setTabOrder(previous, DaysBeforeSpin_);
    QWidget::setTabOrder(DaysBeforeSpin_, DaysAfterSpin_);
}

// The group owns the box as its Qt parent; Switches_ just borrows the pointer.
QCheckBox* TReminderOptionsPage::AddSwitch(QWidget* group, const char* objectName,
                                           const char* caption,
                                           std::uint8_t TReminderOptions::*field) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), group);
    box->setFont(SansFont(13));
    UseFocusMark(*box);
    Place(*box, objectName, MainWindowPlaces());
    Switches_.push_back({box, field});
    return box;
}

TReminderOptions TReminderOptionsPage::Options() const {
    TReminderOptions options;
    for (const TSwitch& item : Switches_)
        options.*item.Field = item.Box->isChecked() ? 1 : 0;
    // The spins hold 1 to 10, which fits the signed byte.
    options.DaysBefore = static_cast<std::int8_t>(DaysBeforeSpin_->value());
    options.DaysAfter = static_cast<std::int8_t>(DaysAfterSpin_->value());
    return options;
}

// A round trip can change values: a switch byte of 5 checks its box and reads back as 1, and day
// counts of 0 and 25 come back as 1 and 10.
void TReminderOptionsPage::SetOptions(const TReminderOptions& options) {
    for (const TSwitch& item : Switches_)
        item.Box->setChecked(options.*item.Field != 0);
    DaysBeforeSpin_->setValue(std::clamp<int>(options.DaysBefore, 1, 10));
    DaysAfterSpin_->setValue(std::clamp<int>(options.DaysAfter, 1, 10));
}

} // namespace furwatch
