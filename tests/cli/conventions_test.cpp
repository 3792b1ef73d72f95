// SPDX-License-Identifier: GPL-3.0-or-later
// What every command shares: --help, --version, exit statuses; on Windows
// also the version record and icon of the program file.

#include "cli_test.h"

#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace romwire::test {
namespace {

using ConventionsTest = CliTest;

TEST_F(ConventionsTest, VersionIsTheProgramsNameAndOnePointZeroZeroThenTheLicence)
{
    const CliRun run = Run({"--version"});
    EXPECT_EQ(run.Status, 0);
    // The cut keeps the first line with its newline. If the output had no newline, npos + 1 would
    // wrap to 0 and the empty string would fail the comparison.
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n') + 1), "romwire-cli 1.00\n");
    // The newline in front of the searched text demands that the licence begins a line of its own
    // below the first.
    EXPECT_NE(run.Out.find("\nLicense GPL-3.0-or-later: "), std::string::npos) << run.Out;
    EXPECT_EQ(run.Err, "");
}

#if defined(_WIN32)
// What Explorer shows of romwire-cli.exe: version 1.00 and the project's icon.
TEST_F(ConventionsTest, TheProgramFileCarriesItsVersionAndIcon)
{
    const std::wstring program = PathFromUtf8(ROMWIRE_CLI_PATH).wstring();
    DWORD unused = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &unused);
    ASSERT_GT(size, 0u) << "no version record";
    // The record is sized by the query above. VerQueryValueW hands out pointers into this buffer,
    // so it has to outlive every use of value and fixed.
    std::vector<std::byte> record(size);
    ASSERT_TRUE(::GetFileVersionInfoW(program.c_str(), 0, size, record.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(record.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // The high 16 bits are the major version and the low 16 bits the minor one, so 0x00010000
    // reads as 1 and 0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u) << "not 1.00";
    // String values are filed by language and code page: 0409 is US English and 04B0 is Unicode. A
    // record filed under another pair would not be found here.
    ASSERT_TRUE(::VerQueryValueW(record.data(), L"\\StringFileInfo\\040904B0\\FileDescription", &value, &length));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), L"romwire-cli 1.00");

    // Loaded as a data file, the program is only mapped for its resources and none of its code
    // runs.
    const HMODULE file = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(file, nullptr);
    EXPECT_NE(::FindResourceA(file, "IDI_ICON1", RT_GROUP_ICON), nullptr) << "no icon";
    ::FreeLibrary(file);
}
#endif

TEST_F(ConventionsTest, HelpForTheProgramAndEveryCommand)
{
    // Each case pairs the arguments with texts that the help must contain, in whatever order. The
    // rest of the wording is left free, but an option dropped from this list's command makes the
    // case fail.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"--help"},
         {"Usage: romwire-cli COMMAND [OPTIONS]", "remap", "wiring", "show", "detect", "probe", "split", "merge",
          "sum"}},
        {{"remap", "--help"},
         {"Usage: romwire-cli remap [OPTIONS] INPUT...", "--wiring FILE", "--pin PIN=LINE", "-o,--output OUTPUT",
          "--output-dir DIR", "--inverse", "--strict", "--any-size", "--verbose", "--input-format FORMAT",
          "--offset ADDR", "--pad BYTE", "--output-format FORMAT", "--record-size N", "--byte-order big|little",
          "--output-byte-order big|little", "and needs --byte-order"}},
        {{"wiring", "-h"}, {"Usage: romwire-cli wiring [OPTIONS]", "--pin PIN=LINE", "--chip PART"}},
        {{"show", "--help"}, {"Usage: romwire-cli show [OPTIONS]", "--chip PART REQUIRED", "--wiring FILE"}},
        {{"detect", "--help"},
         {"Usage: romwire-cli detect [OPTIONS]", "--cpu-image FILE REQUIRED", "--chip-image FILE REQUIRED",
          "-o,--output OUTPUT", "--any-size", "--input-format FORMAT", "--offset ADDR", "--pad BYTE",
          "--tolerate N|P%", "--mismatches FILE"}},
        {{"probe", "--help"},
         {"Usage: romwire-cli probe [OPTIONS]", "--chip PART REQUIRED", "-o,--output OUTPUT REQUIRED", "--seed N",
          "(default 0)"}},
        {{"split", "--help"},
         {"Usage: romwire-cli split [OPTIONS] IMAGE", "--byte-order big|little", "--low-wiring FILE",
          "--low-pin PIN=LINE", "--high-wiring FILE", "--high-pin PIN=LINE", "--low-output OUTPUT REQUIRED",
          "--high-output OUTPUT REQUIRED", "--chip PART", "--fill-to PART", "--repeat", "--strict",
          "(A0..A19, D0..D15)", "A0 is CPU A1 on a", "--input-format FORMAT", "--offset ADDR", "--pad BYTE",
          "--output-format FORMAT", "--record-size N", "--verbose"}},
        {{"merge", "--help"},
         {"Usage: romwire-cli merge [OPTIONS]", "--byte-order big|little", "--low-chip-image FILE REQUIRED",
          "--high-chip-image FILE REQUIRED", "-o,--output OUTPUT REQUIRED", "--low-wiring FILE", "--high-pin",
          "--input-format FORMAT", "--offset ADDR", "--pad BYTE", "--output-format FORMAT", "--record-size N",
          "--verbose"}},
        {{"sum", "--help"},
         {"Usage: romwire-cli sum [OPTIONS] INPUT...", "SIZE SUM16 CRC32 SHA256 NAME", "--input-format FORMAT",
          "--offset ADDR", "--pad BYTE"}},
    };
    for (const auto& [args, texts] : cases) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.Status, 0) << args[0];
        EXPECT_EQ(run.Err, "");
        for (const std::string& text : texts)
            EXPECT_NE(run.Out.find(text), std::string::npos) << text << " in\n" << run.Out;
        // It fits a terminal of 80 columns.
        std::istringstream lines(run.Out);
        // The count is in bytes and getline has taken the newline off, so a line of 80 characters
        // passes and one of 81 fails.
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST_F(ConventionsTest, SuccessIsQuiet)
{
    PutImage("game.bin", Size27C010, 1);
    // Pins 12 and 11 trade A0 and A1. This is a real rewiring, so the warning about a remap that
    // changes nothing does not apply and standard error must stay empty.
    const CliRun run = Run({"remap", "--pin", "12=A1", "--pin", "11=A0", "-o", "chip.bin", "game.bin"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    // The whole listing is compared, so a temporary file left beside the output would fail the
    // test too.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"chip.bin", "game.bin"}));
}

TEST_F(ConventionsTest, UsageErrorsSayWhatIsMeantInTheProgramsOwnWords)
{
    PutImage("game.bin", Size27C010, 2);
    // Each message is the first line expected on standard error, without its prefix. --pin takes
    // one value, so a second "12=A1" is left over: remap takes it for an input file, while wiring
    // has no place for it, hence the two wordings.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"remp", "game.bin"}, "\"remp\" is not a command; the commands are remap, wiring, show, detect, probe, split, merge and sum"},
        {{"help"}, "\"help\" is not a command; the commands are remap, wiring, show, detect, probe, split, merge and sum"},
        {{"--chip", "27C010"}, "\"--chip\" is not a command; the commands are remap, wiring, show, detect, probe, split, merge and sum"},
        {{"remap", "--wiring", "a.txt", "--wiring", "b.txt", "-o", "chip.bin", "game.bin"},
         "--wiring is given more than once"},
        {{"probe", "--chip", "27C010", "-o", "probe.bin", "--seed"}, "--seed needs a number"},
        {{"remap", "--inverse=yes", "-o", "chip.bin", "game.bin"}, "--inverse takes no value"},
        {{"remap", "--pin", "11=A0", "12=A1", "-o", "chip.bin", "game.bin"},
         "\"12=A1\" is no file; did you mean --pin 12=A1?"},
        {{"wiring", "--pin", "11=A0", "12=A1"}, "\"12=A1\" is not expected here; did you mean --pin 12=A1?"},
        {{"wiring", "--pin", "A5=7"}, "--pin: expected a pin number before \"=\", found \"A5\"; pins come first: 7=A5"},
        {{"remap", "--wiring", "-", "-o", "chip.bin", "-"},
         "standard input can be read once only, but \"-\" is given for it more than once"},
    };
    for (const auto& [args, message] : cases) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.Status, 2) << message;
        // Only the first line is fixed, as further lines may follow it; the check below holds
        // those to the prefix and to a closing newline.
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), "romwire-cli: " + message);
        EXPECT_TRUE(AllLinesPrefixed(run.Err)) << run.Err;
    }
    // Several of the cases name an output, so this shows that none of them created it before being
    // refused.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"game.bin"});
}

