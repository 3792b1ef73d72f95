// SPDX-License-Identifier: GPL-3.0-or-later
// Wiring files: their parse errors as the user sees them, and the wiring
// command that writes them.

#include "cli_test.h"

namespace romwire::test {
namespace {

using WiringFileTest = CliTest;

TEST_F(WiringFileTest, ParseErrorsNameTheFileTheLineAndWhatWasExpected)
{
    PutImage("game.bin", Size27C010, 1);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"# board\n\n12=A1\n11 A0\n", "\"board.txt\":4: expected PIN=LINE, such as 12=A1, found \"11 A0\""},
        {"twelve=A1\n", "\"board.txt\":1: expected a pin number before \"=\", found \"twelve\""},
        {"12=A1\r\n13=d1\r\n", "\"board.txt\":2: expected a CPU line, A0 to A19 or D0 to D15, after \"=\", found "
                                 "\"d1\"; lines are written in capitals: D1"},
        {"12=A1\n13=\n", "\"board.txt\":2: expected a CPU line, A0 to A19 or D0 to D15, after \"=\", found nothing"},
        {"12=A1\n# again\n12=A2\n", "\"board.txt\":3: expected each pin once, but pin 12 is already wired on line 1"},
    };
    for (const auto& [text, message] : cases) {
        PutText("board.txt", text);
        // Three commands that read a wiring file; each must fail with the same message, whatever
        // it would have done with the wiring.
        const std::vector<std::vector<std::string>> commands = {
            {"remap", "--wiring", "board.txt", "-o", "new.bin", "game.bin"},
            {"show", "--chip", "27C010", "--wiring", "board.txt"},
            {"wiring", "--wiring", "board.txt"},
        };
        for (const std::vector<std::string>& args : commands) {
            const std::string& command = args[0];
            const CliRun run = Run(args);
            EXPECT_EQ(run.Status, 1) << command;
            EXPECT_EQ(run.Err, "romwire-cli: " + message + "\n") << command;
            // A refused file leaves standard output empty, with no part of a drawing or a wiring
            // in it.
            EXPECT_EQ(run.Out, "") << command;
        }
        // remap must give up before it creates its output, not leave an empty or partial one.
        EXPECT_FALSE(std::filesystem::exists(folder / "new.bin"));
    }

    // A text of no file is placed by its line in standard input.
    const CliRun piped = Run({"wiring", "--wiring", "-"}, WithStandardInput("12=A1\nbad\n"));
    EXPECT_EQ(piped.Status, 1);
    EXPECT_EQ(piped.Err, "romwire-cli: standard input:2: expected PIN=LINE, such as 12=A1, found \"bad\"\n");
}

TEST_F(WiringFileTest, WiringCommandWritesAFileThatRemapReads)
{
    const auto image = PutImage("game.bin", Size27C040, 2);
    // Three swaps on the 27C040: A0 with A1, D0 with D1 and A14 with A18. Pin 12 is put before pin
    // 11 so that the sorted body below proves that the command orders the pins itself.
    const PinLines wiring = {{12, "A1"}, {11, "A0"}, {13, "D1"}, {14, "D0"}, {29, "A18"}, {31, "A14"}};
    const CliRun written = Run(Args({"wiring"}, PinArguments(wiring)));
    ASSERT_EQ(written.Status, 0) << written.Err;
    EXPECT_EQ(written.Err, "");
    const std::string body = "11=A0\n12=A1\n13=D1\n14=D0\n29=A18\n31=A14\n";
    // Checked first, since the unsigned subtraction on the next line would wrap for a shorter
    // output and substr would throw.
    ASSERT_GE(written.Out.size(), body.size());
    EXPECT_EQ(written.Out.substr(written.Out.size() - body.size()), body);
    // The text ahead of the pins starts as a comment, which a wiring file may hold, so the output
    // can be read back unchanged.
    EXPECT_EQ(written.Out[0], '#');

    PutText("board.txt", written.Out);
    const CliRun remap = Run({"remap", "--wiring", "board.txt", "-o", "chip.bin", "game.bin"});
    ASSERT_EQ(remap.Status, 0) << remap.Err;
    // The expected image is made from the pin list, not from the file, so a pin lost or changed on
    // its way through board.txt would show.
    EXPECT_EQ(Read("chip.bin"), ChipImage(image, wiring));

    // A file and pins merge, the pins winning, and come out again in pin order.
    const CliRun merged = Run({"wiring", "--wiring", "board.txt", "--pin", "12=A2", "--pin", "2=A16"});
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    // Pin 12 has A1 in the file and A2 on the command line, and A2 wins. Pin 2 is new and comes
    // first because pins are sorted as numbers; sorted as text, "11" would go before "2".
    const std::string mergedBody = "2=A16\n11=A0\n12=A2\n13=D1\n14=D0\n29=A18\n31=A14\n";
    // Cutting at the first newline also fixes the comment at exactly one line.
    EXPECT_EQ(merged.Out.substr(merged.Out.find('\n') + 1), mergedBody);

    // -o writes the same text into a file, and nothing to standard output.
    const CliRun toFile = Run({"wiring", "--wiring", "board.txt", "--pin", "12=A2", "--pin", "2=A16", "-o", "new.txt"});
    ASSERT_EQ(toFile.Status, 0) << toFile.Err;
    EXPECT_EQ(toFile.Out, "");
    const std::vector<std::uint8_t> file = Read("new.txt");
    // The whole text is compared, the comment line included.
    EXPECT_EQ(std::string(file.begin(), file.end()), merged.Out);
}

