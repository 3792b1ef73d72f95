// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_sums.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace romwire {

// Keeps four running sums over an image given in pieces: size, 16-bit sum and CRC32 in sums_, the
// hash state in sha256_. Add advances them all, so pieces must come in image order, and Finish
// only has the digest left to fill in.
void ImageSummer::Add(std::span<const std::uint8_t> bytes)
{
    sums_.Size += bytes.size();
    // Unsigned arithmetic wraps at 2^32, a multiple of 2^16.
    std::uint32_t sum = sums_.Sum16;
    for (const std::uint8_t byte : bytes)
        sum += byte;
    sums_.Sum16 = static_cast<std::uint16_t>(sum);
    sha256_.Add(bytes);
    // zlib takes lengths of `unsigned int`, narrower than size_t.
    constexpr std::size_t MaxRun = std::numeric_limits<uInt>::max();
    uLong crc = sums_.Crc32;
    // An empty piece skips the loop, because crc32 given a null pointer returns its starting value
    // and would lose the running CRC.
    for (std::span<const std::uint8_t> rest = bytes; !rest.empty();) {
        const std::size_t run = std::min(rest.size(), MaxRun);
        crc = crc32(crc, rest.data(), static_cast<uInt>(run));
        rest = rest.subspan(run);
    }
    sums_.Crc32 = static_cast<std::uint32_t>(crc);
}

ImageSums ImageSummer::Finish()
{
    sums_.Sha256 = sha256_.Finish();
    return sums_;
}

ImageSums SumsOf(std::span<const std::uint8_t> bytes)
{
    ImageSummer summer;
    summer.Add(bytes);
    return summer.Finish();
}

} // namespace romwire
