// SPDX-License-Identifier: GPL-3.0-or-later
// Faults found when romwire-cli was tried with bad inputs, one named case
// each: before its fix every case hung, lost a file, died or said something
// untrue.

#include "cli_test.h"

#include <set>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace romwire::test {
namespace {

// Gives every test a folder in which one file has several names and some entries are not regular
// files. Files() takes a snapshot of the contents, so that a test can compare the folder before
// and after a run and see that a refusal changed nothing.
class RegressionsTest : public CliTest {
protected:
    // Runs before each test, on a folder of its own. The order matters in part: a hard link can
    // only be made to a file that exists, so game.bin comes first. The symbolic links hold nothing
    // but a name and would not need their target.
    void SetUp() override
    {
        image = PutImage("game.bin", Size27C010, 1);
        PutText("board.txt", "12=A1\n11=A0\n");
        // A hard link is a full second name for the same file, so comparing the text of two paths,
        // even resolved ones, cannot tell that hard.bin and game.bin are one.
        std::filesystem::create_hard_link(folder / "game.bin", folder / "hard.bin");
        std::filesystem::create_directory(folder / "x");
#if !defined(_WIN32)
        // A plain open of a FIFO for reading waits until someone opens it for writing, and no one
        // does here. The assertion is fatal: if the FIFO cannot be made, the test body is not run.
        ASSERT_EQ(::mkfifo((folder / "w.fifo").c_str(), 0600), 0);
        std::filesystem::create_symlink("game.bin", folder / "soft.bin");
        // The link names itself as its target, so resolving a path through it never arrives at a
        // file and ends in the system's error for too many links.
        std::filesystem::create_directory_symlink("loop", folder / "loop");
#endif
    }

    // Every regular file in the test's folder, with its contents.
    std::map<std::string, std::vector<std::uint8_t>> Files() const
    {
        // The key is the path relative to the folder, so equal maps mean the same names with the
        // same bytes. A leftover temporary file shows as an extra key, and a lost file as a
        // missing one.
        std::map<std::string, std::vector<std::uint8_t>> files;
        // The iterator does not follow links to folders, so it does not descend into loop. The
        // link check has to come first in the condition: is_regular_file follows links, so it
        // would throw on loop, which cannot be resolved, and would count soft.bin as a second
        // game.bin. The FIFO is no regular file and is therefore never opened, which would block
        // the test itself.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
            if (!entry.is_symlink() && entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), folder.Path()).string()] = ReadFile(entry.path());
        return files;
    }

    // The bytes that SetUp gave game.bin, kept in memory so that an expected output can be worked
    // out without reading the file back after a run.
    std::vector<std::uint8_t> image;
};

// One command line that must be refused, with the exit status and the messages it must give. A row
// that differs from a plain run only in its streams or limits says so in its last member.
struct Refusal {
    // Used only to label a failure. A label that starts with "..." carries on from a row above it,
    // so moving rows about can make the labels unreadable.
    const char* Fault;
    std::vector<std::string> Args;
    int Status;
    std::vector<std::string> Lines; // whole lines of stderr, in this order
    // Has a default, so a row that needs no redirected stream and no limit can leave it out.
    CliSetting Setting = {};
};

