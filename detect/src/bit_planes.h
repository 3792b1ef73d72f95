// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the wiring search counts along the address lines, taken from the
// image's bit planes: plane d holds bit d of every byte, byte x at bit x % 64
// of word x / 64, so that a count over 64 bytes is one popcount.

#include "pin_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace romwire::search {

using LineCounts = std::array<std::array<std::uint32_t, DataLineLimit>, AddressLineLimit>;

// Per address line and data bit: the bytes on the line's upper half (bit
// `line` of the address set) that have the bit set, and the line's edges
// (the byte pairs at x and x + 2^line, x on the lower half) whose bytes
// differ in the bit.
struct PlaneCounts {
    LineCounts High{};
    LineCounts Flips{};
};

// The counts of lines 0 to lines - 1 of an image of 2^lines bytes; the
// other lines' counts are 0.
PlaneCounts CountAlongLines(std::span<const std::uint8_t> image, int lines);

} // namespace romwire::search
