// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring.h"

#include "datasheet.h"
#include "pin_wiring.h"
#include "remap_plan.h"
#include "test_files.h"
#include "wiring_problem_text.h"
#include "wiring_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace romwire {
namespace {

using test::DatasheetChip;
using test::Datasheets;
using test::UsedPins;

// Leaves out the third member of CpuLine, so the line is not inverted; Not sets it.
constexpr CpuLine A(int n) { return {LineKind::Address, n}; }
constexpr CpuLine D(int n) { return {LineKind::Data, n}; }
// The line through an inverter.
constexpr CpuLine Not(CpuLine line) { return {line.Kind, line.Number, true}; }

// The part must be one the lookup knows, since its result is dereferenced at once. Cases with an
// empty part take AnySizePinout instead and do not come here.
const ChipPinout& Chip(std::string_view part) { return *FindPinoutByPartNumber(part); }

// States the listed pins only. A pin that is left out counts as being on its native line, so a
// test needs to name just the pins it changes.
Wiring Of(std::initializer_list<std::pair<int, CpuLine>> pins)
{
    Wiring wiring;
    for (const auto& [pin, line] : pins)
        wiring.Connect(pin, line);
    return wiring;
}

// Each problem as the front ends word it.
template <typename Problem, typename Word>
std::vector<std::string> Texts(const std::vector<Problem>& problems, Word word)
{
    // Keeps the order of the problems, so comparing the texts also checks the order in which they
    // are reported.
    std::vector<std::string> texts;
    std::transform(problems.begin(), problems.end(), std::back_inserter(texts), word);
    return texts;
}

// A random one-to-one wiring of the chip: its address lines shuffled over
// its address pins, the data lines over the data pins.
Wiring RandomOneToOne(const DatasheetChip& chip, std::uint32_t seed)
{
    Wiring wiring;
    for (const auto& [pin, line] : test::ShuffledLines(test::AddressPins(chip), test::DataPins(chip), seed))
        wiring.Connect(pin, {line[0] == 'A' ? LineKind::Address : LineKind::Data, std::stoi(line.substr(1))});
    return wiring;
}

TEST(Wiring, NativeLinesAreTheDatasheetsOnEveryChip)
{
    for (const DatasheetChip& datasheet : Datasheets) {
        const ChipPinout& chip = Chip(datasheet.Part);
        const auto used = UsedPins(datasheet);
        // Runs past both ends of the largest package, which has 32 pins, so that numbers off the
        // package are shown to give no line.
        for (int pin = -1; pin <= 34; ++pin) {
            // A pin absent from the datasheet's used pins, such as a supply or control pin, must
            // give no line at all.
            const auto at = std::find_if(used.begin(), used.end(), [&](const auto& p) { return p.first == pin; });
            const std::optional<CpuLine> expected = at == used.end() ? std::nullopt : std::optional(at->second);
            EXPECT_EQ(NativeLineOfPin(pin, chip), expected) << datasheet.Part << " pin " << pin;
        }
    }
    // An image of no chip's size: the 32-pin package with all twenty lines.
    EXPECT_EQ(NativeLineOfPin(1, AnySizePinout), A(19));
    EXPECT_EQ(NativeLineOfPin(30, AnySizePinout), A(17));
    EXPECT_EQ(NativeLineOfPin(24, AnySizePinout), std::nullopt);

    // Pin 12 is natively A0 and pin 11 natively A1, so the two lookups below reach the same line
    // by different ways: one is stated, the other falls back to the chip's own.
    const Wiring wiring = Of({{12, A(1)}});
    EXPECT_EQ(WiredLine(wiring, 12, Chip("27C010")), A(1));
    EXPECT_EQ(WiredLine(wiring, 11, Chip("27C010")), A(1)); // not stated: its native line
}

TEST(WiringErrors, StateThePinItsLineAndWhatThePinIs)
{
    using Problem = WiringError::Problem;
    struct Case {
        std::string_view Chip; // empty: an image of no chip's size
        int Pin;
        CpuLine Line;
        Problem Why;
    };
    // Limits are met at their first refused number: A17 on the 27C010, which ends at A16, A20
    // where there are twenty lines, D8 after D7, and pins 0 and 33 just outside the package.
    const std::vector<Case> cases = {
        {"27C040", 1, A(3), Problem::FixedFunction},       {"27C080", 5, D(3), Problem::DataOnAddressPin},
        {"27C080", 13, A(2), Problem::AddressOnDataPin},   {"27C010", 5, A(17), Problem::AddressBeyondChip},
        {"", 2, A(20), Problem::AddressBeyondChip},        {"27C080", 14, D(8), Problem::DataBeyondChip},
        {"27C080", 33, A(0), Problem::OffPackage},         {"2732", 0, A(0), Problem::OffPackage},
        {"", 32, A(0), Problem::FixedFunction},
    };
    for (const Case& c : cases) {
        const ChipPinout& chip = c.Chip.empty() ? AnySizePinout : Chip(c.Chip);
        // A pin off the package has no function, and the error is then expected to hold a default
        // ChipPin.
        const ChipPin function = PinAt(chip, c.Pin).value_or(ChipPin{});
        // The whole error is compared, down to the pinout it points to, which must be the one
        // passed in.
        EXPECT_EQ(WiringErrors(Of({{c.Pin, c.Line}}), chip),
                  (std::vector<WiringError>{{c.Why, c.Pin, c.Line, function, &chip}}))
            << c.Chip << " pin " << c.Pin;
    }
}

TEST(WiringErrorText, NamesThePinAndTheReason)
{
    struct Case {
        std::string_view Chip; // empty: an image of no chip's size
        int Pin;
        CpuLine Line;
        std::string Error;
    };
    // The 27C64 row expects the name 2764, as the message takes its name from the pinout that was
    // found and not from the part number asked for. Without a chip, the texts speak of the 32-pin
    // package or name no chip at all.
    const std::vector<Case> cases = {
        {"27C040", 1, A(3), "pin 1 is VPP on the 27C040"},
        {"27C010", 30, A(3), "pin 30 is NC on the 27C010"},
        {"27C020", 31, A(3), "pin 31 is /PGM on the 27C020"},
        {"2764", 1, A(3), "pin 1 is VPP on the 2764"},
        {"27C64", 26, A(3), "pin 26 is NC on the 2764"},
        {"2716", 18, A(3), "pin 18 is /CE/PGM on the 2716"},
        {"2732", 20, A(3), "pin 20 is /OE/VPP on the 2732"},
        {"27512", 22, D(3), "pin 22 is /OE/VPP on the 27512"},
        {"27C080", 24, A(0), "pin 24 is /OE/VPP on the 27C080"},
        {"27C080", 5, D(3), "pin 5 is address pin A7, so it cannot take data line D3"},
        {"27C080", 13, A(2), "pin 13 is data pin D0, so it cannot take address line A2"},
        {"2764", 11, A(2), "pin 11 is data pin D0, so it cannot take address line A2"},
        {"27C010", 5, A(17), "pin 5 cannot take A17: the 27C010 has address lines A0 to A16 only"},
        {"27C040", 2, A(19), "pin 2 cannot take A19: the 27C040 has address lines A0 to A18 only"},
        {"27256", 3, A(15), "pin 3 cannot take A15: the 27256 has address lines A0 to A14 only"},
        {"2716", 1, A(11), "pin 1 cannot take A11: the 2716 has address lines A0 to A10 only"},
        {"", 2, A(20), "pin 2 cannot take A20: there are address lines A0 to A19 only"},
        {"27C080", 14, D(8), "pin 14 cannot take D8: the data lines are D0 to D7"},
        {"27C080", 0, A(0), "pin 0 is not on the 32-pin package, whose pins are 1 to 32"},
        {"27C080", 33, A(0), "pin 33 is not on the 32-pin package, whose pins are 1 to 32"},
        {"2732", 25, A(0), "pin 25 is not on the 24-pin package, whose pins are 1 to 24"},
        {"27128", 29, A(0), "pin 29 is not on the 28-pin package, whose pins are 1 to 28"},
        {"27C080", 16, A(0), "pin 16 is GND on the 27C080"},
        {"27C080", 22, D(0), "pin 22 is /CE on the 27C080"},
        {"2716", 12, D(0), "pin 12 is GND on the 2716"},
        {"2764", 28, A(0), "pin 28 is VCC on the 2764"},
        {"", 32, A(0), "pin 32 is VCC on the 32-pin package"},
    };
    for (const Case& c : cases) {
        const ChipPinout& chip = c.Chip.empty() ? AnySizePinout : Chip(c.Chip);
        // A list of one text also shows that a single bad pin is reported once, under one reason.
        EXPECT_EQ(Texts(WiringErrors(Of({{c.Pin, c.Line}}), chip), WiringErrorText), std::vector<std::string>{c.Error})
            << c.Error;
    }
}

TEST(WiringErrors, AllowEveryWiringOfTheChipsLines)
{
    for (const DatasheetChip& datasheet : Datasheets) {
        const ChipPinout& chip = Chip(datasheet.Part);
        EXPECT_TRUE(WiringErrors(Wiring{}, chip).empty());
        EXPECT_TRUE(WiringErrors(RandomOneToOne(datasheet, 7), chip).empty()) << datasheet.Part;
        // Two pins on one line is allowed here; the one-to-one check tells.
        const auto address = test::AddressPins(datasheet);
        // The highest line of the chip, the last number that must still be accepted: A16 for 17
        // address lines. It goes on the first two address pins at once.
        const int top = datasheet.AddressLines - 1;
        EXPECT_TRUE(
            WiringErrors(Of({{address.begin()->first, A(top)}, {std::next(address.begin())->first, A(top)}}), chip)
                .empty());
    }
    // With no chip of the image's size, pin 1 is A19 and can take a line, though on the smaller
    // 32-pin chips it is VPP.
    EXPECT_TRUE(WiringErrors(Of({{1, A(0)}, {12, A(19)}}), AnySizePinout).empty());

    // The pins are given out of order, but the errors come in pin order. Pin 5 takes A7, its own
    // line, and so adds no error.
    const auto errors =
        Texts(WiringErrors(Of({{33, A(0)}, {1, A(2)}, {13, A(1)}, {5, A(7)}}), Chip("27C020")), WiringErrorText);
    EXPECT_EQ(errors, (std::vector<std::string>{"pin 1 is VPP on the 27C020",
                                                "pin 13 is data pin D0, so it cannot take address line A1",
                                                "pin 33 is not on the 32-pin package, whose pins are 1 to 32"}));
}

TEST(OneToOneProblems, ListDoubledAndMissingLines)
{
    // An empty wiring leaves each pin on its native line, so no line is doubled or missing.
    for (const DatasheetChip& datasheet : Datasheets) {
        EXPECT_TRUE(OneToOneProblems(Wiring{}, Chip(datasheet.Part)).empty()) << datasheet.Part;
        EXPECT_TRUE(OneToOneProblems(RandomOneToOne(datasheet, 11), Chip(datasheet.Part)).empty()) << datasheet.Part;
    }
    EXPECT_TRUE(OneToOneProblems(Wiring{}, AnySizePinout).empty());

    // Pin 9 is natively A3 and pin 4 natively A12. Moving pin 9 to A12 leaves A3 without a pin and
    // gives A12 two, one of them never stated.
    EXPECT_EQ(OneToOneProblems(Of({{9, A(12)}}), Chip("27C040")),
              (std::vector<OneToOneProblem>{{A(3), {}}, {A(12), {4, 9}}}));
    // Pins 2, 28 and 13 give up A16, A13 and D0, which then reach no pin. A3 still has its own pin
    // 9 besides the two stated, and D7 its own pin 21. Address lines are listed before data lines,
    // each in rising order.
    EXPECT_EQ(OneToOneProblems(Of({{2, A(3)}, {28, A(3)}, {13, D(7)}}), Chip("27C040")),
              (std::vector<OneToOneProblem>{
                  {A(3), {2, 9, 28}}, {A(13), {}}, {A(16), {}}, {D(0), {}}, {D(7), {13, 21}}}));
}

TEST(OneToOneProblemText, NamesTheLineAndItsPins)
{
    // The same wirings as in the test before, now for the wording: two pins are joined by "and",
    // three by a comma and "and", and a line with an empty pin list "reaches no pin".
    EXPECT_EQ(Texts(OneToOneProblems(Of({{9, A(12)}}), Chip("27C040")), OneToOneProblemText),
              (std::vector<std::string>{"A3 reaches no pin", "A12 reaches pins 4 and 9"}));
    EXPECT_EQ(Texts(OneToOneProblems(Of({{2, A(3)}, {28, A(3)}, {13, D(7)}}), Chip("27C040")), OneToOneProblemText),
              (std::vector<std::string>{"A3 reaches pins 2, 9 and 28", "A13 reaches no pin", "A16 reaches no pin",
                                        "D0 reaches no pin", "D7 reaches pins 13 and 21"}));
    // Only the chip's own lines can be missing: the 27C010 has no A17 to A19.
    EXPECT_EQ(Texts(OneToOneProblems(Of({{2, A(15)}}), Chip("27C010")), OneToOneProblemText),
              (std::vector<std::string>{"A15 reaches pins 2 and 3", "A16 reaches no pin"}));
    // On the 2764, pin 2 carries A12 and pin 3 A7.
    EXPECT_EQ(Texts(OneToOneProblems(Of({{3, A(12)}}), Chip("2764")), OneToOneProblemText),
              (std::vector<std::string>{"A7 reaches no pin", "A12 reaches pins 2 and 3"}));
}

// The inverse follows a line to its own pin. In the cycle of three below, pin 12, natively A0,
// takes A1, whose own pin is 11, so the inverse puts A0 on pin 11. Pin 11 takes A2, whose own pin
// is 10, so A1 goes on pin 10.
TEST(InverseWiring, UndoesEveryOneToOneWiring)
{
    for (const DatasheetChip& datasheet : Datasheets)
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            const ChipPinout& chip = Chip(datasheet.Part);
            const Wiring wiring = RandomOneToOne(datasheet, seed);
            const Wiring inverse = InverseWiring(wiring, chip);
            // The CPU line L that reaches pin p lands on the pin whose native
            // line is L; the inverse must bring p's native line back there.
            for (const auto& [pin, native] : UsedPins(datasheet)) {
                const CpuLine wired = *WiredLine(wiring, pin, chip);
                // No package has a pin 0, so if no pin had the wired line natively, the check
                // below would fail instead of looking at a wrong pin.
                int back = 0;
                for (const auto& [other, otherNative] : UsedPins(datasheet))
                    if (otherNative == wired)
                        back = other;
                ASSERT_EQ(WiredLine(inverse, back, chip), native)
                    << datasheet.Part << " pin " << pin << ", seed " << seed;
            }
            // It states only the pins that are not on their native line.
            for (const auto& [pin, line] : inverse.StatedPins())
                EXPECT_NE(NativeLineOfPin(pin, chip), line);
            EXPECT_TRUE(OneToOneProblems(inverse, chip).empty());
        }
    // Nothing stated means nothing to undo, so the inverse is empty as well.
    EXPECT_EQ(InverseWiring(Wiring{}, Chip("27C010")), Wiring{});
    // Two crossed pins are their own inverse; it takes a longer cycle to tell a wiring from its
    // inverse.
    EXPECT_EQ(InverseWiring(Of({{11, A(0)}, {12, A(1)}}), Chip("27C010")), Of({{11, A(0)}, {12, A(1)}}));
    // A cycle of three: pins 12, 11, 10 (A0, A1, A2) take A1, A2, A0.
    EXPECT_EQ(InverseWiring(Of({{12, A(1)}, {11, A(2)}, {10, A(0)}}), Chip("27C010")),
              Of({{11, A(0)}, {10, A(1)}, {12, A(2)}}));
    // Pins 1 and 12 are crossed, A19 with A0, which needs the pinout that has all twenty lines.
    EXPECT_EQ(InverseWiring(Of({{1, A(0)}, {12, A(19)}}), AnySizePinout), Of({{1, A(0)}, {12, A(19)}}));
}

