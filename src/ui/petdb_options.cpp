#include "ui/petdb.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <utility>

namespace furwatch {

void TForm1::SetUpOptionsPage() {
    QTabBar* tabs = TabbedNotebook1->tabBar();
    // A click on a tab gives the tab row the focus, so that the arrow keys go on from there.
    tabs->setFocusPolicy(Qt::StrongFocus);
    tabs->installEventFilter(this);
    // currentChanged comes after the switch; LastPage_ still names the page being left.
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, [this](int index) {
        TabbedNotebook1Change(index);
        LastPage_ = index;
    });
}

namespace {

// Each check box of the page and the settings switch it stands for.
using TSwitch = std::pair<QCheckBox*, std::uint8_t TSettings::*>;

std::array<TSwitch, 6> Switches(const TForm1& form) {
    return {{{form.FWLoadingBox, &TSettings::TestOnLoad},
             {form.DeadBox, &TSettings::SkipDeadPets},
             {form.TimeAlarmBox, &TSettings::TimeAlarm},
             {form.BeforeBox, &TSettings::AdvanceReminders},
             {form.SameDayBox, &TSettings::SameDayReminders},
             {form.AfterBox, &TSettings::BelatedReminders}}};
}

} // namespace

void TForm1::SettingsToControls() {
    const TSettings& s = State.Settings;
    for (const auto& [box, field] : Switches(*this))
        box->setChecked(s.*field != 0);
    SpinBefore->setValue(std::clamp<int>(s.DaysBefore, 1, 10));
    SpinAfter->setValue(std::clamp<int>(s.DaysAfter, 1, 10));
}

void TForm1::ControlsToSettings() {
    TSettings& s = State.Settings;
    for (const auto& [box, field] : Switches(*this))
        s.*field = box->isChecked() ? 1 : 0;
    s.DaysBefore = static_cast<std::int8_t>(SpinBefore->value());
    s.DaysAfter = static_cast<std::int8_t>(SpinAfter->value());
}

void TForm1::TabbedNotebook1Change(int) {
    if (LastPage_ == 1)
        ControlsToSettings();
}

bool TForm1::OptionsEventFilter(QObject* watched, QEvent* event) {
    // The tab bar's own arrow keys stop at the ends and leave Up and Down alone; here all
    // four wrap around.
    if (watched != TabbedNotebook1->tabBar() || event->type() != QEvent::KeyPress)
        return false;
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        return false;
    }
    const int count = TabbedNotebook1->count();
    TabbedNotebook1->setCurrentIndex((TabbedNotebook1->currentIndex() + step + count) % count);
    return true;
}

} // namespace furwatch
