// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A console reporter for the benchmarks that also remembers each median, so
// that a benchmark can print its ratio to a baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace romwire::bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                Medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Median real time by benchmark name, in the benchmark's unit.
    std::map<std::string, double> Medians;
};

} // namespace romwire::bench
