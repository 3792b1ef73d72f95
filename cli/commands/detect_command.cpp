// SPDX-License-Identifier: GPL-3.0-or-later
#include "ambiguous_groups.h"
#include "byte_count.h"
#include "chip_option.h"
#include "chip_sizes.h"
#include "command.h"
#include "detection_text.h"
#include "diagnostics.h"
#include "dump_text.h"
#include "image_file.h"
#include "load_file_options.h"
#include "output_rules.h"
#include "path_option.h"
#include "pin_wiring.h"
#include "real_dumps.h"
#include "standard_streams.h"
#include "wiring_detection.h"
#include "wiring_text.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace romwire::cli {

namespace {

struct DetectOptions {
    std::filesystem::path CpuImage;
    std::vector<std::filesystem::path> ChipImages;
    std::filesystem::path Output = "-";
    ChipOption Chip;
    bool AnySize = false;
    InputFormatOptions InputFormat;
    std::string Tolerate;
    std::filesystem::path Mismatches;
};

// A tolerance small enough to be tried whenever no wiring fits exactly.
constexpr std::size_t AdvisedTolerance = 16;

[[noreturn]] void Fail(const DetectOptions& options, const std::vector<std::string>& errors)
{
    throw Failure(NothingWritten(JoinLines(errors), options.Output));
}

// Both images, mapped where the system can: the search and the proof read
// them in place. Several reads of the chip are merged into one.
struct ImagePair {
    ImageBytes Cpu;
    std::vector<ImageBytes> Chips;
    std::vector<std::uint8_t> Merged;
    const ChipPinout* Pinout = &AnySizePinout; // the chip whose pins the wiring names

    std::span<const std::uint8_t> Chip() const { return Chips.size() == 1 ? Chips.front().Bytes() : Merged; }
};

// The files that detect reads, for the outputs to be checked against.
std::vector<ReadFile> ReadsOf(const DetectOptions& options)
{
    std::vector<ReadFile> reads = {ReadFile{options.CpuImage, "CPU image"}};
    for (const std::filesystem::path& chip : options.ChipImages)
        reads.push_back(ReadFile{chip, "chip image"});
    return reads;
}

// The check of a size that needs no search: a chip that has it, or the
// named chip's, or --any-size.
void CheckSize(const DetectOptions& options, std::size_t size, ImagePair& images, std::vector<std::string>& errors)
{
    const std::string both = InputName(options.CpuImage) + " and " + InputName(options.ChipImages.front());
    const ChipPinout* bySize = FindPinoutBySize(std::int64_t(size));
    const ChipPinout* named = options.Chip.Chip();
    if (named != nullptr && named != bySize)
        errors.push_back(both + " are " + ByteCount(size) + " long, but the " + options.Chip.Name() + " holds "
                         + ByteCount(std::size_t(named->Size)));
    else if (bySize == nullptr && !options.AnySize)
        errors.push_back(both + " are " + ByteCount(size) + " long, which is no chip's size (" + ChipSizesText()
                         + "); --any-size detects their wiring all the same");
    else if (bySize != nullptr)
        images.Pinout = bySize;
}

// Reads the images, once, and makes every check that needs no search: the
// images readable, the outputs writable, images of one size (else each
// other one named with its size), and a size that gives a chip (or
// --any-size).
ImagePair ReadAndCheck(const DetectOptions& options)
{
    std::vector<std::filesystem::path> inputs = {options.CpuImage};
    inputs.insert(inputs.end(), options.ChipImages.begin(), options.ChipImages.end());
    CheckStandardInputOnce(inputs);
    options.Chip.RefuseWordWide("detect");
    std::vector<std::string> errors;
    ImagePair images;
    images.Chips.resize(options.ChipImages.size());
    const ChipPinout* chip = options.Chip.Chip();
    const ImageInputOptions input = options.InputFormat.For(
        0xFF, chip ? std::size_t(chip->Size) : std::size_t(MaxImageSize), chip ? "the " + options.Chip.Name() : "");
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        try {
            (k == 0 ? images.Cpu : images.Chips[k - 1]) = MapImageInput(inputs[k], input);
        } catch (const Failure& failure) {
            errors.push_back(failure.what());
        }
    }
    const std::vector<ReadFile> reads = ReadsOf(options);
    for (const std::filesystem::path* output : {&options.Output, &options.Mismatches})
        if (!output->empty())
            if (std::optional<std::string> problem = OutputProblem(*output, reads))
                errors.push_back(std::move(*problem));
    // An image that was read is never empty.
    const std::size_t size = images.Cpu.Bytes().size();
    bool sameSize = size != 0;
    for (std::size_t k = 0; k < images.Chips.size(); ++k) {
        const std::size_t chipSize = images.Chips[k].Bytes().size();
        if (size != 0 && chipSize != 0 && size != chipSize)
            errors.push_back(InputName(options.CpuImage) + ", the CPU image, is " + ByteCount(size) + " long and "
                             + InputName(options.ChipImages[k]) + ", the chip image, " + ByteCount(chipSize)
                             + "; a wiring keeps the size, so none can turn one into the other");
        sameSize = sameSize && chipSize == size;
    }
    if (sameSize)
        CheckSize(options, size, images, errors);
    if (!errors.empty())
        Fail(options, errors);
    return images;
}

