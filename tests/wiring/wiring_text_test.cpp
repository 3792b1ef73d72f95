// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure_of.h"
#include "wiring_problem_text.h"
#include "wiring_text.h"

#include <gtest/gtest.h>

namespace romwire {
namespace {

using test::FailureOf;

// Pins down the text form of a wiring: how one PIN=LINE assignment and a whole text are read, how
// a wiring is written out, and how each failure is worded. The small helpers build the expected
// lines, so that a table row shows text and result side by side. Failures are caught with
// FailureOf, whose result must be known to hold an error before its fields are read. The wording
// tests take their errors from the parser as well, so a change to parsing can break them too.
constexpr CpuLine A(int n) { return {LineKind::Address, n}; }
constexpr CpuLine D(int n) { return {LineKind::Data, n}; }
// The line through an inverter.
constexpr CpuLine Not(CpuLine line) { return {line.Kind, line.Number, true}; }

TEST(ParsePinAssignment, ReadsPinAndLineWithBlanksAroundThem)
{
    struct Case {
        std::string_view Text;
        int Pin;
        CpuLine Line;
    };
    // Pins compare as numbers, so "05" is pin 5, and 0 and 40 pass here because reading an
    // assignment does not limit the pin to the package. A trailing carriage return counts as a
    // blank.
    const std::vector<Case> cases = {
        {"12=A1", 12, A(1)},   {" 12 = A1 ", 12, A(1)}, {"\t7=A19\t", 7, A(19)}, {"05=D3", 5, D(3)},
        {"21=D7", 21, D(7)},   {"1=A0", 1, A(0)},       {"40=A0", 40, A(0)}, // the check names pin 40
        {"0=D0\r", 0, D(0)},  {"27=~A14", 27, Not(A(14))}, {" 15 = ~D3 ", 15, Not(D(3))},
    };
    for (const Case& c : cases) {
        const PinAssignment parsed = ParsePinAssignment(c.Text);
        EXPECT_EQ(parsed.Pin, c.Pin) << c.Text;
        EXPECT_EQ(parsed.Line, c.Line) << c.Text;
    }
}

// A chip on a 16-bit bus takes D8..D15 too, and a wiring file for it as well;
// D16 is on no bus.
TEST(ParsePinAssignment, TakesTheDataLinesOfA16BitBusWhenAsked)
{
    EXPECT_EQ(ParsePinAssignment("13=D15", 16).Line, D(15));
    EXPECT_EQ(ParsePinAssignment("13=D8", 16).Line, D(8));
    EXPECT_EQ(ParseWiringText("13=D9\n14=D0\n", "", 16).Stated(13), D(9));
    // Each text is one past the last line of its bus: a 16-bit data bus ends at D15, and asking
    // for it leaves the address lines ending at A19.
    for (std::string_view text : {"13=D16", "13=A20"}) {
        const std::optional<WiringTextError> error =
            FailureOf<WiringTextError>([&] { ParsePinAssignment(text, 16); });
        // An empty optional must not be dereferenced, so this ends the test instead of letting the
        // next line read it.
        ASSERT_TRUE(error) << text;
        EXPECT_EQ(error->What(), WiringTextError::Expected::CpuLine) << text;
    }
    // The limit follows the argument: D8, accepted above with 16, is refused with 8.
    EXPECT_TRUE(FailureOf<WiringTextError>([] { ParseWiringText("13=D8\n", "", 8); }));
}

TEST(ParsePinAssignment, TellsWhatWasExpectedAndWhatWasFound)
{
    using Expected = WiringTextError::Expected;
    struct Case {
        std::string_view Text;
        Expected What;
        // The part that failed, with its outer blanks trimmed but its bytes unchanged; empty when
        // nothing stood there.
        std::string Found;
        // The right side as typed when the two sides look swapped, so "D3 = 012" keeps "012";
        // empty when that side is no pin number, as in "A5=A7".
        std::string ReversedPin;
    };
    // The pin side is judged first: in " D3 = 012 " both sides are wrong, yet the error is
    // PinNumber.
    const std::vector<Case> cases = {
        {"", Expected::Assignment, "", ""},          {" 12A1 ", Expected::Assignment, "12A1", ""},
        {"=A1", Expected::PinNumber, "", ""},        {" D3 = 012 ", Expected::PinNumber, "D3", "012"},
        {"A5=A7", Expected::PinNumber, "A5", ""},    {"12=", Expected::CpuLine, "", ""},
        {"12=\x01\xff", Expected::CpuLine, "\x01\xff", ""},
    };
    for (const Case& c : cases) {
        const std::optional<WiringTextError> error = FailureOf<WiringTextError>([&] { ParsePinAssignment(c.Text); });
        ASSERT_TRUE(error) << c.Text;
        EXPECT_EQ(error->What(), c.What) << c.Text;
        EXPECT_EQ(error->Found(), c.Found) << c.Text;
        EXPECT_EQ(error->ReversedPin(), c.ReversedPin) << c.Text;
        // Zero stands for no line, since a lone assignment has no text around it; ParseWiringText
        // counts from 1.
        EXPECT_EQ(error->LineNumber(), 0) << c.Text;
    }
}

TEST(WiringTextErrorText, SaysWhatWasExpectedAndWhatWasFound)
{
    const std::string pinLine = "expected PIN=LINE, such as 12=A1, ";
    const std::string pin = "expected a pin number before \"=\", ";
    const std::string line = "expected a CPU line, A0 to A19 or D0 to D15, after \"=\", ";
    // A hint appears only where the corrected text would be valid: "a1" suggests A1, but "d16"
    // gets none because D16 is no line either. Unprintable bytes become one question mark each,
    // and a long find is cut and ends in dots.
    const std::vector<std::pair<std::string_view, std::string>> cases = {
        {"", pinLine + "found nothing"},
        {"12", pinLine + "found \"12\""},
        {"12A1", pinLine + "found \"12A1\""},
        {"=A1", pin + "found nothing"},
        {"x=A1", pin + "found \"x\""},
        {"A5=7", pin + "found \"A5\"; pins come first: 7=A5"},
        {" D3 = 012 ", pin + "found \"D3\"; pins come first: 012=D3"},
        {"a5=7", pin + "found \"a5\"; pins come first: 7=A5"},
        {"A5=A7", pin + "found \"A5\""},
        {"-1=A1", pin + "found \"-1\""},
        {"1 2=A1", pin + "found \"1 2\""},
        {"1234567890=A1", pin + "found \"1234567890\""},
        {"12=", line + "found nothing"},
        {"12=A20", line + "found \"A20\""},
        {"12=D16", line + "found \"D16\""},
        {"12=a1", line + "found \"a1\"; lines are written in capitals: A1"},
        {"12=d16", line + "found \"d16\""},
        {"12=A01", line + "found \"A01\""},
        {"12=A", line + "found \"A\""},
        {"12=A1 A2", line + "found \"A1 A2\""},
        {"12=A1=A2", line + "found \"A1=A2\""},
        {"12=\x01\xff", line + "found \"??\""},
        {"12=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", line + "found \"AAAAAAAAAAAAAAAAAAAAAAAA...\""},
    };
    // value() throws when the text parses without an error, so a wrongly accepted row fails the
    // test.
    for (const auto& [text, message] : cases)
        EXPECT_EQ(WiringTextErrorText(FailureOf<WiringTextError>([&] { ParsePinAssignment(text); }).value()), message)
            << text;
}

TEST(ParseWiringText, SkipsBlankLinesAndComments)
{
    // "#13=D0" must be skipped whole: if it were read, pin 13 would be stated twice and the last
    // line refused.
    const std::string text = "# the board of the blue cartridge\n"
                             "\n"
                             "12 = A1   # crossed with pin 11\r\n"
                             "11=A0\n"
                             "   \t\n"
                             "#13=D0\n"
                             "14=D0\n"
                             "13=D1"; // no newline at the end
    Wiring expected;
    expected.Connect(12, A(1));
    expected.Connect(11, A(0));
    expected.Connect(14, D(0));
    expected.Connect(13, D(1));
    EXPECT_EQ(ParseWiringText(text, "board.txt"), expected);
    EXPECT_EQ(ParseWiringText("", "empty.txt"), Wiring{});
    EXPECT_EQ(ParseWiringText("# nothing but a comment\n\n", "c.txt"), Wiring{});
}

TEST(ParseWiringText, ErrorsHoldTheSourceAndTheLine)
{
    // The comment is cut off before the assignment is read, so Found() is "Q1" without the words
    // after it.
    const std::optional<WiringTextError> typo =
        FailureOf<WiringTextError>([&] { ParseWiringText("12=A1 # ok\n13=Q1 # typo\n", "board.txt"); });
    ASSERT_TRUE(typo);
    EXPECT_EQ(typo->What(), WiringTextError::Expected::CpuLine);
    EXPECT_EQ(typo->Found(), "Q1");
    EXPECT_EQ(typo->Source(), "board.txt");
    EXPECT_EQ(typo->LineNumber(), 2);

    const std::optional<WiringTextError> twice =
        FailureOf<WiringTextError>([&] { ParseWiringText("5=A7\n# again\n05=A6\n", "board.txt"); });
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->What(), WiringTextError::Expected::PinOnce);
    EXPECT_EQ(twice->Pin(), 5);
    EXPECT_EQ(twice->EarlierLine(), 1);
    EXPECT_EQ(twice->LineNumber(), 3);
}

TEST(WiringTextErrorText, NamesTheFileAndTheLine)
{
    // Blank and comment lines count towards the number, and "\r\n" ends one line, not two.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12=A1\n\nbad\n", "\"board.txt\":3: expected PIN=LINE, such as 12=A1, found \"bad\""},
        {"# x\r\n12=A1\r\nx=A1\r\n", "\"board.txt\":3: expected a pin number before \"=\", found \"x\""},
        {"12=A1 # ok\n13=Q1 # typo\n", "\"board.txt\":2: expected a CPU line, A0 to A19 or D0 to D15, after \"=\", found \"Q1\""},
        {"5=A7\n# again\n05=A6\n", "\"board.txt\":3: expected each pin once, but pin 5 is already wired on line 1"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(WiringTextErrorText(FailureOf<WiringTextError>([&] { ParseWiringText(text, "board.txt"); }).value()),
                  message)
            << text;
}

TEST(FormatWiringText, ReadsBackAsTheSameWiring)
{
    // Connected out of pin order on purpose: 31, 2, 13 must come out as 2, 13, 31.
    Wiring wiring;
    wiring.Connect(31, A(18));
    wiring.Connect(2, A(3));
    wiring.Connect(13, D(7));
    const std::string text = FormatWiringText(wiring);
    // Drops the heading line before comparing, so its wording can change without breaking the
    // test.
    EXPECT_EQ(text.substr(text.find('\n') + 1), "2=A3\n13=D7\n31=A18\n");
    // The heading has to be a comment, or reading the text back would fail on it.
    EXPECT_EQ(text[0], '#');
    EXPECT_EQ(ParseWiringText(text, "board.txt"), wiring);
    EXPECT_EQ(ParseWiringText(FormatWiringText(Wiring{}), "board.txt"), Wiring{});

    // Inverted lines are written as they are read.
    wiring.Connect(27, Not(A(8)));
    wiring.Connect(17, Not(D(3)));
    const std::string inverted = FormatWiringText(wiring);
    EXPECT_EQ(inverted.substr(inverted.find('\n') + 1), "2=A3\n13=D7\n17=~D3\n27=~A8\n31=A18\n");
    EXPECT_EQ(ParseWiringText(inverted, "board.txt"), wiring);
}

} // namespace
} // namespace romwire
