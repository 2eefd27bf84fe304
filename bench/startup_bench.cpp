// Start-up and end of `furwatch test` (headless, nothing to remind) against a bare Qt
// program of the main window's shape and faces that quits at once: wall time and peak
// memory of each run. Compare the medians, e.g. with --benchmark_repetitions=40
// --benchmark_enable_random_interleaving=true.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

void RunOnce(benchmark::State& state, const char* program, const char* argument) {
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        state.SkipWithError("cannot start the program");
        return;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("the program failed");
    state.counters["PeakKiB"] += static_cast<double>(usage.ru_maxrss);
}

void Finish(benchmark::State& state) {
    state.counters["PeakKiB"] =
        benchmark::Counter(state.counters["PeakKiB"], benchmark::Counter::kAvgIterations);
}

void BM_BareQtWindow(benchmark::State& state) {
    for (auto _ : state)
        RunOnce(state, FURWATCH_BARE_WINDOW_PATH, nullptr);
    Finish(state);
}
BENCHMARK(BM_BareQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FurwatchTest(benchmark::State& state) {
    for (auto _ : state)
        RunOnce(state, FURWATCH_APP_PATH, "test");
    Finish(state);
}
BENCHMARK(BM_FurwatchTest)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // An empty folder: no "pet.dat", so the test on loading is off and nothing is written.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("furwatch-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return 0;
}
