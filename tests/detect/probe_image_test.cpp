// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe_image.h"

#include "datasheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace romwire {
namespace {

using test::DatasheetChip;

TEST(ProbeImage, FillsTheChipAndDependsOnTheSeedAlone)
{
    for (const DatasheetChip& chip : test::Datasheets) {
        const auto probe = MakeProbeImage(chip.AddressLines, 11);
        EXPECT_EQ(probe.size(), chip.Size) << chip.Part;
        EXPECT_EQ(MakeProbeImage(chip.AddressLines, 11), probe) << chip.Part;
        EXPECT_NE(MakeProbeImage(chip.AddressLines, 12), probe) << chip.Part;
    }
}

// The help promises that the same chip and seed always give the same probe,
// on every machine and in every version. These values were recorded once from
// the probe generator, for a 2716 and seed 2716, and must never change.
TEST(ProbeImage, TheSameChipAndSeedGiveTheSameBytesForEver)
{
    const std::vector<std::uint8_t> probe = MakeProbeImage(11, 2716);
    ASSERT_EQ(probe.size(), 2048u);
    const std::vector<std::uint8_t> start(probe.begin(), probe.begin() + 16);
    EXPECT_EQ(start, (std::vector<std::uint8_t>{0x04, 0x83, 0x0C, 0x08, 0xEF, 0x9C, 0x6F, 0xA0, 0x1B, 0x23, 0x84, 0x42, 0x65, 0x4B, 0xD9, 0x48}));
    // FNV-1a, 64 bits, of the whole probe.
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const std::uint8_t b : probe)
        hash = (hash ^ b) * 0x100000001B3u;
    EXPECT_EQ(hash, 0x326CA5463F46D585u);
}

} // namespace
} // namespace romwire
