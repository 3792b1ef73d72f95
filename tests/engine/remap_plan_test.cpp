// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pass remap held against the window's engine: the same column
// choices, made one pin at a time on a RemapSession, give the same bytes,
// or the same refusal.

#include "remap_plan.h"

#include "failure_of.h"
#include "reference_remap.h"
#include "remap_session.h"
#include "session_fixture.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>

namespace romwire {
namespace {

using test::FailureOf;
using test::RandomBytes;

enum class Choice {
    OneToOne,     // the first `lines` address lines shuffled among their columns, the data lines shuffled
    AnyLines,     // every column a random line below `lines`, data columns random lines: collisions and holes
    LowPairSwapped // A0 and A1 crossed, D1 and D6 crossed: fits every size
};

LineWiring Choose(Choice choice, int lines, std::mt19937& random)
{
    LineWiring choices = NativeWiring(AddressLineLimit);
    switch (choice) {
    case Choice::OneToOne:
        std::shuffle(choices.AddressSource.begin(), choices.AddressSource.begin() + lines, random);
        std::shuffle(choices.DataSource.begin(), choices.DataSource.begin() + choices.DataLineCount, random);
        break;
    case Choice::AnyLines:
        for (int j = 0; j < lines; ++j)
            choices.AddressSource[std::size_t(j)] = int(random() % unsigned(lines));
        for (int j = 0; j < choices.DataLineCount; ++j)
            choices.DataSource[std::size_t(j)] = int(random() % 8);
        break;
    case Choice::LowPairSwapped:
        std::swap(choices.AddressSource[0], choices.AddressSource[1]);
        std::swap(choices.DataSource[1], choices.DataSource[6]);
        break;
    }
    return choices;
}

class RemapPlanTest : public test::SessionTest {
protected:
    // The session's build for `choices`, made as the window makes them.
    std::vector<std::uint8_t> SessionBuild(const LineWiring& choices)
    {
        Reassign(choices.AddressSource, choices.DataSource);
        EXPECT_EQ(session.Choices(), choices);
        return Build();
    }
};

TEST_F(RemapPlanTest, GivesExactlyTheBytesOfTheSessionsBuildOrItsRefusal)
{
    struct Case {
        std::size_t Size;
        int Lines; // address lines that the choices draw from
        std::vector<Choice> Choices;
    };
    const std::vector<Case> cases = {
        {131072, 17, {Choice::OneToOne, Choice::OneToOne, Choice::AnyLines, Choice::LowPairSwapped}},
        {262144, 18, {Choice::OneToOne, Choice::AnyLines}},
        {524288, 19, {Choice::OneToOne, Choice::AnyLines}},
        {1048576, 20, {Choice::OneToOne, Choice::AnyLines}},
        // Sizes of no chip: most choices move a byte beyond the end.
        {1, 20, {Choice::OneToOne, Choice::AnyLines, Choice::LowPairSwapped}},
        {3, 2, {Choice::OneToOne, Choice::AnyLines, Choice::LowPairSwapped}},
        {100000, 17, {Choice::OneToOne, Choice::AnyLines, Choice::LowPairSwapped}},
        // Above 2^20 addresses fold: only 20 address lines exist.
        {(std::size_t{1} << 20) + 3, 20, {Choice::OneToOne, Choice::LowPairSwapped}},
    };
    std::mt19937 random(61);
    int fitted = 0, refused = 0;
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> image = RandomBytes(c.Size, std::uint32_t(c.Size));
        Load(image);
        for (Choice choice : c.Choices) {
            const LineWiring choices = Choose(choice, c.Lines, random);
            SCOPED_TRACE(::testing::Message() << c.Size << " bytes, choice " << int(choice));
            const RemapPlan plan(choices);
            const std::optional<std::size_t> outside = plan.FirstAddressOutside(c.Size);
            if (!outside) {
                ++fitted;
                EXPECT_TRUE(plan.Remap(image) == SessionBuild(choices));
                continue;
            }
            ++refused;
            const OutsideMove where{*outside, plan.TargetOf(*outside), std::uintmax_t(c.Size)};
            EXPECT_EQ(FailureOf([&] { SessionBuild(choices); }, UserError::Failure::SetupDoesNotFit)->Move(), where);
            EXPECT_EQ(FailureOf([&] { plan.Remap(image); }, UserError::Failure::SetupDoesNotFit)->Move(), where);
        }
    }
    EXPECT_GT(fitted, 0);
    EXPECT_GT(refused, 0);
}

// The remap by its definition, address by address: no fold shortcut and
// nothing gathered.
std::vector<std::uint8_t> PlainRemap(const RemapPlan& plan, const std::vector<std::uint8_t>& image)
{
    std::vector<std::uint8_t> out(image.size(), 0);
    for (std::size_t address = 0; address < image.size(); ++address)
        out.at(plan.TargetOf(address)) = plan.ByteOf(image[address]);
    return out;
}

std::size_t PlainOverwritten(const RemapPlan& plan, std::size_t size)
{
    std::vector<bool> reached(std::size_t{1} << AddressLineLimit, false);
    std::size_t overwritten = 0;
    for (std::size_t address = 0; address < size; ++address) {
        overwritten += reached[plan.TargetOf(address)];
        reached[plan.TargetOf(address)] = true;
    }
    return overwritten;
}

// Everything, read piece by piece as a save takes it.
std::vector<std::uint8_t> ReadPieces(RemapOutput& output)
{
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < output.Size()) {
        const std::span<const std::uint8_t> piece = output.Piece(bytes.size());
        EXPECT_FALSE(piece.empty());
        EXPECT_LE(piece.size(), output.Size() - bytes.size());
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    return bytes;
}

// Past 2^20 bytes only the last 2^20 addresses survive the fold, and a
// one-to-one plan gathers its output piece by piece: both must give the bytes
// and the count of overwritten ones that the remap by definition gives, also
// where two pins share a line and the window of survivors starts mid-block.
TEST(RemapPlan, ShortcutsGiveThePlainRemapsBytesAndCounts)
{
    const std::size_t mib = std::size_t{1} << 20;
    const std::vector<std::size_t> sizes = {2048, 3071, 100000, 131072, mib,
                                            mib + 1, mib + 1000, mib + mib / 2, 3 * mib + 777};
    std::mt19937 random(7);
    int gathered = 0, headed = 0;
    for (const std::size_t size : sizes) {
        const std::vector<std::uint8_t> image = RandomBytes(size, std::uint32_t(size));
        for (Choice choice : {Choice::OneToOne, Choice::AnyLines, Choice::LowPairSwapped}) {
            const RemapPlan plan(Choose(choice, size > mib ? AddressLineLimit : std::bit_width(size - 1), random));
            SCOPED_TRACE(::testing::Message() << size << " bytes, choice " << int(choice));
            if (plan.FirstAddressOutside(size))
                continue;
            const std::vector<std::uint8_t> plain = PlainRemap(plan, image);
            EXPECT_TRUE(plan.Remap(image) == plain);
            EXPECT_EQ(plan.OverwrittenBytes(size), PlainOverwritten(plan, size));
            RemapOutput output(plan, image);
            EXPECT_TRUE(ReadPieces(output) == plain);
            ++(plan.OneToOne() ? gathered : headed);
        }
    }
    EXPECT_GT(gathered, 5);
    EXPECT_GT(headed, 3);
}

// Inverted lines flip bits of every target and every byte: the plan, and
// its output piece by piece, must give the bytes that the wiring's meaning
// gives, one-to-one or not, inside 2^20 bytes and past them.
TEST(RemapPlan, InvertedLinesGiveTheBytesOfTheWiringsMeaning)
{
    const std::size_t mib = std::size_t{1} << 20;
    struct Case {
        std::size_t Size;
        Choice Lines;
        bool InvertAddress, InvertData;
    };
    const std::vector<Case> cases = {
        {2048, Choice::OneToOne, true, false},      {2048, Choice::AnyLines, true, true},
        {131072, Choice::OneToOne, false, true},    {131072, Choice::OneToOne, true, true},
        {131072, Choice::LowPairSwapped, true, true}, {mib, Choice::OneToOne, true, true},
        {mib, Choice::AnyLines, true, false},       {mib + 1000, Choice::OneToOne, true, true},
        {2 * mib + 5, Choice::LowPairSwapped, true, false},
    };
    std::mt19937 random(23);
    for (const Case& c : cases) {
        const int lines = c.Size > mib ? AddressLineLimit : std::bit_width(c.Size - 1);
        LineWiring choices = Choose(c.Lines, lines, random);
        // Random lines among the chip's, never none.
        if (c.InvertAddress)
            choices.InvertedAddressLines = std::uint32_t(random() % ((1u << lines) - 1) + 1);
        if (c.InvertData)
            choices.InvertedDataLines = std::uint32_t(random() % 255 + 1);
        SCOPED_TRACE(::testing::Message() << c.Size << " bytes, choice " << int(c.Lines) << ", inverted 0x" << std::hex
                                          << choices.InvertedAddressLines << " and 0x" << choices.InvertedDataLines);
        const std::vector<std::uint8_t> image = RandomBytes(c.Size, std::uint32_t(c.Size) + 1);
        const RemapPlan plan(choices);
        ASSERT_EQ(plan.FirstAddressOutside(c.Size), std::nullopt);
        const std::vector<std::uint8_t> meant = test::RemapByMeaning(image, choices);
        EXPECT_TRUE(plan.Remap(image) == meant);
        RemapOutput output(plan, image);
        EXPECT_TRUE(ReadPieces(output) == meant);
    }
    // An inverted line is one of the columns.
    LineWiring beyond = NativeWiring(AddressLineLimit);
    beyond.InvertedAddressLines = std::uint32_t{1} << AddressLineLimit;
    EXPECT_THROW(RemapPlan{beyond}, std::out_of_range);
    beyond = NativeWiring(AddressLineLimit);
    beyond.InvertedDataLines = 0x100;
    EXPECT_THROW(RemapPlan{beyond}, std::out_of_range);
}

// The quick check of a whole block of 1024 addresses must count a target
// equal to the size as outside: with A0 and A10 crossed, the block's furthest
// byte, at address 1023, moves to 1024 + 1022 = 2046, the end of an image of
// 2046 bytes, and the block ends well inside the image.
TEST(RemapPlan, AWiringWhoseFurthestMoveLandsExactlyOnePastTheEndIsRefused)
{
    LineWiring choices = NativeWiring(AddressLineLimit);
    std::swap(choices.AddressSource[0], choices.AddressSource[10]);
    const RemapPlan plan(choices);
    EXPECT_EQ(plan.TargetOf(1023), 2046u);
    EXPECT_EQ(plan.FirstAddressOutside(2047), std::nullopt);
    EXPECT_EQ(plan.FirstAddressOutside(2046), std::optional<std::size_t>(1023));
    const std::vector<std::uint8_t> image = RandomBytes(2046, 2046);
    EXPECT_EQ(FailureOf([&] { plan.Remap(image); }, UserError::Failure::SetupDoesNotFit)->Move(),
              (OutsideMove{1023, 2046, 2046}));
}

TEST(RemapPlan, MovesBytesAndBitsByTheirMeaning)
{
    std::vector<std::uint8_t> image(16);
    std::iota(image.begin(), image.end(), std::uint8_t{0xA0});
    LineWiring choices = NativeWiring(AddressLineLimit);
    choices.AddressSource[0] = 1; // native A0 takes CPU A1; A1 keeps A1: collisions and holes
    choices.DataSource[0] = 7;    // D0 takes D7, D7 keeps D7
    const std::vector<std::uint8_t> out = RemapPlan(choices).Remap(image);
    // Offset 4n takes the byte of 4n + 1, 4n + 3 keeps its own, 4n + 1 and
    // 4n + 2 are reached by none; bit 0 of every byte is its bit 7, here 1.
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(out[4 * n], image[4 * n + 1] | 1);
        EXPECT_EQ(out[4 * n + 1], 0);
        EXPECT_EQ(out[4 * n + 2], 0);
        EXPECT_EQ(out[4 * n + 3], image[4 * n + 3] | 1);
    }
    LineWiring bad = NativeWiring(AddressLineLimit);
    bad.AddressSource[3] = 20;
    EXPECT_THROW(RemapPlan{bad}, std::out_of_range);
    bad = NativeWiring(AddressLineLimit);
    bad.DataSource[0] = -1;
    EXPECT_THROW(RemapPlan{bad}, std::out_of_range);
}

// A remap takes the session's form, a line for every column: a chip's wiring
// of fewer address lines says nothing of the columns above, and the engine
// remaps eight data lines.
TEST(RemapPlan, TakesOnlyAWiringOfEveryColumn)
{
    EXPECT_THROW(RemapPlan{NativeWiring(17)}, std::out_of_range);
    LineWiring wide = NativeWiring(AddressLineLimit);
    wide.DataLineCount = 16;
    EXPECT_THROW(RemapPlan{wide}, std::out_of_range);
}

} // namespace
} // namespace romwire
