// Two programs run in turn, A B A B ..., each as a whole process: the wall time and the peak
// memory of every run, and their ratio A/B pair by pair, so that a drift of the machine's
// speed moves both sides of a pair alike. Prints each ratio's median with the 95% interval
// of that median (from the order statistics, which assume nothing of the distribution).
//
//   pair_timing PAIRS PROGRAM_A [ARG ...] -- PROGRAM_B [ARG ...]
//
// One run of each, not counted, comes first. What the programs print is thrown away.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct TRun {
    double WallMs = 0;
    double PeakMiB = 0;
};

TRun RunOnce(std::vector<char*>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "pair_timing: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "pair_timing: %s failed\n", argv[0]);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The ranks (1-based) of the order statistics around the median that hold it with at least
// 95% probability: the largest k with P(B < k) <= 2.5% for B binomial (n, 1/2).
std::size_t LowerRank(std::size_t n) {
    double below = 0; // P(B <= j - 1)
    std::size_t k = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const double p = std::exp(std::lgamma(double(n) + 1) - std::lgamma(double(j) + 1) -
                                  std::lgamma(double(n - j) + 1) - double(n) * std::log(2.0));
        if (below + p > 0.025)
            break;
        below += p;
        k = j + 1;
    }
    return std::max<std::size_t>(k, 1);
}

void PrintRatio(const char* name, std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    const std::size_t k = LowerRank(n);
    std::printf("%s A/B: median %.3f, 95%% interval %.3f to %.3f (%zu pairs)\n", name,
                Median(ratios), ratios[k - 1], ratios[n - k], n);
}

} // namespace

int main(int argc, char* argv[]) {
    int separator = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            separator = i;
            break;
        }
    }
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (pairs < 1 || separator < 3 || separator + 1 >= argc) {
        std::fputs("usage: pair_timing PAIRS PROGRAM_A [ARG ...] -- PROGRAM_B [ARG ...]\n", stderr);
        return 2;
    }
    std::vector<char*> a(argv + 2, argv + separator);
    a.push_back(nullptr);
    std::vector<char*> b(argv + separator + 1, argv + argc);
    b.push_back(nullptr);

    RunOnce(a);
    RunOnce(b);
    std::vector<double> wallA, wallB, peakA, peakB, wall, peak;
    for (int i = 0; i < pairs; ++i) {
        const TRun runA = RunOnce(a);
        const TRun runB = RunOnce(b);
        wallA.push_back(runA.WallMs);
        wallB.push_back(runB.WallMs);
        peakA.push_back(runA.PeakMiB);
        peakB.push_back(runB.PeakMiB);
        wall.push_back(runA.WallMs / runB.WallMs);
        peak.push_back(runA.PeakMiB / runB.PeakMiB);
    }
    std::printf("A: wall median %.1f ms, peak median %.1f MiB\n", Median(wallA), Median(peakA));
    std::printf("B: wall median %.1f ms, peak median %.1f MiB\n", Median(wallB), Median(peakB));
    PrintRatio("wall", wall);
    PrintRatio("peak", peak);
    return 0;
}