// An inverted line is undone by the same inversion, on the pin of the native
// line that it takes; one on its own pin is its own inverse.
TEST(InverseWiring, UndoesAnInversionWithTheSameInversion)
{
    // In a crossing the inversion moves to the other pin. Pin 12, natively A0, takes A1 inverted,
    // so the inverse puts A0 inverted on pin 11, the pin of A1, while pin 12 takes A1 plain.
    const ChipPinout& chip = Chip("27C010");
    EXPECT_EQ(InverseWiring(Of({{27, Not(A(8))}, {17, Not(D(3))}}), chip), Of({{27, Not(A(8))}, {17, Not(D(3))}}));
    // Pins 12 and 11 (A0, A1) crossed, A1 inverted on its way to pin 12.
    EXPECT_EQ(InverseWiring(Of({{12, Not(A(1))}, {11, A(0)}}), chip), Of({{11, Not(A(0))}, {12, A(1)}}));
    // Pins 13 and 14 (D0, D1) crossed, both inverted.
    EXPECT_EQ(InverseWiring(Of({{13, Not(D(1))}, {14, Not(D(0))}}), chip), Of({{13, Not(D(1))}, {14, Not(D(0))}}));
}

TEST(InverseWiring, RefusesWhatCannotBeUndone)
{
    // Pin 6 is already A6, so A6 would reach two pins and A7 none, and no wiring could bring both
    // back.
    EXPECT_THROW(InverseWiring(Of({{5, A(6)}}), Chip("27C040")), std::invalid_argument);
    // A6 and A19 change places here, which would be one-to-one on a chip with twenty lines, but on
    // the 27C040 pin 1 is VPP and there is no A19.
    EXPECT_THROW(InverseWiring(Of({{1, A(6)}, {6, A(19)}}), Chip("27C040")), std::invalid_argument);
    // The same for data: D1 would reach pins 13 and 14, and D0 none.
    EXPECT_THROW(InverseWiring(Of({{13, D(1)}}), Chip("27C040")), std::invalid_argument);
}

