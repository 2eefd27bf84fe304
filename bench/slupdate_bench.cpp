// SLUpdate of a full table into the real grid of the main window, headless.

#include "core/pettable.h"
#include "ui/boxes.h"
#include "ui/petdb.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace furwatch {
namespace {

// Start-up needs no box; a box here would only stop the measurement.
class TSilentBoxes final : public TBoxes {
public:
    void ShowMessage(const QString&) override {}
    void ShowError(const QString&) override {}
    TAnswer AskWarning(const QString&) override { return TAnswer::Cancel; }
};

void FillTable(TState& state, int variant) {
    for (int i = 1; i <= MaxPets; ++i) {
        TPet& pet = state.Pets.Give(i);
        pet.Name = "Pet number " + std::to_string(i + variant);
        pet.Source = "Wuffle's Pets";
        pet.Status = static_cast<TPetStatus>((i + variant) % 3);
        pet.BirthDate = EncodeDate(1990 + i % 10, 1 + i % 12, 1 + i % 28) +
                        EncodeTime(i % 24, (i + variant) % 60, i % 60, 0);
        pet.Actual = static_cast<std::int16_t>(1 + (i + variant) % 5);
        pet.Calc = pet.Actual;
        pet.Price = static_cast<std::int16_t>(150 * i + variant);
        pet.TaxRate = static_cast<std::int16_t>((i + variant) % 101);
    }
    state.PetCount = MaxPets;
}

struct TBench {
    TBench()
        : Clock(EncodeDate(2000, 3, 15)), Form1(Boxes, Clock, TDateTimeForm{}, SettingsPath()) {
        Form1.show();
        QApplication::processEvents();
    }
    std::string SettingsPath() const { return Dir.filePath("pet.dat").toStdString(); }

    QTemporaryDir Dir;
    TSilentBoxes Boxes;
    TFixedClock Clock;
    TForm1 Form1;
};

// Every entry of one table for the same entry of the other.
void SwapEntries(TState& one, TState& other) {
    for (int i = 1; i <= MaxPets; ++i)
        std::swap(one.Pets[i], other.Pets[i]);
}

// The same table again: every cell is written with the text it already holds.
void SLUpdateSameTable(benchmark::State& run) {
    TBench bench;
    FillTable(bench.Form1.State, 0);
    bench.Form1.SLUpdate();
    for (auto _ : run)
        bench.Form1.SLUpdate();
    if (bench.Form1.PDB->rowCount() != MaxPets + 1)
        run.SkipWithError("the grid does not show the whole table");
}
BENCHMARK(SLUpdateSameTable)->Unit(benchmark::kMicrosecond);

// Two tables in turn, so that every cell's text changes on every call.
void SLUpdateChangedTable(benchmark::State& run) {
    TBench bench;
    TState other;
    FillTable(bench.Form1.State, 0);
    FillTable(other, 1);
    bench.Form1.SLUpdate();
    for (auto _ : run) {
        run.PauseTiming();
        SwapEntries(bench.Form1.State, other);
        run.ResumeTiming();
        bench.Form1.SLUpdate();
    }
}
BENCHMARK(SLUpdateChangedTable)->Unit(benchmark::kMicrosecond);

// From the start-up grid of two rows to the full table, then back.
void SLUpdateGrowAndShrink(benchmark::State& run) {
    TBench bench;
    FillTable(bench.Form1.State, 0);
    for (auto _ : run) {
        bench.Form1.State.PetCount = MaxPets;
        bench.Form1.SLUpdate();
        bench.Form1.State.PetCount = 1;
        bench.Form1.SLUpdate();
    }
}
BENCHMARK(SLUpdateGrowAndShrink)->Unit(benchmark::kMicrosecond);

// SLUpdate and the repaint of the grid that follows it.
void SLUpdateAndRepaint(benchmark::State& run) {
    TBench bench;
    TState other;
    FillTable(bench.Form1.State, 0);
    FillTable(other, 1);
    bench.Form1.SLUpdate();
    for (auto _ : run) {
        SwapEntries(bench.Form1.State, other);
        bench.Form1.SLUpdate();
        bench.Form1.PDB->viewport()->repaint();
    }
}
BENCHMARK(SLUpdateAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace furwatch

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
