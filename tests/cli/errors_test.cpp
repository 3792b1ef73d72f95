// SPDX-License-Identifier: GPL-3.0-or-later
// Every check that stops a command: its exit status, its message, and that
// nothing was written or left behind.

#include "cli_test.h"

namespace romwire::test {
namespace {

// Runs commands that must fail and checks that each fails in the right way and leaves the folder
// untouched. The tests hold tables of these cases and pass them one at a time to Check, which
// takes a snapshot of the folder, runs the command, and compares its status, output and messages
// and then a second snapshot. The images that SetUp writes are chosen by size, since remap without
// --chip takes the chip from the image's length. Any file that a test adds has to be written
// before Check, or it would count as something the run left behind.
struct ErrorCase {
    // The arguments after the program's name. An empty list is a case of its own: no command
    // given.
    std::vector<std::string> Args;
    // 2 goes with options that cannot be accepted as given, 1 with a well-formed command that its
    // wiring, images or files stop.
    int Status;
    // Further lines on stderr do not fail a case, so many cases leave out the closing "nothing was
    // written".
    std::vector<std::string> Lines; // each a whole line of stderr, in this order
};

// Each test gets a fresh fixture, so SetUp's files are back in their first state for every test,
// while the cases within one test share the folder.
class ErrorsTest : public CliTest {
protected:
    void SetUp() override
    {
        // 524288 bytes, which remap takes for a 27C040 when no chip is named; small.bin is
        // likewise a 27C010, 2716.bin a 2716 and 27256.bin a 27256. The messages name those chips,
        // so changing a size changes the expected text.
        PutImage("game.bin", Size27C040, 1);
        PutImage("small.bin", Size27C010, 2);
        PutImage("2716.bin", 2048, 6);
        PutImage("27256.bin", 32768, 7);
        // No chip has 1000 bytes, and it is no power of two, but it is even. Cases about chip
        // sizes, whole copies and --any-size rely on the first two.
        PutImage("odd.bin", 1000, 3);
        PutText("empty.bin", "");
        // Stands in the tables wherever a folder is given in place of a file, and also holds a
        // second game.bin.
        std::filesystem::create_directory(folder / "sub");
        std::filesystem::create_directory(folder / "out");
        // The same file name and size as game.bin but other contents: the name makes two outputs
        // of a batch collide, the contents give detect a pair without a wiring.
        PutImage("sub/game.bin", Size27C040, 4);
        PutImage("old.bin", 100, 5); // an output that must stay as it is
    }

    // Every file and folder under the test's folder, with its contents.
    std::map<std::string, std::vector<std::uint8_t>> Snapshot() const
    {
        // The map orders the entries by relative path, so two snapshots can be compared with ==
        // although the directory iterator promises no order.
        std::map<std::string, std::vector<std::uint8_t>> files;
        // Recursive, because batch cases could leave files in "out" or "sub".
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            const std::string name = std::filesystem::relative(entry.path(), folder.Path()).string();
            // A folder is entered as a single "/", so an empty folder that appears or vanishes is
            // noticed as well.
            files[name] = entry.is_directory() ? std::vector<std::uint8_t>{'/'} : ReadFile(entry.path());
        }
        return files;
    }

