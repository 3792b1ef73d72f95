// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the table of every chip against the datasheets: each pin's function,
// the sizes, the part numbers by which the CLI finds a chip.

#include "chip_pinouts.h"

#include "datasheet.h"
#include "word_datasheet.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace romwire {
namespace {

using test::Datasheets;
using test::DatasheetChip;

TEST(ChipPinouts, EveryPinCarriesWhatTheDatasheetGives)
{
    ASSERT_EQ(ChipPinouts.size(), Datasheets.size());
    for (const DatasheetChip& datasheet : Datasheets) {
        const ChipPinout* chip = FindPinoutByPartNumber(datasheet.Part);
        ASSERT_NE(chip, nullptr) << datasheet.Part;
        EXPECT_EQ(chip->PinCount, datasheet.PinCount) << datasheet.Part;
        EXPECT_EQ(chip->AddressLineCount, datasheet.AddressLines) << datasheet.Part;
        EXPECT_EQ(chip->DisplayName, datasheet.DisplayName) << datasheet.Part;
        EXPECT_EQ(PinoutName(*chip), datasheet.Part);
        for (int p = 1; p <= datasheet.PinCount; ++p)
            EXPECT_EQ(PinFunctionText(*PinAt(*chip, p)), datasheet.Pins[std::size_t(p)]) << datasheet.Part << " pin " << p;
        EXPECT_FALSE(PinAt(*chip, 0).has_value());
        EXPECT_FALSE(PinAt(*chip, datasheet.PinCount + 1).has_value()) << datasheet.Part;
    }
}

TEST(ChipPinouts, FindsAChipByItsSizeAndByEitherPartNumberInAnyCase)
{
    for (const DatasheetChip& datasheet : Datasheets) {
        const ChipPinout* chip = FindPinoutByPartNumber(datasheet.Part);
        const auto size = static_cast<std::int64_t>(datasheet.Size);
        EXPECT_EQ(FindPinoutBySize(size), chip) << datasheet.Part;
        EXPECT_EQ(FindPinoutBySize(size - 1), nullptr) << datasheet.Part;
        EXPECT_EQ(FindPinoutBySize(size + 1), nullptr) << datasheet.Part;
        if (!datasheet.CmosPart.empty()) {
            EXPECT_EQ(FindPinoutByPartNumber(datasheet.CmosPart), chip) << datasheet.CmosPart;
        }
        for (std::string_view part : {datasheet.Part, datasheet.CmosPart}) {
            if (part.empty())
                continue;
            std::string lower(part);
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(FindPinoutByPartNumber(lower), chip) << lower;
        }
    }
    for (std::string_view unknown : {"", "27C", "27C0100", "2716 ", "27C1025", "C010"})
        EXPECT_EQ(FindPinoutByPartNumber(unknown), nullptr) << '"' << unknown << '"';
    for (std::int64_t size : {0, 1, 1024, 3000, 2097152})
        EXPECT_EQ(FindPinoutBySize(size), nullptr) << size;
}

// Each 16-bit chip's pins against a second source, and its size, which is
// an 8-bit chip's: a lookup by size keeps finding the 8-bit chip.
TEST(ChipPinouts, EveryWordWideChipsPinCarriesWhatASecondSourceGives)
{
    ASSERT_EQ(WordChipPinouts.size(), test::WordDatasheets.size());
    for (const test::WordDatasheetChip& datasheet : test::WordDatasheets) {
        const ChipPinout* chip = FindPinoutByPartNumber(datasheet.Part);
        ASSERT_NE(chip, nullptr) << datasheet.Part;
        EXPECT_EQ(PinoutName(*chip), datasheet.Part);
        EXPECT_EQ(chip->PinCount, datasheet.PinCount) << datasheet.Part;
        EXPECT_EQ(chip->AddressLineCount, int(datasheet.AddressPins.size())) << datasheet.Part;
        EXPECT_EQ(chip->DataLineCount, 16) << datasheet.Part;
        EXPECT_EQ(std::size_t(chip->Size), datasheet.Size) << datasheet.Part;
        EXPECT_EQ(HasBytePin(*chip), datasheet.HasByteMode) << datasheet.Part;
        for (int p = 1; p <= datasheet.PinCount; ++p)
            EXPECT_EQ(PinFunctionText(*PinAt(*chip, p)), test::PinText(datasheet, p)) << datasheet.Part << " pin " << p;
        EXPECT_FALSE(PinAt(*chip, datasheet.PinCount + 1).has_value()) << datasheet.Part;
        const ChipPinout* bySize = FindPinoutBySize(std::int64_t(datasheet.Size));
        if (datasheet.Size <= 1048576) {
            ASSERT_NE(bySize, nullptr) << datasheet.Part;
            EXPECT_EQ(bySize->DataLineCount, 8) << datasheet.Part;
        } else {
            EXPECT_EQ(bySize, nullptr) << datasheet.Part;
        }
    }
    for (std::string_view lower : {"27c4096", "27c160"})
        EXPECT_EQ(FindPinoutByPartNumber(lower)->DataLineCount, 16) << lower;
}

// Read in byte mode, a chip with a BYTE pin is an 8-bit chip of the same
// size whose lowest address line, A-1, is on the pin of D15/A-1.
TEST(ChipPinouts, AChipWithABytePinReadInByteModeHasA1OnItsD15Pin)
{
    for (const test::WordDatasheetChip& datasheet : test::WordDatasheets) {
        const ChipPinout& chip = *FindPinoutByPartNumber(datasheet.Part);
        const ChipPinout* bytes = FindByteModePinout(chip);
        ASSERT_EQ(bytes != nullptr, datasheet.HasByteMode) << datasheet.Part;
        if (bytes == nullptr)
            continue;
        EXPECT_EQ(bytes->Size, chip.Size) << datasheet.Part;
        EXPECT_EQ(bytes->DataLineCount, 8) << datasheet.Part;
        EXPECT_EQ(bytes->AddressLineCount, chip.AddressLineCount + 1) << datasheet.Part;
        EXPECT_EQ(bytes->LowestAddressLine, -1) << datasheet.Part;
        for (int p = 1; p <= datasheet.PinCount; ++p) {
            const std::string text = test::PinText(datasheet, p);
            const bool high = text.starts_with("D") && std::stoi(text.substr(1)) >= 8;
            const std::string expected = text == "D15/A-1" ? "A-1" : high ? "NC" : text;
            EXPECT_EQ(PinFunctionText(*PinAt(*bytes, p)), expected) << datasheet.Part << " pin " << p;
        }
    }
}

// A pin of two functions names the second after the first, as datasheets
// print it; the last case is the shape of a 16-bit chip's D15, which is A-1
// in byte mode.
TEST(ChipPinouts, APinOfTwoFunctionsNamesBoth)
{
    EXPECT_EQ(PinFunctionText({PinFunction::ChipEnable, -1, PinFunction::Pgm}), "/CE/PGM");
    EXPECT_EQ(PinFunctionText({PinFunction::OutputEnable, -1, PinFunction::Vpp}), "/OE/VPP");
    EXPECT_EQ(PinFunctionText({PinFunction::DataLine, 15, PinFunction::AddressLine}), "D15/A-1");
    EXPECT_EQ(PinFunctionText({PinFunction::DataLine, 15}), "D15");
}

// An image of no chip's size is remapped as if on the largest chip, whose
// twenty address lines reach any image up to 1 MiB.
TEST(ChipPinouts, AnImageOfNoChipsSizeHasThe32PinPackageWithTwentyLines)
{
    const ChipPinout& largest = ChipPinouts.back();
    EXPECT_EQ(AnySizePinout.PinCount, 32);
    EXPECT_EQ(AnySizePinout.AddressLineCount, 20);
    EXPECT_EQ(AnySizePinout.Pins, largest.Pins);
    EXPECT_EQ(PinoutName(AnySizePinout), "");
}

} // namespace
} // namespace romwire
