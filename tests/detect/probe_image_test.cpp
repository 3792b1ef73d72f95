#include "probe_image.h"
#include "wiring_search.h"

#include <gtest/gtest.h>

namespace romwire {
namespace {

TEST(ProbeImage, FillsTheChipAndDependsOnTheSeedAlone)
{
    for (const ChipProfile& chip : ChipCatalogue) {
        const auto probe = MakeProbeImage(chip, 11);
        EXPECT_EQ(probe.size(), std::size_t(chip.Capacity)) << chip.DisplayName;
        EXPECT_EQ(MakeProbeImage(chip, 11), probe) << chip.DisplayName;
        EXPECT_NE(MakeProbeImage(chip, 12), probe) << chip.DisplayName;
    }
}

TEST(ProbeImage, TellsEveryLineApart)
{
    for (const ChipProfile& chip : ChipCatalogue)
        for (std::uint64_t seed : {0u, 1u, 0xFFFFFFFFu}) {
            const auto probe = MakeProbeImage(chip, seed);
            const WiringSearch self = FindWiring(probe, probe);
            ASSERT_TRUE(self.Wiring.has_value()) << chip.DisplayName;
            EXPECT_EQ(*self.Wiring, NativeWiring(chip.AddressLineCount)) << chip.DisplayName;
            EXPECT_TRUE(self.AddressGroups.empty()) << chip.DisplayName << " seed " << seed;
            EXPECT_TRUE(self.DataGroups.empty()) << chip.DisplayName << " seed " << seed;
        }
}

} // namespace
} // namespace romwire