    // The checks are EXPECTs, so one failing case does not hide the later ones. The first snapshot
    // is taken anew for each case, which keeps a file left by one case from being blamed on the
    // next.
    void Check(const ErrorCase& c)
    {
        std::string command;
        for (const std::string& arg : c.Args)
            command += " " + arg;
        // Names the command in every failure message, since the cases of a table share the same
        // lines of code.
        SCOPED_TRACE(command);
        const auto before = Snapshot();
        const CliRun run = Run(c.Args);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        // Errors belong on stderr alone; a user who redirects standard output must not find them
        // in the file.
        EXPECT_EQ(run.Out, "");
        // This also guards the escaping of names: a raw newline in a quoted file name would start
        // a line without the prefix.
        EXPECT_TRUE(AllLinesPrefixed(run.Err)) << run.Err;
        ExpectLinesInOrder(run.Err, c.Lines);
        // Covers more than the named output: an old output that changed, a temporary file or a new
        // folder all make the maps differ. EXPECT_TRUE keeps the failure to this message, where
        // EXPECT_EQ would print from both maps.
        EXPECT_TRUE(Snapshot() == before) << "the run wrote or left something behind";
    }
};

// Pins are judged against the chip that the image's size or --chip gives. Pin 5 with A17 is
// refused for small.bin, because 131072 bytes need only 17 lines, A0 to A16. Several bad pins are
// all reported, in pin order and not in the order given: 33 and then 0 on the command line come
// out as 0 and then 33.
TEST_F(ErrorsTest, WiringTheChipDoesNotAllow)
{
    // Messages about remap begin with the image's name; show and wiring read no image and leave it
    // out. The 27C800 cases turn on the mode: pin 30 is A-1 in byte mode but D15 in word mode, and
    // pin 15 loses its data line in byte mode. Without --chip, wiring knows no pin functions and
    // can refuse only a pin beyond the largest package, such as 43. The --banks case fails because
    // 131072 bytes do not fill even one bank of 524288.
    const std::vector<ErrorCase> cases = {
        {{"remap", "--pin", "1=A3", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": pin 1 is VPP on the 27C040", "romwire-cli: nothing was written"}},
        {{"remap", "--pin", "30=A3", "-o", "new.bin", "small.bin"}, 1, {"romwire-cli: \"small.bin\": pin 30 is NC on the 27C010"}},
        {{"remap", "--pin", "31=A3", "-o", "old.bin", "small.bin"}, 1, {"romwire-cli: \"small.bin\": pin 31 is /PGM on the 27C010"}},
        {{"remap", "--pin", "5=D3", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": pin 5 is address pin A7, so it cannot take data line D3"}},
        {{"remap", "--pin", "13=A2", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": pin 13 is data pin D0, so it cannot take address line A2"}},
        {{"remap", "--pin", "5=A17", "-o", "new.bin", "small.bin"},
         1,
         {"romwire-cli: \"small.bin\": pin 5 cannot take A17: the 27C010 has address lines A0 to A16 only"}},
        {{"remap", "--pin", "33=A1", "--pin", "0=A2", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": pin 0 is not on the 32-pin package, whose pins are 1 to 32",
          "romwire-cli: \"game.bin\": pin 33 is not on the 32-pin package, whose pins are 1 to 32"}},
        {{"remap", "--pin", "16=A1", "--pin", "22=A2", "--pin", "24=D1", "--pin", "32=D2", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": pin 16 is GND on the 27C040", "romwire-cli: \"game.bin\": pin 22 is /CE on the 27C040",
          "romwire-cli: \"game.bin\": pin 24 is /OE on the 27C040", "romwire-cli: \"game.bin\": pin 32 is VCC on the 27C040"}},
        // The smaller packages: their own pin numbers and functions.
        {{"remap", "--pin", "1=A3", "--pin", "22=A2", "--pin", "14=A1", "-o", "new.bin", "27256.bin"},
         1,
         {"romwire-cli: \"27256.bin\": pin 1 is VPP on the 27256", "romwire-cli: \"27256.bin\": pin 14 is GND on the 27256",
          "romwire-cli: \"27256.bin\": pin 22 is /OE on the 27256"}},
        {{"remap", "--pin", "18=A1", "--pin", "21=A2", "--pin", "25=A3", "-o", "new.bin", "2716.bin"},
         1,
         {"romwire-cli: \"2716.bin\": pin 18 is /CE/PGM on the 2716", "romwire-cli: \"2716.bin\": pin 21 is VPP on the 2716",
          "romwire-cli: \"2716.bin\": pin 25 is not on the 24-pin package, whose pins are 1 to 24"}},
        {{"remap", "--pin", "8=A11", "-o", "new.bin", "2716.bin"},
         1,
         {"romwire-cli: \"2716.bin\": pin 8 cannot take A11: the 2716 has address lines A0 to A10 only"}},
        {{"remap", "--chip", "27C080", "--pin", "24=D0", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": the image is 524288 bytes long, but the 27C080 holds 1048576 bytes; --fill-to "
          "27C080 puts a smaller image into it"}},
        {{"show", "--chip", "27C020", "--pin", "31=A3"}, 1, {"romwire-cli: pin 31 is /PGM on the 27C020"}},
        {{"wiring", "--chip", "27c010", "--pin", "5=A17"},
         1,
         {"romwire-cli: pin 5 cannot take A17: the 27C010 has address lines A0 to A16 only"}},
        {{"wiring", "--chip", "27C010", "--pin", "16=A1"}, 1, {"romwire-cli: pin 16 is GND on the 27C010"}},
        {{"wiring", "--chip", "27512", "--pin", "22=A1"}, 1, {"romwire-cli: pin 22 is /OE/VPP on the 27512"}},
        // An inverted line is refused where the line itself would be.
        {{"remap", "--pin", "1=~A3", "--pin", "13=~A2", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": pin 1 is VPP on the 27C040",
          "romwire-cli: \"game.bin\": pin 13 is data pin D0, so it cannot take address line ~A2"}},
        {{"wiring", "--chip", "27C010", "--pin", "5=~A17"},
         1,
         {"romwire-cli: pin 5 cannot take ~A17: the 27C010 has address lines A0 to A16 only"}},
        {{"wiring", "--chip", "27C010", "--pin", "13=D8"}, 1, {"romwire-cli: pin 13 cannot take D8: the data lines are D0 to D7"}},
        {{"remap", "--pin", "14=D15", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": pin 14 cannot take D15: the data lines are D0 to D7"}},
        {{"remap", "--banks", "-o", "new.bin", "small.bin"},
         1,
         {"romwire-cli: \"small.bin\": --banks writes banks of 524288 bytes, at most 8 of them, but the output is "
          "131072 bytes long",
          "romwire-cli: nothing was written"}},
        {{"wiring", "--chip", "27C800", "--byte-mode", "--pin", "15=D8"}, 1, {"romwire-cli: pin 15 is NC on the 27C800"}},
        {{"wiring", "--chip", "27C800", "--byte-mode", "--pin", "30=A19"},
         1,
         {"romwire-cli: pin 30 cannot take A19: the 27C800 has address lines A-1 to A18 only"}},
        {{"wiring", "--chip", "27C800", "--pin", "30=A-1"},
         1,
         {"romwire-cli: pin 30 is data pin D15, so it cannot take address line A-1"}},
        {{"wiring", "--pin", "43=A1"}, 1, {"romwire-cli: pin 43 is on no chip: the largest package has pins 1 to 42"}},
    };
    for (const ErrorCase& c : cases)
        Check(c);
}

// A pin that is not named keeps its own line, which is how one --pin makes two faults. On the
// 27C040 pin 5 is A7 and pin 6 is A6, so 5=A6 puts A6 on both pins and leaves A7 on none.
// --inverse cannot undo that: CPU addresses that differ only in A7 read the same chip byte, so
// there is no single way back.
TEST_F(ErrorsTest, WiringThatIsNotOneToOne)
{
    // Address lines are reported before data lines, each group in number order. The wiring for
    // odd.bin is judged without a chip, so its message speaks of the image's size instead of a
    // part: 12=A5 takes A0 off pin 12, while A5 stays on pin 7.
    const std::vector<ErrorCase> cases = {
        {{"remap", "--strict", "--pin", "5=A6", "--pin", "13=D1", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": the wiring is not one-to-one on the 27C040, which --strict refuses:",
          "romwire-cli: \"game.bin\":   A6 reaches pins 5 and 6", "romwire-cli: \"game.bin\":   A7 reaches no pin",
          "romwire-cli: \"game.bin\":   D0 reaches no pin", "romwire-cli: \"game.bin\":   D1 reaches pins 13 and 14",
          "romwire-cli: nothing was written"}},
        {{"remap", "--inverse", "--pin", "5=A6", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": --inverse needs a one-to-one wiring, and this one is not one-to-one on the 27C040:",
          "romwire-cli: \"game.bin\":   A6 reaches pins 5 and 6", "romwire-cli: \"game.bin\":   A7 reaches no pin"}},
        {{"remap", "--inverse", "--any-size", "--pin", "12=A5", "-o", "new.bin", "odd.bin"},
         1,
         {"romwire-cli: \"odd.bin\": --inverse needs a one-to-one wiring, and this one is not one-to-one for an image of "
          "no chip's size:",
          "romwire-cli: \"odd.bin\":   A0 reaches no pin", "romwire-cli: \"odd.bin\":   A5 reaches pins 7 and 12"}},
    };
    for (const ErrorCase& c : cases)
        Check(c);
}

// Missing, empty and folder inputs have different messages, and so do an output that is a folder,
// one that is the input itself and one in a folder that does not exist. An output that names its
// input is refused before it can destroy the only copy.
TEST_F(ErrorsTest, ImagesAndFiles)
{
    // --any-size lifts the size check but not the need for every byte to stay inside the image.
    // Pins 12 and 23 carry A0 and A10, so exchanging them pairs address 1 with address 1024, and
    // an image of 1000 bytes ends at 999.
    const std::vector<ErrorCase> cases = {
        {{"remap", "-o", "new.bin", "odd.bin"},
         1,
         {"romwire-cli: \"odd.bin\": the image is 1000 bytes long, which is no chip's size (2048, 4096, 8192, 16384, "
          "32768, 65536, 131072, 262144, 524288 or 1048576 bytes); --any-size remaps it all the same",
          "romwire-cli: nothing was written"}},
        {{"remap", "--any-size", "--pin", "12=A10", "--pin", "23=A0", "-o", "new.bin", "odd.bin"},
         1,
         {"romwire-cli: \"odd.bin\": the wiring does not fit this image of 1000 bytes: it moves bytes beyond the "
          "image's end",
          "romwire-cli: nothing was written"}},
        {{"remap", "-o", "new.bin", "missing.bin"}, 1, {"romwire-cli: cannot read \"missing.bin\": the file does not exist"}},
        {{"remap", "-o", "new.bin", "empty.bin"}, 1, {"romwire-cli: cannot read \"empty.bin\": the file is empty"}},
        {{"remap", "-o", "new.bin", "sub"}, 1, {"romwire-cli: cannot read \"sub\": it is a folder, not a file"}},
        {{"remap", "-o", "sub", "game.bin"}, 1, {"romwire-cli: cannot write \"sub\": a folder of that name is in the way"}},
        {{"remap", "-o", "game.bin", "game.bin"},
         1,
         {"romwire-cli: the output \"game.bin\" would replace the input \"game.bin\"; name an output elsewhere"}},
        {{"remap", "-o", "nowhere/new.bin", "game.bin"},
         1,
         {"romwire-cli: cannot write \"nowhere/new.bin\": the folder does not exist", "romwire-cli: nothing was written"}},
        {{"remap", "--wiring", "board.txt", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: cannot read \"board.txt\": the file does not exist"}},
        {{"show", "--chip", "27C010", "--wiring", "sub"},
         1,
         {"romwire-cli: cannot read \"sub\": it is a folder, not a file"}},
    };
    for (const ErrorCase& c : cases)
        Check(c);
}

// A batch names each output after its input's file name, inside the output folder. Two inputs from
// different folders can therefore meet in one output, and an output folder that holds an input can
// make the batch replace it.
TEST_F(ErrorsTest, BatchChecksEveryImageBeforeWritingAny)
{
    // Good images stand before the bad ones on purpose: had small.bin been written when its turn
    // came, the snapshot would show it in "out". The bad images of one batch are all reported, as
    // odd.bin and missing.bin are. The wiring is judged for each image's own chip, so 31=A3 is
    // accepted for game.bin and refused for small.bin, whose pin 31 is /PGM.
    const std::vector<ErrorCase> cases = {
        {{"remap", "--output-dir", "nowhere", "game.bin"},
         1,
         {"romwire-cli: the output folder \"nowhere\" does not exist", "romwire-cli: nothing was written"}},
        {{"remap", "--output-dir", "game.bin", "small.bin"},
         1,
         {"romwire-cli: the output folder \"game.bin\" is not a folder"}},
        {{"remap", "--output-dir", "out", "game.bin", "sub/game.bin"},
         1,
         {"romwire-cli: \"game.bin\" and \"sub/game.bin\" would both be written to \"" + InFolder("out", "game.bin")
          + "\""}},
        {{"remap", "--output-dir", "sub", "small.bin", "sub/game.bin"},
         1,
         {"romwire-cli: the output \"" + InFolder("sub", "game.bin")
          + "\" would replace the input \"sub/game.bin\"; name an output elsewhere"}},
        // The last image is the only one at fault; the first is not written either.
        {{"remap", "--output-dir", "out", "small.bin", "game.bin", "odd.bin", "missing.bin"},
         1,
         {"romwire-cli: \"odd.bin\": the image is 1000 bytes long, which is no chip's size (2048, 4096, 8192, 16384, "
          "32768, 65536, 131072, 262144, 524288 or 1048576 bytes); --any-size remaps it all the same",
          "romwire-cli: cannot read \"missing.bin\": the file does not exist", "romwire-cli: nothing was written"}},
        {{"remap", "--pin", "31=A3", "--output-dir", "out", "game.bin", "small.bin"},
         1,
         {"romwire-cli: \"small.bin\": pin 31 is /PGM on the 27C010"}},
        // Only the engine's passes show that the wiring moves bytes out of
        // the odd image; they run before anything is written.
        {{"remap", "--any-size", "--pin", "12=A10", "--pin", "23=A0", "--output-dir", "out", "small.bin", "odd.bin"},
         1,
         {"romwire-cli: \"odd.bin\": the wiring does not fit this image of 1000 bytes: it moves bytes beyond the "
          "image's end",
          "romwire-cli: nothing was written"}},
    };
    for (const ErrorCase& c : cases)
        Check(c);
}

// A folder in the way of an output can be noticed late, when that output is about to be written.
// By then out/small.bin could already be there, which the snapshot would reveal.
TEST_F(ErrorsTest, ABatchWhoseLaterOutputIsAFolderWritesNothing)
{
    // The first output could be written; the second is refused before it.
    std::filesystem::create_directory(folder / "out" / "game.bin");
    // 12=A1 leaves A0 on no pin, which remap accepts without --strict. The folder is then the only
    // reason to stop.
    Check({{"remap", "--pin", "12=A1", "--output-dir", "out", "small.bin", "game.bin"},
           1,
           {"romwire-cli: cannot write \"" + InFolder("out", "game.bin") + "\": a folder of that name is in the way",
            "romwire-cli: nothing was written"}});
}

// Covers three grounds for refusal: sizes that differ, bit counts that differ, and images that
// agree in both and still have no wiring between them.
TEST_F(ErrorsTest, DetectFindsNoWiring)
{
    // game.bin with two bytes of different values exchanged: the same bytes
    // and bit counts, but no wiring moves just two bytes.
    auto near = ReadFile(folder / "game.bin");
    // Looks for the first byte that differs from byte 0. Exchanging two equal bytes would change
    // nothing, and detect would then rightly find a wiring.
    std::size_t other = 1;
    while (near[other] == near[0])
        ++other;
    std::swap(near[0], near[other]);
    // Written ahead of the table's Checks, so it is part of every first snapshot.
    WriteFile(folder / "near.bin", near);

    // Exchanging data lines reorders the bits within a byte and exchanging address lines reorders
    // the bytes, so the number of bytes with a given count of set bits cannot change: 0x05 can
    // become 0x30 but not 0x07. The first pair breaks that rule and gets the message that explains
    // it. near.bin keeps it and gets the plain message. The first case aims at old.bin, whose
    // contents must survive the failure.
    const std::vector<ErrorCase> cases = {
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "sub/game.bin", "-o", "old.bin"},
         1,
         {"romwire-cli: no wiring turns the CPU image into the chip image: a wiring only moves bytes and the bits "
          "within them, but the two images differ in how many of their bytes have each number of bits set",
          "romwire-cli: nothing was written"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "near.bin"},
         1,
         {"romwire-cli: no wiring of the address and data lines turns the CPU image into the chip image"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "small.bin", "-o", "board.txt"},
         1,
         {"romwire-cli: \"game.bin\", the CPU image, is 524288 bytes long and \"small.bin\", the chip image, 131072 "
          "bytes; a wiring keeps the size, "
          "so none can turn one into the other",
          "romwire-cli: nothing was written"}},
    };
    for (const ErrorCase& c : cases)
        Check(c);
}

