// SPDX-License-Identifier: GPL-3.0-or-later
// Engine passes on a 1048576-byte image against plain memory baselines.
// Prints each pass's median time as a ratio to its baseline, and the peak
// memory of one load, build and output before anything else is allocated.

#include "median_reporter.h"
#include "remap_session.h"
#include "table_memory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using romwire::AddressLineLimit;
using romwire::DataLineLimit;
using romwire::RemapSession;

constexpr std::int32_t ImageSize = 1048576;
constexpr std::size_t TableBytes = std::size_t(ImageSize) * 112;

std::filesystem::path ImagePath()
{
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / ("romwire-bench-" + std::to_string(::getpid()) + ".bin");
        std::vector<char> bytes(ImageSize);
        std::mt19937 random(1);
        for (auto& b : bytes)
            b = static_cast<char>(random());
        std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return p;
    }();
    return path;
}

// One session, loaded once, shared by the benchmarks that need tables.
RemapSession& LoadedSession()
{
    static RemapSession* session = [] {
        auto* s = new RemapSession;
        s->LoadImage(ImagePath());
        romwire::NoProgress sink;
        s->BuildBitTables(sink);
        return s;
    }();
    return *session;
}

void BuildBitTables(benchmark::State& state)
{
    RemapSession session;
    session.LoadImage(ImagePath());
    romwire::NoProgress sink;
    session.BuildBitTables(sink); // first touch of the tables' memory
    for (auto _ : state) {
        session.BuildBitTables(sink);
        benchmark::ClobberMemory();
    }
}

// The baselines write 0x01, a cell's value: on some machines whole lines of
// zeros are written far faster than any other data, which no table is.
constexpr int FillByte = 1;

// A new session each time: the tables' memory is fresh, as on a first load.
void BuildBitTablesFresh(benchmark::State& state)
{
    romwire::NoProgress sink;
    for (auto _ : state) {
        RemapSession session;
        session.LoadImage(ImagePath());
        session.BuildBitTables(sink);
        benchmark::ClobberMemory();
    }
}

// The memsets fill memory of the tables' own kind, huge pages where the OS
// offers them, so that the ratios compare the passes and not the pages.
void MemsetWarm(benchmark::State& state)
{
    const romwire::TableMemory block(TableBytes);
    std::memset(block.Cells(), FillByte, TableBytes);
    for (auto _ : state) {
        std::memset(block.Cells(), FillByte, TableBytes);
        benchmark::DoNotOptimize(block.Cells());
        benchmark::ClobberMemory();
    }
}

void MemsetFresh(benchmark::State& state)
{
    for (auto _ : state) {
        const romwire::TableMemory block(TableBytes);
        benchmark::DoNotOptimize(block.Cells()); // keeps the allocation from being folded away
        std::memset(block.Cells(), FillByte, TableBytes);
        benchmark::DoNotOptimize(block.Cells());
        benchmark::ClobberMemory();
    }
}

void BuildOutput(benchmark::State& state)
{
    RemapSession& session = LoadedSession();
    romwire::NoProgress sink;
    for (auto _ : state) {
        session.BuildOutput(sink);
        benchmark::ClobberMemory();
    }
}

// Reads the cells that BuildOutput reads, a cell per data line and per
// address line in each row, from a copy laid out as the working tables are.
void ReadCells(benchmark::State& state)
{
    RemapSession& session = LoadedSession();
    std::vector<std::int16_t> data(std::size_t(ImageSize) * DataLineLimit),
        address(std::size_t(ImageSize) * AddressLineLimit);
    for (std::int32_t r = 0; r < ImageSize; ++r) {
        for (int j = 0; j < DataLineLimit; ++j)
            data[std::size_t(r) * DataLineLimit + std::size_t(j)] = session.RemappedDataBits(j, r + 1);
        for (int j = 0; j < AddressLineLimit; ++j)
            address[std::size_t(r) * AddressLineLimit + std::size_t(j)] = session.RemappedAddressBits(j, r);
    }
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (std::int16_t cell : data)
            sum += std::uint16_t(cell);
        for (std::int16_t cell : address)
            sum += std::uint16_t(cell);
        benchmark::DoNotOptimize(sum);
    }
}

void ReassignAddressPin(benchmark::State& state)
{
    RemapSession& session = LoadedSession();
    int line = 0;
    for (auto _ : state) {
        session.ReassignAddressPin(romwire::AddressPinSlot{11}, line);
        line ^= 1; // alternate, so that every call writes a changed column
        benchmark::ClobberMemory();
    }
    session.ReassignAddressPin(romwire::AddressPinSlot{11}, 0);
}

void ReassignDataPin(benchmark::State& state)
{
    RemapSession& session = LoadedSession();
    int line = 0;
    for (auto _ : state) {
        session.ReassignDataPin(romwire::DataPinSlot{0}, line);
        line ^= 1;
        benchmark::ClobberMemory();
    }
    session.ReassignDataPin(romwire::DataPinSlot{0}, 0);
}

constexpr int Repetitions = 9;

BENCHMARK(BuildBitTables)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(BuildBitTablesFresh)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(MemsetWarm)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(MemsetFresh)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(BuildOutput)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(ReadCells)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(ReassignAddressPin)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(ReassignDataPin)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();

double PeakMemoryMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    // Peak memory first, while nothing but one session's work is allocated.
    const double before = PeakMemoryMiB();
    {
        RemapSession session;
        session.LoadImage(ImagePath());
        romwire::NoProgress sink;
        session.BuildBitTables(sink);
        session.BuildOutput(sink);
        const auto out = std::filesystem::temp_directory_path() / ("romwire-bench-out-" + std::to_string(::getpid()));
        session.WriteOutput(out);
        std::filesystem::remove(out);
    }
    const double peak = PeakMemoryMiB();

    benchmark::Initialize(&argc, argv);
    romwire::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(ImagePath());

    auto ratio = [&](const char* pass, const char* baseline) {
        const auto p = reporter.Medians.find(pass), b = reporter.Medians.find(baseline);
        if (p != reporter.Medians.end() && b != reporter.Medians.end())
            std::printf("%-20s %8.2f ms  = %5.2f x %s (%.2f ms)\n", pass, p->second, p->second / b->second, baseline,
                        b->second);
    };
    std::printf("\nMedians of %d repetitions, 1048576-byte image:\n", Repetitions);
    ratio("BuildBitTables", "MemsetWarm");
    ratio("BuildBitTablesFresh", "MemsetFresh");
    ratio("BuildOutput", "ReadCells");
    for (const char* pass : {"ReassignAddressPin", "ReassignDataPin"})
        if (const auto p = reporter.Medians.find(pass); p != reporter.Medians.end())
            std::printf("%-20s %8.2f ms\n", pass, p->second);
    std::printf("Peak memory of load, build and output: %.1f MiB (%.1f MiB before)\n", peak, before);
    return 0;
}
