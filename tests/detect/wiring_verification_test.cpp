#include "wiring_verification.h"

#include "reference_remap.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace romwire {
namespace {

using test::RandomBytes;
using test::RandomWiring;
using test::RemapByMeaning;

class WiringVerificationTest : public ::testing::Test {
protected:
    WiringVerificationTest() : cpu(RandomBytes(4096, 21))
    {
        std::mt19937 random(22);
        wiring = RandomWiring(12, random);
        chip = RemapByMeaning(cpu, wiring);
    }

    std::vector<std::uint8_t> cpu;
    BoardWiring wiring;
    std::vector<std::uint8_t> chip;
};

TEST_F(WiringVerificationTest, TheRightWiringMatches)
{
    const WiringCheck check = VerifyWiring(cpu, wiring, chip);
    EXPECT_TRUE(check.Matches);
    EXPECT_EQ(check.DifferingBytes, 0);
    EXPECT_EQ(check.FirstDifference, -1);
    EXPECT_EQ(check.Reason, "");
}

TEST(WiringVerification, AWrongWiringTellsHowManyBytesDifferAndWhere)
{
    // Bytes 0x00..0x0F at their own addresses, on the chip as they are.
    std::vector<std::uint8_t> counting(16);
    std::iota(counting.begin(), counting.end(), std::uint8_t{0});
    struct Case {
        const char* Name;
        BoardWiring Wrong;
        std::int64_t Differing;
        std::int32_t First;
        std::string Reason;
    };
    BoardWiring addressCrossed = NativeWiring(4);
    std::swap(addressCrossed.AddressSource[0], addressCrossed.AddressSource[1]);
    BoardWiring dataCrossed = NativeWiring(4);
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
        const WiringCheck check = VerifyWiring(counting, c.Wrong, counting);
        EXPECT_FALSE(check.Matches) << c.Name;
        EXPECT_EQ(check.DifferingBytes, c.Differing) << c.Name;
        EXPECT_EQ(check.FirstDifference, c.First) << c.Name;
        EXPECT_EQ(check.Reason, c.Reason) << c.Name;
    }
}

TEST_F(WiringVerificationTest, ImagesOfDifferentSizesNeverMatch)
{
    const std::vector<std::uint8_t> shorter(chip.begin(), chip.begin() + 2048);
    const WiringCheck check = VerifyWiring(cpu, wiring, shorter);
    EXPECT_FALSE(check.Matches);
    EXPECT_EQ(check.Reason, "the CPU image is 4096 bytes long and the chip image 2048 bytes, so no wiring can "
                            "turn one into the other");
}

TEST_F(WiringVerificationTest, AWiringThatMovesBytesOutOfTheImageDoesNotMatch)
{
    BoardWiring tooLarge = NativeWiring(13);
    tooLarge.AddressSource[12] = 0; // native A12 takes A0: address 1 goes to 4097
    const WiringCheck check = VerifyWiring(cpu, tooLarge, chip);
    EXPECT_FALSE(check.Matches);
    EXPECT_EQ(check.Reason, "the wiring moves the byte at address 1 to address 4097, beyond the image's 4096 bytes");
}

TEST(WiringVerification, AnEmptyImageDoesNotMatch)
{
    const WiringCheck empty = VerifyWiring(std::vector<std::uint8_t>{}, NativeWiring(0), std::vector<std::uint8_t>{});
    EXPECT_FALSE(empty.Matches);
    EXPECT_EQ(empty.Reason, "the CPU image is empty, so there is nothing to remap");
}

} // namespace
} // namespace romwire
