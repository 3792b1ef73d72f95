// The engine's passes for one 1 MiB image with a 28-pin wiring, the work
// that one `romwire-cli remap` does: the whole command should cost little
// more than this.

#include "remap_session.h"
#include "wiring.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>

#include <unistd.h>

namespace {

using namespace romwire;

constexpr std::int32_t ImageSize = 1048576;

// A shuffled one-to-one wiring of all 28 address and data pins.
Wiring AllPinsShuffled()
{
    std::mt19937 random(42);
    std::vector<int> address(AddressLineLimit);
    std::vector<int> data(DataLineLimit);
    std::iota(address.begin(), address.end(), 0);
    std::iota(data.begin(), data.end(), 0);
    std::shuffle(address.begin(), address.end(), random);
    std::shuffle(data.begin(), data.end(), random);
    Wiring wiring;
    for (int s = 0; s < AddressPinSlotCount; ++s)
        wiring.Connect(PinOf(AddressPinSlot{s}), {LineKind::Address, address[std::size_t(s)]});
    for (int s = 0; s < DataPinSlotCount; ++s)
        wiring.Connect(PinOf(DataPinSlot{s}), {LineKind::Data, data[std::size_t(s)]});
    return wiring;
}

class Files {
public:
    Files() : folder_(std::filesystem::temp_directory_path() / ("romwire-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder_);
        std::mt19937 random(7);
        std::vector<char> bytes(ImageSize);
        for (char& b : bytes)
            b = static_cast<char>(random());
        std::ofstream(Input(), std::ios::binary).write(bytes.data(), ImageSize);
    }
    ~Files() { std::filesystem::remove_all(folder_); }
    std::filesystem::path Input() const { return folder_ / "image.bin"; }
    std::filesystem::path Output() const { return folder_ / "chip.bin"; }

private:
    std::filesystem::path folder_;
};

// A new session each time, as each run of the program starts with one: its
// tables are allocated and touched for the first time inside the loop.
void WholeRemap(benchmark::State& state)
{
    const Files files;
    const Wiring wiring = AllPinsShuffled();
    NoProgress quiet;
    for (auto _ : state) {
        RemapSession session;
        session.LoadImage(files.Input());
        session.BuildBitTables(quiet);
        ApplyWiring(wiring, session);
        session.BuildOutput(quiet);
        session.WriteOutput(files.Output());
        benchmark::DoNotOptimize(session.OutputSize());
    }
    state.SetBytesProcessed(state.iterations() * ImageSize);
}
BENCHMARK(WholeRemap)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
