// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a wiring does to an image, worked out byte by byte from its meaning:
// the one reference that every remap of the program is held against.

#include "line_wiring.h"

#include <cstdint>
#include <random>
#include <vector>

namespace romwire::test {

// The chip image for `cpuImage`: the byte at CPU address i goes, with bit
// DataSource[j] of it in bit j, to the chip address whose bit j is bit
// AddressSource[j] of i, for the wiring's AddressLineCount native lines;
// a bit of an inverted line, address or data, is flipped on its way.
// Where several addresses meet, the highest one's byte stays; chip
// addresses that none reaches hold 0.
std::vector<std::uint8_t> RemapByMeaning(const std::vector<std::uint8_t>& cpuImage, const LineWiring& wiring);

// A one-to-one wiring of `addressLineCount` address lines and the eight data
// lines, shuffled by `random`.
LineWiring RandomWiring(int addressLineCount, std::mt19937& random);

} // namespace romwire::test
