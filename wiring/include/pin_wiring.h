// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The conversions between a wiring by native line (LineWiring, the engine's
// form) and the same wiring pin by pin (Wiring, as wiring files and the
// command line state it).

#include "line_wiring.h"
#include "wiring.h"

namespace romwire {

// The wiring stated pin by pin on `chip`: the pin of native address line j
// (j below AddressLineCount) takes CPU line A<AddressSource[j]>, the pin of
// native data line j takes D<DataSource[j]>, each inverted where the wiring
// inverts the native line. Every such pin is stated, those on their native
// line too; pins of the lines above are not. Throws std::out_of_range when
// the address count is outside 0..20 or beyond the chip's lines, the data
// count is not 8, a line is outside 0..19 (address) or 0..7 (data), or an
// inverted line is not one of the wired lines.
Wiring PinWiring(const LineWiring& wiring, const ChipPinout& chip);

// The session's choices for a chip's wiring, a wiring of all the columns:
// native address lines 0..AddressLineCount-1 and the eight data lines take
// the wiring's lines and inversions, the address lines above keep their own,
// straight. Throws std::out_of_range as PinWiring does.
LineWiring ChoicesOf(const LineWiring& wiring);

// The session's choices for `wiring` on the chip: the column of each stated
// pin's native line takes the stated CPU line, as a pick of that line in the
// pin's box would do after a load, inverted where the stated line is; the
// columns of unstated pins keep their own line, straight. On a chip read in
// byte mode, line A(j-1) is column j: A-1 takes column 0. Throws
// std::invalid_argument when a stated pin carries no line on the chip, or its
// line is of the other kind or out of range.
LineWiring ChoicesOf(const Wiring& wiring, const ChipPinout& chip);

// The session's choices `choices` stated pin by pin on `chip`, one of the
// window's chips in its 32-pin package: every pin of a native line that the
// chip has, with the CPU line its column holds, as PinWiring states it. The
// columns of the lines above hold no bit of an image of the chip's size, so
// what they hold does not matter unless it is one of the chip's own lines,
// which picks made while the boxes held another chip's setup can have put
// there: the package pin of that column's native line is then stated too,
// for WiringErrors to name, since no wiring file can say it. Throws
// std::out_of_range as PinWiring does, so also for an inverted column above
// the chip's lines, and for choices of fewer columns than AddressLineLimit.
Wiring PinWiringOfChoices(const LineWiring& choices, const ChipPinout& chip);

} // namespace romwire
