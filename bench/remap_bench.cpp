// SPDX-License-Identifier: GPL-3.0-or-later
// The remap of one `romwire-cli remap` in process: a 1 MiB image with all
// 28 pins crossed, through the one-pass plan, against a baseline in the same
// run: a scatter through a precomputed 1M-entry address array and a
// 256-entry byte table, which moves each byte once and computes nothing.
// Prints the ratio of the medians.

#include "chip_pinouts.h"
#include "median_reporter.h"
#include "pin_wiring.h"
#include "remap_plan.h"
#include "wiring_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace romwire;

constexpr std::size_t ImageSize = 1048576;
constexpr int Repetitions = 15;

const std::vector<std::uint8_t>& Image()
{
    static const std::vector<std::uint8_t> image = [] {
        std::mt19937 random(7);
        std::vector<std::uint8_t> bytes(ImageSize);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        return bytes;
    }();
    return image;
}

const LineWiring& Crossed()
{
    static const LineWiring choices = ChoicesOf(ReadWiringFile(ROMWIRE_CROSSED_WIRING), ChipPinouts.back());
    return choices;
}

void PlanRemap(benchmark::State& state)
{
    for (auto _ : state) {
        const RemapPlan plan(Crossed());
        std::vector<std::uint8_t> out = plan.Remap(Image());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(ImageSize));
}

void ScatterBaseline(benchmark::State& state)
{
    const RemapPlan plan(Crossed());
    std::vector<std::uint32_t> target(ImageSize);
    for (std::size_t a = 0; a < ImageSize; ++a)
        target[a] = plan.TargetOf(a);
    std::uint8_t table[256];
    for (unsigned v = 0; v < 256; ++v)
        table[v] = plan.ByteOf(std::uint8_t(v));
    const std::uint8_t* in = Image().data();
    for (auto _ : state) {
        std::vector<std::uint8_t> out(ImageSize, 0);
        for (std::size_t a = 0; a < ImageSize; ++a)
            out[target[a]] = table[in[a]];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(ImageSize));
}

BENCHMARK(PlanRemap)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(ScatterBaseline)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto plan = reporter.Medians.find("PlanRemap");
    const auto baseline = reporter.Medians.find("ScatterBaseline");
    if (plan != reporter.Medians.end() && baseline != reporter.Medians.end())
        std::printf("\nMedians of %d repetitions, 1048576 bytes, 28 pins crossed:\n"
                    "plan remap %.3f ms = %.2f x scatter baseline %.3f ms (target: at most 2)\n",
                    Repetitions, plan->second, plan->second / baseline->second, baseline->second);
    return 0;
}
