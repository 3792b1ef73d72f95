#include "probe_image.h"

#include "datasheet.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace romwire