// All rows share one folder and run one after another. That works because a refused run must leave
// the folder as it was, which the snapshot checks for each row; a row that did write would also
// spoil the ground for the rows after it.
TEST_F(RegressionsTest, RefusedWithTheTrueReasonAndNothingChanged)
{
    // One byte more than the 65536 that the message names, so this is the shortest file that has
    // to be refused for its length.
    PutText("big.txt", std::string(65537, '#'));
    std::vector<Refusal> cases = {
        {"... as was any large file",
         {"wiring", "--wiring", "big.txt"},
         1,
         {"romwire-cli: cannot read \"big.txt\": the file is 65537 bytes long, and no wiring file over 65536 "
          "bytes can be loaded"}},
        {"the output replaced the wiring file",
         {"remap", "--wiring", "board.txt", "-o", "board.txt", "game.bin"},
         1,
         {"romwire-cli: the output \"board.txt\" would replace the wiring file \"board.txt\"; name an output "
          "elsewhere",
          "romwire-cli: nothing was written"}},
        {"... and the input through a hard link",
         {"remap", "-o", "hard.bin", "game.bin"},
         1,
         {"romwire-cli: the output \"hard.bin\" would replace the input \"game.bin\"; name an output elsewhere"}},
        {"... through x/..",
         {"remap", "-o", "x/../game.bin", "game.bin"},
         1,
         {"romwire-cli: the output \"x/../game.bin\" would replace the input \"game.bin\"; name an output "
          "elsewhere"}},
        {"... and another input of the batch, under another name",
         {"remap", "--output-dir", "x", "game.bin", "other.bin"},
         1,
         {"romwire-cli: the output \"" + InFolder("x", "game.bin")
          + "\" would replace the input \"other.bin\"; name an output elsewhere"}},
        {"... and the input on standard input (< game.bin)",
         {"remap", "-o", "game.bin", "-"},
         1,
         {"romwire-cli: the output \"game.bin\" would replace the input on standard input; name an output elsewhere",
          "romwire-cli: nothing was written"},
         WithStreamFiles("game.bin", {})},
        {"... and the wiring file on standard input (< board.txt)",
         {"remap", "--wiring", "-", "-o", "board.txt", "game.bin"},
         1,
         {"romwire-cli: the output \"board.txt\" would replace the wiring file on standard input; name an output "
          "elsewhere"},
         WithStreamFiles("board.txt", {})},
        {"... and the input through standard output (1<> game.bin)",
         {"remap", "-o", "-", "hard.bin"},
         1,
         {"romwire-cli: standard output would replace the input \"hard.bin\"; name an output elsewhere"},
         WithStreamFiles({}, "game.bin")},
        {"... and detect's image through standard output",
         {"detect", "--cpu-image", "game.bin", "--chip-image", "other.bin"},
         1,
         {"romwire-cli: standard output would replace the chip image \"other.bin\"; name an output elsewhere"},
         WithStreamFiles({}, "other.bin")},
        {"--inverse undid an image whose bytes had overwritten each other",
         {"remap", "--inverse", "--any-size", "--pin", "12=A1", "--pin", "11=A0", "-o", "out.bin", "large.bin"},
         1,
         {"romwire-cli: \"large.bin\": --inverse cannot undo the remap of an image over 1048576 bytes: only that many "
          "addresses exist, so its bytes overwrite each other"}},
    };
#if !defined(_WIN32)
    // FIFOs, devices, symbolic links, a file-size limit and files made up as
    // they are read, which the Windows build has no form of here.
    const std::vector<Refusal> posixCases = {
        {"a FIFO as the wiring file hung in the open",
         {"remap", "--wiring", "w.fifo", "-o", "chip.bin", "game.bin"},
         1,
         {"romwire-cli: cannot read \"w.fifo\": it is not a regular file"}},
        {"... in show too", {"show", "--chip", "27C010", "--wiring", "w.fifo"}, 1,
         {"romwire-cli: cannot read \"w.fifo\": it is not a regular file"}},
        {"... and in wiring", {"wiring", "--wiring", "w.fifo"}, 1,
         {"romwire-cli: cannot read \"w.fifo\": it is not a regular file"}},
        {"/dev/zero as the wiring file was read until memory ran out",
         {"wiring", "--wiring", "/dev/zero"},
         1,
         {"romwire-cli: cannot read \"/dev/zero\": it is not a regular file"}},
        {"... through a symbolic link",
         {"remap", "-o", "soft.bin", "game.bin"},
         1,
         {"romwire-cli: the output \"soft.bin\" would replace the input \"game.bin\"; name an output elsewhere"}},
        {"... and the chip image of detect",
         {"detect", "--cpu-image", "game.bin", "--chip-image", "hard.bin", "-o", "soft.bin"},
         1,
         {"romwire-cli: the output \"soft.bin\" would replace the CPU image \"game.bin\"; name an output elsewhere",
          "romwire-cli: nothing was written"}},
        {"the file-size limit killed the program and left a temporary file",
         {"remap", "-o", "chip.bin", "game.bin"},
         1,
         {"romwire-cli: warning: no pin is rewired: every pin keeps its native line, so each output is a copy of its "
          "input",
          "romwire-cli: cannot write \"chip.bin\": file too large", "romwire-cli: nothing was written"},
         FileSizeLimit(102400)},
        {"a symbolic loop was said not to exist",
         {"remap", "--wiring", "loop/board.txt", "-o", "chip.bin", "game.bin"},
         1,
         {"romwire-cli: cannot read \"loop/board.txt\": too many levels of symbolic links"}},
        {"a file the kernel makes up was said to be empty",
         {"remap", "-o", "chip.bin", "/proc/self/status"},
         1,
         {"romwire-cli: cannot read \"/proc/self/status\": its length cannot be known before reading, as it is "
          "made up while it is read"}},
    };
    // The extra rows go through the same loop as the common ones, so they are held to the same
    // checks on status, messages and files.
    cases.insert(cases.end(), posixCases.begin(), posixCases.end());
#else
    // NUL is the null device of Windows. Reading it ends at once with no bytes, so only a look at
    // what kind of file it is tells it from an empty wiring file.
    cases.push_back({"a device as the wiring file read as an empty one",
                     {"wiring", "--wiring", "NUL"},
                     1,
                     {"romwire-cli: cannot read \"NUL\": it is not a regular file"}});
#endif
    // The rows above only name their files, so it is enough that these exist before the loop
    // starts. 2^20 + 3 is 1048579 bytes, three more than the 1048576 that can be addressed, which
    // is what the --inverse row needs.
    WriteFile(folder / "large.bin", RandomBytes((std::size_t{1} << 20) + 3, 2));
    PutImage("other.bin", Size27C010, 4);
    // Makes x/game.bin and other.bin one file. In the batch row, --output-dir x turns the input
    // game.bin into the output x/game.bin, so the first output would land on the second input
    // although no two names in the command line are alike.
    std::filesystem::create_hard_link(folder / "other.bin", folder / "x" / "game.bin");
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.Fault);
        // Taken anew for each row, before the run, so a change is reported under the row that made
        // it.
        const auto before = Files();
        const CliRun run = Run(c.Args, c.Setting);
        // Fatal, unlike the checks after it: a run that did not end by itself has no status or
        // messages worth comparing.
        ASSERT_FALSE(run.TimedOut);
        // Checked apart from the status because of the file-size limit: going over it raises
        // SIGXFSZ, which ends a process by default. The row expects an ordinary exit with a
        // message instead.
        EXPECT_EQ(run.Signal, 0);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_TRUE(AllLinesPrefixed(run.Err)) << run.Err;
        ExpectLinesInOrder(run.Err, c.Lines);
        // The maps are compared inside EXPECT_TRUE because EXPECT_EQ would print their contents on
        // a failure, bytes of whole images included.
        EXPECT_TRUE(Files() == before) << "a file was written, changed or left behind";
    }
}

