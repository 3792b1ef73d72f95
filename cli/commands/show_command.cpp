// SPDX-License-Identifier: GPL-3.0-or-later
#include "chip_option.h"
#include "command.h"
#include "package_text.h"
#include "standard_streams.h"
#include "wiring_options.h"

#include <memory>

namespace romwire::cli {

namespace {

// Draws a chip's package with its wiring: the parser fills one ShowOptions, and the returned
// action resolves the stated wiring for the chosen chip and writes the text to standard output.
struct ShowOptions {
    WiringOptions Wiring;
    ChipOption Chip;
};

void Show(const ShowOptions& options)
{
    // Dereferenced with no null test, so a chip must have been chosen before Show runs.
    const ChipPinout& chip = *options.Chip.Chip();
    WriteStandardOutput(PackageText(options.Wiring.ResolveFor(&chip, options.Chip.Name()), chip, options.Chip.Name()));
}

} // namespace

Command AddShowCommand(CLI::App& program)
{
    auto options = std::make_shared<ShowOptions>();
    CLI::App* parser = program.add_subcommand(
        "show", "Draw the chip's package with the CPU line wired to each pin, to compare with the board");
    parser->footer("Pins marked * take a CPU line other than their native line. Example: romwire-cli show --chip "
                   "27C040 --wiring board.txt");
    options->Wiring.AddTo(*parser);
    options->Chip.AddTo(*parser, "--chip", "The chip to draw", true);
    options->Chip.AddByteModeTo(*parser);
    // The lambda's copy of the pointer keeps the options alive after this function returns.
    return {parser, [options] { Show(*options); }};
}

} // namespace romwire::cli
