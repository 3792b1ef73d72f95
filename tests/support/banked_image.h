// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An image as boards often hold one, for the tests of ambiguous wirings: a
// bank of code-like bytes and erased padding, repeated so that the address
// lines that choose the bank select nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace romwire::test {

// `banks` copies of one bank of `bankSize` bytes. The bank's first
// `codeBytes` are pseudo-random bytes from `seed` ANDed with `dataMask`;
// the rest is 0xFF, where every bit is set. A mask that clears two bits
// leaves them equal where the padding sets both and clear elsewhere, so
// that they can change places.
std::vector<std::uint8_t> BankedImage(std::size_t bankSize, int banks, std::size_t codeBytes, std::uint8_t dataMask,
                                      std::uint32_t seed);

} // namespace romwire::test
