// SPDX-License-Identifier: GPL-3.0-or-later
// split and merge: a word-wide image of a 16-bit bus and the images of the
// two 8-bit chips on it, one per byte lane, each through its own wiring.

#include "binary_output.h"
#include "bus_wiring.h"
#include "byte_count.h"
#include "byte_order_option.h"
#include "checksum_line.h"
#include "chip_option.h"
#include "chip_sizes.h"
#include "command.h"
#include "diagnostics.h"
#include "image_file.h"
#include "image_output.h"
#include "load_file_options.h"
#include "output_pair.h"
#include "output_rules.h"
#include "path_option.h"
#include "standard_streams.h"
#include "wiring_options.h"
#include "word_remap.h"

#include <array>
#include <bit>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace romwire::cli {

namespace {

// Checks a whole request before it writes: options first, then the images are read, their size
// settles the chip, the outputs are compared with the files read, and the wirings become one
// WordRemapPlan per chip. BusOptions holds these shared steps, and Split and Merge call them in
// that order. The low-byte chip comes first in the arrays of lanes, plans, chips and summers, and
// nothing but the index tells the two apart. Output bytes come from callbacks that refer to local
// objects, which must live until the writing is done.
const std::string LowChip = "the low-byte chip";
const std::string HighChip = "the high-byte chip";

// What split and merge share: the bus's byte order, the chips' wirings
// and their part, the formats read and written, and --verbose.
struct BusOptions {
    ByteOrderOption Order;
    WiringOptions Low;
    WiringOptions High;
    // May stay unset. The images' size then picks the part in ChipFor, and Plans passes an empty
    // name to BusChoices.
    ChipOption Chip;
    InputFormatOptions InputFormat;
    OutputFormatOptions OutputFormat;
    bool Verbose = false;

    void AddTo(CLI::App& command, const std::string& orderHelp)
    {
        Order.AddTo(command, "--byte-order", orderHelp);
        // Both wirings add their options to the same parser, which refuses a name used twice, so
        // each gets a word of its own.
        Low.AddTo(command, "low", LowChip + " (D7-D0)");
        High.AddTo(command, "high", HighChip + " (D15-D8)");
        Chip.AddTo(command, "--chip", "The part of both chips, checked against their size; without it, the size "
                                      "gives the part",
                   false);
    }

    // Adds the options of the formats read and written, and --verbose.
    void AddFormatsTo(CLI::App& command)
    {
        // Both commands call this after adding their own options, so these come last in the help.
        InputFormat.AddTo(command, true);
        OutputFormat.AddTo(command);
        command.add_flag("--verbose", Verbose,
                         "Print each output's size, 16-bit sum, CRC32 and SHA-256 on standard error, one line an "
                         "output as sum prints them");
    }

    // How the images are read: each holds at most `chips` (1 or 2) of
    // --chip's part, or of `fillTo`'s when that names one; without either,
    // the most of any image.
    ImageInputOptions Input(std::size_t chips, const ChipOption* fillTo = nullptr) const
    {
        // A --fill-to part wins over --chip. The pointer is tested as well as the option, because
        // merge passes none and split passes an option that may not have been given.
        const ChipOption& part = fillTo && fillTo->Chip() ? *fillTo : Chip;
        // With no part named, only the general maximum limits the read, and ChipFor judges the
        // size afterwards.
        if (part.Chip() == nullptr)
            return InputFormat.For(0xFF, std::size_t(MaxImageSize), "");
        // Split reads both chips' worth from one file and merge one chip's worth from each of two.
        // For a 27C040 of 524,288 bytes the limit is 1,048,576 bytes in split and 524,288 in
        // merge.
        return InputFormat.For(0xFF, chips * std::size_t(part.Chip()->Size),
                               (chips == 1 ? "the " : "the pair of ") + part.Name());
    }

