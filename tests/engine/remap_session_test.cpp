// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_wiring.h"
#include "failure_of.h"
#include "remap_session.h"
#include "session_fixture.h"
#include "test_files.h"
#include "reference_remap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <random>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace romwire {
namespace {

using test::FailureOf;
using test::RandomBytes;
using test::ReadFile;
using test::RecordingSink;
using test::RemapByMeaning;

// The chip's own wiring over all 20 address columns, as the tables hold it
// right after loading.
LineWiring Unwired() { return NativeWiring(AddressLineLimit); }

// Adds two views of the whole session to the shared fixture: Save carries the current choices
// through build, write and read-back, and Tables copies out the fixed and the working cells. The
// tests load an image, change some columns, then hold one of these views against an earlier
// snapshot or a reference remap.
class RemapSessionTest : public test::SessionTest {
protected:
    // Builds, writes and reads back the saved file.
    std::vector<std::uint8_t> Save()
    {
        // A separate sink keeps the build's milestones out of the fixture's own, where the tests
        // look for those of the last load.
        RecordingSink build;
        session.BuildOutput(build);
        const auto path = folder / "out.bin";
        // The build has to come first: an output is written only when it was built for the image
        // now loaded, and after a load alone the write is refused.
        session.WriteOutput(path);
        return ReadFile(path);
    }

