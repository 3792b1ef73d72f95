// SPDX-License-Identifier: GPL-3.0-or-later
#include "banked_image.h"

#include "test_files.h"

#include <algorithm>

namespace romwire::test {

std::vector<std::uint8_t> BankedImage(std::size_t bankSize, int banks, std::size_t codeBytes, std::uint8_t dataMask,
                                      std::uint32_t seed)
{
    std::vector<std::uint8_t> bank(bankSize, 0xFF);
    // Capped at the bank size, so the transform cannot write past the bank. With codeBytes at or
    // above bankSize no padding is left.
    const std::vector<std::uint8_t> code = RandomBytes(std::min(codeBytes, bankSize), seed);
    std::transform(code.begin(), code.end(), bank.begin(), [dataMask](std::uint8_t b) {
        return static_cast<std::uint8_t>(b & dataMask);
    });
    std::vector<std::uint8_t> image;
    // All copies are identical because the code bytes are drawn once, before this loop. A count of
    // zero gives an empty image.
    for (int copy = 0; copy < banks; ++copy)
        image.insert(image.end(), bank.begin(), bank.end());
    return image;
}

} // namespace romwire::test
