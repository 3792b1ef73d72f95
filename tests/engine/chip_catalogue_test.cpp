// SPDX-License-Identifier: GPL-3.0-or-later
#include "chip_catalogue.h"
#include "datasheet.h"
#include "pin_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace romwire {
namespace {

// The lookup takes exact sizes only: it neither rounds to the nearest chip nor accepts a size for
// being a power of two.
TEST(ChipCatalogue, FindsExactlyTheFourChipSizes)
{
    for (const test::DatasheetChip& datasheet : test::Datasheets32) {
        const auto size = static_cast<std::int32_t>(datasheet.Size);
        const auto chip = FindChipBySize(size);
        ASSERT_TRUE(chip.has_value()) << size;
        EXPECT_EQ(chip->DisplayName, datasheet.DisplayName);
        EXPECT_EQ(chip->AddressLineCount, datasheet.AddressLines);
        // One byte too few or too many must find nothing, even right beside a real size.
        EXPECT_FALSE(FindChipBySize(size - 1).has_value()) << size - 1;
        EXPECT_FALSE(FindChipBySize(size + 1).has_value()) << size + 1;
    }
    // 65536 and 2097152 are powers of two, yet no chip here has that size. The parameter is
    // signed, so a negative size must miss as well.
    for (std::int32_t size : {0, 65536, 2097152, -131072})
        EXPECT_FALSE(FindChipBySize(size).has_value()) << size;
}

TEST(ChipCatalogue, FixedSlotsInOrderWithTheirTexts)
{
    // Row i belongs to entry i of the catalogue, and the vectors compare in order, so reordering
    // the chips or their fixed slots fails this test. Slots 0, 19 and 18 are natively A19, A18 and
    // A17: a chip with all three fixed keeps the 17 lines A0 to A16.
    const std::vector<std::vector<std::pair<int, std::string>>> expected = {
        {{0, "VPP"}, {19, "/PGM"}, {18, "NC"}},
        {{0, "VPP"}, {19, "/PGM"}},
        {{0, "VPP"}},
        {},
    };
    // Asserted first because the loop indexes the catalogue by the length of `expected`.
    ASSERT_EQ(ChipCatalogue.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::pair<int, std::string>> fixed;
        for (const FixedSlot& f : ChipCatalogue[i].FixedSlots)
            fixed.emplace_back(f.Slot.Index, std::string(f.Text));
        EXPECT_EQ(fixed, expected[i]) << ChipCatalogue[i].DisplayName;
    }
}

// Goes from slot to pin to the datasheet's text for that pin, so an error in the pin map or in the
// catalogue's fixed texts shows up here.
TEST(ChipCatalogue, EverySlotShowsWhatTheDatasheetPutsOnItsPin)
{
    for (const test::DatasheetChip& datasheet : test::Datasheets32) {
        const ChipProfile chip = *FindChipBySize(static_cast<std::int32_t>(datasheet.Size));
        for (int s = 0; s < AddressPinSlotCount; ++s) {
            const AddressPinSlot slot{s};
            const std::string_view function = datasheet.Pins[std::size_t(PinOf(slot))];
            const std::optional<std::string_view> fixed = FixedSlotText(chip, slot);
            // A text that begins with A is an address line; the catalogue's fixed texts VPP, /PGM
            // and NC do not begin so.
            if (function.starts_with('A')) {
                EXPECT_EQ(AddressLineText(NativeLine(slot)), function) << datasheet.Part << " slot " << s;
                // A slot that carries an address line must have no fixed text at all, not an empty
                // one.
                EXPECT_EQ(fixed, std::nullopt) << datasheet.Part << " slot " << s;
            } else {
                // An optional equals a plain value only when it holds one, so a slot without a
                // fixed text fails here too.
                EXPECT_EQ(fixed, function) << datasheet.Part << " slot " << s;
            }
        }
        // The data slots are no chip's own, so every datasheet must put
        // D0..D7 on the same pins.
        for (int s = 0; s < DataPinSlotCount; ++s)
            EXPECT_EQ(DataLineText(NativeLine(DataPinSlot{s})), datasheet.Pins[std::size_t(PinOf(DataPinSlot{s}))])
                << datasheet.Part << " slot " << s;
    }
}

TEST(PinMap, DefaultTextsOfTheSlots)
{
    // Listed by slot, not by line number: slot 11 is A0 and slot 12 is A10. These texts depend on
    // no chip, so slot 0 reads A19 although some chips have VPP there.
    const std::vector<std::string> address = {"A19", "A16", "A15", "A12", "A7", "A6",  "A5",  "A4",  "A3",  "A2",
                                              "A1",  "A0",  "A10", "A11", "A9", "A8",  "A13", "A14", "A17", "A18"};
    for (int s = 0; s < AddressPinSlotCount; ++s)
        EXPECT_EQ(AddressLineText(NativeLine(AddressPinSlot{s})), address[std::size_t(s)]) << "slot " << s;
    const std::vector<std::string> data = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};
    for (int s = 0; s < DataPinSlotCount; ++s)
        EXPECT_EQ(DataLineText(NativeLine(DataPinSlot{s})), data[std::size_t(s)]);
    EXPECT_EQ(NativeLine(AddressPinSlot{11}), 0);
    EXPECT_EQ(NativeLine(AddressPinSlot{0}), 19);
    // The slot's type selects the map: data slot 5 is D5, while address slot 5 is A6.
    EXPECT_EQ(NativeLine(DataPinSlot{5}), 5);
    EXPECT_EQ(AddressLineText(16), "A16");
    // Address slots run from 0 to 19, so 20 is the first index past the end; a bad index throws
    // and is not clamped.
    EXPECT_THROW(NativeLine(AddressPinSlot{20}), std::out_of_range);
    EXPECT_THROW(NativeLine(DataPinSlot{-1}), std::out_of_range);
}