    // Puts the fixed and the working tables into one vector, so that a single comparison notices a
    // change in any cell. Each image byte gives 20 address and 8 data columns, each once fixed and
    // once working: 56 cells, or 3584 for an image of 64 bytes.
    std::vector<std::int16_t> Tables() const
    {
        std::vector<std::int16_t> cells;
        for (std::int32_t a = 0; a < session.ImageSize(); ++a)
            for (int j = 0; j < 20; ++j) {
                cells.push_back(session.AddressBits(j, a));
                cells.push_back(session.RemappedAddressBits(j, a));
            }
        // Data rows count from 1 where address rows count from 0: position p belongs to the byte
        // at address p - 1, and position 0 is out of range.
        for (std::int32_t p = 1; p <= session.ImageSize(); ++p)
            for (int j = 0; j < 8; ++j) {
                cells.push_back(session.DataBits(j, p));
                cells.push_back(session.RemappedDataBits(j, p));
            }
        return cells;
    }

};

TEST_F(RemapSessionTest, LoadRecognisesTheChipAndFillsTheTables)
{
    const auto chip = Load(RandomBytes(131072, 1));
    ASSERT_TRUE(chip.has_value());
    EXPECT_EQ(chip->DisplayName, "27C010  128KB");
    EXPECT_EQ(session.ImageSize(), 131072);
    for (int j = 0; j < 20; ++j) {
        // 131071 is 2^17 - 1, so bits 0 to 16 are set and the three columns above the chip's 17
        // lines hold 0.
        EXPECT_EQ(session.AddressBits(j, 131071), j < 17 ? 1 : 0) << j;
        EXPECT_EQ(session.AddressBits(j, 0), 0);
    }
    EXPECT_EQ(sink.Reports, (std::vector<int>{10, 25, 40, 55, 70, 85, 100}));

    ASSERT_TRUE(Load(RandomBytes(1048576, 2)).has_value());
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(session.AddressBits(j, 1048575), 1);
    // A plain condition covers all 20,971,520 address and column pairs, and FAIL leaves the test
    // at the first mismatch instead of printing one message for each wrong cell.
    for (std::int32_t a = 0; a < 1048576; ++a)
        for (int j = 0; j < 20; ++j)
            if (session.AddressBits(j, a) != ((a >> j) & 1) || session.RemappedAddressBits(j, a) != ((a >> j) & 1))
                FAIL() << "cell (" << j << ", " << a << ")";
}

TEST_F(RemapSessionTest, TablesHoldTheBitsOfEveryAddressAndByte)
{
    std::vector<std::uint8_t> image(1000);
    // 37 is odd, so the bytes run through all 256 values before one repeats, and every data column
    // sees both 0 and 1.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 37 + 11);
    image[499] = 0xA5; // position 500
    EXPECT_FALSE(Load(image).has_value()); // no chip has 1000 bytes, but the tables are built all the same
    for (std::int32_t a = 0; a < 1000; ++a)
        for (int j = 0; j < 20; ++j) {
            ASSERT_EQ(session.AddressBits(j, a), (a >> j) & 1) << j << "," << a;
            ASSERT_EQ(session.RemappedAddressBits(j, a), session.AddressBits(j, a));
        }
    for (std::int32_t p = 1; p <= 1000; ++p) {
        EXPECT_EQ(session.ImageBytes(p), image[std::size_t(p - 1)]);
        for (int j = 0; j < 8; ++j) {
            ASSERT_EQ(session.DataBits(j, p), (image[std::size_t(p - 1)] >> j) & 1);
            ASSERT_EQ(session.RemappedDataBits(j, p), session.DataBits(j, p));
        }
    }
    // Lowest bit first: 0xA5 is 1010 0101 in binary, so D0, D2, D5 and D7 are 1.
    const std::vector<int> a5 = {1, 0, 1, 0, 0, 1, 0, 1};
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(session.DataBits(j, 500), a5[std::size_t(j)]);
    // Each call is one step past an edge: positions start at 1, columns end at 19 and the last
    // address is 999.
    EXPECT_THROW(session.DataBits(0, 0), std::out_of_range);
    EXPECT_THROW(session.AddressBits(20, 0), std::out_of_range);
    EXPECT_THROW(session.AddressBits(0, 1000), std::out_of_range);
}

// Milestones at a quarter and a half of a pass come only when that row is a whole number. Size 6
// has a half at row 3 but no quarter, so 25 and 70 are absent; size 5 has neither and keeps 10, 55
// and 100. Loading and building report the same list.
TEST_F(RemapSessionTest, ProgressMilestonesDependOnTheSize)
{
    const std::vector<std::pair<std::size_t, std::vector<int>>> cases = {
        {1, {10, 55, 100}},
        {2, {10, 40, 55, 85, 100}},
        {4, {10, 25, 40, 55, 70, 85, 100}},
        {5, {10, 55, 100}},
        {6, {10, 40, 55, 85, 100}},
        {262144, {10, 25, 40, 55, 70, 85, 100}},
    };
    for (const auto& [size, reports] : cases) {
        Load(RandomBytes(size, 3));
        EXPECT_EQ(sink.Reports, reports) << "bit tables, size " << size;
        RecordingSink build;
        session.BuildOutput(build);
        EXPECT_EQ(build.Reports, reports) << "output, size " << size;
    }
}

// The sink peeks at the session here, which real sinks must not do, to show
// after which row each milestone of the data passes comes.
TEST_F(RemapSessionTest, DataMilestonesComeRightAfterTheirRow)
{
    // Hands every report to a callback that can be exchanged, so one sink serves both the table
    // build and the output build.
    struct Peek : ProgressSink {
        std::function<void(int)> At;
        void Report(int percent) override { At(percent); }
    } peek;

    // Fills the data rows with ones first. The zeros of the second image then show how far the
    // rebuild has come: a row already done reads 0, the next one still reads 1.
    Load(std::vector<std::uint8_t>(8, 0xFF));
    session.LoadImage(Put(std::vector<std::uint8_t>(8, 0x00))); // same size: the old rows stay until rebuilt
    std::vector<std::string> seen;
    peek.At = [&](int percent) {
        if (percent == 70 || percent == 85) {
            // With 8 rows, a quarter of the pass is row 2 and a half is row 4.
            const int row = percent == 70 ? 2 : 4;
            seen.push_back(std::to_string(percent) + ":" + std::to_string(session.DataBits(0, row)) + "/"
                           + std::to_string(session.DataBits(0, row + 1)));
        }
    };
    session.BuildBitTables(peek);
    EXPECT_EQ(seen, (std::vector<std::string>{"70:0/1", "85:0/1"}));

    // Output: bit 0 takes the CPU's bit 1, so every byte 0x01 becomes 0x00.
    Load(std::vector<std::uint8_t>(8, 0x01));
    // Sets the working column only; the bytes read through ImageBytes still hold 0x01 until the
    // build rewrites them.
    session.ReassignDataPin(DataPinSlot{0}, 1);
    seen.clear();
    peek.At = [&](int percent) {
        if (percent == 25 || percent == 40) {
            const int row = percent == 25 ? 2 : 4;
            seen.push_back(std::to_string(percent) + ":" + std::to_string(session.ImageBytes(row)) + "/"
                           + std::to_string(session.ImageBytes(row + 1)));
        }
    };
    // The output build does its data pass first, so the data rows are seen at 25 and 40 here,
    // where the table build has them at 70 and 85.
    session.BuildOutput(peek);
    EXPECT_EQ(seen, (std::vector<std::string>{"25:0/1", "40:0/1"}));
}

TEST_F(RemapSessionTest, UnchangedWiringGivesTheImageBack)
{
    // With every line on its own column each target is its own address, so sizes that are no power
    // of two fit as well.
    for (std::size_t size : {1u, 3u, 1000u, 100001u, 131072u, 262144u, 524288u, 1048576u}) {
        const auto image = RandomBytes(size, static_cast<std::uint32_t>(size));
        Load(image);
        EXPECT_EQ(Save(), image) << "size " << size;
    }
}

TEST_F(RemapSessionTest, RandomOneToOneWiringsMatchTheReference)
{
    for (const ChipProfile& chip : ChipCatalogue) {
        const auto image = RandomBytes(std::size_t(chip.Capacity), 7);
        Load(image);
        std::mt19937 random(1);
        for (int round = 0; round < 2; ++round) {
            LineWiring w = Unwired();
            const LineWiring shuffled = test::RandomWiring(chip.AddressLineCount, random);
            // Only the chip's own columns are shuffled. The columns above keep their lines, which
            // are 0 at every address of the image, so no target leaves the chip. Both rounds use
            // one load, since a new choice for a column replaces the old one.
            std::copy_n(shuffled.AddressSource.begin(), chip.AddressLineCount, w.AddressSource.begin());
            w.DataSource = shuffled.DataSource;
            Reassign(w.AddressSource, w.DataSource);
            EXPECT_EQ(Save(), RemapByMeaning(image, w)) << chip.DisplayName << " round " << round;
        }
    }
}

// A0 and A19 carry 1 and 524288, so the byte at address 1 goes to 524288 and the one at 524288
// goes to 1. The two calls need no particular order, because each copies from the fixed table.
TEST_F(RemapSessionTest, ExchangingA0AndA19MovesTheHalves)
{
    auto image = RandomBytes(1048576, 9);
    image[1] = 0x11;
    image[524288] = 0x22;
    Load(image);
    session.ReassignAddressPin(AddressPinSlot{11}, 19); // pin 12, native A0
    session.ReassignAddressPin(AddressPinSlot{0}, 0);   // pin 1, native A19
    const auto out = Save();
    EXPECT_EQ(out[524288], 0x11);
    EXPECT_EQ(out[1], 0x22);
    LineWiring w = Unwired();
    std::swap(w.AddressSource[0], w.AddressSource[19]);
    EXPECT_EQ(out, RemapByMeaning(image, w));
}

TEST_F(RemapSessionTest, ExchangingD0AndD7MirrorsTheOuterBits)
{
    // 0x01 and 0x80 trade places, while 0x81 and 0x7E have equal outer bits and stay as they are.
    Load({0x01, 0x80, 0x81, 0x7E, 0x00});
    session.ReassignDataPin(DataPinSlot{0}, 7);
    session.ReassignDataPin(DataPinSlot{7}, 0);
    EXPECT_EQ(Save(), (std::vector<std::uint8_t>{0x80, 0x01, 0x81, 0x7E, 0x00}));
}

TEST_F(RemapSessionTest, CollisionsKeepTheHighestAddressAndHolesStayZero)
{
    std::vector<std::uint8_t> image(16);
    std::iota(image.begin(), image.end(), std::uint8_t{100});
    Load(image);
    // Both low target bits now follow A1, so 4n and 4n + 1 go to 4n, and 4n + 2 and 4n + 3 go to
    // 4n + 3. The higher address is written last and wins: with n = 0, out[0] is 101 and out[3] is
    // 103.
    session.ReassignAddressPin(AddressPinSlot{11}, 1); // column A0 takes A1; A1 keeps A1
    const auto out = Save();
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(out[4 * n], image[4 * n + 1]);
        EXPECT_EQ(out[4 * n + 1], 0);
        EXPECT_EQ(out[4 * n + 2], 0);
        EXPECT_EQ(out[4 * n + 3], image[4 * n + 3]);
    }
}