// Both images are read before detect gives up, so a missing CPU image and an empty chip image are
// reported in one run. An output that would replace an input is named by its role, here the CPU
// image.
TEST_F(ErrorsTest, DetectAndProbeImagesAndOutputs)
{
    // Many cases pass the same file as both images. That is allowed and leaves the output as the
    // only thing that can fail. With --any-size the chip's size no longer matters, but n address
    // lines still reach 2^n bytes: 1000 lies between 512 and 1024, so no number of lines fits it.
    const std::vector<ErrorCase> cases = {
        {{"detect", "--cpu-image", "odd.bin", "--chip-image", "odd.bin", "-o", "board.txt"},
         1,
         {"romwire-cli: \"odd.bin\" and \"odd.bin\" are 1000 bytes long, which is no chip's size (2048, 4096, 8192, 16384, "
          "32768, 65536, 131072, 262144, 524288 or 1048576 bytes); --any-size detects their wiring all the same",
          "romwire-cli: nothing was written"}},
        {{"detect", "--any-size", "--cpu-image", "odd.bin", "--chip-image", "odd.bin"},
         1,
         {"romwire-cli: the images are 1000 bytes long; only images of a power of two bytes up to 1048576 have a "
          "wiring to find, since n address lines reach exactly 2^n bytes"}},
        {{"detect", "--cpu-image", "missing.bin", "--chip-image", "empty.bin", "-o", "board.txt"},
         1,
         {"romwire-cli: cannot read \"missing.bin\": the file does not exist",
          "romwire-cli: cannot read \"empty.bin\": the file is empty", "romwire-cli: nothing was written"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "sub"},
         1,
         {"romwire-cli: cannot read \"sub\": it is a folder, not a file"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "game.bin", "-o", "game.bin"},
         1,
         {"romwire-cli: the output \"game.bin\" would replace the CPU image \"game.bin\"; name an output elsewhere",
          "romwire-cli: nothing was written"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "game.bin", "-o", "sub"},
         1,
         {"romwire-cli: cannot write \"sub\": a folder of that name is in the way"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "game.bin", "-o", "nowhere/board.txt"},
         1,
         {"romwire-cli: cannot write \"nowhere/board.txt\": the folder does not exist",
          "romwire-cli: nothing was written"}},
        {{"probe", "--chip", "27C010", "-o", "sub"},
         1,
         {"romwire-cli: cannot write \"sub\": a folder of that name is in the way", "romwire-cli: nothing was written"}},
        {{"probe", "--chip", "27C010", "-o", "nowhere/probe.bin"},
         1,
         {"romwire-cli: cannot write \"nowhere/probe.bin\": the folder does not exist"}},
    };
    for (const ErrorCase& c : cases)
        Check(c);
}

