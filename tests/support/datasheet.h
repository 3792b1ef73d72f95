#pragma once

// The four 32-pin EPROMs as their datasheets give them, written once for
// every test and apart from the engine's own tables, so that the tests hold
// the program against the datasheets rather than against itself.

#include <array>
#include <cstddef>
#include <map>
#include <ostream>
#include <string_view>

namespace romwire::test {

struct DatasheetChip {
    std::string_view Part;        // "27C010"
    std::size_t Size;             // bytes: 2^AddressLines
    int AddressLines;             // A0..A(AddressLines - 1)
    std::string_view DisplayName; // the window's name for it, "27C010  128KB"
    // The function of pin p at [p], p = 1..32: "A16", "D0", "VPP", "GND"...
    std::array<std::string_view, 33> Pins;
};

extern const std::array<DatasheetChip, 4> Datasheets;

// Test output names a chip by its part number.
inline void PrintTo(const DatasheetChip& chip, std::ostream* out) { *out << chip.Part; }

// The chip of that part number; throws std::invalid_argument for another.
const DatasheetChip& Datasheet(std::string_view part);

// The pins that carry an address line, each with the number of its line.
std::map<int, int> AddressPins(const DatasheetChip& chip);
// The pins that carry a data line, each with the number of its line.
std::map<int, int> DataPins(const DatasheetChip& chip);

} // namespace romwire::test