TEST_F(RemapSessionTest, ImagesOverOneMebibyteWrapAtBit20)
{
    auto image = RandomBytes(1048576 + 3, 11);
    EXPECT_FALSE(Load(image).has_value());
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(session.AddressBits(j, 1048576), session.AddressBits(j, 0));
    auto expected = image;
    // Addresses 1048576 to 1048578 have the same 20 low bits as 0 to 2, so the last three bytes
    // replace the first three, and no address reaches the last three offsets.
    std::copy(image.end() - 3, image.end(), expected.begin());
    std::fill(expected.end() - 3, expected.end(), 0);
    EXPECT_EQ(Save(), expected);
}

TEST_F(RemapSessionTest, ReassignmentCopiesFromTheSourceTableOnly)
{
    const auto image = RandomBytes(64, 13);
    Load(image);
    const auto untouched = Tables();

    // Every slot given its own line changes nothing.
    for (int s = 0; s < AddressPinSlotCount; ++s)
        session.ReassignAddressPin(AddressPinSlot{s}, NativeLine(AddressPinSlot{s}));
    // A data slot has the number of its native line, unlike an address slot, which needs
    // NativeLine to find it.
    for (int s = 0; s < DataPinSlotCount; ++s)
        session.ReassignDataPin(DataPinSlot{s}, s);
    EXPECT_EQ(Tables(), untouched);

    // Out of range: nothing changes and nothing outside the tables is touched.
    for (auto [slot, line] : std::vector<std::pair<int, int>>{{-1, 0}, {20, 0}, {0, -1}, {0, 20}, {1000000, 5}})
        session.ReassignAddressPin(AddressPinSlot{slot}, line);
    for (auto [slot, line] : std::vector<std::pair<int, int>>{{-1, 0}, {8, 0}, {0, -1}, {0, 8}})
        session.ReassignDataPin(DataPinSlot{slot}, line);
    EXPECT_EQ(Tables(), untouched);

    // Column A0 (slot 11) takes A3; A1's column then takes A0 from the fixed
    // table, not the already rewritten working column.
    session.ReassignAddressPin(AddressPinSlot{11}, 3);
    session.ReassignAddressPin(AddressPinSlot{10}, 0);
    session.ReassignDataPin(DataPinSlot{2}, 7);
    session.ReassignDataPin(DataPinSlot{3}, 5);
    session.ReassignDataPin(DataPinSlot{3}, 7); // the second choice replaces the first
    for (std::int32_t a = 0; a < 64; ++a) {
        EXPECT_EQ(session.RemappedAddressBits(0, a), (a >> 3) & 1);
        EXPECT_EQ(session.RemappedAddressBits(1, a), a & 1);
        for (int j = 2; j < 20; ++j)
            EXPECT_EQ(session.RemappedAddressBits(j, a), (a >> j) & 1);
        const int byte = image[std::size_t(a)];
        EXPECT_EQ(session.RemappedDataBits(2, a + 1), (byte >> 7) & 1);
        EXPECT_EQ(session.RemappedDataBits(3, a + 1), (byte >> 7) & 1);
        EXPECT_EQ(session.RemappedDataBits(4, a + 1), (byte >> 4) & 1);
        // The fixed column of A0 must survive its own reassignment, as later choices copy from it.
        EXPECT_EQ(session.AddressBits(0, a), a & 1);
    }

    // Loading again puts every working column back.
    Load(image);
    EXPECT_EQ(Tables(), untouched);
}