// `heading`, then the groups of lines that make the wiring one of several,
// for the warning and, behind '#', for the wiring file.
std::vector<std::string> AmbiguityNote(const FittingWiring& detection, const ChipPinout& chip,
                                       const std::string& heading)
{
    std::vector<std::string> note = {heading + ": the lines of each group below can change places among their pins"};
    for (const std::string& group : AmbiguousGroupLines(detection, chip))
        note.push_back("  " + group);
    if (detection.GroupsMayBeCoarse)
        note.push_back("the images are too regular for every pair of lines to be told apart in reasonable time, so "
                       "a group may also hold lines that cannot change places");
    return note;
}

// The wiring file: FormatWiringText's heading line, the note behind '#' when
// the wiring is one of several, then the pins.
std::string WiringFile(const FittingWiring& detection, const ChipPinout& chip)
{
    const std::string text = FormatWiringText(PinWiring(detection.Wiring, chip));
    if (!detection.Ambiguous())
        return text;
    const std::size_t body = text.find('\n') + 1;
    std::string file = text.substr(0, body);
    for (const std::string& line :
         AmbiguityNote(detection, chip, "this wiring is one of several that fit the images it was detected from")) {
        file += "# ";
        file += line;
        file += '\n';
    }
    file += text.substr(body);
    return file;
}

// The tolerance of --tolerate, a count of bytes or a percentage of the
// chip image, as bytes of an image of `size`; throws a usage Failure for
// anything else, so that a call with size 0 checks the text alone.
std::size_t ToleranceOf(const std::string& text, std::size_t size)
{
    const bool percent = text.ends_with('%');
    const std::string number = percent ? text.substr(0, text.size() - 1) : text;
    const bool digitsOnly = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
    const bool decimal = percent && !number.empty() && number.find_first_not_of("0123456789.") == std::string::npos
                         && number.find('.') == number.rfind('.') && number != ".";
    if (!(digitsOnly || decimal) || number.size() > 9)
        throw Failure("--tolerate takes a number of bytes, such as 16, or a percentage of the chip image, such as "
                      "0.1%; \"" + text + "\" is neither",
                      ExitUsage);
    if (!percent)
        return std::size_t(std::stoul(number));
    const double share = std::stod(number);
    if (share > 100)
        throw Failure("--tolerate takes a percentage up to 100%; \"" + text + "\" is more", ExitUsage);
    return std::size_t(share / 100 * double(size));
}

// The bytes that the wiring leaves unexplained: warned about, and all of
// them in the --mismatches file when one is asked for.
void ReportMismatches(const DetectOptions& options, std::span<const ByteMismatch> mismatches)
{
    if (!options.Mismatches.empty()) {
        std::string list;
        for (const ByteMismatch& mismatch : mismatches)
            list += MismatchLine(mismatch) + "\n";
        try {
            WriteOutput(options.Mismatches,
                        std::span(reinterpret_cast<const std::uint8_t*>(list.data()), list.size()));
        } catch (const Failure& failure) {
            Fail(options, {failure.what()});
        }
    }
    const std::vector<std::string> warning =
        MismatchWarning(mismatches, options.Mismatches.empty() ? "" : InputName(options.Mismatches));
    if (!warning.empty())
        PrintWarning(JoinLines(warning));
}

// Why no wiring fits, and then what else can be said of the images: that
// one fits within a few bytes, or which lines are faulty.
[[noreturn]] void FailToDetect(const DetectOptions& options, const ImagePair& images, const DetectionFailure& failure)
{
    std::vector<std::string> lines = {DetectionFailureText(failure)};
    const auto* search = std::get_if<SearchFailure>(&failure);
    if (search != nullptr && *search != SearchFailure::LimitReached) {
        const ToleratedDetection near = DetectWiringWithin(images.Cpu.Bytes(), images.Chip(), AdvisedTolerance);
        if (near)
            lines.push_back(TolerateAdvice(near->Mismatches.size()));
        else
            for (const std::string& line :
                 LineFaultLines(FindLineFaults(images.Cpu.Bytes(), images.Chip()), *images.Pinout))
                lines.push_back(line);
    }
    Fail(options, lines);
}

