/*
 * Checks that a wiring given as one source line per chip line changes an image as it means,
 * whether it is applied directly or first turned into pins. Wirings start from NativeWiring or
 * RandomWiring; the fixture's session loads an image, takes the wiring through ApplyWiring and
 * builds the output, which is compared with RemapByMeaning. Load must come before ApplyWiring, as
 * the wiring changes the tables of the loaded image. Other tests hold the limits: numbers out of
 * range throw and leave the working tables as they were.
 */
#include "board_wiring.h"
#include "remap_session.h"
#include "session_fixture.h"
#include "test_files.h"
#include "reference_remap.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace romwire {
namespace {

using test::RandomBytes;
using test::RandomWiring;
using test::RemapByMeaning;

class BoardWiringTest : public test::SessionTest {
protected:
    // Compares each working cell with its fixed cell. Address rows count from 0 to size - 1 but
    // data rows from 1 to size, so the two loops have different bounds. A size of 0 gives true
    // without a cell being read.
    bool WorkingTablesUnchanged() const
    {
        for (std::int32_t a = 0; a < session.ImageSize(); ++a)
            for (int j = 0; j < 20; ++j)
                if (session.RemappedAddressBits(j, a) != session.AddressBits(j, a))
                    return false;
        for (std::int32_t p = 1; p <= session.ImageSize(); ++p)
            for (int j = 0; j < 8; ++j)
                if (session.RemappedDataBits(j, p) != session.DataBits(j, p))
                    return false;
        return true;
    }

};

TEST(BoardWiring, NativeWiringTakesEveryLineOfItsOwnNumber)
{
    // The count does not shorten the arrays: with 17 lines, entries 17 to 19 still hold their own
    // numbers.
    const BoardWiring wiring = NativeWiring(17);
    EXPECT_EQ(wiring.AddressLineCount, 17);
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(wiring.AddressSource[std::size_t(j)], j);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(wiring.DataSource[std::size_t(j)], j);
    EXPECT_THROW(NativeWiring(21), std::out_of_range);
    EXPECT_THROW(NativeWiring(-1), std::out_of_range);
}

TEST_F(BoardWiringTest, AppliedWiringsRemapAsTheyMean)
{
    // A fixed seed gives the same wirings on each run, so a failure can be repeated.
    std::mt19937 random(51);
    for (int lines : {3, 12, 17}) {
        // The image has 2^lines bytes, so the wired lines address exactly the whole of it: 3 lines
        // give 8 bytes, 12 give 4096.
        const auto image = RandomBytes(std::size_t{1} << lines, std::uint32_t(lines));
        Load(image);
        const BoardWiring wiring = RandomWiring(lines, random);
        ApplyWiring(wiring, session);
        EXPECT_EQ(Build(), RemapByMeaning(image, wiring)) << lines << " address lines";
    }
}

TEST_F(BoardWiringTest, ColumnsAboveTheCountAreLeftAlone)
{
    Load(RandomBytes(4096, 3));
    session.ReassignAddressPin(AddressSlotOfNativeLine(19), 2);
    std::mt19937 random(8);
    ApplyWiring(RandomWiring(12, random), session);
    for (std::int32_t a = 0; a < 4096; ++a)
        ASSERT_EQ(session.RemappedAddressBits(19, a), session.AddressBits(2, a)) << a;
}

TEST_F(BoardWiringTest, LinesOutOfRangeAreRefusedBeforeAnythingChanges)
{
    Load(RandomBytes(4096, 4));
    BoardWiring badAddress = NativeWiring(12);
    // A valid change in column 0 comes before the bad entry in column 7. Code that wrote while it
    // checked would already have altered column 0 when it threw.
    badAddress.AddressSource[0] = 5;
    badAddress.AddressSource[7] = 20;
    BoardWiring badData = NativeWiring(12);
    badData.DataSource[0] = 3;
    badData.DataSource[5] = -1;
    BoardWiring badCount = NativeWiring(12);
    badCount.AddressLineCount = 21;
    for (const BoardWiring& wiring : {badAddress, badData, badCount}) {
        EXPECT_THROW(ApplyWiring(wiring, session), std::out_of_range);
        EXPECT_TRUE(WorkingTablesUnchanged());
    }
}

TEST(BoardWiring, PinWiringStatesEachColumnsPinWithItsLine)
{
    // Cycles of three, so that a wiring mixed up with its inverse shows.
    BoardWiring wiring = NativeWiring(17);
    wiring.AddressSource[0] = 1;  // chip A0, pin 12
    wiring.AddressSource[1] = 16; // chip A1, pin 11
    wiring.AddressSource[16] = 0; // chip A16, pin 2
    wiring.DataSource[0] = 7;     // pin 13
    wiring.DataSource[7] = 3;     // pin 21
    wiring.DataSource[3] = 0;     // pin 17
    // Pin 12 is the chip's A0 and must state A1; a wiring read the wrong way round would state A16
    // there.
    const Wiring pins = PinWiring(wiring);

    // 17 address pins and 8 data pins; pins 1, 30 and 31 carry no line of a
    // 17-line chip and are left unstated.
    EXPECT_EQ(pins.StatedPins().size(), 25u);
    for (int pin : {1, 30, 31, 16, 22, 24, 32})
        EXPECT_FALSE(pins.Stated(pin).has_value()) << pin;
    const std::vector<std::pair<int, CpuLine>> expected = {
        {12, {LineKind::Address, 1}}, {11, {LineKind::Address, 16}}, {2, {LineKind::Address, 0}},
        {13, {LineKind::Data, 7}},    {21, {LineKind::Data, 3}},     {17, {LineKind::Data, 0}},
        {5, {LineKind::Address, 7}},  {29, {LineKind::Address, 14}}, {18, {LineKind::Data, 4}},
    };
    for (const auto& [pin, line] : expected)
        EXPECT_EQ(pins.Stated(pin), line) << pin;
    // All 20 address and 8 data lines make 28 pins; the other four of the package are 16, 22, 24
    // and 32.
    EXPECT_EQ(PinWiring(NativeWiring(20)).StatedPins().size(), 28u);
}

TEST_F(BoardWiringTest, PinWiringRemapsAsTheBoardWiringDoes)
{
    std::mt19937 random(52);
    for (int lines : {4, 17, 18}) {
        const auto image = RandomBytes(std::size_t{1} << lines, std::uint32_t(100 + lines));
        Load(image);
        const BoardWiring wiring = RandomWiring(lines, random);
        // The session gets the pin form while the expected image comes from the line form, so a
        // fault in either the conversion or the applying shows.
        ApplyWiring(PinWiring(wiring), session);
        EXPECT_EQ(Build(), RemapByMeaning(image, wiring)) << lines << " address lines";
    }
}

TEST(BoardWiring, PinWiringRefusesLinesOutOfRange)
{
    BoardWiring badAddress = NativeWiring(12);
    badAddress.AddressSource[3] = 20;
    BoardWiring badData = NativeWiring(12);
    badData.DataSource[2] = 8;
    BoardWiring badCount = NativeWiring(12);
    badCount.AddressLineCount = -1;
    for (const BoardWiring& wiring : {badAddress, badData, badCount})
        EXPECT_THROW(PinWiring(wiring), std::out_of_range);
}

} // namespace
} // namespace romwire