    // `pieces` of `size` bytes, added to `summer` with --verbose.
    BytePieces Summed(std::size_t size, BytePieces pieces, ImageSummer& summer) const
    {
        // The address of summer is passed on, so the caller's object must outlive the returned
        // pieces. Without --verbose the null pointer stands for no sums wanted.
        return SummedPieces(size, std::move(pieces), Verbose ? &summer : nullptr);
    }

    // The two chips with their stated wirings, low byte first.
    std::array<LaneChip, 2> Lanes() const
    {
        // The number is the bus line that the chip's D0 pin takes when no wiring names it: 0 for
        // the low chip, 8 for the high one. So D3's pin on the high chip takes D11.
        return {LaneChip{LowChip, 0, Low.Resolve()}, LaneChip{HighChip, 8, High.Resolve()}};
    }

    // The chip named for chips of `size` bytes each, `subject` starting the
    // message: --chip's, or the one of that size. Throws Failure with
    // `hint` for a size that is no 8-bit chip's.
    const ChipPinout& ChipFor(std::size_t size, const std::string& subject, const std::string& hint) const
    {
        const ChipPinout* chip = FindPinoutBySize(std::int64_t(size));
        // Parts are compared by address, not by name or size. When no part has this size the
        // lookup gives null, which also differs from a named chip, so with --chip that case ends
        // here with both sizes in the message.
        if (Chip.Chip() != nullptr && Chip.Chip() != chip)
            throw Failure(subject + "each chip holds " + ByteCount(size) + ", but the " + Chip.Name() + " holds "
                          + ByteCount(std::size_t(Chip.Chip()->Size)) + hint);
        // Reached without --chip, or when --chip agrees with the size. Matching the size is not
        // enough: the part must also have exactly DataLineLimit data lines, since each chip serves
        // a single byte lane.
        if (chip == nullptr || chip->DataLineCount != DataLineLimit)
            throw Failure(subject + "each chip would hold " + ByteCount(size) + ", which is no 8-bit chip's size ("
                          + ChipSizesText() + ")" + hint);
        return *chip;
    }

