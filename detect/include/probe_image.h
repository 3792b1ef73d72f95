// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An image to burn on a board whose wiring is unknown: read back through the
// board, it gives the pair from which detection finds the whole wiring.

#include <cstdint>
#include <vector>

namespace romwire {

// 2^addressLineCount bytes, for a chip of that many address lines, the same
// for the same seed on every machine, whose contents tell every address line
// and every data line apart: for any one-to-one wiring, detection from the
// probe and its remapped image finds that wiring and no other. Seeds whose
// pseudo-random bytes happen not to do so are passed over for the next
// stream of the seed, which is checked in turn. Throws std::out_of_range for
// a count outside 0..20.
std::vector<std::uint8_t> MakeProbeImage(int addressLineCount, std::uint64_t seed);

} // namespace romwire