TEST_F(RemapSessionTest, ChoicesSayWhatTheWorkingTablesHold)
{
    EXPECT_EQ(session.Choices(), NativeWiring(AddressLineLimit));
    const auto image = RandomBytes(512, 53);
    Load(image);
    // Out-of-range slots and lines among them change nothing, as in the tables.
    std::mt19937 random(59);
    for (int k = 0; k < 40; ++k) {
        // The draws run from -1 to 20 and from -1 to 8, so each has one value below its range and
        // one above it.
        session.ReassignAddressPin(AddressPinSlot{int(random() % 22) - 1}, int(random() % 22) - 1);
        session.ReassignDataPin(DataPinSlot{int(random() % 10) - 1}, int(random() % 10) - 1);
    }
    const LineWiring choices = session.Choices();
    // Without a changed column the comparison below would prove nothing about the choices.
    ASSERT_NE(choices, NativeWiring(AddressLineLimit));
    for (std::int32_t a = 0; a < 512; ++a) {
        for (int j = 0; j < 20; ++j)
            ASSERT_EQ(session.RemappedAddressBits(j, a), session.AddressBits(choices.AddressSource[std::size_t(j)], a))
                << j;
        for (int j = 0; j < 8; ++j)
            ASSERT_EQ(session.RemappedDataBits(j, a + 1), session.DataBits(choices.DataSource[std::size_t(j)], a + 1))
                << j;
    }
    Load(image);
    EXPECT_EQ(session.Choices(), NativeWiring(AddressLineLimit));
}

