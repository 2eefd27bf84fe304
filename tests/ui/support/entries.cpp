/*
 * Builds sample pets, list file bytes and window titles for the window tests.
 */
#include "support/entries.h"

#include "support/testsupport.h"

namespace furwatch::test {

TPet Pet(const std::string& name, TDateTime born, TPetStatus status, std::int16_t actual) {
    TPet pet;
    pet.Name = name;
    pet.Source = "Shop";
    pet.Status = status;
    pet.BirthDate = born;
    pet.Actual = actual;
    pet.Calc = 1;
    // Price counts cents and TaxRate tenths of a percent: 100 and 50 mean $1.00 at 5%, Rex's 150
    // and 55 mean $1.50 at 5.5%.
    pet.Price = 100;
    pet.TaxRate = 50;
    return pet;
}

TPet Rex() {
    TPet pet = Pet("Rex", EncodeDate(1995, 7, 4) + EncodeTime(9, 5, 7, 250), psAlive, 3);
    pet.Calc = 2;
    pet.Price = 150;
    pet.TaxRate = 55;
    return pet;
}

std::vector<std::uint8_t> TableBytes(const TState& state) {
    return ListFileBytes(ListEntries(state));
}

QString Title(const std::string& fileName) {
    return QStringLiteral("Furwatch - ") + QString::fromStdString(fileName);
}

} // namespace furwatch::test
