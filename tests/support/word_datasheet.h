// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 16-bit EPROMs as a second source gives them: the device tables of
// programmer software, which list the pins of the address and data lines in
// line order, and the netlist of a 27C160 adapter, apart from the makers'
// datasheets that the engine's rows are written from.

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace romwire::test {

struct WordDatasheetChip {
    std::string_view Part;
    std::size_t Size;              // bytes: 2^AddressPins.size() words of 16 bits
    int PinCount;                  // 40 or 42
    std::vector<int> AddressPins;  // the pin of A0, A1, ... in line order
    std::vector<int> DataPins;     // the pin of D0..D15 in line order
    std::map<int, std::string_view> OtherPins; // every other pin's function
    bool HasByteMode;              // a BYTE pin, and D15 is A-1 in byte mode
};

// Every 16-bit chip, in ascending size.
extern const std::vector<WordDatasheetChip> WordDatasheets;

// Test output names a chip by its part number.
inline void PrintTo(const WordDatasheetChip& chip, std::ostream* out) { *out << chip.Part; }

// What pin `pin` carries, as datasheets print it: "A7", "D15/A-1", "BYTE/VPP".
std::string PinText(const WordDatasheetChip& chip, int pin);

} // namespace romwire::test
