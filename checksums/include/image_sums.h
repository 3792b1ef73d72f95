// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sums that tell one image from another after a burn: the 16-bit sum of
// all bytes that programmer software shows, the CRC32 of dump lists and
// SHA-256, taken in one pass over bytes given in pieces.

#include "sha256.h"

#include <array>
#include <cstdint>
#include <span>

namespace romwire {

struct ImageSums {
    std::uint64_t Size = 0;
    std::uint16_t Sum16 = 0; // the sum of all bytes, modulo 65536
    std::uint32_t Crc32 = 0; // CRC-32 as zlib and gzip compute it
    std::array<std::uint8_t, 32> Sha256{}; // as Sha256::Finish gives it
};

class ImageSummer {
public:
    // Takes the next `bytes` of the image.
    void Add(std::span<const std::uint8_t> bytes);

    // The sums of everything added; the summer is then spent.
    ImageSums Finish();

private:
    ImageSums sums_;
    Sha256 sha256_;
};

// The sums of `bytes`, the whole image.
ImageSums SumsOf(std::span<const std::uint8_t> bytes);

} // namespace romwire