TEST(PinMap, AddressSlotOfNativeLineIsTheSlotOfThatLine)
{
    // Twenty lines that each come back from their slot need twenty different slots, so the two
    // maps are inverse to each other.
    for (int line = 0; line < 20; ++line)
        EXPECT_EQ(NativeLine(AddressSlotOfNativeLine(line)), line) << line;
    // The round trip would also hold if both maps were shuffled alike; these two values tie it to
    // real slots.
    EXPECT_EQ(AddressSlotOfNativeLine(0), AddressPinSlot{11});
    EXPECT_EQ(AddressSlotOfNativeLine(19), AddressPinSlot{0});
    EXPECT_THROW(AddressSlotOfNativeLine(-1), std::out_of_range);
    EXPECT_THROW(AddressSlotOfNativeLine(20), std::out_of_range);
}

TEST(PinMap, PinsOfTheSlotsAndTheFixedPins)
{
    // The tables are indexed by slot below, so their lengths are asserted first.
    ASSERT_EQ(test::AddressSlotPins.size(), std::size_t(AddressPinSlotCount));
    ASSERT_EQ(test::DataSlotPins.size(), std::size_t(DataPinSlotCount));
    for (int s = 0; s < AddressPinSlotCount; ++s) {
        const int pin = PinOf(AddressPinSlot{s});
        EXPECT_EQ(pin, test::AddressSlotPins[std::size_t(s)]);
        // The way back from the pin must lead to the same slot, or the two directions of the pin
        // map disagree.
        EXPECT_EQ(Dip32PinAt(pin)->Role, PinRole::AddressPin);
        EXPECT_EQ(Dip32PinAt(pin)->Slot, s);
    }
    for (int s = 0; s < DataPinSlotCount; ++s)
        EXPECT_EQ(PinOf(DataPinSlot{s}), test::DataSlotPins[std::size_t(s)]);

    // With 20 address slots and 8 data slots, these four make up the 32 pins of the package.
    const std::vector<std::pair<int, std::string>> fixed = {{16, "GND"}, {22, "/CE"}, {24, "/OE"}, {32, "VCC"}};
    for (const auto& [pin, text] : fixed) {
        EXPECT_EQ(Dip32PinAt(pin)->Role, PinRole::FixedPin);
        EXPECT_EQ(Dip32PinAt(pin)->FixedText, text);
    }
    // Facing pins share a row; pins 1 and 32 are at the notch end.
    for (int p = 1; p <= 16; ++p)
        EXPECT_EQ(Dip32PinAt(p)->Row, Dip32PinAt(33 - p)->Row);
    // Pin 1 faces pin 32, since 33 - 32 = 1, so by the loop above it is in row 0 too.
    EXPECT_EQ(Dip32PinAt(32)->Row, 0);
    EXPECT_EQ(Dip32PinAt(17)->Side, PinSide::Right);
    // Pins count from 1. A number outside 1 to 32 gives an empty optional, where a bad slot index
    // throws.
    EXPECT_FALSE(Dip32PinAt(0).has_value());
    EXPECT_FALSE(Dip32PinAt(33).has_value());
}

} // namespace
} // namespace romwire
