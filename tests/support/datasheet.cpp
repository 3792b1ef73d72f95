// SPDX-License-Identifier: GPL-3.0-or-later
#include "datasheet.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

namespace romwire::test {

namespace {

using Pinout = std::array<std::string_view, 33>;

// The 24-pin chips differ in pins 18, 20 and 21.
constexpr Pinout Pins24(std::string_view pin18, std::string_view pin20, std::string_view pin21)
{
    // Index 0 holds an empty string so that a pin number is its own index: pin 9 is "D0" at [9].
    // The list ends at "VCC" in [24], and the eight entries after it stay empty.
    return {"",   "A7", "A6", "A5", "A4", "A3",  "A2", "A1",  "A0",  "D0", "D1", "D2", "GND",
            "D3", "D4", "D5", "D6", "D7", pin18, "A10", pin20, pin21, "A9", "A8", "VCC"};
}

// The 28-pin chips differ in pins 1, 22, 26 and 27.
constexpr Pinout Pins28(std::string_view pin1, std::string_view pin22, std::string_view pin26, std::string_view pin27)
{
    // Numbered like the 24-pin list, with "GND" at [14] and "VCC" at [28]; the last four entries
    // stay empty. A name added or dropped here would shift each pin after it.
    return {"",   pin1, "A12", "A7", "A6",  "A5",  "A4", "A3",  "A2",  "A1",  "A0",  "D0",  "D1", "D2", "GND",
            "D3", "D4", "D5",  "D6", "D7", "/CE", "A10", pin22, "A11", "A9", "A8", pin26, pin27, "VCC"};
}

// The 32-pin chips differ in pins 1, 24, 30 and 31.
constexpr Pinout Pins32(std::string_view pin1, std::string_view pin24, std::string_view pin30, std::string_view pin31)
{
    // This list fills all 33 entries, which is what sets the size of Pinout: the placeholder at
    // [0] and pins 1 to 32.
    return {"",    pin1,  "A16", "A15", "A12", "A7",  "A6",  "A5",  "A4",  "A3",  "A2",  "A1",  "A0",  "D0",  "D1",  "D2", "GND",
            "D3",  "D4",  "D5",  "D6",  "D7",  "/CE", "A10", pin24, "A11", "A9",  "A8",  "A13", "A14", pin30, pin31, "VCC"};
}

// Numbered lines only: "A7" -> 7; anything else -> -1.
int LineNumber(std::string_view function, char kind)
{
    // The length is tested first, so that function[0] is not read from an empty name and a lone
    // letter never reaches std::stoi without digits.
    if (function.size() < 2 || function[0] != kind)
        return -1;
    // Every character after the letter must be a digit, as std::stoi alone would accept a number
    // followed by other text. "A16" gives 16.
    for (char c : function.substr(1))
        if (c < '0' || c > '9')
            return -1;
    return std::stoi(std::string(function.substr(1)));
}

// Keyed by pin number, so whoever walks the result gets the pins in ascending order. Pins of
// another function are left out: for the 2716 and 'A' it holds pins 1 to 8, 19, 22 and 23, eleven
// in all, matching its AddressLines.
std::map<int, int> PinsOf(const DatasheetChip& chip, char kind)
{
    std::map<int, int> pins;
    // Counts from 1 to skip the placeholder at [0], and stops at PinCount, before the unused tail
    // of a smaller chip.
    for (int pin = 1; pin <= chip.PinCount; ++pin)
        if (const int line = LineNumber(chip.Pins[std::size_t(pin)], kind); line >= 0)
            pins.emplace(pin, line);
    return pins;
}

// The pin numbers of `pins`, in pin order.
std::vector<int> InPinOrder(const std::map<int, int>& pins)
{
    std::vector<int> numbers;
    for (const auto& [pin, line] : pins)
        numbers.push_back(pin);
    return numbers;
}

} // namespace

// The order matters: Datasheets32 picks its chips by position. In each row Size, AddressLines and
// the number of "A" pins must agree: the 27512 has A0 to A12 from Pins28 and A13 to A15 from its
// arguments, 16 lines for 65536 bytes.
const std::array<DatasheetChip, 10> Datasheets = {{
    {"2716", "27C16", 2048, 11, "2716  2KB", 24, Pins24("/CE/PGM", "/OE", "VPP")},
    {"2732", "27C32", 4096, 12, "2732  4KB", 24, Pins24("/CE", "/OE/VPP", "A11")},
    {"2764", "27C64", 8192, 13, "2764  8KB", 28, Pins28("VPP", "/OE", "NC", "/PGM")},
    {"27128", "27C128", 16384, 14, "27128  16KB", 28, Pins28("VPP", "/OE", "A13", "/PGM")},
    {"27256", "27C256", 32768, 15, "27256  32KB", 28, Pins28("VPP", "/OE", "A13", "A14")},
    {"27512", "27C512", 65536, 16, "27512  64KB", 28, Pins28("A15", "/OE/VPP", "A13", "A14")},
    {"27C010", "", 131072, 17, "27C010  128KB", 32, Pins32("VPP", "/OE", "NC", "/PGM")},
    {"27C020", "", 262144, 18, "27C020  256KB", 32, Pins32("VPP", "/OE", "A17", "/PGM")},
    {"27C040", "", 524288, 19, "27C040  512KB", 32, Pins32("VPP", "/OE", "A17", "A18")},
    {"27C080", "", 1048576, 20, "27C080  1024KB", 32, Pins32("A19", "/OE/VPP", "A17", "A18")},
}};

// Copies of the entries at positions 6 to 9, so a chip inserted before the 27C010 means changing
// these indexes too.
const std::array<DatasheetChip, 4> Datasheets32 = {Datasheets[6], Datasheets[7], Datasheets[8], Datasheets[9]};

// Finds a chip by either of its names, so "2764" and "27C64" give the same entry. The reference is
// to an element of Datasheets and stays valid for the whole run of the tests.
const DatasheetChip& Datasheet(std::string_view part)
{
    for (const DatasheetChip& chip : Datasheets)
        if (chip.Part == part || chip.CmosPart == part)
            return chip;
    throw std::invalid_argument("no datasheet for " + std::string(part));
}

std::map<int, int> AddressPins(const DatasheetChip& chip) { return PinsOf(chip, 'A'); }

std::map<int, int> DataPins(const DatasheetChip& chip) { return PinsOf(chip, 'D'); }

// Joins the results of AddressPins and DataPins, tagging each line with its kind, because the
// number alone would not tell A3 from D3.
std::vector<std::pair<int, CpuLine>> UsedPins(const DatasheetChip& chip)
{
    std::vector<std::pair<int, CpuLine>> pins;
    for (const auto& [pin, line] : AddressPins(chip))
        pins.emplace_back(pin, CpuLine{LineKind::Address, line});
    for (const auto& [pin, line] : DataPins(chip))
        pins.emplace_back(pin, CpuLine{LineKind::Data, line});
    // The two groups interleave, so appending them is not enough: on the 2716 the data pins 9 to
    // 17 lie between address pins 8 and 19. No pin is in both groups, so comparing the pin numbers
    // alone settles the order.
    std::sort(pins.begin(), pins.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return pins;
}

std::map<int, std::string> ShuffledLines(const std::map<int, int>& addressPins, const std::map<int, int>& dataPins,
                                         std::uint32_t seed)
{
    // One generator for both kinds, address lines first: the CLI tests'
    // seeded wirings depend on this order.
    std::mt19937 random(seed);
    std::map<int, std::string> wiring;
    // The generator is captured by reference, so the second call goes on where the first stopped
    // instead of repeating its sequence.
    const auto shuffleOver = [&](const std::map<int, int>& pins, char kind) {
        std::vector<int> lines;
        // Lines are gathered in pin order before the shuffle, so the outcome depends on the pins
        // as well as on the seed.
        for (const auto& [pin, own] : pins)
            lines.push_back(own);
        std::shuffle(lines.begin(), lines.end(), random);
        std::size_t next = 0;
        for (const auto& [pin, own] : pins) {
            std::string line(1, kind);
            line += std::to_string(lines[next++]);
            wiring[pin] = line;
        }
    };
    shuffleOver(addressPins, 'A');
    shuffleOver(dataPins, 'D');
    return wiring;
}

// After Datasheets, which they are read from.
const std::vector<int> AddressSlotPins = InPinOrder(AddressPins(Datasheet("27C080")));
// Pins 13, 14, 15 and 17 to 21, as pin 16 between them is "GND".
const std::vector<int> DataSlotPins = InPinOrder(DataPins(Datasheet("27C080")));

} // namespace romwire::test