void Detect(const DetectOptions& options)
{
    if (!options.Mismatches.empty() && options.Tolerate.empty())
        throw Failure("--mismatches lists the bytes that --tolerate lets a wiring leave unexplained, so it needs "
                      "--tolerate", ExitUsage);
    if (!options.Tolerate.empty())
        ToleranceOf(options.Tolerate, 0);
    ImagePair images = ReadAndCheck(options);
    if (images.Chips.size() > 1) {
        std::vector<std::span<const std::uint8_t>> reads;
        for (const ImageBytes& chip : images.Chips)
            reads.push_back(chip.Bytes());
        MergedReads merged = MergeReads(reads);
        const std::vector<std::string> warning = UnstableWarning(merged, reads);
        if (!warning.empty())
            PrintWarning(JoinLines(warning));
        images.Merged = std::move(merged.Bytes);
    }
    FittingWiring detection;
    if (!options.Tolerate.empty()) {
        const std::size_t tolerance = ToleranceOf(options.Tolerate, images.Chip().size());
        ToleratedDetection found = DetectWiringWithin(images.Cpu.Bytes(), images.Chip(), tolerance);
        if (!found)
            Fail(options, {ToleranceFailureText(found.Error(), *images.Pinout)});
        ReportMismatches(options, found->Mismatches);
        detection.Wiring = found->Wiring;
    } else {
        WiringDetection found = DetectWiring(images.Cpu.Bytes(), images.Chip());
        // A wiring that comes back has been confirmed by the engine's own
        // remap of the CPU image.
        if (!found)
            FailToDetect(options, images, found.Error());
        detection = std::move(found).Value();
    }

    if (detection.Ambiguous()) {
        std::vector<std::string> warning = AmbiguityNote(
            detection, *images.Pinout,
            "the images cannot tell some lines apart, so the wiring given is one of several that fit");
        warning.push_back("every one of them remaps " + InputName(options.CpuImage) + " into "
                          + InputName(options.ChipImages.front())
                          + ", but another image may need the board's own wiring; detect from a probe image "
                            "(romwire-cli probe) to tell these lines apart");
        PrintWarning(JoinLines(warning));
    }

    const std::string file = WiringFile(detection, *images.Pinout);
    try {
        WriteOutput(options.Output, std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    } catch (const Failure& failure) {
        Fail(options, {failure.what()});
    }
}

} // namespace

Command AddDetectCommand(CLI::App& program)
{
    auto options = std::make_shared<DetectOptions>();
    CLI::App* parser = program.add_subcommand(
        "detect", "Work out the board's wiring from an image and the same image as the chip holds it, and write it as "
                  "a wiring file");
    parser->footer("Remapping the CPU image with the wiring written gives the chip image. Where the images cannot "
                   "tell some lines apart, one wiring that fits is written, marked, and the exit status is still 0. "
                   "Example: romwire-cli detect --cpu-image readback.bin --chip-image probe.bin -o board.txt");
    AddPathOption(*parser, "--cpu-image", options->CpuImage,
                  "The image as the CPU sees it, such as one read back through the board; - reads standard "
                  "input")
        ->type_name("FILE")
        ->required();
    AddPathOption(*parser, "--chip-image", options->ChipImages,
                  "The same image as the chip holds it, such as the one burnt into it; - reads standard input. "
                  "Given more than once, for several reads of one chip, each bit is taken as most reads give it")
        ->type_name("FILE")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->required();
    AddPathOption(*parser, "-o,--output", options->Output,
                  "Write the wiring file here instead of to standard output (-)")
        ->type_name("OUTPUT");
    options->Chip.AddTo(*parser, "--chip", "The chip the images are for, checked against their size; without it, the "
                                           "size gives the chip", false);
    parser->add_flag("--any-size", options->AnySize,
                     "Detect from images whose size is no chip's (a power of two up to 1048576 bytes), for use with "
                     "remap --any-size");
    options->InputFormat.AddTo(*parser, true);
    parser->add_option("--tolerate", options->Tolerate,
                       "Accept the one wiring under which at most N bytes of the chip image differ, or P percent of "
                       "them, such as 0.1%, and list those bytes")
        ->type_name("N|P%");
    AddPathOption(*parser, "--mismatches", options->Mismatches,
                  "With --tolerate, write every byte that the wiring leaves unexplained to this file, one "
                  "\"0xADDRESS expected 0xEE read 0xRR\" a line")
        ->type_name("FILE");
    return {parser, [options] { Detect(*options); }};
}

} // namespace romwire::cli
