#pragma once

// A board's wiring in the engine's own terms: for each native address line
// Aj and each native data line Dj, the CPU line that reaches its pin, which
// is the column that the working table's column j takes. Detection finds
// one; a remap applies one.

#include "pin_map.h"
#include "wiring.h"

#include <array>

namespace romwire {

struct BoardWiring {
    // Native address lines 0..AddressLineCount-1 are wired; the lines above
    // are lines the chip does not have.
    int AddressLineCount = 0;
    // Native address line j takes CPU address line AddressSource[j].
    std::array<int, AddressLineLimit> AddressSource{};
    // Native data line j takes CPU data line DataSource[j].
    std::array<int, DataLineLimit> DataSource{};

    friend bool operator==(const BoardWiring&, const BoardWiring&) = default;
};

// The chip's own wiring: every native line takes the CPU line of its number.
// Throws std::out_of_range for a count outside 0..20.
BoardWiring NativeWiring(int addressLineCount);

// The same wiring stated pin by pin on `chip`, as wiring files and the
// command line state it: the pin of native address line j (j below
// AddressLineCount) takes CPU line A<AddressSource[j]>, the pin of native
// data line j takes D<DataSource[j]>. Every such pin is stated, those on
// their native line too; pins of the lines above are not. Throws
// std::out_of_range when the count is outside 0..20 or beyond the chip's
// lines, or a line is outside 0..19 (address) or 0..7 (data).
Wiring PinWiring(const BoardWiring& wiring, const ChipPinout& chip);

// The column choices of `wiring`: native address lines 0..AddressLineCount-1
// and the eight data lines take the wiring's lines, the address lines above
// keep their own. Throws std::out_of_range as PinWiring does.
ColumnChoices ChoicesOf(const BoardWiring& wiring);

} // namespace romwire
