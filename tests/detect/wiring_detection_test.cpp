// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_detection.h"

#include "chip_pinouts.h"

#include "banked_image.h"
#include "detection_text.h"
#include "probe_image.h"
#include "reference_remap.h"
#include "test_files.h"
#include "wiring_search.h"
#include "wiring_verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>

namespace romwire {
namespace {

using test::BankedImage;
using test::RandomBytes;
using test::RandomWiring;
using test::RemapByMeaning;
using Groups = std::vector<std::vector<int>>;

// What a detection comes to: one wiring that fits, one of several, or none.
enum class Outcome { Found, Ambiguous, NoWiring };

Outcome OutcomeOf(const WiringDetection& detection)
{
    if (!detection)
        return Outcome::NoWiring;
    return detection->Ambiguous() ? Outcome::Ambiguous : Outcome::Found;
}

// Why no wiring was found, as romwire-cli words it; empty when one was.
std::string Reason(const WiringDetection& detection)
{
    return detection ? std::string() : cli::DetectionFailureText(detection.Error());
}

// The search on `image` against itself.
Result<FittingWiring, SearchFailure> SearchItself(const std::vector<std::uint8_t>& image, std::int64_t workLimit)
{
    return FindWiring(ImagePair::Of(image, image).Value(), workLimit);
}

// For every column, the set of CPU lines that a fitting wiring may put there,
// found by trying every wiring of a tiny image: the true groups.
struct Exchangeable {
    Groups Address;
    Groups Data;
};

Groups GroupsOf(std::vector<std::set<int>> linesPerColumn)
{
    std::set<std::vector<int>> distinct;
    for (const auto& lines : linesPerColumn)
        if (lines.size() >= 2)
            distinct.emplace(lines.begin(), lines.end());
    return {distinct.begin(), distinct.end()};
}

Exchangeable TryEveryWiring(const std::vector<std::uint8_t>& cpu, const std::vector<std::uint8_t>& chip, int lines)
{
    std::vector<std::set<int>> address(static_cast<std::size_t>(lines));
    std::vector<std::set<int>> data(8);
    LineWiring wiring = NativeWiring(lines);
    std::vector<std::size_t> chipAddress(cpu.size());
    do {
        for (std::size_t i = 0; i < cpu.size(); ++i) {
            chipAddress[i] = 0;
            for (int j = 0; j < lines; ++j)
                chipAddress[i] |= ((i >> wiring.AddressSource[std::size_t(j)]) & 1u) << j;
        }
        std::iota(wiring.DataSource.begin(), wiring.DataSource.begin() + wiring.DataLineCount, 0);
        do {
            bool fits = true;
            for (std::size_t i = 0; i < cpu.size() && fits; ++i) {
                unsigned stored = 0;
                for (int j = 0; j < wiring.DataLineCount; ++j)
                    stored |= ((cpu[i] >> wiring.DataSource[std::size_t(j)]) & 1u) << j;
                fits = stored == chip[chipAddress[i]];
            }
            if (!fits)
                continue;
            for (int j = 0; j < lines; ++j)
                address[std::size_t(j)].insert(wiring.AddressSource[std::size_t(j)]);
            for (int j = 0; j < wiring.DataLineCount; ++j)
                data[std::size_t(j)].insert(wiring.DataSource[std::size_t(j)]);
        } while (std::next_permutation(wiring.DataSource.begin(), wiring.DataSource.begin() + wiring.DataLineCount));
    } while (std::next_permutation(wiring.AddressSource.begin(), wiring.AddressSource.begin() + lines));
    return {GroupsOf(address), GroupsOf(data)};
}

// The found wiring fits, puts every line of no group where the true one does,
// and puts the lines of each group on the same columns as the true one.
void ExpectAgreesOutsideTheGroups(const FittingWiring& found, const LineWiring& truth)
{
    auto groupOf = [](const Groups& groups, int line) {
        for (const auto& group : groups)
            if (std::find(group.begin(), group.end(), line) != group.end())
                return &group;
        return static_cast<const std::vector<int>*>(nullptr);
    };
    // Each column holds its true line, or another line of that line's group.
    auto expectColumns = [&](int count, const auto& truthSources, const auto& foundSources,
                             const Groups& groups, const char* kind) {
        for (int j = 0; j < count; ++j) {
            const int line = truthSources[std::size_t(j)];
            const auto* group = groupOf(groups, line);
            const int foundLine = foundSources[std::size_t(j)];
            if (group == nullptr)
                EXPECT_EQ(foundLine, line) << kind << " column " << j;
            else
                EXPECT_EQ(groupOf(groups, foundLine), group) << kind << " column " << j;
        }
    };
    expectColumns(truth.AddressLineCount, truth.AddressSource, found.Wiring.AddressSource,
                  found.AmbiguousAddressLines, "address");
    expectColumns(truth.DataLineCount, truth.DataSource, found.Wiring.DataSource, found.AmbiguousDataLines, "data");
}

// Whatever the seed, a board's wiring is found whole from the probe and its
// chip image.
TEST(WiringDetection, EveryChipGivesBackRandomWiringsOfAnySeedsProbe)
{
    std::mt19937 random(2024);
    for (const ChipPinout& chip : ChipPinouts)
        for (const std::uint64_t seed : {0u, 1u, 7u, 0xFFFFFFFFu}) {
            const auto probe = MakeProbeImage(chip.AddressLineCount, seed);
            for (int round = 0; round < 2; ++round) {
                const LineWiring wiring = RandomWiring(chip.AddressLineCount, random);
                SCOPED_TRACE(std::string(chip.DisplayName) + ", probe seed " + std::to_string(seed));
                const WiringDetection found = DetectWiring(probe, RemapByMeaning(probe, wiring));
                ASSERT_EQ(OutcomeOf(found), Outcome::Found) << Reason(found);
                EXPECT_EQ(found->Wiring, wiring);
                EXPECT_TRUE(found->AmbiguousAddressLines.empty());
                EXPECT_TRUE(found->AmbiguousDataLines.empty());
            }
        }
}

TEST(WiringDetection, AStructuredImageNamesItsAmbiguousLinesAndGivesAWiringThatFits)
{
    // A 27C010 image as a board might hold it: a 32 KiB bank of code that
    // never uses bits 6 and 7, and 0xFF padding where both are set, four
    // times over, so that A15 and A16 select nothing.
    const auto cpu = BankedImage(32768, 4, 9000, 0x3F, 77);
    std::mt19937 random(99);
    const LineWiring truth = RandomWiring(17, random);
    const auto chip = RemapByMeaning(cpu, truth);

    const WiringDetection found = DetectWiring(cpu, chip);
    ASSERT_EQ(OutcomeOf(found), Outcome::Ambiguous) << Reason(found);
    EXPECT_EQ(found->AmbiguousAddressLines, (Groups{{15, 16}}));
    EXPECT_EQ(found->AmbiguousDataLines, (Groups{{6, 7}}));
    EXPECT_FALSE(found->GroupsMayBeCoarse);
    EXPECT_EQ(RemapByMeaning(cpu, found->Wiring), chip);
    EXPECT_FALSE(VerifyWiring(cpu, found->Wiring, chip).has_value());
    ExpectAgreesOutsideTheGroups(*found, truth);
}

// Which structure makes lines ambiguous: one line that selects nothing, or
// one constant bit, is still the only one of its kind and so is found; two
// are interchangeable.
struct StructureCase {
    const char* Name;
    std::vector<std::uint8_t> (*Make)();
    Groups Address;
    Groups Data;
};

std::vector<std::uint8_t> WithBits(std::uint8_t clear, std::uint8_t set)
{
    auto image = RandomBytes(65536, 13);
    for (auto& b : image)
        b = static_cast<std::uint8_t>((b & ~clear) | set);
    return image;
}

const StructureCase StructureCases[] = {
    {"two equal halves", [] { return BankedImage(32768, 2, 32768, 0xFF, 1); }, {}, {}},
    {"four equal quarters", [] { return BankedImage(16384, 4, 16384, 0xFF, 2); }, {{14, 15}}, {}},
    {"one constant bit", [] { return WithBits(0x80, 0x00); }, {}, {}},
    {"two bits always clear", [] { return WithBits(0x90, 0x00); }, {}, {{4, 7}}},
    {"one bit always clear, one always set", [] { return WithBits(0x80, 0x10); }, {}, {}},
    {"bytes counting up", [] {
         std::vector<std::uint8_t> image(65536);
         for (std::size_t i = 0; i < image.size(); ++i)
             image[i] = static_cast<std::uint8_t>(i);
         return image;
     },
     {{0, 1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14, 15}}, {{0, 1, 2, 3, 4, 5, 6, 7}}},
    {"all 0xFF", [] { return std::vector<std::uint8_t>(65536, 0xFF); },
     {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}, {{0, 1, 2, 3, 4, 5, 6, 7}}},
};

TEST(WiringDetection, OnlyLinesThatCanTrulyChangePlacesAreAmbiguous)
{
    std::mt19937 random(31);
    for (const StructureCase& c : StructureCases) {
        const auto cpu = c.Make();
        const LineWiring truth = RandomWiring(16, random);
        const auto chip = RemapByMeaning(cpu, truth);
        const WiringDetection found = DetectWiring(cpu, chip);
        const bool ambiguous = !c.Address.empty() || !c.Data.empty();
        ASSERT_EQ(OutcomeOf(found), ambiguous ? Outcome::Ambiguous : Outcome::Found)
            << c.Name << ": " << Reason(found);
        EXPECT_EQ(found->AmbiguousAddressLines, c.Address) << c.Name;
        EXPECT_EQ(found->AmbiguousDataLines, c.Data) << c.Name;
        EXPECT_EQ(RemapByMeaning(cpu, found->Wiring), chip) << c.Name;
        ExpectAgreesOutsideTheGroups(*found, truth);
    }
}

// Tiny images, small enough to try every wiring: the groups must be exactly
// the true ones. Some have lines that look alike in every statistic but
// cannot change places, which only the search tells apart; in the one that
// is set at 0101 and 1010 alone, A0 and A1 change places only together with
// A2 and A3, never by themselves; in the hexagon, D0 and D1 change places
// only together with a mirroring of the address lines.
std::vector<std::uint8_t> FromBits(const char* bits)
{
    std::vector<std::uint8_t> image;
    for (const char* c = bits; *c != '\0'; ++c)
        image.push_back(*c == '1' ? 0xFF : 0x00);
    return image;
}

// 64 bytes whose address lines sit on a hexagon: every byte tells the
// rotation- and mirror-invariant facts of its address in D2..D7, and in D0 or
// D1 whether the address is one or the other mirror form of 001011 turned
// round the hexagon. Turning the hexagon keeps every byte; mirroring it
// works only together with exchanging D0 and D1.
std::vector<std::uint8_t> HexagonImage()
{
    auto turned = [](unsigned x) { return ((x << 1) | (x >> 5)) & 63u; };
    auto turnedForms = [&](unsigned x) {
        std::set<unsigned> forms;
        for (int k = 0; k < 6; ++k, x = turned(x))
            forms.insert(x);
        return forms;
    };
    const std::set<unsigned> left = turnedForms(0b001011);
    const std::set<unsigned> right = turnedForms(0b001101);
    std::vector<std::uint8_t> image(64);
    for (unsigned x = 0; x < 64; ++x) {
        const int set = std::popcount(x);
        const bool neighboursSet = (x & turned(x)) != 0;
        image[x] = static_cast<std::uint8_t>(left.count(x) | right.count(x) << 1 | (set >= 2) << 2 | (set == 3) << 3
                                             | 1u << 4 | (x == 0) << 6 | neighboursSet << 7);
    }
    return image;
}

TEST(WiringDetection, GroupsOfTinyImagesAreExactlyTheLinesThatCanChangePlaces)
{
    std::vector<std::vector<std::uint8_t>> images = {
        FromBits("0000010000100000"), FromBits("1100011100100000"), FromBits("1110011101111011"), FromBits("0100011101011111"),
        FromBits("1001100110101001"), {0x00, 0x03, 0x05, 0x06, 0x09, 0x0A, 0x0C, 0x0F},
        {0x12, 0x12, 0x34, 0x34, 0x12, 0x12, 0x34, 0x34}, {0xA5, 0x0F, 0x0F, 0xA5}, {0x81}, HexagonImage(),
    };
    std::mt19937 values(17);
    for (int k = 0; k < 6; ++k) {
        const std::uint8_t alphabet[3] = {std::uint8_t(values()), 0xFF, std::uint8_t(values() & 0x0F)};
        std::vector<std::uint8_t> image(8);
        for (auto& b : image)
            b = alphabet[values() % 3];
        images.push_back(image);
    }

    std::mt19937 random(41);
    for (const auto& cpu : images) {
        const int lines = std::countr_zero(cpu.size());
        const LineWiring truth = RandomWiring(lines, random);
        const auto chip = RemapByMeaning(cpu, truth);
        const Exchangeable expected = TryEveryWiring(cpu, chip, lines);
        const WiringDetection found = DetectWiring(cpu, chip);
        ASSERT_NE(OutcomeOf(found), Outcome::NoWiring) << Reason(found);
        EXPECT_EQ(RemapByMeaning(cpu, found->Wiring), chip);
        EXPECT_EQ(found->AmbiguousAddressLines, expected.Address) << ::testing::PrintToString(cpu);
        EXPECT_EQ(found->AmbiguousDataLines, expected.Data) << ::testing::PrintToString(cpu);
        EXPECT_FALSE(found->GroupsMayBeCoarse);
    }
}

TEST(WiringDetection, WhenTheWorkRunsOutLinesAreGroupedRatherThanGuessed)
{
    // A0 looks like A2 and A3 in every statistic, but only A2 and A3 can
    // change places.
    const auto image = FromBits("1110011101111011");
    const Exchangeable truth = TryEveryWiring(image, image, 4);
    ASSERT_EQ(truth.Address, (Groups{{2, 3}}));

    bool sawCoarse = false;
    for (std::int64_t limit = 0; limit <= 40000; limit += 500) {
        const Result<FittingWiring, SearchFailure> search = SearchItself(image, limit);
        if (!search) {
            EXPECT_EQ(search.Error(), SearchFailure::LimitReached) << limit;
            continue;
        }
        EXPECT_EQ(RemapByMeaning(image, search->Wiring), image) << limit;
        if (search->AmbiguousAddressLines != truth.Address) {
            EXPECT_TRUE(search->GroupsMayBeCoarse) << limit;
            EXPECT_EQ(search->AmbiguousAddressLines, (Groups{{0, 2, 3}})) << limit;
            sawCoarse = true;
        }
    }
    EXPECT_TRUE(sawCoarse);
    EXPECT_EQ(SearchItself(image, 0).Error(), SearchFailure::LimitReached);
}

// The search compares the bytes in blocks, and a candidate must be checked
// on the last byte of each as on any other. The image is symmetric in A0 and
// A1, and D6 and D7 are set alike in every byte but one, whose address has
// both A0 and A1 set: exchanging A0 and A1 fits, and so would crossing D6
// and D7 with it, were that byte passed over. It is the last byte of the
// first 4 KiB block in one image, the last byte of the image in the other.
TEST(WiringDetection, EveryCandidateIsCheckedOnTheLastByteOfEveryBlock)
{
    for (const std::size_t decidingByte : {std::size_t{4095}, std::size_t{8191}}) {
        SCOPED_TRACE("the byte at " + std::to_string(decidingByte));
        std::vector<std::uint8_t> cpu = RandomBytes(8192, 8);
        for (std::size_t x = 0; x < cpu.size(); ++x) {
            if ((x & 3u) == 2u)
                cpu[x] = cpu[x ^ 3u];
            cpu[x] = static_cast<std::uint8_t>((cpu[x] & 0x7F) | (cpu[x] & 0x40) << 1);
        }
        cpu[decidingByte] = static_cast<std::uint8_t>((cpu[decidingByte] & 0x3F) | 0x40);
        std::mt19937 random(3);
        LineWiring truth = RandomWiring(13, random);
        std::iota(truth.DataSource.begin(), truth.DataSource.begin() + truth.DataLineCount, 0);
        std::swap(truth.DataSource[6], truth.DataSource[7]);
        const auto chip = RemapByMeaning(cpu, truth);

        const WiringDetection found = DetectWiring(cpu, chip);
        ASSERT_EQ(OutcomeOf(found), Outcome::Ambiguous) << Reason(found);
        EXPECT_EQ(found->AmbiguousAddressLines, (Groups{{0, 1}}));
        EXPECT_EQ(found->AmbiguousDataLines, Groups{});
        ExpectAgreesOutsideTheGroups(*found, truth);
    }
}

struct FailureCase {
    const char* Name;
    std::vector<std::uint8_t> Cpu;
    std::vector<std::uint8_t> Chip;
    std::string Reason;
};

std::vector<FailureCase> FailureCases()
{
    const auto probe = MakeProbeImage(17, 1);
    auto twoBytesExchanged = probe;
    std::size_t other = 5000;
    while (probe[other] == probe[100])
        ++other;
    std::swap(twoBytesExchanged[100], twoBytesExchanged[other]);
    auto bitInAByte = probe;
    bitInAByte[777] = 0x01;
    auto otherBitInIt = probe;
    otherBitInIt[777] = 0x02;

    const std::string noWiring = "no wiring of the address and data lines turns the CPU image into the chip image";
    const std::string bitCounts =
        "no wiring turns the CPU image into the chip image: a wiring only moves bytes and the bits within them, "
        "but the two images differ in how many of their bytes have each number of bits set";
    return {
        {"unrelated images", probe, MakeProbeImage(17, 2), bitCounts},
        {"two bytes exchanged", probe, twoBytesExchanged, noWiring},
        {"one bit moved in one byte", bitInAByte, otherBitInIt, noWiring},
        {"different sizes", probe, std::vector<std::uint8_t>(probe.begin(), probe.begin() + 65536),
         "the CPU image is 131072 bytes long and the chip image 65536 bytes; a wiring keeps the size, so none "
         "can turn one into the other"},
        {"no power of two", RandomBytes(3000, 1), RandomBytes(3000, 1),
         "the images are 3000 bytes long; only images of a power of two bytes up to 1048576 have a wiring to "
         "find, since n address lines reach exactly 2^n bytes"},
        {"larger than any chip", std::vector<std::uint8_t>(2097152), std::vector<std::uint8_t>(2097152),
         "the images are 2097152 bytes long; only images of a power of two bytes up to 1048576 have a wiring "
         "to find, since n address lines reach exactly 2^n bytes"},
        {"empty", {}, {},
         "the images are 0 bytes long; only images of a power of two bytes up to 1048576 have a wiring to "
         "find, since n address lines reach exactly 2^n bytes"},
    };
}

TEST(WiringDetection, ImagesThatNoWiringExplainsSaySoClearly)
{
    for (const FailureCase& c : FailureCases()) {
        const WiringDetection found = DetectWiring(c.Cpu, c.Chip);
        EXPECT_EQ(OutcomeOf(found), Outcome::NoWiring) << c.Name;
        EXPECT_EQ(Reason(found), c.Reason) << c.Name;
    }
}

} // namespace
} // namespace romwire
