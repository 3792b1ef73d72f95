#include "wiring.h"

#include "chip_part_number.h"
#include "remap_plan.h"
#include "test_files.h"
#include "wiring_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace romwire {
namespace {

constexpr CpuLine A(int n) { return {LineKind::Address, n}; }
constexpr CpuLine D(int n) { return {LineKind::Data, n}; }

std::optional<ChipProfile> Chip(std::string_view part) { return FindChipByPartNumber(part); }

Wiring Of(std::initializer_list<std::pair<int, CpuLine>> pins)
{
    Wiring wiring;
    for (const auto& [pin, line] : pins)
        wiring.Connect(pin, line);
    return wiring;
}

// The pins that take a CPU line on the chip, with their native lines.
std::vector<std::pair<int, CpuLine>> UsedPins(const std::optional<ChipProfile>& chip)
{
    std::vector<std::pair<int, CpuLine>> pins;
    for (int pin = 1; pin <= 32; ++pin)
        if (const auto native = NativeLineOfPin(pin, chip))
            pins.emplace_back(pin, *native);
    return pins;
}

// A random one-to-one wiring of the chip: its address lines shuffled over
// its address pins, the data lines over the data pins.
Wiring RandomOneToOne(const std::optional<ChipProfile>& chip, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<int> addressPins, dataPins;
    std::vector<CpuLine> addressLines, dataLines;
    for (const auto& [pin, native] : UsedPins(chip)) {
        (native.Kind == LineKind::Address ? addressPins : dataPins).push_back(pin);
        (native.Kind == LineKind::Address ? addressLines : dataLines).push_back(native);
    }
    std::shuffle(addressLines.begin(), addressLines.end(), random);
    std::shuffle(dataLines.begin(), dataLines.end(), random);
    Wiring wiring;
    for (std::size_t i = 0; i < addressPins.size(); ++i)
        wiring.Connect(addressPins[i], addressLines[i]);
    for (std::size_t i = 0; i < dataPins.size(); ++i)
        wiring.Connect(dataPins[i], dataLines[i]);
    return wiring;
}

TEST(Wiring, NativeLinesFollowTheChip)
{
    EXPECT_EQ(NativeLineOfPin(1, Chip("27C080")), A(19));
    EXPECT_EQ(NativeLineOfPin(1, Chip("27C040")), std::nullopt);
    EXPECT_EQ(NativeLineOfPin(1, std::nullopt), A(19)); // no chip: every address pin counts
    EXPECT_EQ(NativeLineOfPin(30, Chip("27C010")), std::nullopt);
    EXPECT_EQ(NativeLineOfPin(30, Chip("27C020")), A(17));
    EXPECT_EQ(NativeLineOfPin(31, Chip("27C020")), std::nullopt);
    EXPECT_EQ(NativeLineOfPin(12, Chip("27C010")), A(0));
    EXPECT_EQ(NativeLineOfPin(13, Chip("27C010")), D(0));
    EXPECT_EQ(NativeLineOfPin(17, Chip("27C010")), D(3));
    for (int pin : {0, 16, 22, 24, 32, 33, -5})
        EXPECT_EQ(NativeLineOfPin(pin, Chip("27C080")), std::nullopt) << pin;

    const Wiring wiring = Of({{12, A(1)}});
    EXPECT_EQ(WiredLine(wiring, 12, Chip("27C010")), A(1));
    EXPECT_EQ(WiredLine(wiring, 11, Chip("27C010")), A(1)); // not stated: its own line
    for (const auto& chip : ChipCatalogue)
        EXPECT_EQ(UsedPins(chip).size(), std::size_t(chip.AddressLineCount + 8)) << chip.DisplayName;
}

TEST(WiringErrors, NameThePinAndTheReason)
{
    struct Case {
        std::string_view Chip; // empty: an image of no chip's size
        int Pin;
        CpuLine Line;
        std::string Error;
    };
    const std::vector<Case> cases = {
        {"27C040", 1, A(3), "pin 1 is VPP on the 27C040"},
        {"27C010", 30, A(3), "pin 30 is NC on the 27C010"},
        {"27C020", 31, A(3), "pin 31 is /PGM on the 27C020"},
        {"27C080", 5, D(3), "pin 5 is address pin A7, so it cannot take data line D3"},
        {"27C080", 13, A(2), "pin 13 is data pin D0, so it cannot take address line A2"},
        {"27C010", 5, A(17), "pin 5 cannot take A17: the 27C010 has address lines A0 to A16 only"},
        {"27C040", 2, A(19), "pin 2 cannot take A19: the 27C040 has address lines A0 to A18 only"},
        {"", 2, A(20), "pin 2 cannot take A20: there are address lines A0 to A19 only"},
        {"27C080", 14, D(8), "pin 14 cannot take D8: the data lines are D0 to D7"},
        {"27C080", 0, A(0), "pin 0 is not on the 32-pin package, whose pins are 1 to 32"},
        {"27C080", 33, A(0), "pin 33 is not on the 32-pin package, whose pins are 1 to 32"},
        {"27C080", 16, A(0), "pin 16 is GND on every chip"},
        {"27C080", 22, D(0), "pin 22 is /CE on every chip"},
        {"27C080", 24, A(0), "pin 24 is /OE on every chip"},
        {"", 32, A(0), "pin 32 is VCC on every chip"},
    };
    for (const Case& c : cases) {
        const std::optional<ChipProfile> chip = c.Chip.empty() ? std::nullopt : Chip(c.Chip);
        EXPECT_EQ(WiringErrors(Of({{c.Pin, c.Line}}), chip), std::vector<std::string>{c.Error}) << c.Error;
    }
}

TEST(WiringErrors, AllowWhatTheWindowOffers)
{
    for (const ChipProfile& chip : ChipCatalogue) {
        EXPECT_TRUE(WiringErrors(Wiring{}, chip).empty());
        EXPECT_TRUE(WiringErrors(RandomOneToOne(chip, 7), chip).empty()) << chip.DisplayName;
        // Two pins on one line is allowed here; the one-to-one check tells.
        EXPECT_TRUE(WiringErrors(Of({{5, A(chip.AddressLineCount - 1)}, {6, A(chip.AddressLineCount - 1)}}), chip)
                        .empty());
    }
    EXPECT_TRUE(WiringErrors(Of({{1, A(0)}, {12, A(19)}}), std::nullopt).empty());

    const auto errors = WiringErrors(Of({{33, A(0)}, {1, A(2)}, {13, A(1)}, {5, A(7)}}), Chip("27C020"));
    EXPECT_EQ(errors, (std::vector<std::string>{"pin 1 is VPP on the 27C020",
                                                "pin 13 is data pin D0, so it cannot take address line A1",
                                                "pin 33 is not on the 32-pin package, whose pins are 1 to 32"}));
}

TEST(OneToOneProblems, ListDoubledAndMissingLines)
{
    for (const ChipProfile& chip : ChipCatalogue) {
        EXPECT_TRUE(OneToOneProblems(Wiring{}, chip).empty()) << chip.DisplayName;
        EXPECT_TRUE(OneToOneProblems(RandomOneToOne(chip, 11), chip).empty()) << chip.DisplayName;
    }
    EXPECT_TRUE(OneToOneProblems(Wiring{}, std::nullopt).empty());

    EXPECT_EQ(OneToOneProblems(Of({{9, A(12)}}), Chip("27C040")),
              (std::vector<std::string>{"A3 reaches no pin", "A12 reaches pins 4 and 9"}));
    EXPECT_EQ(OneToOneProblems(Of({{2, A(3)}, {28, A(3)}, {13, D(7)}}), Chip("27C040")),
              (std::vector<std::string>{"A3 reaches pins 2, 9 and 28", "A13 reaches no pin", "A16 reaches no pin",
                                        "D0 reaches no pin", "D7 reaches pins 13 and 21"}));
    // Only the chip's own lines can be missing: the 27C010 has no A17 to A19.
    EXPECT_EQ(OneToOneProblems(Of({{2, A(15)}}), Chip("27C010")),
              (std::vector<std::string>{"A15 reaches pins 2 and 3", "A16 reaches no pin"}));
}

TEST(InverseWiring, UndoesEveryOneToOneWiring)
{
    std::vector<std::optional<ChipProfile>> chips(ChipCatalogue.begin(), ChipCatalogue.end());
    chips.push_back(std::nullopt);
    for (const auto& chip : chips)
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const Wiring wiring = RandomOneToOne(chip, seed);
            const Wiring inverse = InverseWiring(wiring, chip);
            // The CPU line L that reaches pin p lands on the pin whose own
            // line is L; the inverse must bring p's own line back there.
            for (const auto& [pin, native] : UsedPins(chip)) {
                const CpuLine wired = *WiredLine(wiring, pin, chip);
                int back = 0;
                for (const auto& [other, otherNative] : UsedPins(chip))
                    if (otherNative == wired)
                        back = other;
                ASSERT_EQ(WiredLine(inverse, back, chip), native) << "pin " << pin << ", seed " << seed;
            }
            // It states only the pins that are not on their own line.
            for (const auto& [pin, line] : inverse.StatedPins())
                EXPECT_NE(NativeLineOfPin(pin, chip), line);
            EXPECT_TRUE(OneToOneProblems(inverse, chip).empty());
        }
    EXPECT_EQ(InverseWiring(Wiring{}, Chip("27C010")), Wiring{});
    EXPECT_EQ(InverseWiring(Of({{11, A(0)}, {12, A(1)}}), Chip("27C010")), Of({{11, A(0)}, {12, A(1)}}));
    // A cycle of three: pins 12, 11, 10 (A0, A1, A2) take A1, A2, A0.
    EXPECT_EQ(InverseWiring(Of({{12, A(1)}, {11, A(2)}, {10, A(0)}}), Chip("27C010")),
              Of({{11, A(0)}, {10, A(1)}, {12, A(2)}}));
}

