// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real-looking images and the faults of real dumps, made in the tests: a
// counter table, text and seeded random bytes, read back with flipped bits,
// a stuck or shorted data line, an open address line or mirrored halves.

#include "line_wiring.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace romwire::test {

enum class ImageKind { Counter, Text, Random };

// The kind's name, for traces.
std::string KindName(ImageKind kind);

// `size` bytes of the kind, the same for the same seed: a table of 32-bit
// little-endian counter values with a checksum byte, lines of words, or
// pseudo-random bytes.
std::vector<std::uint8_t> MakeImage(ImageKind kind, std::size_t size, std::uint32_t seed);

// A byte read wrong: where, what it should be and what was read.
struct FlippedByte {
    std::size_t Address;
    std::uint8_t Good;
    std::uint8_t Read;
};

// Flips one bit in each of `count` distinct bytes of `image`, picked by
// `random`; gives the bytes flipped, in ascending order of address.
std::vector<FlippedByte> FlipBits(std::vector<std::uint8_t>& image, std::size_t count, std::mt19937& random);

// The image as a chip whose native data line `line` always reads `value`.
std::vector<std::uint8_t> WithStuckDataLine(std::vector<std::uint8_t> image, int line, int value);

// The image as a chip whose native data lines `first` and `second` are
// shorted: both read the AND of the two.
std::vector<std::uint8_t> WithShortedDataLines(std::vector<std::uint8_t> image, int first, int second);

// The image as a chip whose native address line `line` is held at 1.
std::vector<std::uint8_t> WithOpenAddressLine(const std::vector<std::uint8_t>& image, int line);

// The lower half of the image twice, as a chip of half the size reads when
// read as this one.
std::vector<std::uint8_t> WithMirroredHalves(const std::vector<std::uint8_t>& image);

} // namespace romwire::test
