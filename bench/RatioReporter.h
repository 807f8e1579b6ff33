#pragma once
// Console output of Google Benchmark plus the CPU time of every run, so that a bench can print how a
// path compares with its baseline measured in the same run (the machine's load cancels out).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tumbleroo::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median (reported after the single runs) is kept.
        for (const auto& run : runs)
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                mSeconds[run.run_name.str()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // "<measured> / <baseline> = 0.42x": time of `measured` over time of `baseline`.
    void PrintRatio(const std::string& measured, const std::string& baseline) {
        auto m = mSeconds.find(measured), b = mSeconds.find(baseline);
        if (m == mSeconds.end() || b == mSeconds.end() || !(b->second > 0)) return;
        std::printf("%-34s / %-34s = %.2fx time\n", measured.c_str(), baseline.c_str(),
                    m->second / b->second);
    }

private:
    std::map<std::string, double> mSeconds;
};

// The whole main of a bench: runs what the command line selects, then prints each
// {measured, baseline} ratio.
inline int RunWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [measured, baseline] : ratios) reporter.PrintRatio(measured, baseline);
    benchmark::Shutdown();
    return 0;
}

}  // namespace tumbleroo::bench