TEST(InverseWiring, RefusesWhatCannotBeUndone)
{
    EXPECT_THROW(InverseWiring(Of({{5, A(6)}}), Chip("27C040")), std::invalid_argument);
    EXPECT_THROW(InverseWiring(Of({{1, A(6)}, {6, A(19)}}), Chip("27C040")), std::invalid_argument);
    EXPECT_THROW(InverseWiring(Of({{13, D(1)}}), Chip("27C040")), std::invalid_argument);
}

TEST(ChoicesOf, EveryStatedPinsNativeLineTakesItsLine)
{
    // Pins of A0, A8 and D1; every other column keeps its own line.
    ColumnChoices expected = UnchangedColumns();
    expected.Address[0] = 3;
    expected.Address[8] = 0;
    expected.Data[1] = 7;
    EXPECT_EQ(ChoicesOf(Of({{12, A(3)}, {27, A(0)}, {14, D(7)}})), expected);
    EXPECT_EQ(ChoicesOf(Wiring{}), UnchangedColumns());
}

TEST(ChoicesOf, RefusesPinsWithoutSuchALine)
{
    for (const Wiring& wiring : {Of({{12, A(3)}, {16, A(1)}}), Of({{12, A(3)}, {13, A(1)}}),
                                 Of({{12, A(3)}, {5, D(1)}}), Of({{12, A(3)}, {40, A(1)}}), Of({{5, A(20)}}),
                                 Of({{13, D(8)}})})
        EXPECT_THROW(ChoicesOf(wiring), std::invalid_argument);
}

TEST(InverseWiring, RemapThenInverseGivesTheImageBack)
{
    const auto image = test::RandomBytes(131072, 8);
    const auto chip = Chip("27C010");
    const Wiring wiring = RandomOneToOne(chip, 3);
    const auto burnt = RemapPlan(ChoicesOf(wiring)).Remap(image);
    EXPECT_NE(burnt, image);
    EXPECT_EQ(RemapPlan(ChoicesOf(InverseWiring(wiring, chip))).Remap(burnt), image);
}

} // namespace
} // namespace romwire
