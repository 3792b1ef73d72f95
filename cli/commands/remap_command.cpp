// SPDX-License-Identifier: GPL-3.0-or-later
// remap: its options, their checks, and the request they make.

#include "binary_output.h"
#include "byte_order_option.h"
#include "chip_option.h"
#include "command.h"
#include "diagnostics.h"
#include "image_file.h"
#include "load_file_options.h"
#include "number_option.h"
#include "path_option.h"
#include "remap_jobs.h"
#include "standard_streams.h"
#include "wiring_options.h"
#include "word_remap.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace romwire::cli {

namespace {

// Turns the command line of remap into one RemapRequest and passes it to RunRemap. AddRemapCommand
// binds each option to a field of a shared RemapOptions, and the lambda it returns hands them to
// Remap once they are parsed. Remap then checks how the options go together, stopping at the first
// Failure, and copies them into the request. The order matters: CheckFilling refuses two different
// chips before SetByteOrders and the request pick one of them, with --fill-to ahead of --chip.
struct RemapOptions {
    WiringOptions Wiring;
    // Exactly one of Output and OutputDir is given, which Remap checks first; an empty path stands
    // for an option not given.
    std::filesystem::path Output;
    std::filesystem::path OutputDir;
    std::vector<std::filesystem::path> Inputs;
    ChipOption Chip;
    ChipOption FillTo;
    ByteOrderOption Order;
    ByteOrderOption OutputOrder;
    // The text as given, empty without --pad, so that CheckFilling can tell an explicit --pad 0xFF
    // from the default and refuse it beside --repeat.
    std::string Pad;
    bool Repeat = false;
    bool Inverse = false;
    bool Strict = false;
    bool AnySize = false;
    bool Verbose = false;
    bool Banks = false;
    InputFormatOptions InputFormat;
    OutputFormatOptions OutputFormat;
};

// The checks of --fill-to, --pad and --repeat that need no image.
void CheckFilling(const RemapOptions& options)
{
    const ChipPinout* fillTo = options.FillTo.Chip();
    if (fillTo == nullptr && options.Repeat)
        throw Failure("--repeat says what fills the rest of a bigger chip, so it needs --fill-to CHIP", ExitUsage);
    if (!options.Pad.empty() && options.Repeat)
        throw Failure("--pad and --repeat both say what fills the rest of the chip; give one of them", ExitUsage);
    if (fillTo != nullptr && options.Inverse)
        throw Failure("--inverse cannot be given with --fill-to: it undoes the remap of a whole chip's image, in "
                      "which the filled bytes cannot be told from the image; undo the whole dump, then keep its "
                      "first bytes",
                      ExitUsage);
    // The pinouts are compared by address, so giving the same chip to both options passes as long
    // as both lead to the same ChipPinout object.
    if (fillTo != nullptr && options.Chip.Chip() != nullptr && options.Chip.Chip() != fillTo)
        throw Failure("--chip names the " + options.Chip.Name() + " and --fill-to the " + options.FillTo.Name()
                          + "; give one chip",
                      ExitUsage);
}

// Throws a usage Failure when the chip of `option`, named `name` ("--chip"),
// has more address lines than the engine remaps: the 27C160 in byte mode,
// and the 27C322.
void CheckAddressLines(const ChipOption& option, const std::string& name)
{
    const ChipPinout* chip = option.Chip();
    // Null means that the option was not given, so there is nothing to check; this lets Remap call
    // the function for both chip options unconditionally.
    if (chip == nullptr || chip->AddressLineCount <= AddressLineLimit)
        return;
    // A lowest line below zero marks byte mode, and the message then blames --byte-mode instead of
    // the chip option. With a lowest line of -1 and 21 lines, the last one named is -1 + 21 - 1 =
    // 19.
    const bool byteMode = chip->LowestAddressLine < 0;
    throw Failure((byteMode ? std::string("--byte-mode") : name + " " + option.Name()) + ": the " + option.Name()
                      + (byteMode ? " in byte mode" : "") + " has " + std::to_string(chip->AddressLineCount)
                      + " address lines, " + AddressLineText(chip->LowestAddressLine) + " to "
                      + AddressLineText(chip->LowestAddressLine + chip->AddressLineCount - 1) + ", and remap takes "
                      + std::to_string(AddressLineLimit),
                  ExitUsage);
}

// The byte orders of a 16-bit chip's remap into `request`: --byte-order,
// which it needs, and --output-byte-order, low byte first unless given.
// Throws a usage Failure for either without a 16-bit chip.
void SetByteOrders(const RemapOptions& options, RemapRequest& request)
{
    // If both are given they are the same chip by now, since CheckFilling has run.
    const ChipPinout* chip = options.FillTo.Chip() ? options.FillTo.Chip() : options.Chip.Chip();
    // Without a named chip the size will choose one later, and that counts here as no 16-bit chip:
    // a 16-bit chip has to be named for its byte orders to be accepted.
    if (chip == nullptr || chip->DataLineCount != WordDataLines) {
        if (options.Order.Order() || options.OutputOrder.Order())
            throw Failure("--byte-order and --output-byte-order say how the words of a 16-bit chip are held, so "
                          "they need --chip or --fill-to with a 16-bit chip",
                          ExitUsage);
        // Both orders in the request keep their defaults, as an 8-bit chip's image has no words to
        // order.
        return;
    }
    request.ImageOrder = options.Order.Required();
    request.ChipOrder = options.OutputOrder.Order().value_or(ByteOrder::Little);
}

void Remap(const RemapOptions& options)
{
    // Equal means both empty or both given, and either is refused. Past this point a non-empty
    // Output means a single image and an empty one means a batch, which the checks below rely on.
    if (options.Output.empty() == options.OutputDir.empty())
        throw Failure(std::string("give either -o OUTPUT for one image or --output-dir DIR for several")
                          + (options.Output.empty() ? "" : ", not both"),
                      ExitUsage);
    if (!options.Output.empty() && options.Inputs.size() != 1)
        throw Failure("-o names one output, but " + std::to_string(options.Inputs.size())
                          + " inputs are given; use --output-dir DIR for several",
                      ExitUsage);
    // This also refuses --banks with --output-dir, as Output is empty then. The format check for
    // --banks further down needs the file name that this guarantees.
    if (options.Banks && (options.Output.empty() || options.Output == "-"))
        throw Failure("--banks names its banks after -o FILE, so it needs -o with a file", ExitUsage);
    const OutputFormats formats = options.OutputFormat.Formats();
    // Applies only when raw bytes are to be written; an output in a load-file format skips it.
    if (!options.Output.empty() && OutputFormatOf(formats, options.Output) == LoadFormat::Binary)
        CheckBinaryOutput(options.Output);
    // The formats returned are dropped: the calls are made so that a Failure over any output name
    // of the batch comes before the first image is read.
    if (!options.OutputDir.empty())
        for (const std::filesystem::path& input : options.Inputs)
            OutputFormatOf(formats, options.OutputDir / input.filename());
    if (options.Banks && OutputFormatOf(formats, options.Output) != LoadFormat::Binary)
        throw Failure("--banks writes raw binary banks, so it takes no --output-format or load-file name", ExitUsage);
    {
        // The wiring file is counted with the images because it may be standard input too, which
        // can be read only once. Its path is appended even when it is empty.
        std::vector<std::filesystem::path> reads = options.Inputs;
        reads.push_back(options.Wiring.File());
        CheckStandardInputOnce(reads);
    }

    CheckFilling(options);
    CheckAddressLines(options.Chip, "--chip");
    CheckAddressLines(options.FillTo, "--fill-to");

    RemapRequest request;
    SetByteOrders(options, request);
    request.Inputs = options.Inputs;
    // Only one of the two is set, since RunRemap takes a set OutputDir as the sign of a batch,
    // whose images are read and remapped a second time as they are written.
    if (!options.Output.empty())
        request.Output = options.Output;
    else
        request.OutputDir = options.OutputDir;
    request.WiringFile = options.Wiring.File();
    request.Stated = options.Wiring.Resolve();
    request.Inverse = options.Inverse;
    request.Strict = options.Strict;
    request.AnySize = options.AnySize;
    // Null when --chip is not given; the chip is then found from each image's size.
    request.Chip = options.Chip.Chip();
    request.FillTo = options.FillTo.Chip();
    // Has to name the same chip that the request prefers, as the messages about filling, size and
    // wiring quote it.
    request.ChipName = request.FillTo ? options.FillTo.Name() : options.Chip.Name();
    // The dereference needs text that ParseNumber accepts with 255 as its upper bound. Without
    // --pad the request keeps its own default.
    if (!options.Pad.empty())
        request.Pad = std::uint8_t(*ParseNumber(options.Pad, 255));
    request.Repeat = options.Repeat;
    request.Verbose = options.Verbose;
    request.Banks = options.Banks;
    // The size limit for reading an input: the chip it goes into, or MaxImageSize when none is
    // named. This comes after Pad and ChipName are set, because both are passed on to the input
    // options below.
    const ChipPinout* limit = request.FillTo ? request.FillTo : request.Chip;
    request.Input = options.InputFormat.For(request.Pad, limit ? std::size_t(limit->Size) : std::size_t(MaxImageSize),
                                            limit ? "the " + request.ChipName : std::string());
    request.Formats = formats;

    RunRemap(request);
}

} // namespace

