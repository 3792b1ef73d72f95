// SPDX-License-Identifier: GPL-3.0-or-later
// The 16-bit sum, CRC32 and size of an image, whole and in pieces.

#include "image_sums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace romwire {
namespace {

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// One image with its expected sums; Name is printed when a check fails, to tell which row it was.
struct Case {
    std::string Name;
    std::vector<std::uint8_t> Bytes;
    std::uint16_t Sum16;
    std::uint32_t Crc32;
};

TEST(ImageSums, GivesTheSizeSumAndCrc)
{
    std::vector<std::uint8_t> counting(256);
    // The values 0 to 255 add up to 32640, the 0x7f80 expected below. The row of 258 bytes adds up
    // to 258 * 255 = 65790, which less 65536 leaves 254, or 0x00fe.
    std::iota(counting.begin(), counting.end(), std::uint8_t{0});
    // CRC-32's published check value is that of "123456789"; the others are
    // what gzip's trailer holds for the same bytes.
    const std::vector<Case> cases = {
        {"check string", BytesOf("123456789"), 0x01dd, 0xcbf43926},
        {"one zero byte", {0x00}, 0x0000, 0xd202ef8d},
        {"258 bytes of 0xFF, whose sum wraps", std::vector<std::uint8_t>(258, 0xFF), 0x00fe, 0xab6dc091},
        {"every byte value", counting, 0x7f80, 0x29058c73},
    };
    for (const Case& c : cases) {
        const ImageSums sums = SumsOf(c.Bytes);
        EXPECT_EQ(sums.Size, c.Bytes.size()) << c.Name;
        EXPECT_EQ(sums.Sum16, c.Sum16) << c.Name;
        EXPECT_EQ(sums.Crc32, c.Crc32) << c.Name;
    }
}

TEST(ImageSums, AreTheSameForAnImageInPieces)
{
    std::vector<std::uint8_t> image(5000);
    // i * 7 alone would repeat every 256 bytes; adding i / 256 shifts each block by one, so
    // neighbouring blocks differ and a block skipped or taken twice would change the data.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    const ImageSums whole = SumsOf(image);
    // SHA-256 works on 64-byte blocks: these sizes feed it single bytes, pieces that straddle
    // blocks, exact blocks, and one long piece followed by a single byte.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{4999}}) {
        ImageSummer summer;
        // A new summer serves each piece size; the last piece is cut to what is left, 8 bytes for
        // pieces of 64.
        for (std::size_t at = 0; at < image.size(); at += piece)
            summer.Add(std::span(image).subspan(at, std::min(piece, image.size() - at)));
        const ImageSums sums = summer.Finish();
        EXPECT_EQ(sums.Size, whole.Size) << "pieces of " << piece;
        EXPECT_EQ(sums.Sum16, whole.Sum16) << "pieces of " << piece;
        EXPECT_EQ(sums.Crc32, whole.Crc32) << "pieces of " << piece;
        EXPECT_EQ(sums.Sha256, whole.Sha256) << "pieces of " << piece;
    }
}

} // namespace
} // namespace romwire
