// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_verification.h"

#include "detection_text.h"
#include "reference_remap.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <variant>

namespace romwire {
namespace {

using test::RandomBytes;
using test::RandomWiring;
using test::RemapByMeaning;
using cli::WiringMismatchText;

// The reason why the wiring does not match, as romwire-cli words it; empty
// when it matches.
std::string Reason(const std::optional<WiringMismatch>& mismatch)
{
    return mismatch ? WiringMismatchText(*mismatch) : std::string();
}

// The chip image is built from the CPU image and the wiring by a test helper, not by the code
// under test. Fixed seeds give the same images on each run.
class WiringVerificationTest : public ::testing::Test {
protected:
    WiringVerificationTest() : cpu(RandomBytes(4096, 21))
    {
        std::mt19937 random(22);
        // Twelve lines address 2^12 = 4096 bytes, which is the length of `cpu`; the two numbers
        // must change together.
        wiring = RandomWiring(12, random);
        // Needs both `cpu` and `wiring`, so it comes last.
        chip = RemapByMeaning(cpu, wiring);
    }

    std::vector<std::uint8_t> cpu;
    LineWiring wiring;
    std::vector<std::uint8_t> chip;
};

TEST_F(WiringVerificationTest, TheRightWiringMatches)
{
    // An empty optional means success here: VerifyWiring returns a value only to say what is
    // wrong.
    const std::optional<WiringMismatch> mismatch = VerifyWiring(cpu, wiring, chip);
    EXPECT_FALSE(mismatch.has_value());
    EXPECT_EQ(Reason(mismatch), "");
}

TEST(WiringVerification, AWrongWiringTellsHowManyBytesDifferAndWhere)
{
    // Bytes 0x00..0x0F at their own addresses, on the chip as they are.
    std::vector<std::uint8_t> counting(16);
    // With each byte equal to its address, a wrong byte in the result also tells which address it
    // came from.
    std::iota(counting.begin(), counting.end(), std::uint8_t{0});
    struct Case {
        const char* Name;
        LineWiring Wrong;
        std::size_t Differing;
        std::size_t First;
        std::string Reason;
    };
    LineWiring addressCrossed = NativeWiring(4);
    // Address 1 (binary 01) trades places with address 2 (binary 10), so 0x02 turns up where the
    // chip has 0x01. Two addresses in each group of four move, which makes 8 of 16.
    std::swap(addressCrossed.AddressSource[0], addressCrossed.AddressSource[1]);
    LineWiring dataCrossed = NativeWiring(4);
    // Here the bytes stay in place and their bits move: 0x01 at address 1 becomes 0x04. A byte
    // whose bits 0 and 2 are equal, such as 0x05, does not change.
    std::swap(dataCrossed.DataSource[0], dataCrossed.DataSource[2]);
    const std::vector<Case> cases = {
        // Addresses whose bits 0 and 1 differ swap places: 1 and 2, 5 and 6...
        {"A0 and A1 crossed", addressCrossed, 8, 1,
         "remapped through this wiring, the CPU image differs from the chip image in 8 of 16 bytes, the first at "
         "address 0x00001 (remapped 0x02, chip image 0x01)"},
        // Bytes whose bits 0 and 2 differ: 1, 3, 4, 6, 9, 11, 12, 14.
        {"D0 and D2 crossed", dataCrossed, 8, 1,
         "remapped through this wiring, the CPU image differs from the chip image in 8 of 16 bytes, the first at "
         "address 0x00001 (remapped 0x04, chip image 0x01)"},
    };
    for (const Case& c : cases) {
        // The same image stands on both sides, so only the native wiring is right and each
        // difference comes from the crossed pair.
        const std::optional<WiringMismatch> mismatch = VerifyWiring(counting, c.Wrong, counting);
        ASSERT_TRUE(mismatch.has_value()) << c.Name;
        // std::get throws when the variant holds another kind of mismatch, so the kind is asserted
        // before the fields are read.
        ASSERT_TRUE(std::holds_alternative<BytesDiffer>(*mismatch)) << c.Name;
        EXPECT_EQ(std::get<BytesDiffer>(*mismatch).DifferingBytes, c.Differing) << c.Name;
        EXPECT_EQ(std::get<BytesDiffer>(*mismatch).Address, c.First) << c.Name;
        EXPECT_EQ(Reason(mismatch), c.Reason) << c.Name;
    }
}

// D6 and D7 are set alike in every byte but the last: crossing them is
// wrong there alone, and that byte must be compared too.
TEST(WiringVerification, AWiringWrongOnlyInTheLastByteDoesNotMatch)
{
    std::vector<std::uint8_t> image = RandomBytes(4096, 5);
    // Clears bit 7 and then copies bit 6 into it: 0x45 becomes 0xC5, and 0x85 becomes 0x05.
    // Crossing D6 and D7 leaves such a byte as it is.
    for (std::uint8_t& b : image)
        b = static_cast<std::uint8_t>((b & 0x7F) | (b & 0x40) << 1);
    // Must follow the loop, which would turn 0x40 into 0xC0 and so hide the crossing. With bit 6
    // alone set, the crossed wiring yields 0x80.
    image.back() = 0x40;
    LineWiring crossed = NativeWiring(12);
    std::swap(crossed.DataSource[6], crossed.DataSource[7]);

    const std::optional<WiringMismatch> mismatch = VerifyWiring(image, crossed, image);
    ASSERT_TRUE(mismatch.has_value());
    ASSERT_TRUE(std::holds_alternative<BytesDiffer>(*mismatch));
    EXPECT_EQ(std::get<BytesDiffer>(*mismatch).DifferingBytes, 1u);
    EXPECT_EQ(std::get<BytesDiffer>(*mismatch).Address, 4095u);
    EXPECT_EQ(Reason(mismatch), "remapped through this wiring, the CPU image differs from the chip image in 1 of "
                                "4096 bytes, the first at address 0x00FFF (remapped 0x80, chip image 0x40)");
}

TEST_F(WiringVerificationTest, ImagesOfDifferentSizesNeverMatch)
{
    // The first half of the right chip image: the bytes it has are correct, so only the length can
    // cause the mismatch.
    const std::vector<std::uint8_t> shorter(chip.begin(), chip.begin() + 2048);
    const std::optional<WiringMismatch> mismatch = VerifyWiring(cpu, wiring, shorter);
    EXPECT_TRUE(mismatch.has_value());
    EXPECT_EQ(Reason(mismatch), "the CPU image is 4096 bytes long and the chip image 2048 bytes, so no wiring can "
                            "turn one into the other");
}

TEST_F(WiringVerificationTest, AWiringThatMovesBytesOutOfTheImageDoesNotMatch)
{
    LineWiring tooLarge = NativeWiring(13);
    // Native A0 still takes A0 as well, so address 1 sets bits 0 and 12: 1 + 4096 = 4097. Address
    // 0 has neither bit and stays at 0, which makes 1 the first address to leave the image.
    tooLarge.AddressSource[12] = 0; // native A12 takes A0: address 1 goes to 4097
    const std::optional<WiringMismatch> mismatch = VerifyWiring(cpu, tooLarge, chip);
    EXPECT_TRUE(mismatch.has_value());
    EXPECT_EQ(Reason(mismatch), "the wiring moves the byte at address 1 to address 4097, beyond the image's 4096 bytes");
}

// An image of several pieces, as the remap gives them: the facts of a
// mismatch count every piece and name the first address of the whole image.
TEST(WiringVerification, BytesThatDifferInLaterPiecesAreFoundAndCounted)
{
    // 2^18 bytes, so the addresses run from 0 to 0x3FFFF.
    const std::vector<std::uint8_t> cpu = RandomBytes(std::size_t{1} << 18, 31);
    std::mt19937 random(32);
    const LineWiring wiring = RandomWiring(18, random);
    const std::vector<std::uint8_t> right = RemapByMeaning(cpu, wiring);
    struct Case {
        const char* Name;
        // The first entry is taken as the expected address and the number of entries as the
        // expected count, so the list must be sorted and free of duplicates.
        std::vector<std::size_t> Changed; // ascending
    };
    const std::vector<Case> cases = {
        {"first and last piece", {5, 0x30000, 0x3FFFF}},
        {"a later piece's first byte", {0x20000, 0x20001}},
        {"the last byte alone", {0x3FFFF}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that changes do not add up from one case to the next.
        std::vector<std::uint8_t> chip = right;
        // XOR with a nonzero value changes a byte whatever it held, so each entry makes exactly
        // one difference. An address listed twice would be changed back.
        for (std::size_t a : c.Changed)
            chip[a] ^= 0x5A;
        const std::optional<WiringMismatch> mismatch = VerifyWiring(cpu, wiring, chip);
        ASSERT_TRUE(mismatch.has_value()) << c.Name;
        ASSERT_TRUE(std::holds_alternative<BytesDiffer>(*mismatch)) << c.Name;
        const BytesDiffer& differ = std::get<BytesDiffer>(*mismatch);
        const std::size_t first = c.Changed.front();
        EXPECT_EQ(differ.DifferingBytes, c.Changed.size()) << c.Name;
        EXPECT_EQ(differ.Address, first) << c.Name;
        // The wiring is the right one, so the remapped byte is the unchanged one, and the chip's
        // byte is the same XOR 0x5A.
        EXPECT_EQ(differ.Remapped, right[first]) << c.Name;
        EXPECT_EQ(differ.Chip, chip[first]) << c.Name;
    }
}

TEST(WiringVerification, AnEmptyImageDoesNotMatch)
{
    // Two empty images have equal sizes and no byte that differs, so a bare comparison would call
    // them a match. The empty image has to be reported as a mismatch of its own.
    const std::optional<WiringMismatch> empty =
        VerifyWiring(std::vector<std::uint8_t>{}, NativeWiring(0), std::vector<std::uint8_t>{});
    EXPECT_TRUE(empty.has_value());
    EXPECT_EQ(Reason(empty), "the CPU image is empty, so there is nothing to remap");
}

} // namespace
} // namespace romwire