Command AddRemapCommand(CLI::App& program)
{
    // Shared with the lambda returned at the end, because the options below are bound to these
    // fields and are filled in after this function has returned.
    auto options = std::make_shared<RemapOptions>();
    CLI::App* parser = program.add_subcommand(
        "remap", "Write the image to burn into the board's chip, or with --inverse the image the CPU sees");
    parser->footer("The chip comes from each image's size, from 2048 bytes for the 2716 to 1048576 for the 27C080, "
                   "unless --fill-to puts it into a bigger one. A 16-bit chip is named with --chip or --fill-to, and needs "
                   "--byte-order; its address lines count words. Pins not given keep their native line.");
    options->Wiring.AddTo(*parser);
    AddPathOption(*parser, "-o,--output", options->Output, "Output image, for one INPUT; - writes standard output")
        ->type_name("OUTPUT");
    AddPathOption(*parser, "--output-dir", options->OutputDir,
                  "Folder for the outputs of several INPUTs, each named as its input")
        ->type_name("DIR");
    options->Chip.AddTo(*parser, "--chip", "The chip of every image, checked against its size; without it, the size "
                                           "gives the chip", false);
    // Byte mode is offered for --chip alone; --fill-to has no such switch.
    options->Chip.AddByteModeTo(*parser);
    options->FillTo.AddTo(*parser, "--fill-to",
                          "Put a smaller image into this bigger chip first; the wiring is then this chip's", false);
    options->Order.AddTo(*parser, "--byte-order",
                         "For a 16-bit chip: how the image the CPU sees holds each word, big (high byte first, as a "
                         "68000 stores it) or little");
    options->OutputOrder.AddTo(*parser, "--output-byte-order",
                               "For a 16-bit chip: how the chip's image holds each word; little (low byte at the even "
                               "offset, as programmers expect) unless big is given");
    const std::string padHelp = "The byte for the addresses that a HEX or S-record image gives none for and, with "
                                "--fill-to, for the rest of the chip (default 0xFF, as erased)";
    AddByteOption(*parser, "--pad", options->Pad, padHelp);
    // The flags, in the order that --help lists them.
    const struct {
        const char* Name;
        // A pointer to member, so that the table can name a field without an object. A new flag
        // needs a row here and a field in RemapOptions, and Remap must copy it into the request
        // for it to have an effect.
        bool RemapOptions::*Flag;
        const char* Help;
    } flags[] = {
        {"--repeat", &RemapOptions::Repeat,
         "With --fill-to: fill the rest of the chip with copies of the image, whose size must be a power of two"},
        {"--inverse", &RemapOptions::Inverse,
         "Undo the wiring: from a dump of the board's chip, write the image the CPU sees; needs a one-to-one wiring"},
        {"--strict", &RemapOptions::Strict,
         "Refuse a wiring that is not one-to-one (two pins on one CPU line, or a line on no pin) instead of warning"},
        {"--any-size", &RemapOptions::AnySize,
         "Remap an image whose size is no chip's, as the engine does for such sizes"},
        {"--verbose", &RemapOptions::Verbose,
         "Print each output's size, 16-bit sum, CRC32 and SHA-256 on standard error, one line an output as sum prints "
         "them"},
        {"--banks", &RemapOptions::Banks,
         "Write the output as 512 KiB banks, NAME.bank0.A20=0.A19=0.A18=0.bin and so on beside -o's NAME.bin, to burn "
         "a 42-pin chip through a 40-pin adapter"},
    };
    // Applying the member pointer to the shared options gives the bool itself, by reference, so
    // that the parser sets the field that Remap later reads.
    for (const auto& flag : flags)
        parser->add_flag(flag.Name, (*options).*flag.Flag, flag.Help);
    options->InputFormat.AddTo(*parser, false);
    options->OutputFormat.AddTo(*parser);
    AddPathOption(*parser, "INPUT", options->Inputs,
                  "Input image(s): raw bytes, Intel HEX or S-record; - reads standard input")
        ->required()
        ->type_name("INPUT");
    // Remap runs only when this function is called, after parsing; until then the fields hold just
    // their defaults.
    return {parser, [options] { Remap(*options); }};
}

} // namespace romwire::cli
