#include "chip_option.h"
#include "command.h"
#include "diagnostics.h"
#include "standard_output.h"
#include "wiring_options.h"
#include "wiring_report.h"
#include "wiring_text.h"

#include <memory>

namespace romwire::cli {

namespace {

struct WiringCommandOptions {
    WiringOptions Wiring;
    ChipOption Chip;
};

// Without a chip only what no chip allows is an error; whether the wiring is
// one-to-one depends on the chip, so it is checked only with one.
void WriteWiring(const WiringCommandOptions& options)
{
    const romwire::Wiring wiring = options.Wiring.Resolve();
    const std::optional<ChipProfile> chip = options.Chip.Chip();
    const WiringReport report = CheckWiringFor(wiring, chip, "", OneToOneRule::Warn);
    if (!report.Errors.empty())
        throw Failure(JoinLines(report.Errors));
    if (chip && !report.Warnings.empty())
        PrintWarning(JoinLines(report.Warnings));
    WriteStandardOutput(FormatWiringText(wiring));
}

} // namespace

Command AddWiringCommand(CLI::App& program)
{
    auto options = std::make_shared<WiringCommandOptions>();
    CLI::App* parser = program.add_subcommand(
        "wiring", "Write a wiring file to standard output from --pin options (and --wiring), to keep and share");
    parser->footer("Pins not given keep their own line. Example: romwire-cli wiring --pin 11=A0 --pin 12=A1 > "
                   "board.txt");
    options->Wiring.AddTo(*parser);
    options->Chip.AddTo(*parser, "Check the wiring for this chip as well", false);
    return {parser, [options] { WriteWiring(*options); }};
}

} // namespace romwire::cli
