// Loading and saving a full list of 200 entries.

#include "core/pettable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace furwatch {
namespace {

/// A folder holding a full list file, removed at the end.
class TBenchFolder {
public:
    TBenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "furwatch-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        Path = pattern;
        State.Settings.FileName = Path + "/list.pet";
        for (int k = 1; k <= MaxPets; ++k) {
            TPet& pet = State.Pets.Give(k);
            pet.Name = "Hamster " + std::to_string(k);
            pet.Source = "Wuffle's Pets";
            pet.Status = psAlive;
            pet.BirthDate = 730120.5 + k;
            pet.Actual = pet.Calc = static_cast<std::int16_t>(k % 7 + 1);
            pet.Price = static_cast<std::int16_t>(150 + k);
            pet.TaxRate = 55;
        }
        State.PetCount = MaxPets;
        SavePets(State, HostFileSystem());
    }
    ~TBenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::string Path;
    TState State;
};

void LoadPets200(benchmark::State& bench) {
    TBenchFolder folder;
    TState state;
    for (auto _ : bench) {
        LoadPets(state, folder.State.Settings.FileName, HostFileSystem());
        benchmark::DoNotOptimize(state.PetCount);
    }
    bench.SetBytesProcessed(bench.iterations() * MaxPets *
                            static_cast<std::int64_t>(PetRecordSize));
}
BENCHMARK(LoadPets200);

// Each save syncs the file to disk, so this measures the medium as much as the code.
void SavePets200(benchmark::State& bench) {
    TBenchFolder folder;
    for (auto _ : bench) {
        folder.State.Modified = true;
        SavePets(folder.State, HostFileSystem());
    }
    bench.SetBytesProcessed(bench.iterations() * MaxPets *
                            static_cast<std::int64_t>(PetRecordSize));
}
BENCHMARK(SavePets200);

} // namespace
} // namespace furwatch

BENCHMARK_MAIN();
