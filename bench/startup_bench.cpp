// Start-up and end of `furwatch test` (headless, nothing to remind) against a bare Qt
// program that opens one window and quits at once.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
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
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("the program failed");
}

void BM_BareQtWindow(benchmark::State& state) {
    for (auto _ : state)
        RunOnce(state, FURWATCH_BARE_WINDOW_PATH, nullptr);
}
BENCHMARK(BM_BareQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FurwatchTest(benchmark::State& state) {
    for (auto _ : state)
        RunOnce(state, FURWATCH_APP_PATH, "test");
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
