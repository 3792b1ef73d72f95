// SPDX-License-Identifier: GPL-3.0-or-later
#include "chip_option.h"
#include "command.h"
#include "diagnostics.h"
#include "output_rules.h"
#include "path_option.h"
#include "wiring_options.h"
#include "wiring_text.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace romwire::cli {

namespace {

// Registers the `wiring` subcommand and carries it out. Parsing fills one shared options object,
// and the returned action reads it when the command runs. That action checks the output path
// against the file it reads, then resolves the wiring for the chip and formats it, and writes only
// at the end.
struct WiringCommandOptions {
    WiringOptions Wiring;
    ChipOption Chip;
    std::filesystem::path Output = "-";
};

void WriteWiring(const WiringCommandOptions& options)
{
    std::vector<ReadFile> reads;
    // With only --pin options there is no file to read, so the list stays empty for OutputProblem.
    if (!options.Wiring.File().empty())
        reads.push_back({options.Wiring.File(), "wiring file"});
    if (std::optional<std::string> problem = OutputProblem(options.Output, reads))
        throw Failure(NothingWritten(*problem, options.Output));
    // The text is complete before WriteOutput is called, so an exception from resolving the wiring
    // leaves this function before any output starts.
    const std::string text = FormatWiringText(options.Wiring.ResolveFor(options.Chip.Chip(), options.Chip.Name()));
    try {
        WriteOutput(options.Output, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const Failure& failure) {
        throw Failure(NothingWritten(failure.what(), options.Output));
    }
}

} // namespace

Command AddWiringCommand(CLI::App& program)
{
    // The action's copy of this pointer keeps the options alive after this function has returned.
    auto options = std::make_shared<WiringCommandOptions>();
    CLI::App* parser = program.add_subcommand(
        "wiring", "Write a wiring file from --pin options (and --wiring), to keep and share");
    parser->footer("Pins not given keep their native line. Example: romwire-cli wiring --pin 11=A0 --pin 12=A1 > "
                   "board.txt");
    options->Wiring.AddTo(*parser);
    options->Chip.AddTo(*parser, "--chip", "Check the wiring for this chip as well", false);
    options->Chip.AddByteModeTo(*parser);
    AddPathOption(*parser, "-o,--output", options->Output,
                  "Write the wiring file here instead of to standard output (-)")
        ->type_name("OUTPUT");
    return {parser, [options] { WriteWiring(*options); }};
}

} // namespace romwire::cli
