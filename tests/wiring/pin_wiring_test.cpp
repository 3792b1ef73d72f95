// SPDX-License-Identifier: GPL-3.0-or-later
#include "pin_wiring.h"

#include "datasheet.h"
#include "reference_remap.h"
#include "remap_plan.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace romwire {
namespace {

using test::RandomBytes;
using test::RandomWiring;
using test::RemapByMeaning;

TEST(LineWiring, NativeWiringTakesEveryLineOfItsOwnNumber)
{
    const LineWiring wiring = NativeWiring(17);
    EXPECT_EQ(wiring.AddressLineCount, 17);
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(wiring.AddressSource[std::size_t(j)], j);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(wiring.DataSource[std::size_t(j)], j);
    EXPECT_THROW(NativeWiring(21), std::out_of_range);
    EXPECT_THROW(NativeWiring(-1), std::out_of_range);
}

TEST(LineWiring, ItsChoicesRemapAsItMeans)
{
    std::mt19937 random(51);
    for (int lines : {3, 12, 17}) {
        const auto image = RandomBytes(std::size_t{1} << lines, std::uint32_t(lines));
        const LineWiring wiring = RandomWiring(lines, random);
        EXPECT_EQ(RemapPlan(ChoicesOf(wiring)).Remap(image), RemapByMeaning(image, wiring)) << lines << " lines";
    }
}

TEST(LineWiring, NativeLinesAboveTheCountKeepTheirOwnLine)
{
    LineWiring wiring = NativeWiring(12);
    wiring.AddressSource[0] = 11;
    wiring.AddressSource[11] = 0;
    wiring.AddressSource[15] = 2; // above the count: not wired
    const LineWiring choices = ChoicesOf(wiring);
    EXPECT_EQ(choices.AddressSource[0], 11);
    EXPECT_EQ(choices.AddressSource[11], 0);
    for (int j = 12; j < 20; ++j)
        EXPECT_EQ(choices.AddressSource[std::size_t(j)], j) << j;
    EXPECT_EQ(choices.DataSource, wiring.DataSource);
}

TEST(LineWiring, LinesOutOfRangeAreRefused)
{
    std::vector<LineWiring> bad(8, NativeWiring(12));
    bad[0].AddressSource[7] = 20;
    bad[1].AddressSource[3] = -1;
    bad[2].DataSource[5] = -1;
    bad[3].DataSource[2] = 8;
    bad[4].AddressLineCount = 21;
    bad[5].AddressLineCount = -1;
    bad[6].InvertedAddressLines = 1u << 12; // a line above the count
    bad[7].InvertedDataLines = 1u << 8;
    for (const LineWiring& wiring : bad) {
        EXPECT_THROW(ChoicesOf(wiring), std::out_of_range);
        EXPECT_THROW(PinWiring(wiring, AnySizePinout), std::out_of_range);
    }
    // More lines than the chip has.
    EXPECT_THROW(PinWiring(NativeWiring(14), *FindPinoutByPartNumber("2764")), std::out_of_range);
}

TEST(LineWiring, DataLineCountsOtherThanTheEnginesAreRefused)
{
    for (int count : {0, 7, 16}) {
        LineWiring wiring = NativeWiring(12);
        wiring.DataLineCount = count;
        EXPECT_THROW(ChoicesOf(wiring), std::out_of_range) << count;
        EXPECT_THROW(PinWiring(wiring, AnySizePinout), std::out_of_range) << count;
    }
}

// A wiring of sixteen data lines can be stated and compared, its unused
// entries included, though the engine remaps only eight.
TEST(LineWiring, SixteenDataLinesAreHeldButNotRemapped)
{
    const LineWiring native = NativeWiring(AddressLineLimit);
    for (int j = 0; j < PinoutDataLineCapacity; ++j) {
        EXPECT_EQ(native.DataSource[std::size_t(j)], j) << j;
        EXPECT_EQ(LineWiring{}.DataSource[std::size_t(j)], j) << j;
    }
    LineWiring wide = native;
    wide.DataLineCount = PinoutDataLineCapacity;
    for (int j = 0; j < PinoutDataLineCapacity; ++j)
        wide.DataSource[std::size_t(j)] = PinoutDataLineCapacity - 1 - j;
    for (int j = 0; j < PinoutDataLineCapacity; ++j)
        EXPECT_EQ(wide.DataSource[std::size_t(j)], 15 - j) << j;
    LineWiring other = wide;
    EXPECT_EQ(other, wide);
    std::swap(other.DataSource[14], other.DataSource[15]);
    EXPECT_NE(other, wide);
    EXPECT_THROW(RemapPlan{wide}, std::out_of_range);
    EXPECT_THROW(ChoicesOf(wide), std::out_of_range);
    EXPECT_THROW(PinWiring(wide, AnySizePinout), std::out_of_range);
}

TEST(LineWiring, PinWiringStatesEachColumnsPinWithItsLine)
{
    // Cycles of three, so that a wiring mixed up with its inverse shows.
    LineWiring wiring = NativeWiring(17);
    wiring.AddressSource[0] = 1;  // chip A0, pin 12
    wiring.AddressSource[1] = 16; // chip A1, pin 11
    wiring.AddressSource[16] = 0; // chip A16, pin 2
    wiring.DataSource[0] = 7;     // pin 13
    wiring.DataSource[7] = 3;     // pin 21
    wiring.DataSource[3] = 0;     // pin 17
    const Wiring pins = PinWiring(wiring, *FindPinoutByPartNumber("27C010"));

    // 17 address pins and 8 data pins; pins 1, 30 and 31 carry no line of a
    // 17-line chip and are left unstated.
    EXPECT_EQ(pins.StatedPins().size(), 25u);
    for (int pin : {1, 30, 31, 16, 22, 24, 32})
        EXPECT_FALSE(pins.Stated(pin).has_value()) << pin;
    const std::vector<std::pair<int, CpuLine>> expected = {
        {12, {LineKind::Address, 1}}, {11, {LineKind::Address, 16}}, {2, {LineKind::Address, 0}},
        {13, {LineKind::Data, 7}},    {21, {LineKind::Data, 3}},     {17, {LineKind::Data, 0}},
        {5, {LineKind::Address, 7}},  {29, {LineKind::Address, 14}}, {18, {LineKind::Data, 4}},
    };
    for (const auto& [pin, line] : expected)
        EXPECT_EQ(pins.Stated(pin), line) << pin;
    EXPECT_EQ(PinWiring(NativeWiring(20), AnySizePinout).StatedPins().size(), 28u);

    // On the 24-pin package of the 2716: A0 on pin 8, A10 on pin 19, D0 on pin 9.
    LineWiring small = NativeWiring(11);
    small.AddressSource[0] = 10;
    small.AddressSource[10] = 0;
    const Wiring smallPins = PinWiring(small, *FindPinoutByPartNumber("2716"));
    EXPECT_EQ(smallPins.StatedPins().size(), 19u);
    EXPECT_EQ(smallPins.Stated(8), (CpuLine{LineKind::Address, 10}));
    EXPECT_EQ(smallPins.Stated(19), (CpuLine{LineKind::Address, 0}));
    EXPECT_EQ(smallPins.Stated(9), (CpuLine{LineKind::Data, 0}));
}

TEST(LineWiring, PinWiringRemapsAsTheLineWiringDoes)
{
    std::mt19937 random(52);
    for (int lines : {4, 11, 13, 17, 18}) {
        const auto image = RandomBytes(std::size_t{1} << lines, std::uint32_t(100 + lines));
        const LineWiring wiring = RandomWiring(lines, random);
        const ChipPinout* chip = FindPinoutBySize(std::int64_t{1} << lines);
        const ChipPinout& pinout = chip ? *chip : AnySizePinout;
        EXPECT_EQ(RemapPlan(ChoicesOf(PinWiring(wiring, pinout), pinout)).Remap(image), RemapByMeaning(image, wiring))
            << lines << " lines";
    }
}

// Inverted lines survive both conversions and remap as they mean.
TEST(LineWiring, InvertedLinesGoThroughPinsAndRemapAsTheyMean)
{
    std::mt19937 random(53);
    for (int lines : {4, 11, 17, 20}) {
        const auto image = RandomBytes(std::size_t{1} << lines, std::uint32_t(200 + lines));
        LineWiring wiring = RandomWiring(lines, random);
        wiring.InvertedAddressLines = std::uint32_t(random() % (1u << lines));
        wiring.InvertedDataLines = std::uint32_t(random() % 256);
        const ChipPinout* chip = FindPinoutBySize(std::int64_t{1} << lines);
        const ChipPinout& pinout = chip ? *chip : AnySizePinout;
        const Wiring pins = PinWiring(wiring, pinout);
        EXPECT_EQ(ChoicesOf(pins, pinout), ChoicesOf(wiring)) << lines << " lines";
        EXPECT_EQ(RemapPlan(ChoicesOf(pins, pinout)).Remap(image), RemapByMeaning(image, wiring)) << lines << " lines";
    }
}

// The session's choices after picks, and the pins that must be stated
// beyond the chip's own: columns above its lines that hold one of them.
struct ChoicesCase {
    std::string_view Part;
    std::map<int, int> Address; // native line -> the CPU line its column holds
    std::map<int, int> Data;
    std::map<int, CpuLine> Above; // pin -> line, pins of no line on the chip
};

TEST(PinWiringOfChoices, StatesEveryPinOfTheChipAndTheColumnsAboveThatHoldItsLines)
{
    // On the 32-pin package native A17 is on pin 30, A18 on pin 31, A19 on pin 1.
    const std::vector<ChoicesCase> cases = {
        // A17 is the first line the 27C010 lacks: pin 31 takes no line of it.
        {"27C010", {{0, 5}, {5, 0}, {17, 3}, {18, 17}}, {{2, 6}}, {{30, {LineKind::Address, 3}}}},
        {"27C020", {{3, 16}, {18, 0}, {19, 17}}, {}, {{31, {LineKind::Address, 0}}, {1, {LineKind::Address, 17}}}},
        {"27C040", {{18, 19}, {19, 18}}, {{0, 7}, {7, 0}}, {{1, {LineKind::Address, 18}}}},
        {"27C080", {{19, 0}, {0, 19}}, {}, {}},
        {"27C010", {}, {}, {}},
    };
    for (const ChoicesCase& c : cases) {
        LineWiring choices = NativeWiring(AddressLineLimit);
        for (const auto& [native, line] : c.Address)
            choices.AddressSource[std::size_t(native)] = line;
        for (const auto& [native, line] : c.Data)
            choices.DataSource[std::size_t(native)] = line;

        Wiring expected;
        for (const auto& [pin, native] : test::UsedPins(test::Datasheet(c.Part))) {
            const std::map<int, int>& picked = native.Kind == LineKind::Address ? c.Address : c.Data;
            const auto found = picked.find(native.Number);
            expected.Connect(pin, found == picked.end() ? native : CpuLine{native.Kind, found->second});
        }
        for (const auto& [pin, line] : c.Above)
            expected.Connect(pin, line);

        const Wiring pins = PinWiringOfChoices(choices, *FindPinoutByPartNumber(c.Part));
        EXPECT_EQ(pins.StatedPins(), expected.StatedPins()) << c.Part;
    }
    // Only a wiring of all the columns is the session's choices.
    EXPECT_THROW(PinWiringOfChoices(NativeWiring(17), *FindPinoutByPartNumber("27C010")), std::out_of_range);
}

} // namespace
} // namespace romwire