// The wiring file exists and has sound contents, but the folder above it denies the search for it.
// The message must therefore speak of permission, and not say that the file is missing.
TEST_F(RegressionsTest, AWiringFileInAFolderThatMayNotBeEnteredSaysSo)
{
#if defined(_WIN32)
    GTEST_SKIP() << "a folder that may not be entered takes POSIX permissions";
#else
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directory(locked);
    // Written while the folder is still open: once the permissions below are taken away, an
    // ordinary user could no longer make the file.
    PutText("locked/board.txt", "12=A1\n");
    // Opened again before the test ends: the temporary folder's cleanup opens
    // only its top folder.
    struct Reopen {
        std::filesystem::path Folder;
        // A destructor runs on every way out of the test, also when GTEST_SKIP returns early,
        // which a call on the last line would miss.
        ~Reopen()
        {
            // With an error_code the call reports a failure without throwing. An exception leaving
            // a destructor would end the whole test program.
            std::error_code ignored;
            std::filesystem::permissions(Folder, std::filesystem::perms::owner_all, ignored);
        }
    } reopen{locked};
    // Root enters any folder, so root's run is another user's, on a folder
    // that is root's own; any other user runs as itself, on a folder that
    // lets no one in.
    CliSetting setting;
    // The effective user is the one that file access is judged by. For root the permission bits of
    // a folder are no barrier, so closing the folder alone would prove nothing.
    if (::geteuid() == 0) {
        // Without an option the call replaces the whole mode, here with 0700. The folder belongs
        // to root, so the ordinary user falls under "others" and has no rights on it.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        // The test's own folder must let the ordinary user in.
        std::filesystem::permissions(folder.Path(),
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        setting = AsOrdinaryUser(folder.Path());
    } else {
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        // Some file systems do not enforce the permission bits. The system is asked whether they
        // hold here, as the refusal could not be brought about otherwise.
        if (::access((locked / "board.txt").c_str(), R_OK) == 0)
            GTEST_SKIP() << "this user reads files in a folder that lets no one in";
    }
    const CliRun run = Run({"wiring", "--wiring", "locked/board.txt"}, setting);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "romwire-cli: cannot read \"locked/board.txt\": permission denied\n");
#endif
}

