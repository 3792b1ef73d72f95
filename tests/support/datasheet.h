// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The EPROMs as their datasheets give them, written once for every test and
// apart from the engine's own tables, so that the tests hold the program
// against the datasheets rather than against itself.

#include "wiring.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace romwire::test {

struct DatasheetChip {
    std::string_view Part;        // "27C010", "2764"
    std::string_view CmosPart;    // "27C64" for the 2764; empty where Part is one
    std::size_t Size;             // bytes: 2^AddressLines
    int AddressLines;             // A0..A(AddressLines - 1)
    std::string_view DisplayName; // as the window and show name it, "27C010  128KB"
    int PinCount;                 // 24, 28 or 32
    // The function of pin p at [p], p = 1..PinCount: "A16", "D0", "VPP"...
    std::array<std::string_view, 33> Pins;
};

// Every chip, in ascending size.
extern const std::array<DatasheetChip, 10> Datasheets;
// The four 32-pin chips, which the window knows.
extern const std::array<DatasheetChip, 4> Datasheets32;

// Test output names a chip by its part number.
inline void PrintTo(const DatasheetChip& chip, std::ostream* out) { *out << chip.Part; }

// The chip of that part number; throws std::invalid_argument for another.
const DatasheetChip& Datasheet(std::string_view part);

// The pins that carry an address line, each with the number of its line.
std::map<int, int> AddressPins(const DatasheetChip& chip);
// The pins that carry a data line, each with the number of its line.
std::map<int, int> DataPins(const DatasheetChip& chip);
// The pins that take a CPU line, each with its native line, in pin order.
std::vector<std::pair<int, CpuLine>> UsedPins(const DatasheetChip& chip);

// The pin beside each box of the window's 32-pin drawing, by slot: the
// address slots are the pins that carry an address line on the 27C080, which
// has all twenty, and the data slots those of D0 to D7, each in pin order.
extern const std::vector<int> AddressSlotPins;
extern const std::vector<int> DataSlotPins;

// A random one-to-one wiring from a fixed seed, pin -> CPU line as "A3" or
// "D5": the lines of `addressPins` shuffled over those pins, then the lines
// of `dataPins` over theirs. Each pin is given with its native line number.
std::map<int, std::string> ShuffledLines(const std::map<int, int>& addressPins, const std::map<int, int>& dataPins,
                                         std::uint32_t seed);

} // namespace romwire::test
