// show: the package as text, against a drawing checked in beside the test.

#include "cli_test.h"

#include <fstream>
#include <iterator>

namespace romwire::test {
namespace {

std::string Expected(const std::string& name)
{
    std::ifstream in(std::filesystem::path(ROMWIRE_CLI_EXPECTED_DIR) / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using ShowTest = CliTest;

TEST_F(ShowTest, DrawsThePackageWithTheWiredLines)
{
    PutText("board.txt", "# A0/A1 and D0/D1 crossed, A17 and A18 swapped\n11=A0\n12=A1\n13=D1\n14=D0\n30=A18\n31=A17\n");
    const CliRun run = Run({"show", "--chip", "27C040", "--wiring", "board.txt"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, Expected("show_27C040_crossed.txt"));
}

TEST_F(ShowTest, FixedPinsFollowTheChip)
{
    const CliRun small = Run({"show", "--chip", "27c010"});
    ASSERT_EQ(small.Status, 0) << small.Err;
    EXPECT_EQ(small.Out.substr(0, small.Out.find('\n')), "27C010  128KB, seen from above");
    EXPECT_NE(small.Out.find("  -      VPP | 01      32 | VCC  -\n"), std::string::npos) << small.Out;
    EXPECT_NE(small.Out.find("  A15    A15 | 03      30 | NC   -\n"), std::string::npos) << small.Out;
    EXPECT_NE(small.Out.find("  A16    A16 | 02      31 | /PGM -\n"), std::string::npos) << small.Out;
    EXPECT_EQ(small.Out.find('*'), std::string::npos); // nothing rewired

    const CliRun large = Run({"show", "--chip", "27C080", "--pin", "1=A0", "--pin", "12=A19"});
    ASSERT_EQ(large.Status, 0) << large.Err;
    EXPECT_NE(large.Out.find("  A0*       A19 | 01      32 | VCC     -\n"), std::string::npos) << large.Out;
    // The 27C080's double-function pin widens the columns.
    EXPECT_NE(large.Out.find("  A3         A3 | 09      24 | /OE/VPP -\n"), std::string::npos) << large.Out;
    EXPECT_NE(large.Out.find("  A19*       A0 | 12      21 | D7      D7\n"), std::string::npos) << large.Out;
}

} // namespace
} // namespace romwire::test