// Outputs of a batch are written one by one, and those already written stay when a later one
// fails. The limit of 200000 lies between the two sizes: game.bin gives 131072 bytes and passes,
// b.bin gives 262144 and does not.
TEST_F(RegressionsTest, ABatchThatFailsHalfwaySaysWhatWasWritten)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the second output is stopped by POSIX's file-size limit, which Windows has no form of";
#else
    // The first output fits under the file-size limit, the second does not.
    PutImage("b.bin", Size27C020, 3);
    std::filesystem::create_directory(folder / "out");
    const CliRun run = Run({"remap", "--pin", "12=A1", "--pin", "11=A0", "--output-dir", "out", "game.bin", "b.bin"},
                           FileSizeLimit(200000));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "romwire-cli: cannot write \"out/b.bin\": file too large\n"
                       "romwire-cli: nothing was written for \"b.bin\", but the output before it was written\n");
    // The output that came before the failure must be whole and correctly remapped, and not just
    // present.
    EXPECT_EQ(Read("out/game.bin"), ChipImage(image, {{12, "A1"}, {11, "A0"}}));
    // Unlike Files(), this list also names links, folders and the FIFO, so anything left at the
    // top of the folder shows up, whatever its kind.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"b.bin", "board.txt", "game.bin", "hard.bin", "loop", "out",
                                                          "soft.bin", "w.fifo", "x"}));
    // The empty braces stand for the end iterator, so this counts the entries of out. One means
    // game.bin alone: neither a cut-off b.bin nor a temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "out"), {}), 1);
#endif
}

