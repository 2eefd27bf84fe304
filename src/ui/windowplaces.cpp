#include "ui/windowplaces.h"

#include <QWidget>

#include <cassert>
#include <cstring>

namespace furwatch {

namespace {

// Left, top, width, height in the parent's client area.
constexpr TPlace MainWindowTable[] = {
    {"MainWindow", {0, 0, 508, 313}},
    {"Notebook", {0, 0, 508, 313}},
    // "Pet List": the grid, the status line (each label inside its lowered bevel) and two
    // rows of buttons.
    {"PetGrid", {0, 0, 478, 169}},
    {"PetCountBevel", {0, 184, 138, 15}},
    {"PetCountLabel", {2, 185, 134, 13}},
    {"ExtendedTotalBevel", {138, 184, 58, 15}},
    {"ExtendedTotalLabel", {139, 185, 56, 13}},
    {"TaxTotalBevel", {196, 184, 58, 15}},
    {"TaxTotalLabel", {197, 185, 56, 13}},
    {"GrandTotalBevel", {254, 184, 58, 15}},
    {"GrandTotalLabel", {255, 185, 56, 13}},
    {"CellReadoutBevel", {312, 184, 40, 15}},
    {"CellReadoutLabel", {313, 185, 38, 13}},
    {"DateBevel", {352, 184, 57, 15}},
    {"DateLabel", {353, 185, 55, 13}},
    {"TimeBevel", {409, 184, 77, 15}},
    {"TimeLabel", {410, 185, 75, 13}},
    {"AddButton", {0, 206, 160, 33}},
    {"EditButton", {163, 206, 160, 33}},
    {"TestButton", {326, 206, 160, 33}},
    {"NewButton", {0, 242, 160, 33}},
    {"OpenButton", {163, 242, 160, 33}},
    {"SaveButton", {326, 242, 160, 33}},
    // "Reminder Options".
    {"GeneralOptionsGroup", {16, 12, 225, 108}},
    {"TestOnLoadBox", {14, 22, 200, 22}},
    {"SkipDeadPetsBox", {14, 50, 200, 22}},
    {"TimeAlarmBox", {14, 78, 200, 22}},
    {"LoadingOptionsGroup", {259, 12, 225, 108}},
    {"AdvanceRemindersBox", {14, 22, 200, 22}},
    {"SameDayRemindersBox", {14, 50, 200, 22}},
    {"BelatedRemindersBox", {14, 78, 200, 22}},
    {"DaysBeforeLabel", {32, 136, 100, 14}},
    {"DaysBeforeSpin", {32, 154, 56, 24}},
    {"DaysAfterLabel", {275, 136, 100, 14}},
    {"DaysAfterSpin", {275, 154, 56, 24}},
    // "Blank Page"; the label's size is fixed, since measuring its text would load the font.
    {"BlankPageLabel", {16, 16, 300, 16}},
};

// A quantity box holds "10000" whole in the dialog's bold face: its text field needs 22
// pixels more than a 40-pixel box gives. Calc moves right by as much, and the quantity
// group, the column right of it and the dialog widen by both boxes' growth.
constexpr int QuantityGrowth = 22;
constexpr int ColumnShift = 2 * QuantityGrowth;

constexpr TPlace EditDialogTable[] = {
    {"PetEditDialog", {0, 0, 335 + ColumnShift, 179}},
    {"NameGroup", {8, 0, 129, 57}},
    {"NameEdit", {8, 21, 113, 20}},
    {"SourceGroup", {8, 57, 129, 57}},
    {"SourceEdit", {8, 21, 113, 20}},
    {"QuantityGroup", {8, 114, 129 + ColumnShift, 59}},
    // The labels' sizes are fixed, so the hidden dialog measures nothing.
    {"ActualLabel", {8, 14, 52, 13}},
    {"CalcLabel", {64 + QuantityGrowth, 14, 52, 13}},
    {"ActualEdit", {8, 27, 40 + QuantityGrowth, 22}},
    {"CalcEdit", {64 + QuantityGrowth, 27, 40 + QuantityGrowth, 22}},
    {"BirthDateGroup", {144 + ColumnShift, 0, 97, 49}},
    {"DateEdit", {8, 16, 81, 20}},
    {"BirthTimeGroup", {144 + ColumnShift, 49, 97, 49}},
    {"TimeEdit", {8, 16, 81, 20}},
    {"PriceGroup", {144 + ColumnShift, 98, 182, 75}},
    {"PriceLabel", {7, 14, 80, 13}},
    {"TaxRateLabel", {95, 14, 80, 13}},
    {"PriceEdit", {8, 27, 57, 20}},
    {"PriceSpin", {67, 27, 19, 20}},
    {"TaxRateEdit", {96, 27, 57, 20}},
    {"TaxRateSpin", {155, 27, 19, 20}},
    {"StatusCombo", {249 + ColumnShift, 74, 75, 21}},
    {"OkButton", {249 + ColumnShift, 8, 77, 27}},
    {"CancelButton", {249 + ColumnShift, 40, 77, 27}},
};

} // namespace

std::span<const TPlace> MainWindowPlaces() {
    return MainWindowTable;
}

std::span<const TPlace> EditDialogPlaces() {
    return EditDialogTable;
}

QRect PlaceOf(const char* objectName, std::span<const TPlace> places) {
    for (const TPlace& place : places) {
        if (std::strcmp(place.ObjectName, objectName) == 0)
            return place.Rect;
    }
    assert(!"a control without a place");
    return {};
}

void Place(QWidget& widget, const char* objectName, std::span<const TPlace> places) {
    widget.setObjectName(QLatin1String(objectName));
    widget.setGeometry(PlaceOf(objectName, places));
}

} // namespace furwatch
