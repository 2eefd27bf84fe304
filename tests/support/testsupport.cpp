/*
 * Gives tests scratch folders, a scripted clock, file bytes and scoped changes of the environment.
 * The scoped objects undo their change in the destructor, so nested ones for the same variable
 * must end in reverse order. The time zone object is built on the environment one and calls tzset
 * after each change.
 */
#include "support/testsupport.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace furwatch::test {

TTempDir::TTempDir() {
    // mkdtemp replaces the six X characters in place, so the pattern holds the real path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "furwatch-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    Dir = pattern;
}

TTempDir::~TTempDir() {
    // Errors are collected here and dropped, because a destructor must not throw.
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(Dir, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::permissions(Dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Dir, ignored);
}

TEnvVar::TEnvVar(const char* name, const char* value) : Name(name) {
    // The old value is copied, since setenv may invalidate the pointer. An unset variable leaves
    // Old empty and is removed again at the end.
    if (const char* old = std::getenv(name))
        Old = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEnvVar::~TEnvVar() {
    if (Old)
        setenv(Name, Old->c_str(), 1);
    else
        unsetenv(Name);
}

TTimeZone::TTimeZone(const char* zone) {
    Variable.emplace("TZ", zone);
    tzset();
}

TTimeZone::~TTimeZone() {
    // The old TZ must be back before tzset reads it.
    Variable.reset();
    tzset();
}

TDateTime TScriptedClock::Now() {
    ++Readings;
    // A script of two moments a and b answers a, b, b; an empty one answers 0.
    if (!Script.empty()) {
        Last = Script.front();
        Script.pop_front();
    }
    return Last;
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    // A file that cannot be opened reads as no bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ListFileBytes(const std::vector<TPet>& pets) {
    std::vector<std::uint8_t> bytes;
    // The records follow one another in list order with nothing between them; an empty list gives
    // no bytes.
    for (const TPet& pet : pets) {
        const TPetRecord record = EncodePet(pet);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::vector<std::uint8_t> SettingsFileBytes(const TSettings& settings) {
    const TSettingsRecord record = EncodeSettings(settings);
    return {record.begin(), record.end()};
}

} // namespace furwatch::test
