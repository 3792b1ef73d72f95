// SPDX-License-Identifier: GPL-3.0-or-later
// Detection on a 1 MiB pair: the whole of DetectWiring (search, then the
// engine's confirmation) on a probe image, on a banked image with ambiguous
// lines and on a regular image that needs the backtracking search; and the
// search, the engine's confirmation and making a probe apart.

#include "banked_image.h"
#include "chip_pinouts.h"
#include "line_wiring.h"
#include "probe_image.h"
#include "reference_remap.h"
#include "wiring_detection.h"
#include "wiring_search.h"
#include "wiring_verification.h"

#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace romwire {
namespace {

constexpr const ChipPinout& Largest = ChipPinouts.back();

struct Pair {
    std::vector<std::uint8_t> Cpu;
    LineWiring Wiring;
    std::vector<std::uint8_t> Chip;
};

// `cpu` and its chip image on a board with all 28 lines shuffled.
Pair WiredPair(std::vector<std::uint8_t> cpu)
{
    std::mt19937 random(1);
    const LineWiring wiring = test::RandomWiring(Largest.AddressLineCount, random);
    auto chip = test::RemapByMeaning(cpu, wiring);
    return Pair{std::move(cpu), wiring, std::move(chip)};
}

// A0..A3 in a pattern where A0 looks like A2 and A3 without being
// exchangeable with them, under sixteen lines that select nothing: the
// search has to prove the difference.
std::vector<std::uint8_t> RegularImage()
{
    const char* pattern = "1110011101111011";
    std::vector<std::uint8_t> image(1048576);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = pattern[i & 15] == '1' ? 0xFF : 0x00;
    return image;
}

const Pair& ProbePair()
{
    static const Pair pair = WiredPair(MakeProbeImage(Largest.AddressLineCount, 1));
    return pair;
}

const Pair& BankedPair()
{
    // 256 KiB of code-like bytes and 0xFF runs, four times over.
    static const Pair pair = WiredPair(test::BankedImage(262144, 4, 60000, 0x3F, 2));
    return pair;
}

const Pair& RegularPair()
{
    static const Pair pair = WiredPair(RegularImage());
    return pair;
}

void Detect(benchmark::State& state, const Pair& pair, bool ambiguous)
{
    for (auto _ : state) {
        const WiringDetection found = DetectWiring(pair.Cpu, pair.Chip);
        if (!found || found->Ambiguous() != ambiguous)
            throw std::logic_error("unexpected detection outcome");
        benchmark::DoNotOptimize(found);
    }
}

void BM_DetectProbe1MiB(benchmark::State& state) { Detect(state, ProbePair(), false); }
void BM_DetectBanked1MiB(benchmark::State& state) { Detect(state, BankedPair(), true); }
void BM_DetectRegular1MiB(benchmark::State& state) { Detect(state, RegularPair(), true); }

void BM_SearchProbe1MiB(benchmark::State& state)
{
    const Pair& pair = ProbePair();
    const ImagePair images = ImagePair::Of(pair.Cpu, pair.Chip).Value();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindWiring(images));
}

void BM_ConfirmThroughEngine1MiB(benchmark::State& state)
{
    const Pair& pair = ProbePair();
    for (auto _ : state)
        if (VerifyWiring(pair.Cpu, pair.Wiring, pair.Chip))
            throw std::logic_error("the wiring does not verify");
}

void BM_MakeProbe1MiB(benchmark::State& state)
{
    std::uint64_t seed = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeProbeImage(Largest.AddressLineCount, ++seed));
}

#define ROMWIRE_DETECTION_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true)

ROMWIRE_DETECTION_BENCHMARK(BM_DetectProbe1MiB);
ROMWIRE_DETECTION_BENCHMARK(BM_DetectBanked1MiB);
ROMWIRE_DETECTION_BENCHMARK(BM_DetectRegular1MiB);
ROMWIRE_DETECTION_BENCHMARK(BM_SearchProbe1MiB);
ROMWIRE_DETECTION_BENCHMARK(BM_ConfirmThroughEngine1MiB);
ROMWIRE_DETECTION_BENCHMARK(BM_MakeProbe1MiB);

} // namespace
} // namespace romwire

BENCHMARK_MAIN();
