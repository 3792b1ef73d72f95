// What every command shares: --help, --version, exit statuses.

#include "cli_test.h"

namespace romwire::test {
namespace {

using ConventionsTest = CliTest;

TEST_F(ConventionsTest, VersionIsOnePointZeroZero)
{
    const CliRun run = Run({"--version"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "1.00\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(ConventionsTest, HelpForTheProgramAndEveryCommand)
{
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"--help"}, {"Usage: romwire-cli [OPTIONS] SUBCOMMAND", "remap", "wiring", "show", "detect", "probe"}},
        {{"remap", "--help"},
         {"Usage: romwire-cli remap [OPTIONS] INPUT...", "--wiring FILE", "--pin PIN=LINE", "-o,--output OUTPUT",
          "--output-dir DIR", "--inverse", "--strict", "--any-size"}},
        {{"wiring", "-h"}, {"Usage: romwire-cli wiring [OPTIONS]", "--pin PIN=LINE", "--chip PART"}},
        {{"show", "--help"}, {"Usage: romwire-cli show [OPTIONS]", "--chip PART REQUIRED", "--wiring FILE"}},
        {{"detect", "--help"},
         {"Usage: romwire-cli detect [OPTIONS]", "--cpu-image FILE REQUIRED", "--chip-image FILE REQUIRED",
          "-o,--output OUTPUT", "--any-size"}},
        {{"probe", "--help"},
         {"Usage: romwire-cli probe [OPTIONS]", "--chip PART REQUIRED", "-o,--output OUTPUT REQUIRED", "--seed N",
          "(default 0)"}},
    };
    for (const auto& [args, texts] : cases) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.Status, 0) << args[0];
        EXPECT_EQ(run.Err, "");
        for (const std::string& text : texts)
            EXPECT_NE(run.Out.find(text), std::string::npos) << text << " in\n" << run.Out;
    }
}

TEST_F(ConventionsTest, SuccessIsQuiet)
{
    PutImage("game.bin", Size27C010, 1);
    const CliRun run = Run({"remap", "--pin", "12=A1", "--pin", "11=A0", "-o", "chip.bin", "game.bin"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"chip.bin", "game.bin"}));
}

} // namespace
} // namespace romwire::test
