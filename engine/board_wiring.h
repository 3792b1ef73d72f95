#pragma once

// A board's wiring in the engine's own terms: for each chip address column
// (a chip address line Aj) and each chip data column (Dj), the CPU line that
// reaches it. Detection finds one; the session applies one.

#include "pin_map.h"
#include "wiring.h"

#include <array>

namespace romwire {

class RemapSession;

struct BoardWiring {
    // Chip address columns 0..AddressLineCount-1 are wired; the columns above
    // are lines the chip does not have.
    int AddressLineCount = 0;
    // Chip address column j takes CPU address line AddressSource[j].
    std::array<int, AddressLineLimit> AddressSource{};
    // Chip data column j takes CPU data line DataSource[j].
    std::array<int, DataLineLimit> DataSource{};

    friend bool operator==(const BoardWiring&, const BoardWiring&) = default;
};

// The chip's own wiring: every column takes the CPU line of its number.
// Throws std::out_of_range for a count outside 0..20.
BoardWiring NativeWiring(int addressLineCount);

// The address slot whose pin natively carries chip address line `column`.
// Throws std::out_of_range for a column outside 0..19.
AddressPinSlot AddressSlotOfColumn(int column);

// The same wiring stated pin by pin, as wiring files and the command line
// state it: the pin of chip address column j (j below AddressLineCount) takes
// CPU line A<AddressSource[j]>, the pin of data column j takes D<DataSource[j]>.
// Every such pin is stated, its own line too; pins of the columns above are
// not. Throws std::out_of_range as ApplyWiring does, for the same wirings.
Wiring PinWiring(const BoardWiring& wiring);

// Reassigns, on a session whose bit tables are built and in one
// ReassignPins, the address slots of columns 0..AddressLineCount-1 and all
// eight data slots to the wiring's lines; slots of the columns above are
// left as they are. Throws
// std::out_of_range, before changing anything, when the count is outside
// 0..20 or a line is outside 0..19 (address) or 0..7 (data).
void ApplyWiring(const BoardWiring& wiring, RemapSession& session);

} // namespace romwire