TEST(ChoicesOf, EveryStatedPinsNativeLineTakesItsLine)
{
    // Pins of A0, A8 and D1 on the 32-pin package, and on the 28-pin one.
    LineWiring expected = NativeWiring(AddressLineLimit);
    // The index is the native line of the stated pin and the value is the line it takes: pin 12 is
    // A0 on the 32-pin package, so 12=A3 sets entry 0 to 3.
    expected.AddressSource[0] = 3;
    expected.AddressSource[8] = 0;
    expected.DataSource[1] = 7;
    EXPECT_EQ(ChoicesOf(Of({{12, A(3)}, {27, A(0)}, {14, D(7)}}), Chip("27C040")), expected);
    // Other pin numbers but the same native lines, so the 28-pin package must give the very same
    // choices.
    EXPECT_EQ(ChoicesOf(Of({{10, A(3)}, {25, A(0)}, {12, D(7)}}), Chip("27256")), expected);
    // The 2716 has eleven address lines, yet the choices cover all twenty, those above the chip's
    // on their own numbers.
    EXPECT_EQ(ChoicesOf(Wiring{}, Chip("2716")), NativeWiring(AddressLineLimit));
    // An inverted line inverts its pin's native column.
    expected.InvertedAddressLines = 1u << 8;
    // The bit belongs to the column and not to the line it takes: pin 14 is natively D1 and takes
    // D7 inverted, which sets bit 1, not bit 7.
    expected.InvertedDataLines = 1u << 1;
    EXPECT_EQ(ChoicesOf(Of({{12, A(3)}, {27, Not(A(0))}, {14, Not(D(7))}}), Chip("27C040")), expected);
}