// One --pin text is read against each image's own chip. For small.bin it restates the native line
// and the output equals the input; for game.bin it moves a line. As one image is truly rewired,
// the warning must not be given for the batch.
TEST_F(RegressionsTest, ABatchIsCalledACopyOnlyWhenNoImageOfItIsRewired)
{
    // Pin 2 is A12 on the 27256 but A16 on the 27C010: the warning once
    // looked at the batch's first image only.
    PutImage("small.bin", Datasheet("27256").Size, 4);
    std::filesystem::create_directory(folder / "out");
    const CliRun run = Run({"remap", "--pin", "2=A12", "--output-dir", "out", "small.bin", "game.bin"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err.find("no pin is rewired"), std::string::npos) << run.Err;
    EXPECT_EQ(Read("out/small.bin"), Read("small.bin"));
    EXPECT_NE(Read("out/game.bin"), image);
}

// An image over 1 MiB with no pin rewired was also called "a copy of its
// input", beside the true warning that its bytes overwrite each other.
TEST_F(RegressionsTest, AFoldedImageIsNoCopyOfItsInput)
{
    // The addresses 1048576 to 1048578 have no line above A19 to tell them apart from 0 to 2. They
    // fall on those three, so bytes are lost even with no pin rewired.
    WriteFile(folder / "large.bin", RandomBytes((std::size_t{1} << 20) + 3, 2));
    const CliRun run = Run({"remap", "--any-size", "-o", "chip.bin", "large.bin"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The whole of stderr is compared, so a second warning beside this one fails the test.
    EXPECT_EQ(run.Err, "romwire-cli: warning: \"large.bin\": only the first 1048576 bytes of addresses exist (A0 to "
                       "A19), so the bytes from address 1048576 on land on those below them: 3 bytes were "
                       "overwritten\n");
}

// Memory that ran out while remapping was "there is not enough memory",
// naming neither the file nor the step. At every address-space limit from
// enough down to too little to start the program, the remap writes the right
// bytes, or names the file and the step and writes nothing.
TEST_F(RegressionsTest, LackOfMemoryNamesTheFileAndTheStepAndWritesNothing)
{
    // AddressSanitizer reserves a vast range of addresses for its own records, so under the limits
    // used here the program could not even start.
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
#if defined(_WIN32)
    GTEST_SKIP() << "the cap on a process's address space is POSIX's setrlimit";
#else
    // The image is 1 MiB, large against the steps of 32 KiB by which the limit falls, so the loop
    // comes past limits at which memory runs out in the middle of the work.
    const std::vector<std::uint8_t> big = PutImage("big.bin", Size27C080, 9);
    const std::vector<std::uint8_t> expected = ChipImage(big, {{12, "A1"}, {11, "A0"}});
    // Loading, remapping and writing each have a wording of their own. Which of them a given limit
    // hits depends on the system and its allocator, so any of the three is accepted and none is
    // demanded.
    const std::set<std::string> worded = {
        "romwire-cli: cannot read \"big.bin\": there is not enough memory to load it",
        "romwire-cli: \"big.bin\": there is not enough memory to remap it",
        "romwire-cli: cannot write \"chip.bin\": there is not enough memory",
    };
    // One snapshot serves the whole loop, because a run that succeeds has its output removed again
    // and the folder is then back in this state.
    const auto before = Files();
    int written = 0, refused = 0;
    // Starts at 8 MiB and stays above 1 MiB, which makes at most 7 MiB / 32 KiB = 224 runs. The
    // break below ends the loop sooner when the program can no longer start.
    for (std::uint64_t limit = 8u << 20; limit > (1u << 20); limit -= 32u << 10) {
        SCOPED_TRACE(limit);
        CliSetting setting;
        setting.AddressSpaceLimit = limit;
        const CliRun run = Run({"remap", "--pin", "12=A1", "--pin", "11=A0", "-o", "chip.bin", "big.bin"}, setting);
        if (run.Status == 0) {
            EXPECT_EQ(Read("chip.bin"), expected);
            // Left in place, this output would count as a change in the next refused run, and
            // would let a later run that wrote nothing pass for a good one.
            std::filesystem::remove(folder / "chip.bin");
            ++written;
            continue;
        }
        // Stands before the break, so that a run too short of memory to start is held to it as
        // well.
        EXPECT_TRUE(Files() == before) << "a file was written, changed or left behind";
        // Too little for the program to start: the loader or the C++
        // runtime says so before the program can say anything.
        if (!run.Err.starts_with("romwire-cli: "))
            break;
        // From here on the program has spoken for itself, so it must also have ended in good
        // order: no signal, and the status of a failed run.
        EXPECT_EQ(run.Signal, 0);
        EXPECT_EQ(run.Status, 1);
        // Takes the text up to the first line break. With no line break find gives npos, and
        // substr then takes the whole text, so the comparison still works.
        EXPECT_TRUE(worded.contains(run.Err.substr(0, run.Err.find('\n')))) << run.Err;
        EXPECT_TRUE(run.Err.ends_with("\nromwire-cli: nothing was written\n")) << run.Err;
        ++refused;
    }
    // Without these two counts the test would pass if every run succeeded, or if the very first
    // could not start, and no message would have been checked.
    EXPECT_GT(written, 0);
    EXPECT_GT(refused, 0);
#endif
}

// An empty value can come as an argument of its own or after "=", and both must be caught. The
// message names the option as it was typed, so --output= is told as --output and not as -o. The
// status is 2, for a wrong command line, where a file that cannot be read gives 1.
TEST_F(RegressionsTest, EveryEmptyNameIsAUsageErrorThatNamesTheOption)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"remap", "--wiring", "", "-o", "chip.bin", "game.bin"}, "--wiring needs a file name, not an empty text"},
        {{"remap", "--wiring=", "-o", "chip.bin", "game.bin"}, "--wiring needs a file name, not an empty text"},
        {{"remap", "-o", "", "game.bin"}, "-o needs a file name, not an empty text"},
        {{"remap", "--output-dir", "", "game.bin"}, "--output-dir needs a folder name, not an empty text"},
        {{"remap", "-o", "chip.bin", ""}, "INPUT needs a file name, not an empty text"},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "game.bin", "-o", ""},
         "-o needs a file name, not an empty text"},
        {{"detect", "--cpu-image", "", "--chip-image", "game.bin"}, "--cpu-image needs a file name, not an empty text"},
        {{"probe", "--chip", "27C010", "--output="}, "--output needs a file name, not an empty text"},
        {{"show", "--chip", ""}, "--chip needs a part number, such as 27C040, not an empty text"},
    };
    for (const auto& [args, message] : cases) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.Status, 2) << message;
        // Only the first line is compared, so more text may follow it.
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), "romwire-cli: " + message);
        EXPECT_EQ(run.Out, "");
    }
    // Once after the loop is enough: no row removes chip.bin, so a file written by any of them
    // would still be here.
    EXPECT_FALSE(std::filesystem::exists(folder / "chip.bin"));
}

