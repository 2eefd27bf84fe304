// Times two commands as whole processes in turn, A B A B ..., and prints the median ratio A/B
// of the pairs with its 95% interval, for the wall time, the processor time and the peak
// memory: a ratio pair by pair holds while the speed of a shared machine drifts. One pair
// runs first, uncounted.
// Usage: pairtime PAIRS LABEL -- A [ARG]... -- B [ARG]...
// Each command runs with its standard input, output and error on /dev/null; one that fails
// stops it.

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

struct TTimes {
    double Wall = 0; ///< seconds
    double Cpu = 0;  ///< user and system seconds
    double Peak = 0; ///< the peak resident memory, kB
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

TTimes RunOnce(std::vector<char*>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "pairtime: cannot run %s: %s\n", argv[0], std::strerror(error));
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "pairtime: %s failed\n", argv[0]);
        std::exit(1);
    }
    return {wall.count(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss)};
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median and the distribution-free 95% interval of the median (order statistics).
void Report(const char* what, std::vector<double> ratios, double medianA, double medianB,
            const char* unit) {
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    const std::size_t k = LowerRank(n);
    std::printf("  %-4s ratio %.3f (95%% interval %.3f to %.3f), medians %.3f %s and %.3f %s\n",
                what, Median(ratios), ratios[k - 1], ratios[n - k], medianA, unit, medianB, unit);
}

} // namespace

int main(int argc, char* argv[]) {
    const auto usage = [] {
        std::fputs("usage: pairtime PAIRS LABEL -- A [ARG]... -- B [ARG]...\n", stderr);
        return 2;
    };
    if (argc < 7 || std::strcmp(argv[3], "--") != 0)
        return usage();
    const int pairs = std::atoi(argv[1]);
    const char* label = argv[2];
    std::vector<char*> a;
    std::vector<char*> b;
    int i = 4;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        a.push_back(argv[i]);
    for (++i; i < argc; ++i)
        b.push_back(argv[i]);
    if (pairs < 1 || a.empty() || b.empty())
        return usage();
    a.push_back(nullptr);
    b.push_back(nullptr);

    RunOnce(a);
    RunOnce(b);
    std::vector<double> wallA, wallB, cpuA, cpuB, peakA, peakB, wallRatios, cpuRatios, peakRatios;
    for (int pair = 0; pair < pairs; ++pair) {
        const TTimes ta = RunOnce(a);
        const TTimes tb = RunOnce(b);
        wallA.push_back(ta.Wall);
        wallB.push_back(tb.Wall);
        cpuA.push_back(ta.Cpu);
        cpuB.push_back(tb.Cpu);
        peakA.push_back(ta.Peak);
        peakB.push_back(tb.Peak);
        wallRatios.push_back(ta.Wall / tb.Wall);
        peakRatios.push_back(ta.Peak / tb.Peak);
        // The kernel counts processor time in ticks for short runs; a run of none stays out.
        if (tb.Cpu > 0)
            cpuRatios.push_back(ta.Cpu / tb.Cpu);
    }
    std::printf("%s, over %d pairs:\n", label, pairs);
    Report("wall", wallRatios, Median(wallA) * 1e3, Median(wallB) * 1e3, "ms");
    if (!cpuRatios.empty())
        Report("cpu", cpuRatios, Median(cpuA) * 1e3, Median(cpuB) * 1e3, "ms");
    Report("peak", peakRatios, Median(peakA), Median(peakB), "kB");
    return 0;
}