TEST(ChoicesOf, RefusesPinsWithoutSuchALine)
{
    // Several of these begin with a valid pin 12, so one bad pin is enough to refuse the whole
    // wiring. The rest are a supply pin, lines of the wrong kind, a pin off the package, numbers
    // past A19 and D7, and VPP.
    for (const Wiring& wiring : {Of({{12, A(3)}, {16, A(1)}}), Of({{12, A(3)}, {13, A(1)}}),
                                 Of({{12, A(3)}, {5, D(1)}}), Of({{12, A(3)}, {40, A(1)}}), Of({{5, A(20)}}),
                                 Of({{13, D(8)}}), Of({{1, A(0)}})})
        EXPECT_THROW(ChoicesOf(wiring, Chip("27C040")), std::invalid_argument);
}

TEST(InverseWiring, RemapThenInverseGivesTheImageBack)
{
    for (const std::string_view part : {"27C010", "2764"}) {
        const ChipPinout& chip = Chip(part);
        // The image is exactly as large as the chip, so the chip's address lines cover each byte
        // of it.
        const auto image = test::RandomBytes(std::size_t(chip.Size), 8);
        const Wiring wiring = RandomOneToOne(test::Datasheet(part), 3);
        const auto burnt = RemapPlan(ChoicesOf(wiring, chip)).Remap(image);
        // Guards the check below: had the wiring changed nothing, getting the image back would
        // prove nothing about the inverse.
        EXPECT_NE(burnt, image);
        EXPECT_EQ(RemapPlan(ChoicesOf(InverseWiring(wiring, chip), chip)).Remap(burnt), image) << part;
    }
}

} // namespace
} // namespace romwire
