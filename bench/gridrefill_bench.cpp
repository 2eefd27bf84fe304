// The grid's refill of a full table in the real main window, headless: the model's update
// and the views' bookkeeping, the paint excluded; the paint that follows on its own.

#include "core/pettable.h"
#include "support/find.h"
#include "ui/boxes.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace furwatch {
namespace {

// Start-up needs no box; a box here would only stop the measurement.
class TSilentBoxes final : public TBoxes {
public:
    void ShowMessage(const QString&, TOpening) override {}
    void ShowError(const QString&) override {}
    TAnswer AskWarning(const QString&) override { return TAnswer::Cancel; }
    TAnswer AskWarningYesNo(const QString&) override { return TAnswer::No; }
    TAnswer AskWarningDefaultNo(const QString&) override { return TAnswer::No; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void ShowAbout(const QString&, const QString&) override {}
    TListFileChoice ChooseListFile(QWidget*, const TListFileRequest& request) override {
        return {.Path = std::nullopt, .Folder = request.Folder};
    }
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
        : Clock(EncodeDate(2000, 3, 15)),
          Window(Boxes, Clock, HostFileSystem(), TDateTimeForm{}, SettingsPath()) {
        Window.Start({});
        Window.show();
        QApplication::processEvents();
        FillTable(Table(), 0);
        Window.RefreshGrid();
        QApplication::processEvents();
    }
    std::string SettingsPath() const { return Dir.filePath("pet.dat").toStdString(); }
    TState& Table() { return Window.Document().TableForTests(); }
    bool ShowsWholeTable() const { return test::GridRows(Window) == MaxPets + 1; }

    QTemporaryDir Dir;
    TSilentBoxes Boxes;
    TFixedClock Clock;
    TMainWindow Window;
};

// Every entry of one table for the same entry of the other.
void SwapEntries(TState& one, TState& other) {
    for (int i = 1; i <= MaxPets; ++i)
        std::swap(one.Pets[i], other.Pets[i]);
}

// The same table again: nothing to tell the view.
void RefillSameTable(benchmark::State& run) {
    TBench bench;
    for (auto _ : run)
        bench.Window.RefreshGrid();
    if (!bench.ShowsWholeTable())
        run.SkipWithError("the grid does not show the whole table");
}
BENCHMARK(RefillSameTable)->Unit(benchmark::kMicrosecond);

// Two tables in turn, so that every cell's text changes on every call.
void RefillChangedTable(benchmark::State& run) {
    TBench bench;
    TState other;
    FillTable(other, 1);
    for (auto _ : run) {
        run.PauseTiming();
        SwapEntries(bench.Table(), other);
        run.ResumeTiming();
        bench.Window.RefreshGrid();
    }
}
BENCHMARK(RefillChangedTable)->Unit(benchmark::kMicrosecond);

// From 199 entries to 200: one row inserted.
void RefillOneEntryAdded(benchmark::State& run) {
    TBench bench;
    for (auto _ : run) {
        run.PauseTiming();
        bench.Table().PetCount = MaxPets - 1;
        bench.Window.RefreshGrid();
        bench.Table().PetCount = MaxPets;
        run.ResumeTiming();
        bench.Window.RefreshGrid();
    }
    if (!bench.ShowsWholeTable())
        run.SkipWithError("the grid does not show the whole table");
}
BENCHMARK(RefillOneEntryAdded)->Unit(benchmark::kMicrosecond);

// From one entry to the full table, then back.
void RefillGrowAndShrink(benchmark::State& run) {
    TBench bench;
    for (auto _ : run) {
        bench.Table().PetCount = MaxPets;
        bench.Window.RefreshGrid();
        bench.Table().PetCount = 1;
        bench.Window.RefreshGrid();
    }
}
BENCHMARK(RefillGrowAndShrink)->Unit(benchmark::kMicrosecond);

// The repaint of the grid after every cell changed, the refill itself not timed.
void PaintAfterRefill(benchmark::State& run) {
    TBench bench;
    TState other;
    FillTable(other, 1);
    QWidget* cells = test::Grid(bench.Window)->viewport();
    for (auto _ : run) {
        run.PauseTiming();
        SwapEntries(bench.Table(), other);
        bench.Window.RefreshGrid();
        run.ResumeTiming();
        cells->repaint();
    }
}
BENCHMARK(PaintAfterRefill)->Unit(benchmark::kMicrosecond);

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