TEST_F(RemapSessionTest, BuildsAreRepeatable)
{
    const auto image = RandomBytes(4096, 17);
    Load(image);
    session.ReassignDataPin(DataPinSlot{1}, 6);
    session.ReassignAddressPin(AddressPinSlot{9}, 4); // column A2 takes A4
    const auto first = Save();
    // The first build has already overwritten the image bytes, so the second one can match only by
    // working from the tables.
    const auto second = Save();
    EXPECT_EQ(first, second);
    LineWiring w = Unwired();
    w.DataSource[1] = 6;
    w.AddressSource[2] = 4;
    EXPECT_EQ(first, RemapByMeaning(image, w));
    EXPECT_THROW(session.BuildBitTables(sink), std::logic_error); // its input bytes are gone
}

TEST_F(RemapSessionTest, LoadingAnotherSizeKeepsTheOldOutputUntilTheNextBuild)
{
    Load(RandomBytes(32, 19));
    Save();
    Load(RandomBytes(8, 20));
    EXPECT_EQ(session.ImageSize(), 8);
    EXPECT_EQ(session.OutputSize(), 32);
    // The limit follows the 8 bytes now loaded, not the 32 of the image before.
    EXPECT_THROW(session.AddressBits(0, 8), std::out_of_range);
    // The old output is not for this image, so it is never written as if it were.
    EXPECT_EQ(FailureOf([&] { session.WriteOutput(folder / "stale.bin"); }, UserError::Failure::NoImage)->Lacking(),
              UserError::Missing::Output);
    EXPECT_FALSE(std::filesystem::exists(folder / "stale.bin"));
}

TEST_F(RemapSessionTest, ChipSetupsNeverLeaveTheChip)
{
    // Any choices within the 27C010's offered slots and lines stay inside
    // the image, one-to-one or not.
    const auto image = RandomBytes(131072, 23);
    Load(image);
    std::mt19937 random(29);
    const auto chip = *FindChipBySize(131072);
    for (int round = 0; round < 40; ++round) {
        AddressPinSlot slot{int(random() % 20)};
        // Fixed slots must be skipped: a column above A16 that took a low line would send bytes
        // past 131072, as a change to slot 19 does in the next test. The choices of all 40 rounds
        // pile up before the one build.
        if (!FixedSlotText(chip, slot))
            session.ReassignAddressPin(slot, int(random() % 17));
    }
    RecordingSink build;
    EXPECT_NO_THROW(session.BuildOutput(build));
}

TEST_F(RemapSessionTest, SetupThatDoesNotFitIsRefusedAndNothingIsWritten)
{
    const auto image = RandomBytes(131072, 31);
    Load(image);
    const auto before = Save();

    // A 27C020 setup left in the boxes lets pin 31 (native A18) take A0.
    session.ReassignAddressPin(AddressPinSlot{19}, 0);
    RecordingSink build;
    // Address 1 is the first with bit A0 set, and it goes to 1 + 2^18.
    EXPECT_EQ(FailureOf([&] { session.BuildOutput(build); }, UserError::Failure::SetupDoesNotFit)->Move(),
              (OutsideMove{1, 262145, 131072}));
    EXPECT_EQ(Output(), before); // the last good output stays, but is not written as this one
    EXPECT_THROW(session.WriteOutput(folder / "refused.bin"), UserError);
    EXPECT_FALSE(std::filesystem::exists(folder / "refused.bin"));

    // Putting the column back makes the session usable again.
    session.ReassignAddressPin(AddressPinSlot{19}, 18);
    EXPECT_EQ(Save(), image);

    // On a size that is no chip's, moving any address bit can overflow.
    Load(RandomBytes(100000, 37));
    session.ReassignAddressPin(AddressPinSlot{11}, 16); // A0 takes A16
    session.ReassignAddressPin(AddressPinSlot{1}, 0);   // A16 takes A0
    // Address 34465 is odd and has bit 16 clear, so it loses 1 and gains 65536, landing on 100000,
    // exactly one past the last offset.
    EXPECT_THROW(session.BuildOutput(build), UserError);
}

