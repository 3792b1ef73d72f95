// SPDX-License-Identifier: GPL-3.0-or-later
// probe: an image of the chip's size that the same seed always gives again.

#include "cli_test.h"

#include <set>

namespace romwire::test {
namespace {

using ProbeTest = CliTest;

// Runs probe for each row of Datasheets and compares the files it leaves. No expected bytes are
// kept here: the test holds the image to its size, its spread of values and its repeatability.
TEST_F(ProbeTest, EveryChipGetsAProbeOfItsSizeThatItsSeedGivesAgain)
{
    for (const DatasheetChip& datasheet : Datasheets) {
        const std::string part(datasheet.Part);
        const std::size_t size = datasheet.Size;
        SCOPED_TRACE(part);
        const CliRun run = Run({"probe", "--chip", part, "-o", "probe.bin"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "");
        const auto probe = Read("probe.bin");
        ASSERT_EQ(probe.size(), size);
        // A set keeps one copy of each value, so a count of 256 means that every byte from 0x00 to
        // 0xFF occurs somewhere.
        EXPECT_EQ(std::set<std::uint8_t>(probe.begin(), probe.end()).size(), 256u);

        ASSERT_EQ(Run({"probe", "--chip", part, "-o", "zero.bin", "--seed", "0"}).Status, 0);
        EXPECT_EQ(Read("zero.bin"), probe) << "the default seed is 0";
        // This seed is 2^64 - 1, the top of the unsigned 64-bit range. The next run gives it as
        // --seed=, which must mean the same.
        ASSERT_EQ(Run({"probe", "--chip", part, "-o", "a.bin", "--seed", "18446744073709551615"}).Status, 0);
        ASSERT_EQ(Run({"probe", "--chip", part, "-o", "b.bin", "--seed=18446744073709551615"}).Status, 0);
        EXPECT_EQ(Read("a.bin"), Read("b.bin"));
        EXPECT_NE(Read("a.bin"), probe);
    }
    // Part numbers are taken in either case.
    ASSERT_EQ(Run({"probe", "--chip", "27c020", "-o", "lower.bin"}).Status, 0);
    ASSERT_EQ(Run({"probe", "--chip", "27C020", "-o", "upper.bin"}).Status, 0);
    EXPECT_EQ(Read("lower.bin"), Read("upper.bin"));
}

TEST_F(ProbeTest, TheProbeReplacesAnOldFileWhole)
{
    // The old file is longer than the new probe, so a write that did not cut it off would leave a
    // tail.
    PutImage("probe.bin", Size27C080, 1);
    ASSERT_EQ(Run({"probe", "--chip", "27C010", "-o", "probe.bin", "--seed", "9"}).Status, 0);
    const auto probe = Read("probe.bin");
    EXPECT_EQ(probe.size(), Size27C010);
    ASSERT_EQ(Run({"probe", "--chip", "27C010", "-o", "again.bin", "--seed", "9"}).Status, 0);
    EXPECT_EQ(Read("again.bin"), probe);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"again.bin", "probe.bin"}));
}

} // namespace
} // namespace romwire::test