// Separates what only the image's length can show, with status 1, from options that contradict
// each other or cannot be parsed, with status 2.
TEST_F(ErrorsTest, FillingABiggerChip)
{
    // --repeat needs a power of two so that the copies come out whole: 131 copies of 1000 bytes
    // leave 72 bytes of a 27C010 over, while 2048 bytes fit exactly 64 times. For --pad, 256 is
    // the first value too big for a byte, and 0x1G has a digit that is not hex. --chip and
    // --fill-to each name the chip, so giving two different ones is refused.
    const std::vector<ErrorCase> cases = {
        {{"remap", "--fill-to", "27C010", "--repeat", "-o", "new.bin", "odd.bin"},
         1,
         {"romwire-cli: \"odd.bin\": --repeat fills the 27C010 with whole copies of the image, so it needs an image of a "
          "power of two bytes, and this one is 1000 bytes long",
          "romwire-cli: nothing was written"}},
        {{"remap", "--fill-to", "27256", "-o", "new.bin", "small.bin"},
         1,
         {"romwire-cli: \"small.bin\": the image is 131072 bytes long, more than the 27256 holds, so it cannot be filled "
          "to it",
          "romwire-cli: nothing was written"}},
        {{"remap", "--fill-to", "27C040", "--inverse", "-o", "new.bin", "small.bin"},
         2,
         {"romwire-cli: --inverse cannot be given with --fill-to: it undoes the remap of a whole chip's image, in "
          "which the filled bytes cannot be told from the image; undo the whole dump, then keep its first bytes"}},
        {{"remap", "--repeat", "-o", "new.bin", "small.bin"},
         2,
         {"romwire-cli: --repeat says what fills the rest of a bigger chip, so it needs --fill-to CHIP"}},
        {{"remap", "--fill-to", "27C040", "--pad", "256", "-o", "new.bin", "small.bin"},
         2,
         {"romwire-cli: --pad: expected a byte, 0 to 255 or 0x00 to 0xFF, found \"256\""}},
        {{"remap", "--fill-to", "27C040", "--pad", "0x1G", "-o", "new.bin", "small.bin"},
         2,
         {"romwire-cli: --pad: expected a byte, 0 to 255 or 0x00 to 0xFF, found \"0x1G\""}},
        {{"remap", "--fill-to", "27C040", "--pad", "1", "--repeat", "-o", "new.bin", "small.bin"},
         2,
         {"romwire-cli: --pad and --repeat both say what fills the rest of the chip; give one of them"}},
        {{"remap", "--chip", "27C010", "--fill-to", "27C080", "-o", "new.bin", "small.bin"},
         2,
         {"romwire-cli: --chip names the 27C010 and --fill-to the 27C080; give one chip"}},
    };
    for (const ErrorCase& c : cases)
        Check(c);
}