// Reassigning without an image is ignored silently, but building and writing are refused. Both
// name the image as lacking, where a loaded image without a build lacks only the output.
TEST_F(RemapSessionTest, WithoutAnImageNothingHappens)
{
    session.ReassignAddressPin(AddressPinSlot{0}, 1);
    session.ReassignDataPin(DataPinSlot{0}, 1);
    EXPECT_EQ(session.ImageSize(), 0);
    RecordingSink build;
    const UserError::Missing nothingToSave = UserError::Missing::ImageForOutput;
    EXPECT_EQ(FailureOf([&] { session.BuildOutput(build); }, UserError::Failure::NoImage)->Lacking(), nothingToSave);
    EXPECT_EQ(FailureOf([&] { session.WriteOutput(folder / "empty.bin"); }, UserError::Failure::NoImage)->Lacking(),
              nothingToSave);
    // The refusal comes before the first milestone, so no progress is shown for a build that never
    // starts.
    EXPECT_TRUE(build.Reports.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.bin"));
}

TEST_F(RemapSessionTest, FailedLoadLeavesTheSessionAsItWas)
{
    const auto image = RandomBytes(256, 41);
    Load(image);
    // A choice other than the native one shows that a failed load keeps the working columns too,
    // not just the image.
    session.ReassignDataPin(DataPinSlot{0}, 3);
    const auto tables = Tables();
    std::filesystem::create_directory(folder / "folder.bin");
    test::WriteFile(folder / "empty.bin", {});
    for (const char* name : {"missing.bin", "folder.bin", "empty.bin"}) {
        EXPECT_THROW(session.LoadImage(folder / name), UserError) << name;
        EXPECT_EQ(session.ImageSize(), 256);
        EXPECT_EQ(Tables(), tables) << name;
    }
    LineWiring w = Unwired();
    w.DataSource[0] = 3;
    // The tables alone would not show that the session still works; a full save does, with the
    // earlier choice in force.
    EXPECT_EQ(Save(), RemapByMeaning(image, w));
}

TEST_F(RemapSessionTest, LoadReportsLackOfMemoryAndKeepsTheImage)
{
    if (test::UnderAddressSanitizer())
        GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
#if defined(_WIN32)
    GTEST_SKIP() << "the cap on a process's address space is POSIX's setrlimit; Windows has none for one process "
                    "short of a job object, which this test does not set up";
#else
    Load({1, 2, 3, 4, 0x55});
    // The file is written before the cap is set, so only the load itself runs short of memory.
    const auto chip = Put(RandomBytes(1048576, 1), "chip.bin");
    // In a child: its address space is capped so that the 112 MiB of tables
    // of a 1 MiB image cannot be had.
    auto loadCapped = [&] {
        // 64 MiB lies below the 112 MiB that the tables need: 56 cells for each byte, at two bytes
        // a cell.
        const rlimit cap{64u << 20, 64u << 20};
        ::setrlimit(RLIMIT_AS, &cap);
        try {
            session.LoadImage(chip);
        } catch (const UserError& e) {
            const bool named = e.Path() == chip && e.Reason().Why == FileReason::Cause::NoMemoryForTables
                            && e.Reason().Size == 1048576u * 112;
            // The exit code carries the result to the parent: 0 for the expected error with the
            // 5-byte image still loaded, 2 for an error that differs, 3 for a load that succeeded.
            // _Exit ends the child without running exit handlers or static destructors.
            std::_Exit(named && session.ImageSize() == 5 ? 0 : 2);
        }
        std::_Exit(3);
    };
    // The statement runs in a child process, so the lowered limit ends with it and the later tests
    // keep their memory.
    EXPECT_EXIT(loadCapped(), ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
} // namespace romwire
