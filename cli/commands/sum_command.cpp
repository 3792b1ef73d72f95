// SPDX-License-Identifier: GPL-3.0-or-later
// sum: the size and sums of each image, one line an image, to compare with
// what the programmer software shows after a burn.

#include "checksum_line.h"
#include "command.h"
#include "diagnostics.h"
#include "image_file.h"
#include "image_sums.h"
#include "load_file_options.h"
#include "path_option.h"
#include "standard_streams.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace romwire::cli {

namespace {

struct SumOptions {
    std::vector<std::filesystem::path> Inputs;
    InputFormatOptions InputFormat;
};

// Prints the line of each input that can be read; then throws Failure
// naming each input that could not be, when any could not.
void Sum(const SumOptions& options)
{
    const std::vector<std::filesystem::path>& inputs = options.Inputs;
    const ImageInputOptions read = options.InputFormat.For(0xFF, std::size_t(MaxImageSize), "");
    CheckStandardInputOnce(inputs);
    std::vector<std::string> errors;
    for (const std::filesystem::path& input : inputs) {
        ImageBytes image;
        try {
            image = MapImageInput(input, read);
        } catch (const Failure& failure) {
            errors.push_back(failure.what());
            continue;
        }
        WriteStandardOutput(ChecksumLine(SumsOf(image.Bytes()), input) + '\n');
    }
    if (!errors.empty())
        throw Failure(JoinLines(errors));
}

} // namespace

Command AddSumCommand(CLI::App& program)
{
    CLI::App* parser = program.add_subcommand(
        "sum", "Print each image's size, 16-bit sum, CRC32 and SHA-256, to compare with what the EPROM programmer shows");
    parser->footer("One line an image: SIZE SUM16 CRC32 SHA256 NAME, the size in decimal and the sums in lower-case "
                   "hex. An image that cannot be read is reported, the others are still summed, and the status is "
                   "then 1.");
    auto options = std::make_shared<SumOptions>();
    AddPathOption(*parser, "INPUT", options->Inputs,
                  "Input image(s): raw bytes, Intel HEX or S-record; - reads standard input")
        ->required()
        ->type_name("INPUT");
    options->InputFormat.AddTo(*parser, true);
    return {parser, [options] { Sum(*options); }};
}

} // namespace romwire::cli
