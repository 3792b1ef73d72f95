#include "ambiguous_groups.h"
#include "byte_count.h"
#include "chip_option.h"
#include "chip_sizes.h"
#include "command.h"
#include "detection_text.h"
#include "diagnostics.h"
#include "image_file.h"
#include "load_file_options.h"
#include "output_rules.h"
#include "path_option.h"
#include "pin_wiring.h"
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
    std::filesystem::path ChipImage;
    std::filesystem::path Output = "-";
    ChipOption Chip;
    bool AnySize = false;
    InputFormatOptions InputFormat;
};

[[noreturn]] void Fail(const DetectOptions& options, const std::vector<std::string>& errors)
{
    throw Failure(NothingWritten(JoinLines(errors), options.Output));
}

// Both images, mapped where the system can: the search and the proof read
// them in place.
struct ImagePair {
    ImageBytes Cpu;
    ImageBytes Chip;
    const ChipPinout* Pinout = &AnySizePinout; // the chip whose pins the wiring names
};

// Reads both images, once, and makes every check that needs no search: both
// images readable, the output writable, images of one size (else both named
// with their sizes), and a size that gives a chip (or --any-size).
ImagePair ReadAndCheck(const DetectOptions& options)
{
    CheckStandardInputOnce(std::array{options.CpuImage, options.ChipImage});
    options.Chip.RefuseWordWide("detect");
    std::vector<std::string> errors;
    ImagePair images;
    const ChipPinout* chip = options.Chip.Chip();
    const ImageInputOptions input = options.InputFormat.For(
        0xFF, chip ? std::size_t(chip->Size) : std::size_t(MaxImageSize), chip ? "the " + options.Chip.Name() : "");
    for (auto [name, image] : {std::pair{&options.CpuImage, &images.Cpu}, std::pair{&options.ChipImage, &images.Chip}}) {
        try {
            *image = MapImageInput(*name, input);
        } catch (const Failure& failure) {
            errors.push_back(failure.what());
        }
    }
    const std::array reads = {ReadFile{options.CpuImage, "CPU image"}, ReadFile{options.ChipImage, "chip image"}};
    if (std::optional<std::string> problem = OutputProblem(options.Output, reads))
        errors.push_back(std::move(*problem));
    // An image that was read is never empty.
    const std::size_t size = images.Cpu.Bytes().size();
    const std::size_t chipSize = images.Chip.Bytes().size();
    const std::string both = InputName(options.CpuImage) + " and " + InputName(options.ChipImage);
    if (size != 0 && chipSize != 0 && size != chipSize)
        errors.push_back(InputName(options.CpuImage) + ", the CPU image, is " + ByteCount(size) + " long and "
                         + InputName(options.ChipImage) + ", the chip image, " + ByteCount(chipSize)
                         + "; a wiring keeps the size, so none can turn one into the other");
    if (size != 0 && size == chipSize) {
        const ChipPinout* bySize = FindPinoutBySize(std::int64_t(size));
        const ChipPinout* named = options.Chip.Chip();
        if (named != nullptr && named != bySize)
            errors.push_back(both + " are " + ByteCount(size) + " long, but the " + options.Chip.Name()
                             + " holds " + ByteCount(std::size_t(named->Size)));
        else if (bySize == nullptr && !options.AnySize)
            errors.push_back(both + " are " + ByteCount(size) + " long, which is no chip's size ("
                             + ChipSizesText() + "); --any-size detects their wiring all the same");
        else if (bySize != nullptr)
            images.Pinout = bySize;
    }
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

void Detect(const DetectOptions& options)
{
    const ImagePair images = ReadAndCheck(options);
    const WiringDetection found = DetectWiring(images.Cpu.Bytes(), images.Chip.Bytes());
    // A wiring that comes back has been confirmed by the engine's own remap
    // of the CPU image.
    if (!found)
        Fail(options, {DetectionFailureText(found.Error())});

    const FittingWiring& detection = *found;
    if (detection.Ambiguous()) {
        std::vector<std::string> warning = AmbiguityNote(
            detection, *images.Pinout,
            "the images cannot tell some lines apart, so the wiring given is one of several that fit");
        warning.push_back("every one of them remaps " + InputName(options.CpuImage) + " into "
                          + InputName(options.ChipImage)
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
    AddPathOption(*parser, "--chip-image", options->ChipImage,
                  "The same image as the chip holds it, such as the one burnt into it; - reads standard input")
        ->type_name("FILE")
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
    return {parser, [options] { Detect(*options); }};
}

} // namespace romwire::cli
