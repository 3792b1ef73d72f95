#include "chip_option.h"
#include "command.h"
#include "standard_streams.h"
#include "wiring_options.h"
#include "wiring_text.h"

#include <memory>

namespace romwire::cli {

namespace {

struct WiringCommandOptions {
    WiringOptions Wiring;
    ChipOption Chip;
};

void WriteWiring(const WiringCommandOptions& options)
{
    WriteStandardOutput(FormatWiringText(options.Wiring.ResolveFor(options.Chip.Chip(), options.Chip.Name())));
}

} // namespace

Command AddWiringCommand(CLI::App& program)
{
    auto options = std::make_shared<WiringCommandOptions>();
    CLI::App* parser = program.add_subcommand(
        "wiring", "Write a wiring file to standard output from --pin options (and --wiring), to keep and share");
    parser->footer("Pins not given keep their native line. Example: romwire-cli wiring --pin 11=A0 --pin 12=A1 > "
                   "board.txt");
    options->Wiring.AddTo(*parser);
    options->Chip.AddTo(*parser, "--chip", "Check the wiring for this chip as well", false);
    return {parser, [options] { WriteWiring(*options); }};
}

} // namespace romwire::cli
