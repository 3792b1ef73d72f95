// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a 16-bit bus does to a word-wide image and its chips, worked out bit
// by bit from its meaning: each CPU word is two bytes in the image's order,
// each chip's address lines count words, and each of its data lines takes
// one of the CPU's D0..D15.

#include "byte_order.h"

#include <cstdint>
#include <random>
#include <vector>

namespace romwire::test {

// One chip on the bus: its native address line j takes CPU word-address
// line Address[j], its native data line j CPU data line Data[j] (eight of
// them for an 8-bit chip, sixteen for a 16-bit one, whose image holds its
// words low byte first).
struct BusChip {
    std::vector<int> Address;
    std::vector<int> Data;
};

// The chip's image: the word at word address i goes, with bit Data[j] of it
// in bit j, to the chip address whose bit j is bit Address[j] of i; where
// several meet, the highest one's stays, and addresses that none reaches
// hold 0.
std::vector<std::uint8_t> SplitByMeaning(const std::vector<std::uint8_t>& image, ByteOrder order, const BusChip& chip);

// The word-wide image that the CPU reads from `chips`, each holding the
// image in `images` of the same index: bit Data[j] of the word at i is bit j
// of the chip's word at the address that Address gives for i.
std::vector<std::uint8_t> MergeByMeaning(const std::vector<BusChip>& chips,
                                         const std::vector<std::vector<std::uint8_t>>& images, ByteOrder order);

// Two 8-bit chips of `addressLines` address lines each, shuffled by
// `random`: each chip's address lines among themselves, and the sixteen
// data lines among the two chips' sixteen data pins, so that lanes cross.
std::vector<BusChip> CrossedPair(int addressLines, std::mt19937& random);

} // namespace romwire::test