    // The engine's plans for both chips, or Failure with every error found.
    std::vector<WordRemapPlan> Plans(const ChipPinout& chip, ByteOrder order, OneToOneRule rule,
                                     const std::filesystem::path& output) const
    {
        const std::array<LaneChip, 2> lanes = Lanes();
        // One report collects the findings on both chips, so the user sees the errors of the two
        // wirings together.
        WiringReport report;
        const std::optional<std::vector<LineWiring>> choices =
            BusChoices(lanes, chip, Chip.Chip() ? Chip.Name() : std::string(), rule, report);
        // Printed before the errors are thrown, so a refused request still shows its warnings.
        if (!report.Warnings.empty())
            PrintWarning(JoinLines(report.Warnings));
        if (!choices)
            throw Failure(NothingWritten(JoinLines(report.Errors), output));
        std::vector<WordRemapPlan> plans;
        // The plans keep the order of the choices. Split takes plans[0] for the low chip and
        // plans[1] for the high one, so this order must not change.
        for (const LineWiring& wiring : *choices)
            plans.emplace_back(wiring, order);
        return plans;
    }
};

struct SplitOptions {
    BusOptions Bus;
    std::filesystem::path Image;
    std::filesystem::path LowOutput;
    std::filesystem::path HighOutput;
    ChipOption FillTo;
    // Means something only together with FillTo; Split refuses it alone as a usage error.
    bool Repeat = false;
    bool Strict = false;
};

// The word-wide image, filled with --fill-to to twice that chip's size: the
// rest erased (0xFF), or with --repeat copies of the image.
ImageBytes FilledImage(const SplitOptions& options, ImageBytes image)
{
    const ChipPinout* fillTo = options.FillTo.Chip();
    if (fillTo == nullptr)
        return image;
    const std::size_t size = image.Bytes().size();
    // Each chip takes half the image, so two chips' sizes are filled. For two 27C040s that is 2 *
    // 524,288 = 1,048,576 bytes. An image already that long passes through with nothing added.
    const std::size_t whole = 2 * std::size_t(fillTo->Size);
    const std::string subject = InputName(options.Image) + ": ";
    if (size > whole)
        throw Failure(NothingWritten(subject + "the image is " + ByteCount(size) + " long, more than two "
                                         + options.FillTo.Name() + " hold, so it cannot be filled to them",
                                     options.LowOutput));
    // Zero has no single bit set, so an empty image is refused here too, and the copying loop
    // below never runs with a size of 0.
    if (options.Repeat && !std::has_single_bit(size))
        throw Failure(NothingWritten(subject + "--repeat fills the chips with whole copies of the image, so it needs "
                                         + "an image of a power of two bytes, and this one is " + ByteCount(size)
                                         + " long",
                                     options.LowOutput));
    try {
        // The vector is moved out of image, which is why size was taken beforehand.
        std::vector<std::uint8_t> bytes = std::move(image).TakeVector();
        bytes.resize(whole, 0xFF);
        // Must run upwards, because it reads bytes that it wrote itself. With size 4 and whole 16,
        // bytes 4-7 copy 0-3, bytes 8-11 copy 4-7, and 12-15 copy 8-11. Without --repeat the
        // condition fails at once and the 0xFF bytes stay.
        for (std::size_t at = size; options.Repeat && at < whole; ++at)
            bytes[at] = bytes[at - size];
        return ImageBytes(std::move(bytes));
    } catch (const std::bad_alloc&) {
        throw Failure(subject + "there is not enough memory to fill it to two " + options.FillTo.Name());
    }
}

// Why the two outputs of split cannot be written as named, or none.
std::optional<std::string> SplitOutputsProblem(const SplitOptions& options)
{
    ReadFiles reads;
    reads.Add(options.Image, "input");
    for (const WiringOptions* wiring : {&options.Bus.Low, &options.Bus.High})
        if (!wiring->File().empty())
            reads.Add(wiring->File(), "wiring file");
    for (const std::filesystem::path* output : {&options.LowOutput, &options.HighOutput})
        if (std::optional<std::string> problem = reads.OutputProblem(*output))
            return problem;
    // Either may not exist yet: then their names tell.
    std::error_code error;
    // weakly_canonical resolves the part of a path that exists and tidies the rest, so out/low.bin
    // and out/../out/low.bin compare equal even before the file exists. The error argument keeps
    // both calls from throwing on file system errors.
    const auto where = [&error](const std::filesystem::path& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    };
    // equivalent recognises one existing file under two names, such as a hard link, which
    // comparing paths would miss. When it fails because a file is absent it returns false, and the
    // path comparison decides.
    if (std::filesystem::equivalent(options.LowOutput, options.HighOutput, error)
        || where(options.LowOutput) == where(options.HighOutput))
        return "--low-output and --high-output both name " + Quoted(options.HighOutput)
             + "; give each chip a file of its own";
    return std::nullopt;
}

// The file of `lane`, split's output `output`, its bytes added to `summer`
// with --verbose.
EncodedImage LaneFile(const SplitOptions& options, const std::filesystem::path& output, WordSplitOutput& lane,
                      ImageSummer& summer)
{
    // Neither output has been written when the encoding fails, so the message is wrapped to say
    // so. It takes the low output's path for either lane, as the other refusals of split do.
    try {
        // The sums are taken from the lane's own bytes, before they are encoded, so they describe
        // the chip's image and not the text of a HEX or S-record file. The callback holds lane by
        // reference.
        return EncodedImage(output, options.Bus.OutputFormat.Formats(), lane.Size(),
                            options.Bus.Summed(
                                lane.Size(), [&lane](std::size_t from) { return lane.Piece(from); }, summer));
    } catch (const Failure& failure) {
        throw Failure(NothingWritten(failure.what(), options.LowOutput));
    }
}

// Every check comes before WriteOutputPair, the options' own checks before any image is read. A
// 1,048,576-byte image without --fill-to leaves 524,288 bytes for each chip, which is a 27C040.
void Split(const SplitOptions& options)
{
    const ByteOrder order = options.Bus.Order.Required();
    options.Bus.Chip.RefuseWordWide("split");
    options.FillTo.RefuseWordWide("split");
    if (IsStandardStream(options.LowOutput) || IsStandardStream(options.HighOutput))
        throw Failure("split writes two files, so --low-output and --high-output name files, not standard output",
                      ExitUsage);
    if (options.Repeat && options.FillTo.Chip() == nullptr)
        throw Failure("--repeat says what fills the rest of bigger chips, so it needs --fill-to CHIP", ExitUsage);
    // The same part given to both options is accepted; only two different parts conflict.
    if (options.FillTo.Chip() && options.Bus.Chip.Chip() && options.FillTo.Chip() != options.Bus.Chip.Chip())
        throw Failure("--chip names the " + options.Bus.Chip.Name() + " and --fill-to the " + options.FillTo.Name()
                          + "; give one chip",
                      ExitUsage);
    const OutputFormats formats = options.Bus.OutputFormat.Formats();
    // The result is dropped: the call counts only for the failure it may raise, here before the
    // image is read.
    for (const std::filesystem::path* output : {&options.LowOutput, &options.HighOutput})
        OutputFormatOf(formats, *output);
    const std::array<std::filesystem::path, 3> reads = {options.Image, options.Bus.Low.File(),
                                                        options.Bus.High.File()};
    // Standard input can be consumed only once, so at most one of the image and the two wiring
    // files may come from it.
    CheckStandardInputOnce(reads);

    // An odd length is refused before --fill-to could pad it to whole words.
    ImageBytes read = MapImageInput(options.Image, options.Bus.Input(2, &options.FillTo));
    const std::string subject = InputName(options.Image) + ": ";
    if (read.Bytes().size() % 2 != 0)
        throw Failure(NothingWritten(subject + "the image is " + ByteCount(read.Bytes().size())
                                         + " long, an odd number, so it holds no whole 16-bit words",
                                     options.LowOutput));
    // read is moved from here and must not be used again; the size below is that of the filled
    // image.
    const ImageBytes image = FilledImage(options, std::move(read));
    const std::size_t size = image.Bytes().size();
    const ChipPinout& chip = options.Bus.ChipFor(size / 2, subject, "; --fill-to PART puts a smaller image into two "
                                                                    "chips of that part");
    if (std::optional<std::string> problem = SplitOutputsProblem(options))
        throw Failure(NothingWritten(*problem, options.LowOutput));
    // Split can work with a wiring that is not one-to-one, so by default it only warns, and
    // --strict turns the warning into a refusal.
    const std::vector<WordRemapPlan> plans = options.Bus.Plans(
        chip, order, options.Strict ? OneToOneRule::Refuse : OneToOneRule::Warn, options.LowOutput);

    // Both lanes draw on the same image, each through its own plan. They are named locals because
    // the encoded files' callbacks refer to them until the pair is written.
    WordSplitOutput low(plans[0], image.Bytes());
    WordSplitOutput high(plans[1], image.Bytes());
    std::array<ImageSummer, 2> summers;
    const EncodedImage lowFile = LaneFile(options, options.LowOutput, low, summers[0]);
    // Both files are encoded before either is written, so a failure in the high one leaves no low
    // one behind.
    const EncodedImage highFile = LaneFile(options, options.HighOutput, high, summers[1]);
    // The sizes are those of the encoded files, not of the lanes: a text format such as Intel HEX
    // takes more bytes than the image it holds.
    WriteOutputPair({PairedOutput{options.LowOutput, "the low-byte output", lowFile.Size(), lowFile.Pieces()},
                     PairedOutput{options.HighOutput, "the high-byte output", highFile.Size(), highFile.Pieces()}});
    if (options.Bus.Verbose) {
        // Finish() comes after the writing, when the pieces have passed through the summers.
        PrintChecksumLine(summers[0].Finish(), options.LowOutput);
        PrintChecksumLine(summers[1].Finish(), options.HighOutput);
    }
}

// Has neither FillTo nor Strict: each dump must be a whole chip, and the wirings must be
// one-to-one in any case.
struct MergeOptions {
    BusOptions Bus;
    std::filesystem::path LowImage;
    std::filesystem::path HighImage;
    std::filesystem::path Output;
};

// Runs the same checks as Split but for two inputs and one output, which may be standard output.
// Nothing is written until both dumps, the output's name and both wirings have passed.
void Merge(const MergeOptions& options)
{
    const ByteOrder order = options.Bus.Order.Required();
    options.Bus.Chip.RefuseWordWide("merge");
    const OutputFormats formats = options.Bus.OutputFormat.Formats();
    // Raw bytes need this check; HEX and S-record output is text and skips it.
    if (OutputFormatOf(formats, options.Output) == LoadFormat::Binary)
        CheckBinaryOutput(options.Output);
    const std::array<std::filesystem::path, 4> reads = {options.LowImage, options.HighImage, options.Bus.Low.File(),
                                                        options.Bus.High.File()};
    CheckStandardInputOnce(reads);

    const ImageBytes low = MapImageInput(options.LowImage, options.Bus.Input(1));
    const ImageBytes high = MapImageInput(options.HighImage, options.Bus.Input(1));
    const std::size_t size = low.Bytes().size();
    // Once the lengths are known to be equal, checking the low image's size in ChipFor settles the
    // part for both.
    if (high.Bytes().size() != size)
        throw Failure(NothingWritten(InputName(options.LowImage) + " is " + ByteCount(size) + " long and "
                                         + InputName(options.HighImage) + " " + ByteCount(high.Bytes().size())
                                         + ": the two chips of one bus hold as much as each other",
                                     options.Output));
    // The hint is empty because merge has no --fill-to to suggest.
    const ChipPinout& chip = options.Bus.ChipFor(size, InputName(options.LowImage) + ": ", "");
    const std::array<ReadFile, 4> files = {ReadFile{options.LowImage, "low-byte chip image"},
                                           ReadFile{options.HighImage, "high-byte chip image"},
                                           ReadFile{options.Bus.Low.File(), "wiring file"},
                                           ReadFile{options.Bus.High.File(), "wiring file"}};
    if (std::optional<std::string> problem = OutputProblem(options.Output, files))
        throw Failure(NothingWritten(*problem, options.Output));
    // Merge undoes the wirings, so the one-to-one rule is fixed here and not left to an option.
    const std::vector<WordRemapPlan> plans = options.Bus.Plans(chip, order, OneToOneRule::NeedForInverse,
                                                               options.Output);

    // In the same order as the plans, low byte first. The spans own nothing, so low and high must
    // stay alive until the image is written.
    const std::array<std::span<const std::uint8_t>, 2> chips = {low.Bytes(), high.Bytes()};
    // With straight wirings, 0x34 in the low chip and 0x12 in the high one at the same address
    // make the word 0x1234, stored as 34 12 in little order and 12 34 in big.
    WordMergeOutput image(plans, chips);
    ImageSummer summer;
    WriteImageOutput(options.Output, formats, image.Size(),
                     options.Bus.Summed(
                         image.Size(), [&image](std::size_t from) { return image.Piece(from); }, summer));
    // The line goes to standard error, so it cannot mix with an image written to standard output.
    if (options.Bus.Verbose)
        PrintChecksumLine(summer.Finish(), options.Output);
}

// The command `name` of `program`, with its help: `about` and `footer`.
CLI::App& BusCommand(CLI::App& program, const std::string& name, const std::string& about, const std::string& footer)
{
    // The program owns the new subcommand, so the reference returned stays valid as long as the
    // program does.
    CLI::App* command = program.add_subcommand(name, about);
    command->footer(footer);
    return *command;
}

// A file option that must be given, its value a TYPE.
void RequiredPath(CLI::App& command, const std::string& name, std::filesystem::path& into, const std::string& type,
                  const std::string& help)
{
    // The parser stores the value through into when it parses, so the path must outlive this call;
    // both commands pass members of their shared options.
    AddPathOption(command, name, into, help)->required()->type_name(type);
}

} // namespace

