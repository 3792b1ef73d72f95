#include "probe_image.h"

#include "chip_pinouts.h"

#include "reference_remap.h"
#include "wiring_detection.h"

#include <gtest/gtest.h>

#include <random>

namespace romwire {
namespace {

TEST(ProbeImage, FillsTheChipAndDependsOnTheSeedAlone)
{
    for (const ChipPinout& chip : ChipPinouts) {
        const auto probe = MakeProbeImage(chip.AddressLineCount, 11);
        EXPECT_EQ(probe.size(), std::size_t(chip.Size)) << chip.DisplayName;
        EXPECT_EQ(MakeProbeImage(chip.AddressLineCount, 11), probe) << chip.DisplayName;
        EXPECT_NE(MakeProbeImage(chip.AddressLineCount, 12), probe) << chip.DisplayName;
    }
}

// Whatever the seed, a board's wiring is found whole from the probe and its
// chip image.
TEST(ProbeImage, AnySeedsProbeGivesAwayTheWholeWiring)
{
    std::mt19937 random(3);
    for (const ChipPinout& chip : ChipPinouts)
        for (std::uint64_t seed : {0u, 1u, 0xFFFFFFFFu}) {
            const auto probe = MakeProbeImage(chip.AddressLineCount, seed);
            const BoardWiring wiring = test::RandomWiring(chip.AddressLineCount, random);
            const WiringDetection found = DetectWiring(probe, test::RemapByMeaning(probe, wiring));
            EXPECT_EQ(found.Outcome, DetectionOutcome::Found) << chip.DisplayName << " seed " << seed;
            EXPECT_EQ(found.Wiring, wiring) << chip.DisplayName << " seed " << seed;
        }
}

} // namespace
} // namespace romwire