// These commands are refused for their options. Many cases also expect the closing hint, which
// names the command's own --help once the command is known and the general one when none was
// given.
TEST_F(ErrorsTest, UsageErrors)
{
    // A line's name is checked twice. A20 is beyond what --pin accepts for any chip and ends with
    // 2; A17 on a 27C010 is a valid name that the chip lacks, so it ends with 1 in the wiring
    // tests. The seed 18446744073709551616 is 2^64, one more than 64 bits hold. Giving missing.bin
    // together with a bad --tolerate shows the order: the option is refused and the file is not
    // mentioned. The --mismatches case with game.bin ends with 1, since its options are sound and
    // only the output clashes.
    const std::vector<ErrorCase> cases = {
        {{},
         2,
         {"romwire-cli: a command is required: remap, wiring, show, detect, probe, split, merge or sum",
          "romwire-cli: run 'romwire-cli --help' for the options"}},
        {{"remap", "game.bin"},
         2,
         {"romwire-cli: give either -o OUTPUT for one image or --output-dir DIR for several",
          "romwire-cli: run 'romwire-cli remap --help' for the options"}},
        {{"remap", "-o", "new.bin", "game.bin", "small.bin"},
         2,
         {"romwire-cli: -o names one output, but 2 inputs are given; use --output-dir DIR for several"}},
        {{"remap", "-o", "new.bin", "--output-dir", "out", "game.bin"},
         2,
         {"romwire-cli: give either -o OUTPUT for one image or --output-dir DIR for several, not both",
          "romwire-cli: run 'romwire-cli remap --help' for the options"}},
        {{"remap", "--pin", "5A7", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --pin: expected PIN=LINE, such as 12=A1, found \"5A7\""}},
        {{"remap", "--pin", "5=A20", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --pin: expected a CPU line, A0 to A19 or D0 to D15, after \"=\", found \"A20\""}},
        {{"remap", "--pin", "~A1=27", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --pin: expected a pin number before \"=\", found \"~A1\"; pins come first: 27=~A1"}},
        {{"remap", "--pin", "~27=A1", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --pin: expected a pin number before \"=\", found \"~27\""}},
        {{"remap", "--pin", "5=A7", "--pin", "5=A6", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: pin 5 is given twice with --pin, as 5=A7 and 5=A6"}},
        {{"remap", "--banks", "--output-dir", "out", "game.bin"},
         2,
         {"romwire-cli: --banks names its banks after -o FILE, so it needs -o with a file"}},
        {{"remap", "--banks", "-o", "-", "game.bin"},
         2,
         {"romwire-cli: --banks names its banks after -o FILE, so it needs -o with a file"}},
        // A 16-bit chip is word-wide: no byte order is assumed for its words.
        {{"remap", "--chip", "27C4096", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --byte-order is required: big (the first byte of each pair is D15-D8) or little (the first "
          "is D7-D0)"}},
        {{"remap", "--fill-to", "27c160", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --byte-order is required: big (the first byte of each pair is D15-D8) or little (the first "
          "is D7-D0)"}},
        {{"detect", "--chip", "27C400", "--cpu-image", "game.bin", "--chip-image", "game.bin", "-o", "board.txt"},
         2,
         {"romwire-cli: --chip 27C400: detect takes 8-bit chips only, and the 27C400 is a 16-bit chip"}},
        {{"probe", "--chip", "27C1024", "-o", "probe.bin"},
         2,
         {"romwire-cli: --chip 27C1024: probe takes 8-bit chips only, and the 27C1024 is a 16-bit chip"}},
        // Byte mode is for the chips with a BYTE pin, within the remap's twenty address lines.
        {{"remap", "--chip", "27C4096", "--byte-mode", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --byte-mode: the 27C4096 has no BYTE pin, so it has no byte mode; the 27C400, 27C800 and "
          "27C160 have one"}},
        {{"show", "--chip", "27C322", "--byte-mode"},
         2,
         {"romwire-cli: --byte-mode: the 27C322 has no BYTE pin, so it has no byte mode; the 27C400, 27C800 and "
          "27C160 have one"}},
        {{"wiring", "--byte-mode", "--pin", "30=A-1"},
         2,
         {"romwire-cli: --byte-mode reads a chip with a BYTE pin as an 8-bit chip, so it needs --chip PART"}},
        {{"remap", "--chip", "27C160", "--byte-mode", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --byte-mode: the 27C160 in byte mode has 21 address lines, A-1 to A19, and remap takes 20"}},
        {{"remap", "--fast", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: \"--fast\" is not an option of remap", "romwire-cli: run 'romwire-cli remap --help' for the options"}},
        {{"show"}, 2, {"romwire-cli: --chip is required", "romwire-cli: run 'romwire-cli show --help' for the options"}},
        {{"show", "--chip", "27C050"},
         2,
         {"romwire-cli: --chip: expected 2716, 2732, 2764, 27128, 27256, 27512, 27C010, 27C020, 27C040, 27C080, "
          "27C1024, 27C2048, 27C400, 27C4096, 27C800, 27C160 or 27C322 (or a 27C name of the same pinout, such as 27C256), found \"27C050\""}},
        {{"detect"},
         2,
         {"romwire-cli: --cpu-image is required", "romwire-cli: run 'romwire-cli detect --help' for the options"}},
        {{"detect", "--cpu-image", "game.bin", "-o", "board.txt"}, 2, {"romwire-cli: --chip-image is required"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "game.bin", "small.bin"},
         2,
         {"romwire-cli: \"small.bin\" is not expected here: detect takes its files from its options"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "game.bin", "--tolerate", "16 bytes"},
         2,
         {"romwire-cli: --tolerate takes a number of bytes, such as 16, or a percentage of the chip image, such as "
          "0.1%; \"16 bytes\" is neither"}},
        // Before any image is read.
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "missing.bin", "--tolerate", "1.5"},
         2,
         {"romwire-cli: --tolerate takes a number of bytes, such as 16, or a percentage of the chip image, such as "
          "0.1%; \"1.5\" is neither"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "game.bin", "--tolerate", "101%"},
         2,
         {"romwire-cli: --tolerate takes a percentage up to 100%; \"101%\" is more"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "game.bin", "--mismatches", "bad.txt"},
         2,
         {"romwire-cli: --mismatches lists the bytes that --tolerate lets a wiring leave unexplained, so it needs "
          "--tolerate"}},
        {{"detect", "--cpu-image", "game.bin", "--chip-image", "game.bin", "--tolerate", "4", "--mismatches",
          "game.bin"},
         1,
         {"romwire-cli: the output \"game.bin\" would replace the CPU image \"game.bin\"; name an output elsewhere"}},
        {{"probe", "-o", "probe.bin"},
         2,
         {"romwire-cli: --chip is required", "romwire-cli: run 'romwire-cli probe --help' for the options"}},
        {{"probe", "--chip", "27C010"}, 2, {"romwire-cli: --output is required"}},
        {{"probe", "--chip", "27C010", "-o", "probe.bin", "--seed", "-1"},
         2,
         {"romwire-cli: --seed: expected a decimal number from 0 to 18446744073709551615, found \"-1\""}},
        {{"probe", "--chip", "27C010", "-o", "probe.bin", "--seed", "0x10"},
         2,
         {"romwire-cli: --seed: expected a decimal number from 0 to 18446744073709551615, found \"0x10\""}},
        {{"probe", "--chip", "27C010", "-o", "probe.bin", "--seed", "18446744073709551616"},
         2,
         {"romwire-cli: --seed: expected a decimal number from 0 to 18446744073709551615, found "
          "\"18446744073709551616\""}},
    };
    for (const ErrorCase& c : cases)
        Check(c);
    // "~" stands right before a line, once.
    const std::vector<std::pair<std::string, std::string>> tildes = {
        {"27=~", "\"~\""}, {"27=~~A1", "\"~~A1\""}, {"27=~ A1", "\"~ A1\""},
        {"27=~a1", "\"~a1\"; lines are written in capitals: ~A1"}};
    // `found` holds the rest of the message from the opening quote on, so the lowercase case can
    // add its hint while the others end at the quoted text.
    for (const auto& [pin, found] : tildes)
        Check({{"remap", "--pin", pin, "-o", "new.bin", "game.bin"},
               2,
               {"romwire-cli: --pin: expected a CPU line, A0 to A19 or D0 to D15, right after \"~\", found " + found}});
}

// The remap of a 16-bit chip's words: their byte order, the chips whose lines
// the engine cannot remap, and what its word remap does not do.
TEST_F(ErrorsTest, SixteenBitChipRemaps)
{
    // 1001 bytes leave one byte without a partner for a 16-bit word. odd.bin would not do here,
    // because its 1000 bytes make 500 whole words.
    PutImage("odd16.bin", 1001, 10);
    // game.bin has exactly the size of a 27C4096, 262144 words of two bytes, so the cases with
    // that chip get past the size check to the byte order or the wiring. The byte order options
    // need a 16-bit chip to be named, since a size alone selects an 8-bit one. On this chip pin 21
    // is A0 and pin 22 is A1, so 21=A1 puts A1 on both; likewise 12=D8 doubles D8 of pin 10 and
    // drops D7.
    const std::vector<ErrorCase> cases = {
        {{"remap", "--chip", "27C4096", "--byte-order", "motorola", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --byte-order: expected big or little, found \"motorola\""}},
        {{"remap", "--byte-order", "big", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --byte-order and --output-byte-order say how the words of a 16-bit chip are held, so they "
          "need --chip or --fill-to with a 16-bit chip"}},
        {{"remap", "--chip", "27C040", "--output-byte-order", "big", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --byte-order and --output-byte-order say how the words of a 16-bit chip are held, so they "
          "need --chip or --fill-to with a 16-bit chip"}},
        {{"remap", "--chip", "27C322", "--byte-order", "big", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --chip 27C322: the 27C322 has 21 address lines, A0 to A20, and remap takes 20"}},
        {{"remap", "--fill-to", "27C322", "--byte-order", "little", "-o", "new.bin", "game.bin"},
         2,
         {"romwire-cli: --fill-to 27C322: the 27C322 has 21 address lines, A0 to A20, and remap takes 20"}},
        {{"remap", "--fill-to", "27C4096", "--byte-order", "big", "-o", "new.bin", "odd16.bin"},
         1,
         {"romwire-cli: \"odd16.bin\": the image is 1001 bytes long, an odd number, so it holds no whole 16-bit "
          "words",
          "romwire-cli: nothing was written"}},
        {{"remap", "--chip", "27C4096", "--byte-order", "big", "--pin", "21=A1", "--pin", "12=~D7", "-o", "new.bin",
          "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": pin 12 takes ~D7, but the remap of a 16-bit chip does not invert lines"}},
        {{"remap", "--chip", "27C4096", "--byte-order", "big", "--pin", "21=D3", "-o", "new.bin", "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": pin 21 is address pin A0, so it cannot take data line D3"}},
        {{"remap", "--chip", "27C4096", "--byte-order", "big", "--strict", "--pin", "12=D8", "-o", "new.bin",
          "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": the wiring is not one-to-one on the 27C4096, which --strict refuses:",
          "romwire-cli: \"game.bin\":   D7 reaches no pin", "romwire-cli: \"game.bin\":   D8 reaches pins 10 and 12"}},
        {{"remap", "--chip", "27C4096", "--byte-order", "big", "--inverse", "--pin", "21=A1", "-o", "new.bin",
          "game.bin"},
         1,
         {"romwire-cli: \"game.bin\": --inverse needs a one-to-one wiring, and this one is not one-to-one on the "
          "27C4096:",
          "romwire-cli: \"game.bin\":   A1 reaches pins 21 and 22"}},
    };
    // Every case runs in the same folder with odd16.bin in it, including those that do not use it.
    for (const ErrorCase& c : cases)
        Check(c);
}

} // namespace
// The same words everywhere: every file named quoted, with its control
// characters escaped; a chip named as the user named it; a hint where a
// user slips.
TEST_F(ErrorsTest, FilesQuotedChipsAsGivenAndHintsAtSlips)
{
    // Serves as wiring file and as output in the same command, which must leave its one line as it
    // is. A wiring file writes its pins as --pin does.
    PutText("board.txt", "11=A0\n");
    // A name such as 27c256 is echoed in capitals but not turned into 27256, the name used when
    // the image's size chose the chip. Hints appear only where the slip can be recognised: a14=26
    // has its sides exchanged, 26=a14 a lowercase line, and a --wiring value that is no file but
    // reads as a pin suggests --pin. The table is not const because names that only some systems
    // allow are added below.
    std::vector<ErrorCase> cases = {
        {{"show", "--chip", "27c256", "--pin", "1=A3"}, 1, {"romwire-cli: pin 1 is VPP on the 27C256"}},
        {{"remap", "--chip", "27C256", "--pin", "1=A3", "-o", "new.bin", "27256.bin"},
         1,
         {"romwire-cli: \"27256.bin\": pin 1 is VPP on the 27C256"}},
        {{"remap", "--chip", "27C64", "-o", "new.bin", "2716.bin"},
         1,
         {"romwire-cli: \"2716.bin\": the image is 2048 bytes long, but the 27C64 holds 8192 bytes; --fill-to 27C64 "
          "puts a smaller image into it"}},
        {{"remap", "--fill-to", "27c256", "--repeat", "-o", "new.bin", "odd.bin"},
         1,
         {"romwire-cli: \"odd.bin\": --repeat fills the 27C256 with whole copies of the image, so it needs an image "
          "of a power of two bytes, and this one is 1000 bytes long"}},
        {{"remap", "--chip", "27C256", "--fill-to", "27C512", "-o", "new.bin", "2716.bin"},
         2,
         {"romwire-cli: --chip names the 27C256 and --fill-to the 27C512; give one chip"}},
        {{"detect", "--chip", "27C16", "--cpu-image", "27256.bin", "--chip-image", "27256.bin", "-o", "board.txt"},
         1,
         {"romwire-cli: \"27256.bin\" and \"27256.bin\" are 32768 bytes long, but the 27C16 holds 2048 bytes"}},
        {{"wiring", "--pin", "a14=26"},
         2,
         {"romwire-cli: --pin: expected a pin number before \"=\", found \"a14\"; pins come first: 26=A14"}},
        {{"wiring", "--pin", "26=a14"},
         2,
         {"romwire-cli: --pin: expected a CPU line, A0 to A19 or D0 to D15, after \"=\", found \"a14\"; lines are "
          "written in capitals: A14"}},
        {{"remap", "--wiring", "26=A14", "-o", "new.bin", "27256.bin"},
         2,
         {"romwire-cli: \"26=A14\" is no file; did you mean --pin 26=A14?"}},
        {{"wiring", "--wiring", "board.txt", "-o", "board.txt"},
         1,
         {"romwire-cli: the output \"board.txt\" would replace the wiring file \"board.txt\"; name an output elsewhere",
          "romwire-cli: nothing was written"}},
    };
#if !defined(_WIN32)
    // Names that Windows does not allow.
    PutImage("two\nlines\x1b[7m.bin", 2048, 8);
    // Holds a quote, a backslash and the control character 0x7f. The quote and backslash need
    // escaping too, or a reader could not tell where the quoted name ends.
    PutImage("say \"\\\x7f\".bin", 2048, 9);
    // The newline must come out as the two characters \n and the escape character as \x1b. Printed
    // raw, the first would split the message and the second would switch the terminal's colours.
    // At 2048 bytes the image is a 2716, whose 24 pins make pin 25 the error.
    cases.push_back({{"remap", "--pin", "25=A3", "-o", "new.bin", "two\nlines\x1b[7m.bin"},
                     1,
                     {"romwire-cli: \"two\\nlines\\x1b[7m.bin\": pin 25 is not on the 24-pin package, whose pins are 1 "
                      "to 24"}});
    // Each special character gains a backslash, so the name prints as say \"\\\x7f\".bin between
    // its quotes. The size error comes from giving 2048 bytes to a chip of 8192.
    cases.push_back({{"remap", "--chip", "27C64", "-o", "new.bin", "say \"\\\x7f\".bin"},
                     1,
                     {"romwire-cli: \"say \\\"\\\\\\x7f\\\".bin\": the image is 2048 bytes long, but the 27C64 holds "
                      "8192 bytes; --fill-to 27C64 puts a smaller image into it"}});
    PutText("odd\nboard.txt", "12=A1\nx=A2\n");
    // The line number follows the closing quote, outside the name, so it cannot be mistaken for
    // part of the file's name.
    cases.push_back({{"wiring", "--wiring", "odd\nboard.txt"},
                     1,
                     {"romwire-cli: \"odd\\nboard.txt\":2: expected a pin number before \"=\", found \"x\""}});
    // Escaping covers option values as well as file names: printed raw, this one would clear the
    // user's screen.
    cases.push_back({{"probe", "--chip", "27C010", "-o", "probe.bin", "--seed", "1\x1b[2J"},
                     2,
                     {"romwire-cli: --seed: expected a decimal number from 0 to 18446744073709551615, found "
                      "\"1\\x1b[2J\""}});
    // No file has to be created, since the missing file is the error. The carriage return matters
    // most here: printed raw, it would let the rest of the name overwrite the start of the line.
    cases.push_back({{"remap", "-o", "new.bin", "no\r\tsuch.bin"},
                     1,
                     {"romwire-cli: cannot read \"no\\r\\tsuch.bin\": the file does not exist"}});
#endif
    // Stands after the #endif so that Windows still runs the cases common to all systems.
    for (const ErrorCase& c : cases)
        Check(c);
}

} // namespace romwire::test