TEST_F(ConventionsTest, DashIsStandardInputAndOutput)
{
    const auto image = PutImage("game.bin", Size27C010, 3);
    // Built from iterators, the string keeps zero bytes that a C string would end at.
    const std::string imageText(image.begin(), image.end());
    const PinLines wiring = {{12, "A1"}, {11, "A0"}};
    PutText("board.txt", WiringFileText(wiring));
    const std::vector<std::uint8_t> expected = ChipImage(image, wiring);

    const CliRun piped = Run({"remap", "--wiring", "board.txt", "-o", "-", "-"}, WithStandardInput(imageText));
    EXPECT_EQ(piped.Status, 0) << piped.Err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both images, 128 KiB of binary
    // each.
    EXPECT_TRUE(piped.Out == std::string(expected.begin(), expected.end()));
    const CliRun wiringPiped =
        Run({"remap", "--wiring", "-", "-o", "chip.bin", "game.bin"}, WithStandardInput(WiringFileText(wiring)));
    EXPECT_EQ(wiringPiped.Status, 0) << wiringPiped.Err;
    EXPECT_EQ(Read("chip.bin"), expected);

    // Both probe runs leave out --seed and so use the same default, which is why the file and the
    // piped bytes can be compared.
    ASSERT_EQ(Run({"probe", "--chip", "27C010", "-o", "probe.bin"}).Status, 0);
    const auto probe = Read("probe.bin");
    EXPECT_TRUE(Run({"probe", "--chip", "27C010", "-o", "-"}).Out == std::string(probe.begin(), probe.end()));

    // Standard input that holds no byte is no image: refused as an empty file is.
    const CliRun empty = Run({"remap", "-o", "out.bin", "-"});
    // Status 1 stands apart from the 2 of the usage errors: the command line is well formed and it
    // is the input that fails.
    EXPECT_EQ(empty.Status, 1);
    EXPECT_EQ(empty.Err, "romwire-cli: cannot read standard input: it is empty\nromwire-cli: nothing was written\n");
}

