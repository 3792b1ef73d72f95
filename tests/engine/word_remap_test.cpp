// SPDX-License-Identifier: GPL-3.0-or-later
// The word remap held against the 16-bit bus worked out from its meaning:
// 8-bit chips on either byte lane or with crossed lanes, 16-bit chips, both
// byte orders, one image or streamed in pieces, and back.

#include "word_remap.h"

#include "failure_of.h"
#include "test_files.h"
#include "word_bus_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>

namespace romwire {
namespace {

using test::BusChip;

// Starts from the native wiring of all AddressLineLimit lines and overwrites only the leading
// entries, so address lines the chip lacks keep their native source. DataLineCount comes from the
// length of chip.Data, which is how an 8-bit chip is told from a 16-bit one.
LineWiring ChoicesFor(const BusChip& chip)
{
    LineWiring choices = NativeWiring(AddressLineLimit);
    std::copy(chip.Address.begin(), chip.Address.end(), choices.AddressSource.begin());
    choices.DataLineCount = int(chip.Data.size());
    std::copy(chip.Data.begin(), chip.Data.end(), choices.DataSource.begin());
    return choices;
}

// Consecutive line numbers: Lines(8, 8) gives 8 to 15, the high byte lane.
std::vector<int> Lines(int first, int count)
{
    std::vector<int> lines(static_cast<std::size_t>(count));
    std::iota(lines.begin(), lines.end(), first);
    return lines;
}

enum class Bus {
    Straight,  // the low chip on D0..D7, the high chip on D8..D15, no line crossed
    Crossed,   // two 8-bit chips, address lines shuffled, data lines shuffled across both lanes
    Word,      // one 16-bit chip, every line shuffled
    Colliding, // one 8-bit chip whose address and data lines meet and leave holes
};

// Draws from the caller's generator, so a case's wiring is repeatable from its seed as long as the
// order of the draws stays the same.
std::vector<BusChip> ChipsOf(Bus bus, int lines, std::mt19937& random)
{
    switch (bus) {
    case Bus::Straight:
        return {{Lines(0, lines), Lines(0, 8)}, {Lines(0, lines), Lines(8, 8)}};
    case Bus::Crossed:
        return test::CrossedPair(lines, random);
    case Bus::Word: {
        BusChip chip{Lines(0, lines), Lines(0, 16)};
        std::shuffle(chip.Address.begin(), chip.Address.end(), random);
        std::shuffle(chip.Data.begin(), chip.Data.end(), random);
        return {chip};
    }
    case Bus::Colliding: {
        BusChip chip{Lines(0, lines), Lines(0, 8)};
        // Each line is drawn on its own, so two may land on the same bus line. The test below
        // expects the result not to be one-to-one, so a new seed or line count must still give at
        // least one repeat.
        for (int& line : chip.Address)
            line = int(random() % unsigned(lines));
        for (int& line : chip.Data)
            line = int(random() % 16u);
        return {chip};
    }
    }
    return {};
}

// Collects a split output by asking for the piece that starts where the bytes so far end. The loop
// advances only by what a piece holds, hence the check that none is empty.
std::vector<std::uint8_t> Streamed(WordSplitOutput output)
{
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < output.Size()) {
        const std::span<const std::uint8_t> piece = output.Piece(bytes.size());
        EXPECT_FALSE(piece.empty());
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    return bytes;
}

struct BusCase {
    const char* Name;
    Bus Kind;
    int Lines; // address lines of each chip, counting words
    ByteOrder Order;
    std::uint32_t Seed;
};

// Holds each plan against the model twice, split in one call and streamed, then merges the chips
// and expects the starting image again.
TEST(WordRemapTest, SplitsAndMergesAsTheBusDoes)
{
    const BusCase cases[] = {
        {"straight lanes, big", Bus::Straight, 11, ByteOrder::Big, 1},
        {"straight lanes, little", Bus::Straight, 11, ByteOrder::Little, 2},
        {"crossed lanes, big, several pieces", Bus::Crossed, 17, ByteOrder::Big, 3},
        {"crossed lanes, little", Bus::Crossed, 12, ByteOrder::Little, 4},
        {"crossed lanes, 2 KiB chips", Bus::Crossed, 10, ByteOrder::Big, 5},
        {"16-bit chip, big, several pieces", Bus::Word, 16, ByteOrder::Big, 6},
        {"16-bit chip, little", Bus::Word, 12, ByteOrder::Little, 7},
        {"lines that meet", Bus::Colliding, 12, ByteOrder::Big, 8},
        {"lines that meet, little", Bus::Colliding, 11, ByteOrder::Little, 9},
    };
    for (const BusCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::mt19937 random(c.Seed);
        const std::vector<BusChip> chips = ChipsOf(c.Kind, c.Lines, random);
        // Lines counts 16-bit words, so the image has 2 << Lines bytes: 11 lines give 2048 words,
        // or 4096 bytes.
        const std::vector<std::uint8_t> image = test::RandomBytes(std::size_t{2} << c.Lines, c.Seed);
        std::vector<WordRemapPlan> plans;
        std::vector<std::vector<std::uint8_t>> expected;
        for (const BusChip& chip : chips) {
            plans.emplace_back(ChoicesFor(chip), c.Order);
            expected.push_back(test::SplitByMeaning(image, c.Order, chip));
            EXPECT_EQ(plans.back().Split(image), expected.back());
            EXPECT_EQ(Streamed(WordSplitOutput(plans.back(), image)), expected.back());
        }
        // With lines that meet, some image bits reach no chip, so nothing could rebuild the image.
        // The case ends once the plan has reported that it is not one-to-one.
        if (c.Kind == Bus::Colliding) {
            EXPECT_FALSE(plans[0].OneToOne());
            continue;
        }
        // These are views into expected, which has to stay alive and unchanged while the merge
        // reads through them.
        std::vector<std::span<const std::uint8_t>> held(expected.begin(), expected.end());
        WordMergeOutput merged(plans, held);
        std::vector<std::uint8_t> back;
        while (back.size() < merged.Size()) {
            const std::span<const std::uint8_t> piece = merged.Piece(back.size());
            back.insert(back.end(), piece.begin(), piece.end());
        }
        // The first check ties the merge to the model, the second closes the round trip. The
        // second can hold because the remaining kinds of bus cover all sixteen data lines, with
        // two 8-bit chips or one 16-bit chip.
        EXPECT_EQ(back, test::MergeByMeaning(chips, expected, c.Order));
        EXPECT_EQ(back, image);
    }
}

// No line is crossed, so byte order is all that can change the result. Equal orders leave the
// image as it is, and different ones swap the bytes of each word: 12 34 becomes 34 12.
TEST(WordRemapTest, AWordChipsImageIsInTheOrderAsked)
{
    const BusChip chip{Lines(0, 10), Lines(0, 16)};
    const std::vector<std::uint8_t> image = test::RandomBytes(2048, 11);
    std::vector<std::uint8_t> swapped = image;
    for (std::size_t at = 0; at < swapped.size(); at += 2)
        std::swap(swapped[at], swapped[at + 1]);
    const ByteOrder orders[] = {ByteOrder::Big, ByteOrder::Little};
    for (ByteOrder imageOrder : orders)
        for (ByteOrder chipOrder : orders) {
            const WordRemapPlan plan(ChoicesFor(chip), imageOrder, chipOrder);
            EXPECT_EQ(plan.Split(image), imageOrder == chipOrder ? image : swapped);
        }
}

TEST(WordRemapTest, RefusesWhatIsNoBus)
{
    // A valid chip that the bad wirings below are varied from, each in one respect, so that a
    // refusal can be put down to that change.
    const BusChip low{Lines(0, 10), Lines(0, 8)};
    const std::vector<std::uint8_t> image = test::RandomBytes(2048, 12);
    const std::vector<std::uint8_t> odd(2047, 0);
    const std::vector<std::uint8_t> notPowerOfTwo(1536, 0);
    const WordRemapPlan plan(ChoicesFor(low), ByteOrder::Big);
    BusChip colliding = low;
    colliding.Address[1] = 0;
    const WordRemapPlan manyToOne(ChoicesFor(colliding), ByteOrder::Big);
    LineWiring sixteenth = ChoicesFor(low);
    // Data sources run from 0 to 15, so 16 is the first value out of range.
    sixteenth.DataSource[3] = 16;
    LineWiring twelveLines = ChoicesFor(BusChip{Lines(0, 10), Lines(0, 12)});
    // The split of 2048 bytes gives this chip 1024. The spans below look into this vector, and the
    // second one in shorter stops at 512, so the two chips differ in size.
    std::vector<std::uint8_t> chip = plan.Split(image);
    const std::vector<std::span<const std::uint8_t>> one{chip};
    const std::vector<std::span<const std::uint8_t>> shorter{chip, std::span(chip).first(512)};
    const std::vector<WordRemapPlan> plans{plan, plan};
    const std::vector<WordRemapPlan> notOneToOne{manyToOne};

    EXPECT_TRUE(test::FailureOf<std::out_of_range>([&] { WordRemapPlan(sixteenth, ByteOrder::Big); }));
    EXPECT_TRUE(test::FailureOf<std::out_of_range>([&] { WordRemapPlan(twelveLines, ByteOrder::Big); }));
    EXPECT_TRUE(test::FailureOf<std::invalid_argument>([&] { plan.Split(odd); }));
    EXPECT_TRUE(test::FailureOf<std::invalid_argument>([&] { WordSplitOutput(plan, odd); }));
    EXPECT_TRUE(test::FailureOf<std::invalid_argument>([&] { WordMergeOutput(notOneToOne, one); }));
    EXPECT_TRUE(test::FailureOf<std::invalid_argument>([&] { WordMergeOutput(plans, shorter); }));
    BusChip high = low;
    std::swap(high.Address[0], high.Address[9]);
    const WordRemapPlan crossed(ChoicesFor(high), ByteOrder::Big);
    const std::optional<UserError> error =
        test::FailureOf([&] { WordSplitOutput(crossed, notPowerOfTwo); }, UserError::Failure::SetupDoesNotFit);
    ASSERT_TRUE(error);
}

} // namespace
} // namespace romwire
