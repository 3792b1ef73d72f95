// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SHA-256 as FIPS 180-4 defines it, over bytes given in pieces of any size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace romwire {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    // Takes the next `bytes` of the message.
    void Add(std::span<const std::uint8_t> bytes);

    // The digest of everything added; the object is then spent and must
    // not be added to again.
    Digest Finish();

private:
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t held_ = 0;     // bytes of block_ in use
    std::uint64_t length_ = 0; // message length in bytes
};

} // namespace romwire