TEST_F(ConventionsTest, ARemapThatRewiresNothingSaysSo)
{
    const auto image = PutImage("game.bin", Size27C010, 4);
    // The first round gives no pins at all. The second states pins 12 and 13 with the lines they
    // carry anyway, A0 and D0, which must count as no rewiring as well.
    for (const std::vector<std::string>& pins : {std::vector<std::string>{}, {"--pin", "12=A0", "--pin", "13=D0"}}) {
        // Without this, the second round could pass on the file that the first one left.
        std::filesystem::remove(folder / "chip.bin");
        const CliRun run = Run(Args({"remap", "-o", "chip.bin", "game.bin"}, pins));
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "romwire-cli: warning: no pin is rewired: every pin keeps its native line, so each output "
                           "is a copy of its input\n");
        EXPECT_EQ(Read("chip.bin"), image);
    }
}

#if defined(__linux__)
// Runs romwire-cli in `folder` with its standard output on a new
// pseudo-terminal, as in a shell's window: its exit status and what it wrote
// to standard error.
std::pair<int, std::string> RunOnTerminal(const std::vector<std::string>& args, const std::filesystem::path& folder)
{
    // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal. The
    // other side can be opened only after grantpt and unlockpt.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    int errors[2];
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0 || ::pipe(errors) != 0)
        throw std::runtime_error("no pseudo-terminal");
    // ptsname returns a buffer that a later call may overwrite, so the name is copied.
    const std::string side = ::ptsname(terminal);
    std::vector<std::string> words = {ROMWIRE_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only standard output becomes the terminal. Standard error goes into the pipe, where the
        // parent can read it apart, and standard input stays the one inherited from the test.
        const int out = ::open(side.c_str(), O_RDWR | O_NOCTTY);
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(errors[1], 2) < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(errors[1]);
    // The parent's copy of the write end is closed by now; while it was open, the loop below would
    // never see the end of the pipe. Reading comes before waitpid because a child that filled the
    // pipe would block and never exit.
    std::string err;
    char block[4096];
    for (ssize_t got; (got = ::read(errors[0], block, sizeof block)) > 0;)
        err.append(block, std::size_t(got));
    // The parent's side of the terminal stays open until the child has ended, since the child's
    // writes to it would fail once it was closed.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(errors[0]);
    ::close(terminal);
    // A child ended by a signal gives -1, and one that could not be set up or started gives 127.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

// An image is not written to a terminal, before anything is read; a wiring,
// which is text, is.
TEST_F(ConventionsTest, AnImageIsNotWrittenToATerminal)
{
    const std::string refused = "romwire-cli: -o - writes the image's bytes to standard output, which is a terminal "
                                "here; give -o FILE, or send standard output into a pipe or a file\n";
    // missing.bin does not exist. Getting the terminal message and not one about that file proves
    // that the check comes before the input is opened.
    const std::vector<std::vector<std::string>> images = {{"remap", "-o", "-", "missing.bin"},
                                                          {"probe", "--chip", "2716", "-o", "-"}};
    for (const std::vector<std::string>& args : images) {
        const auto [status, err] = RunOnTerminal(args, folder.Path());
        EXPECT_EQ(status, 2) << args[0];
        EXPECT_EQ(err.substr(0, err.find('\n') + 1), refused) << args[0];
    }
    // The same kind of terminal, but with the text of a wiring going to it: status 0 shows that
    // the refusal depends on what is written and not on the terminal alone.
    const auto [status, err] = RunOnTerminal({"wiring", "--pin", "11=A0"}, folder.Path());
    EXPECT_EQ(status, 0) << err;
}
#endif

} // namespace
} // namespace romwire::test