// The options live on the heap because parsing fills them after this function has returned.
Command AddSplitCommand(CLI::App& program)
{
    auto options = std::make_shared<SplitOptions>();
    CLI::App& parser = BusCommand(
        program, "split", "Write the images to burn into the two 8-bit chips of a 16-bit bus from its word-wide image",
        "Each chip holds half the image; its address lines count words (A0 is CPU A1 on a 68000). A data pin of the "
        "high-byte chip that no wiring names takes its own line plus 8 (D0's pin takes D8); a wiring may bring any "
        "of D0-D15 to either chip. Example: romwire-cli split game.bin --byte-order big --low-output low.bin "
        "--high-output high.bin");
    // A name without dashes makes this a positional argument; the outputs below are named options,
    // so low and high cannot be swapped by position.
    RequiredPath(parser, "IMAGE", options->Image, "IMAGE",
                 "The word-wide image: raw bytes, Intel HEX or S-record; - reads standard input");
    options->Bus.AddTo(parser, "How the image holds each word: big (high byte first, as a 68000 stores it) or little");
    RequiredPath(parser, "--low-output", options->LowOutput, "OUTPUT", "Image to burn into the low-byte chip (D7-D0)");
    RequiredPath(parser, "--high-output", options->HighOutput, "OUTPUT",
                 "Image to burn into the high-byte chip (D15-D8)");
    options->FillTo.AddTo(parser, "--fill-to",
                          "Put a smaller image into two chips of this bigger part, the rest erased (0xFF)", false);
    parser.add_flag("--repeat", options->Repeat,
                    "With --fill-to: fill the rest of the chips with copies of the image, whose size must be a "
                    "power of two");
    parser.add_flag("--strict", options->Strict,
                    "Refuse wirings that are not one-to-one (a CPU line on two pins, or on none) instead of warning");
    options->Bus.AddFormatsTo(parser);
    // The lambda's copy of the pointer keeps alive the options that the parser writes into and
    // Split later reads.
    return {&parser, [options] { Split(*options); }};
}

