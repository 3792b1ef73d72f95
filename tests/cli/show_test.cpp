// SPDX-License-Identifier: GPL-3.0-or-later
// show: the package as text, against a drawing checked in beside the test.

#include "cli_test.h"

#include <fstream>
#include <iterator>

namespace romwire::test {
namespace {

// These tests run the show command through the CLI fixture and compare the text it prints with
// what the chip and its wiring should give. The first test writes a wiring file, runs the command
// on it and compares the whole output with a drawing read from the expected-files folder. The
// others pass pins on the command line, or none, and look for single rows, the heading or the
// first warning line. Expected reads in binary, so line endings count too, and a drawing that
// cannot be opened fails the test by name.
std::string Expected(const std::string& name)
{
    std::ifstream in(std::filesystem::path(ROMWIRE_CLI_EXPECTED_DIR) / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using ShowTest = CliTest;

TEST_F(ShowTest, DrawsEachPackageWithTheWiredLines)
{
    struct Case {
        const char* chip;
        const char* wiring;
        const char* expected;
    };
    // Each entry reads pin=CPU line. In the 27C040 row, 11=A0 and 12=A1 trade the chip's A1 and A0
    // pins. Every line moved off a pin lands on another one, so the wirings stay one-to-one.
    const Case cases[] = {
        {"27C040", "# A0/A1 and D0/D1 crossed, A17 and A18 swapped\n11=A0\n12=A1\n13=D1\n14=D0\n30=A18\n31=A17\n",
         "show_27C040_crossed.txt"},
        {"27256", "# A0/A1 and D0/D1 crossed, A13 and A14 swapped\n10=A1\n9=A0\n11=D1\n12=D0\n26=A14\n27=A13\n",
         "show_27256_crossed.txt"},
        {"2716", "# A0/A1 and D0/D1 crossed, A9 and A10 swapped\n8=A1\n7=A0\n9=D1\n10=D0\n22=A10\n19=A9\n",
         "show_2716_crossed.txt"},
        {"27C256",
         "# A0/A1 crossed, A14 and D3 inverted, D0/D1 crossed with D1 inverted\n10=A1\n9=A0\n27=~A14\n15=~D3\n11=~D1\n"
         "12=D0\n",
         "show_27C256_inverted.txt"},
        {"2764", "# A12 and D7 inverted, on their own pins\n2=~A12\n19=~D7\n", "show_2764_inverted.txt"},
        {"27C4096", "# D7/D8 crossed, A0/A1 crossed, A16 and A17 swapped\n12=D8\n10=D7\n21=A1\n22=A0\n38=A17\n39=A16\n",
         "show_27C4096_crossed.txt"},
        {"27C160", "# D0/D8 crossed, A0/A1 crossed, A18 and A19 swapped\n14=D8\n15=D0\n10=A1\n9=A0\n1=A19\n42=A18\n",
         "show_27C160_crossed.txt"},
    };
    for (const Case& c : cases) {
        PutText("board.txt", c.wiring);
        const CliRun run = Run({"show", "--chip", c.chip, "--wiring", "board.txt"});
        ASSERT_EQ(run.Status, 0) << c.chip << ": " << run.Err;
        // A one-to-one wiring draws no warning, even with inverted lines, so the error stream must
        // be empty.
        EXPECT_EQ(run.Err, "") << c.chip;
        EXPECT_EQ(run.Out, Expected(c.expected)) << c.chip;
    }
}

TEST_F(ShowTest, FixedPinsFollowTheChip)
{
    const CliRun small = Run({"show", "--chip", "27c010"});
    ASSERT_EQ(small.Status, 0) << small.Err;
    // The part was typed in lower case, but the heading prints it in capitals.
    EXPECT_EQ(small.Out.substr(0, small.Out.find('\n')), "27C010  128KB, seen from above");
    // A row runs from the outside in: CPU line, the pin's own name, pin number, then the same
    // mirrored for the right side. A dash marks a pin that carries no CPU line.
    EXPECT_NE(small.Out.find("  -      VPP | 01      32 | VCC  -\n"), std::string::npos) << small.Out;
    EXPECT_NE(small.Out.find("  A15    A15 | 03      30 | NC   -\n"), std::string::npos) << small.Out;
    EXPECT_NE(small.Out.find("  A16    A16 | 02      31 | /PGM -\n"), std::string::npos) << small.Out;
    EXPECT_EQ(small.Out.find('*'), std::string::npos); // nothing rewired

    // Pin 1 is the chip's A19 and pin 12 its A0, so these two options swap them. Both rows below
    // carry the star, while pin 9, left alone, has none.
    const CliRun large = Run({"show", "--chip", "27C080", "--pin", "1=A0", "--pin", "12=A19"});
    ASSERT_EQ(large.Status, 0) << large.Err;
    EXPECT_NE(large.Out.find("  A0*       A19 | 01      32 | VCC     -\n"), std::string::npos) << large.Out;
    // The 27C080's double-function pin widens the columns.
    EXPECT_NE(large.Out.find("  A3         A3 | 09      24 | /OE/VPP -\n"), std::string::npos) << large.Out;
    EXPECT_NE(large.Out.find("  A19*       A0 | 12      21 | D7      D7\n"), std::string::npos) << large.Out;
}

// In byte mode D15/A-1 is address line A-1, and D8..D14 carry nothing.
TEST_F(ShowTest, ByteModeDrawsTheLowestLineAsAMinus1)
{
    // Pin 30 is A-1 in this mode and pin 10 is A0, so the options swap the two. Pin 15, the D8 pin
    // in word mode, is drawn as NC.
    const CliRun run = Run({"show", "--chip", "27C160", "--byte-mode", "--pin", "30=A0", "--pin", "10=A-1"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("  A-1*        A0 | 10      33 | A16      A16\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("  -          /OE | 13      30 | A-1      A0*\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("  -           NC | 15      28 | NC       -\n"), std::string::npos) << run.Out;
}

// The chip is named as the user named it, in the drawing and in a warning.
TEST_F(ShowTest, TheChipIsNamedAsGiven)
{
    const std::pair<const char*, const char*> cases[] = {
        {"27C256", "27C256  32KB"}, {"27256", "27256  32KB"}, {"27c64", "27C64  8KB"}, {"27C040", "27C040  512KB"}};
    for (const auto& [chip, heading] : cases) {
        // Moving only pin 10 puts A1 on two pins and leaves another line with none. That is what
        // raises the warning checked below, yet the exit status stays 0 without --strict.
        const CliRun run = Run({"show", "--chip", chip, "--pin", "10=A1"});
        ASSERT_EQ(run.Status, 0) << chip << ": " << run.Err;
        EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), std::string(heading) + ", seen from above");
        // The name is the heading up to its first space: "27C64  8KB" gives "27C64".
        const std::string name = std::string(heading).substr(0, std::string(heading).find(' '));
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')),
                  "romwire-cli: warning: the wiring is not one-to-one on the " + name
                      + ", so the output loses bytes or bits (--strict refuses such a wiring):");
    }
}

} // namespace
} // namespace romwire::test