TEST_F(RegressionsTest, WhatWasRefusedBeforeIsTaken)
{
    // A byte-order mark, as some Windows editors save it, was refused.
    PutText("bom.txt", "\xEF\xBB\xBF" "12=A1\r\n11=A0\r\n");
    // The mark stands before the first pin number and a carriage return after each line name. Were
    // either taken as part of the text, "12" or "A1" would not be recognised.
    const CliRun bom = Run({"remap", "--wiring", "bom.txt", "-o", "chip.bin", "game.bin"});
    EXPECT_EQ(bom.Status, 0) << bom.Err;
    EXPECT_EQ(Read("chip.bin"), ChipImage(image, {{12, "A1"}, {11, "A0"}}));

#if !defined(_WIN32)
    // An output name of the longest length a file system takes was too long
    // with the temporary file's name made from it; Windows takes no path of
    // that length without a prefix.
    const std::string longest = std::string(251, 'n') + ".bin";
    // The name is 251 + 4 = 255 bytes long, the usual limit for a single name, so a temporary name
    // made by adding to it would be refused by the system.
    const CliRun longName = Run({"remap", "--pin", "12=A1", "--pin", "11=A0", "-o", longest, "game.bin"});
    EXPECT_EQ(longName.Status, 0) << longName.Err;
    EXPECT_EQ(Read(longest), ChipImage(image, {{12, "A1"}, {11, "A0"}}));
#endif

    // One byte was "1 bytes".
    WriteFile(folder / "one.bin", {0x42});
    EXPECT_EQ(Run({"remap", "-o", "out.bin", "one.bin"}).Err,
              "romwire-cli: \"one.bin\": the image is 1 byte long, which is no chip's size (2048, 4096, 8192, 16384, "
              "32768, 65536, 131072, 262144, 524288 or 1048576 bytes); --any-size remaps it all the same\nromwire-cli: nothing was written\n");
}