// Built like split, with a separate options object, so the two commands share no state though both
// hold a BusOptions.
Command AddMergeCommand(CLI::App& program)
{
    auto options = std::make_shared<MergeOptions>();
    CLI::App& parser = BusCommand(
        program, "merge",
        "Write the word-wide image that the CPU sees from the dumps of the two 8-bit chips of a 16-bit bus",
        "The inverse of split, with the same wirings, which must be one-to-one. Example: romwire-cli merge "
        "--byte-order big --low-chip-image low.bin --high-chip-image high.bin -o game.bin");
    options->Bus.AddTo(parser,
                       "How the image written holds each word: big (high byte first, as a 68000 stores it) or little");
    RequiredPath(parser, "--low-chip-image", options->LowImage, "FILE",
                 "Dump of the low-byte chip (D7-D0): raw bytes, Intel HEX or S-record; - reads standard input");
    RequiredPath(parser, "--high-chip-image", options->HighImage, "FILE",
                 "Dump of the high-byte chip (D15-D8): raw bytes, Intel HEX or S-record; - reads standard input");
    // The short and the long spelling fill the same path.
    RequiredPath(parser, "-o,--output", options->Output, "OUTPUT",
                 "The word-wide image to write; - writes standard output");
    options->Bus.AddFormatsTo(parser);
    return {&parser, [options] { Merge(*options); }};
}

} // namespace romwire::cli
