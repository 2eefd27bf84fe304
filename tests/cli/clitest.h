#pragma once
// Helpers of the furwatch-cli tests: running a command line in-process and writing small
// list and settings files.

#include "cli/cli.h"
#include "core/datetime.h"
#include "core/pet.h"
#include "core/settings.h"
#include "linkedmodules.h"
#include "support/testsupport.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace furwatch::cli::test {

struct TRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

/// Runs `args` on the host's files, at the time of `clock` (the host's when none is given).
inline TRun RunLine(const std::vector<std::string>& args, TClock* clock = nullptr,
                    TFileSystem& fs = HostFileSystem()) {
    std::ostringstream out;
    std::ostringstream err;
    TSystemClock host;
    TRun run;
    TLinkedModules modules;
    run.Code = RunCli(args, out, err, fs, clock ? *clock : host, &modules);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

using furwatch::test::At;

inline TPet Pet(const std::string& name, TDateTime birth, TPetStatus status = psAlive,
                std::int16_t actual = 1) {
    TPet pet;
    pet.Name = name;
    pet.Source = "Shop";
    pet.Status = status;
    pet.BirthDate = birth;
    pet.Actual = actual;
    pet.Calc = 1;
    pet.Price = 150;
    pet.TaxRate = 55;
    return pet;
}

inline void WritePets(const std::string& path, const std::vector<TPet>& pets) {
    furwatch::test::WriteAll(path, furwatch::test::ListFileBytes(pets));
}

inline void WriteSettings(const std::string& path, const TSettings& settings) {
    furwatch::test::WriteAll(path, furwatch::test::SettingsFileBytes(settings));
}

/// Settings that record `list` as the list file, every option off.
inline TSettings Recording(const std::string& list) {
    TSettings settings = FirstRunSettings();
    settings.FileName = list;
    return settings;
}

/// Makes `dir` the working directory until the object goes.
class TWorkingDir {
public:
    explicit TWorkingDir(const std::string& dir) : Before(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~TWorkingDir() { std::filesystem::current_path(Before); }
    TWorkingDir(const TWorkingDir&) = delete;
    TWorkingDir& operator=(const TWorkingDir&) = delete;

private:
    std::filesystem::path Before;
};

} // namespace furwatch::cli::test