TEST_F(WiringFileTest, InvertedLinesGoThroughTheFileAsWritten)
{
    // Covers a line inverted on its own pin (A8, D0), one both moved and inverted (A0), one only
    // moved (A1), and D7 on its own pin, which must be written out although it changes nothing.
    const auto image = PutImage("game.bin", Size27C010, 3);
    const PinLines wiring = {{27, "~A8"}, {12, "A1"}, {11, "~A0"}, {13, "~D0"}, {21, "D7"}};
    const CliRun written = Run(Args({"wiring", "--chip", "27C010"}, PinArguments(wiring)));
    ASSERT_EQ(written.Status, 0) << written.Err;
    // Inverting a line does not make two pins share it, so the check for the 27C010 finds the
    // wiring one-to-one and gives no warning.
    EXPECT_EQ(written.Err, "");
    EXPECT_EQ(written.Out.substr(written.Out.find('\n') + 1), "11=~A0\n12=A1\n13=~D0\n21=D7\n27=~A8\n");

    PutText("board.txt", written.Out);
    const CliRun again = Run({"wiring", "--wiring", "board.txt"});
    ASSERT_EQ(again.Status, 0) << again.Err;
    // Reading the file and writing it again must change nothing. The second run has no --chip, so
    // the text may not depend on that option.
    EXPECT_EQ(again.Out, written.Out);
    const CliRun remap = Run({"remap", "--wiring", "board.txt", "-o", "chip.bin", "game.bin"});
    ASSERT_EQ(remap.Status, 0) << remap.Err;
    EXPECT_EQ(Read("chip.bin"), ChipImage(image, wiring));
}

TEST_F(WiringFileTest, WiringCommandWarnsForAChipOnlyWhenNotOneToOne)
{
    // The same wiring without --chip brings no warning: whether it is one-to-one depends on the
    // line each pin has on the package.
    const CliRun plain = Run({"wiring", "--pin", "5=A6"});
    EXPECT_EQ(plain.Status, 0);
    EXPECT_EQ(plain.Err, "");
    const CliRun checked = Run({"wiring", "--chip", "27C080", "--pin", "5=A6"});
    // Only a warning: the wiring is written all the same and the status stays 0.
    EXPECT_EQ(checked.Status, 0);
    EXPECT_EQ(checked.Err, "romwire-cli: warning: the wiring is not one-to-one on the 27C080, so the output loses "
                           "bytes or bits (--strict refuses such a wiring):\n"
                           "romwire-cli: warning:   A6 reaches pins 5 and 6\n"
                           "romwire-cli: warning:   A7 reaches no pin\n");
    // The warning goes to standard error alone, so the wiring text is the same with and without
    // the check.
    EXPECT_EQ(checked.Out, plain.Out);
}

} // namespace
} // namespace romwire::test
