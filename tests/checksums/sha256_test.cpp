// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 against the examples of the standard and against digests that
// coreutils' sha256sum gives, whole and fed in pieces.

#include "sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace romwire {
namespace {

std::string HexOf(const Sha256::Digest& digest)
{
    constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest)
        text += {Digits[byte >> 4], Digits[byte & 0xF]};
    return text;
}

std::span<const std::uint8_t> BytesOf(const std::string& text)
{
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The digest of `text` given in pieces of `piece` bytes (all at once for 0).
std::string DigestOf(const std::string& text, std::size_t piece = 0)
{
    Sha256 sha;
    const std::span<const std::uint8_t> bytes = BytesOf(text);
    if (piece == 0)
        sha.Add(bytes);
    for (std::size_t at = 0; piece != 0 && at < bytes.size(); at += piece)
        sha.Add(bytes.subspan(at, std::min(piece, bytes.size() - at)));
    return HexOf(sha.Finish());
}

struct Vector {
    std::string Message;
    std::string Digest;
};

const std::string TwoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// The examples of the standard (one block, two blocks, a million 'a'), the
// empty message, and 'a' repeated to the lengths where the padding's length
// field just fits in the last block or takes another one.
const std::vector<Vector> Vectors = {
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {TwoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
};

TEST(Sha256, GivesTheKnownDigests)
{
    for (const Vector& vector : Vectors)
        EXPECT_EQ(DigestOf(vector.Message), vector.Digest) << vector.Message.size() << " bytes";
}

// Pieces that end inside a block, on its end and across several blocks.
TEST(Sha256, GivesTheSameDigestForAMessageInPiecesOfAnySize)
{
    const std::string message = TwoBlocks + TwoBlocks + TwoBlocks + "x";
    const std::string whole = DigestOf(message);
    for (std::size_t piece = 1; piece <= message.size(); ++piece)
        EXPECT_EQ(DigestOf(message, piece), whole) << "pieces of " << piece;
}

} // namespace
} // namespace romwire