TEST_F(RegressionsTest, AddressesFoldedAboveOneMebibyteAreTold)
{
    const auto large = RandomBytes((std::size_t{1} << 20) + 3, 2);
    WriteFile(folder / "large.bin", large);
    const CliRun run = Run({"remap", "--any-size", "--pin", "12=A1", "--pin", "11=A0", "-o", "out.bin", "large.bin"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "romwire-cli: warning: \"large.bin\": only the first 1048576 bytes of addresses exist (A0 to A19), "
                       "so the bytes from address 1048576 on land on those below them: 3 bytes were overwritten\n");
    // The last three addresses keep only their low 20 bits, 0, 1 and 2. With A0 and A1 crossed,
    // those reach chip addresses 0, 2 and 1.
    EXPECT_EQ(Read("out.bin"), ChipImage(large, {{12, "A1"}, {11, "A0"}}));
}


// split took a 16-bit part with --chip or --fill-to, and then wrote images
// for two 8-bit chips of that size.
TEST_F(RegressionsTest, SplitAndMergeRefuseSixteenBitParts)
{
    // Each half would be exactly a 27C010's size, so the length of the image gives no cause for a
    // refusal and the width of the part alone decides.
    PutImage("words.bin", 2 * Size27C010, 5);
    const std::vector<std::string> outputs = {"--low-output", "low.bin", "--high-output", "high.bin"};
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"split", "words.bin", "--byte-order", "big", "--fill-to", "27C1024"},
         "--fill-to 27C1024: split takes 8-bit chips only, and the 27C1024 is a 16-bit chip"},
        {{"split", "words.bin", "--byte-order", "big", "--chip", "27C1024"},
         "--chip 27C1024: split takes 8-bit chips only, and the 27C1024 is a 16-bit chip"},
    };
    // Each row is copied, not referred to, so the output options can be added without touching the
    // table, which is const.
    for (auto [args, line] : cases) {
        args.insert(args.end(), outputs.begin(), outputs.end());
        const CliRun run = Run(args);
        EXPECT_EQ(run.Status, 2) << run.Err;
        EXPECT_NE(run.Err.find("romwire-cli: " + line), std::string::npos) << run.Err;
        EXPECT_FALSE(std::filesystem::exists(folder / "low.bin"));
    }
    // The same file serves as both halves, since the refusal rests on the part number and not on
    // the contents.
    const CliRun merge = Run({"merge", "--byte-order", "big", "--chip", "27C1024", "--low-chip-image", "game.bin",
                              "--high-chip-image", "game.bin", "-o", "back.bin"});
    EXPECT_EQ(merge.Status, 2) << merge.Err;
    EXPECT_NE(merge.Err.find("merge takes 8-bit chips only"), std::string::npos) << merge.Err;
}

// An image of an odd length was padded to whole words by --fill-to and
// split, where remap refuses it.
TEST_F(RegressionsTest, SplitRefusesAnOddImageBeforeFillingIt)
{
    // 131073 bytes. Filled up to the 262144 of a 27C020 the image would have an even length, so
    // the check must look at the length as given, before the fill.
    WriteFile(folder / "odd.bin", RandomBytes(Size27C010 + 1, 6));
    const CliRun run = Run({"split", "odd.bin", "--byte-order", "big", "--fill-to", "27C020", "--low-output",
                            "low.bin", "--high-output", "high.bin"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Err.find("an odd number, so it holds no whole 16-bit words"), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(folder / "low.bin"));
}

// --verbose printed nothing when the output was written as banks.
TEST_F(RegressionsTest, BanksWithVerboseGiveTheOutputsChecksumLine)
{
    WriteFile(folder / "rom.bin", RandomBytes(std::size_t{1} << 20, 7));
    const CliRun run = Run({"remap", "--chip", "27C800", "--byte-mode", "--pin", "9=A1", "--pin", "8=A2", "--banks",
                            "--verbose", "-o", "rom-out.bin", "rom.bin"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The line speaks of the output as a whole: 1048576 counts the bytes of all banks together,
    // and the name is the one given with -o, though the files on disk carry bank names.
    EXPECT_NE(run.Err.find("1048576 "), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(" rom-out.bin\n"), std::string::npos) << run.Err;
}

} // namespace
} // namespace romwire::test
