// SPDX-License-Identifier: GPL-3.0-or-later
// Detection from dumps that are not clean, on a table of real-looking images
// read back with the faults of real chips and sockets.

#include "real_dumps.h"

#include "dump_images.h"
#include "reference_remap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace romwire {
namespace {

using test::FlippedByte;
using test::ImageKind;

constexpr int Lines = 16; // a 27512's 64 KiB
constexpr std::size_t Size = std::size_t{1} << Lines;
constexpr std::array Kinds = {ImageKind::Counter, ImageKind::Text, ImageKind::Random};

// A CPU image of the kind, a wiring, and the chip image it gives, checked
// to have one wiring only, so that every answer below is the wiring's.
struct CleanPair {
    // Wiring sends this image to Chip. Tests that alter it must work on a copy and derive the chip
    // image anew, or the three members no longer belong together.
    std::vector<std::uint8_t> Cpu;
    LineWiring Wiring;
    // What a faultless read returns. Tests damage copies of it, so it stays the reference for the
    // bad bytes they expect.
    std::vector<std::uint8_t> Chip;
};

// The seed fixes both the image and the wiring, so a failing case can be repeated from its kind
// and seed.
CleanPair MakePair(ImageKind kind, std::uint32_t seed)
{
    std::mt19937 random(seed);
    CleanPair pair{test::MakeImage(kind, Size, seed), test::RandomWiring(Lines, random), {}};
    // Chip stays empty until here because it is computed from the two members set just above.
    pair.Chip = test::RemapByMeaning(pair.Cpu, pair.Wiring);
    const WiringDetection exact = DetectWiring(pair.Cpu, pair.Chip);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value: a failure is recorded and the calling test still goes on. Testing `exact` first keeps
    // a failed detection from being dereferenced.
    EXPECT_TRUE(exact && !exact->Ambiguous()) << "the clean pair must have one wiring";
    return pair;
}

// Keeps the order of the flips, and vectors compare element by element, so a comparison with the
// result also checks the order in which mismatches are reported.
std::vector<ByteMismatch> AsMismatches(const std::vector<FlippedByte>& flipped)
{
    std::vector<ByteMismatch> mismatches;
    for (const FlippedByte& byte : flipped)
        mismatches.push_back({byte.Address, byte.Good, byte.Read});
    return mismatches;
}

TEST(RealDumpsTest, FlippedBitsWithinTheToleranceGiveTheWiringAndEveryBadByte)
{
    constexpr std::size_t Tolerance = 16;
    std::uint32_t seed = 40;
    // Three kinds by three flip counts make nine cases. The counts are the smallest fault, the
    // last one tolerated (16) and the first one refused (17), so an off-by-one in the limit shows
    // up.
    for (ImageKind kind : Kinds)
        for (std::size_t flips : {std::size_t{1}, Tolerance, Tolerance + 1}) {
            SCOPED_TRACE(test::KindName(kind) + ", " + std::to_string(flips) + " flipped bits");
            // Raising the seed for each case, from 41 to 49, gives each its own image and wiring.
            const CleanPair pair = MakePair(kind, ++seed);
            // FlipBits changes its argument in place, so it works on a copy and returns the good
            // and the bad value of what it changed.
            std::vector<std::uint8_t> read = pair.Chip;
            std::mt19937 random(seed);
            const std::vector<FlippedByte> flipped = test::FlipBits(read, flips, random);

            EXPECT_FALSE(DetectWiring(pair.Cpu, read)) << "the exact search takes no bad byte";
            const ToleratedDetection found = DetectWiringWithin(pair.Cpu, read, Tolerance);
            if (flips > Tolerance) {
                ASSERT_FALSE(found);
                // std::get throws on the wrong alternative, so the kind of error is asserted
                // before it is read.
                ASSERT_TRUE(std::holds_alternative<SearchFailure>(found.Error()));
                EXPECT_EQ(std::get<SearchFailure>(found.Error()), SearchFailure::NoWiring);
                continue;
            }
            ASSERT_TRUE(found);
            EXPECT_EQ(found->Wiring, pair.Wiring);
            EXPECT_EQ(found->Mismatches, AsMismatches(flipped));
        }
}

TEST(RealDumpsTest, TwoWiringsWithinTheToleranceAreNamedAndNeitherIsChosen)
{
    // Data bits 0 and 1 of the CPU image differ in three bytes only: the
    // wiring with them exchanged leaves just those three unexplained.
    const CleanPair base = MakePair(ImageKind::Random, 7);
    std::vector<std::uint8_t> cpu = base.Cpu;
    // Makes bit 1 a copy of bit 0 and keeps the other bits: 0x05 becomes 0x07, and 0x06 becomes
    // 0x04. Exchanging the two bits then changes nothing in these bytes.
    for (std::size_t x = 0; x < cpu.size(); ++x)
        if (x != 100 && x != 2000 && x != 30000)
            cpu[x] = std::uint8_t((cpu[x] & ~2u) | (cpu[x] & 1u) << 1);
    // Sets the low two bits to 10, so 0x05 becomes 0x06. The exchanged wiring would expect 01
    // there, which makes each of these bytes one mismatch.
    for (std::size_t x : {100, 2000, 30000})
        cpu[x] = std::uint8_t((cpu[x] & ~3u) | 2u);
    // The chip image of the base pair belongs to the unaltered CPU image, so a new one is made
    // with the same wiring.
    const std::vector<std::uint8_t> chip = test::RemapByMeaning(cpu, base.Wiring);

    // The rival wiring misses three bytes. A tolerance of 2 shuts it out and leaves one answer; 3
    // just admits it, and 16 does so with room to spare.
    const struct {
        std::size_t Tolerance;
        bool Found;
    } cases[] = {{2, true}, {3, false}, {16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("tolerance " + std::to_string(c.Tolerance));
        const ToleratedDetection found = DetectWiringWithin(cpu, chip, c.Tolerance);
        ASSERT_EQ(bool(found), c.Found);
        if (c.Found) {
            EXPECT_EQ(found->Wiring, base.Wiring);
            EXPECT_TRUE(found->Mismatches.empty());
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<SeveralWiringsFit>(found.Error()));
        const SeveralWiringsFit& several = std::get<SeveralWiringsFit>(found.Error());
        // The order counts: the wiring with no mismatches is expected first, the one with three
        // second.
        EXPECT_EQ(several.First, base.Wiring);
        EXPECT_EQ(several.FirstMismatches, 0u);
        EXPECT_EQ(several.SecondMismatches, 3u);
        // Each entry names the CPU bit that feeds a chip column, so exchanging bits 0 and 1 means
        // turning 0 into 1 and 1 into 0 wherever they stand.
        LineWiring exchanged = base.Wiring;
        for (int& source : exchanged.DataSource)
            if (source < 2)
                source = 1 - source;
        EXPECT_EQ(several.Second, exchanged);
    }
}

TEST(RealDumpsTest, SeveralReadsOutvoteTheirBadBytes)
{
    for (ImageKind kind : Kinds) {
        SCOPED_TRACE(test::KindName(kind));
        const CleanPair pair = MakePair(kind, 70 + std::uint32_t(kind));
        std::mt19937 random(9);
        // Three reads are the fewest in which a bit flipped in one read is outvoted by the others.
        std::vector<std::vector<std::uint8_t>> reads(3, pair.Chip);
        std::vector<std::size_t> unstable;
        for (std::vector<std::uint8_t>& read : reads)
            for (const FlippedByte& byte : test::FlipBits(read, 5, random))
                unstable.push_back(byte.Address);
        // Two reads may be hit at the same address, but the expected list names it once, in
        // ascending order.
        std::sort(unstable.begin(), unstable.end());
        unstable.erase(std::unique(unstable.begin(), unstable.end()), unstable.end());

        // The spans only point into `reads`, which must stay alive and unchanged in size until the
        // merge is done.
        const std::vector<std::span<const std::uint8_t>> spans(reads.begin(), reads.end());
        const MergedReads merged = MergeReads(spans);
        EXPECT_EQ(merged.Bytes, pair.Chip);
        EXPECT_EQ(merged.Unstable, unstable);
        const WiringDetection found = DetectWiring(pair.Cpu, merged.Bytes);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Wiring, pair.Wiring);
    }
}

TEST(RealDumpsTest, MergingTellsTiesAndRefusesReadsItCannotMerge)
{
    // Only address 0 differs, with one vote for each value; the other two agree and must not be
    // listed as unstable.
    const std::vector<std::uint8_t> a = {0x0F, 0x00, 0x55};
    const std::vector<std::uint8_t> b = {0xF0, 0x00, 0x55};
    const std::vector<std::span<const std::uint8_t>> two = {a, b};
    const MergedReads merged = MergeReads(two);
    EXPECT_EQ(merged.Bytes, a) << "a tie goes to the first read";
    EXPECT_EQ(merged.Unstable, std::vector<std::size_t>{0});

    const std::vector<std::uint8_t> shorter = {0x0F};
    const std::vector<std::span<const std::uint8_t>> unequal = {a, shorter};
    EXPECT_THROW(MergeReads(unequal), std::invalid_argument);
    EXPECT_THROW(MergeReads({}), std::invalid_argument);
}

// The lines of the wiring on every native line but the faulty ones.
std::vector<FoundLine> LinesBut(const std::array<int, AddressLineLimit>& sources, int count, std::vector<int> faulty)
{
    // Filled by ascending native line, the order in which the report must list its lines to
    // compare equal.
    std::vector<FoundLine> lines;
    for (int native = 0; native < count; ++native)
        if (std::find(faulty.begin(), faulty.end(), native) == faulty.end())
            lines.push_back({native, sources[std::size_t(native)]});
    return lines;
}

TEST(RealDumpsTest, FaultyLinesAreNamedWithTheLinesStillFound)
{
    const CleanPair pair = MakePair(ImageKind::Random, 90);
    // LinesBut takes an array of address line size, so the data sources are copied into one. The
    // entries past DataLineLimit stay zero and are never read.
    std::array<int, AddressLineLimit> dataSources{};
    std::copy_n(pair.Wiring.DataSource.begin(), DataLineLimit, dataSources.begin());
    const std::vector<FoundLine> allAddress = LinesBut(pair.Wiring.AddressSource, Lines, {});
    const std::vector<FoundLine> allData = LinesBut(dataSources, DataLineLimit, {});

    // Faults are numbered by the chip's native lines, as are the lines left out of the expected
    // lists. A short costs both its lines, the other faults one, and the lines of the other kind
    // must all still be found.
    const struct {
        std::string Name;
        std::vector<std::uint8_t> Read;
        LineFault Fault;
        std::vector<FoundLine> Address;
        std::vector<FoundLine> Data;
    } cases[] = {
        {"stuck at 0", test::WithStuckDataLine(pair.Chip, 3, 0), StuckDataLine{3, 0}, allAddress,
         LinesBut(dataSources, DataLineLimit, {3})},
        {"stuck at 1", test::WithStuckDataLine(pair.Chip, 6, 1), StuckDataLine{6, 1}, allAddress,
         LinesBut(dataSources, DataLineLimit, {6})},
        {"shorted", test::WithShortedDataLines(pair.Chip, 2, 5), ShortedDataLines{2, 5}, allAddress,
         LinesBut(dataSources, DataLineLimit, {2, 5})},
        {"open", test::WithOpenAddressLine(pair.Chip, 9), OpenAddressLine{9},
         LinesBut(pair.Wiring.AddressSource, Lines, {9}), allData},
        {"mirrored", test::WithMirroredHalves(pair.Chip), MirroredHalves{Lines - 1},
         LinesBut(pair.Wiring.AddressSource, Lines, {Lines - 1}), allData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(DetectWiring(pair.Cpu, c.Read));
        const LineFaultReport report = FindLineFaults(pair.Cpu, c.Read);
        // Comparing the whole list also demands that one fault is not reported a second time under
        // another name.
        EXPECT_EQ(report.Faults, std::vector<LineFault>{c.Fault});
        EXPECT_EQ(report.FoundAddressLines, c.Address);
        EXPECT_EQ(report.FoundDataLines, c.Data);
    }
}

TEST(RealDumpsTest, LinesThatTheCpuImageAlsoLeavesUnusedAreNoFault)
{
    // Text has bit 7 clear everywhere, in both images: not a stuck line.
    const CleanPair pair = MakePair(ImageKind::Text, 91);
    // Another seed gives different text, so no wiring fits, and yet the shared unused bit must not
    // be blamed for it.
    std::vector<std::uint8_t> other = test::MakeImage(ImageKind::Text, Size, 92);
    EXPECT_FALSE(DetectWiring(pair.Cpu, other));
    EXPECT_TRUE(FindLineFaults(pair.Cpu, other).Faults.empty());
    const LineFaultReport stuck = FindLineFaults(pair.Cpu, test::WithStuckDataLine(pair.Chip, 0, 1));
    EXPECT_EQ(stuck.Faults, (std::vector<LineFault>{StuckDataLine{0, 1}}));
}

} // namespace
} // namespace romwire
