#pragma once

// An image to burn on a board whose wiring is unknown: read back through the
// board, it gives the pair from which detection finds the whole wiring.

#include "chip_catalogue.h"

#include <cstdint>
#include <vector>

namespace romwire {

// Capacity bytes for `chip`, the same for the same seed on every machine,
// whose contents tell every address line of the chip and every data line
// apart: for any one-to-one wiring, detection from the probe and its
// remapped image finds that wiring and no other. Seeds whose pseudo-random
// bytes happen not to do so are passed over for the next stream of the seed,
// which is checked in turn.
std::vector<std::uint8_t> MakeProbeImage(const ChipProfile& chip, std::uint64_t seed);

} // namespace romwire
