/*
 * Registers the show subcommand and puts its work off: AddShowCommand only sets up the options and
 * returns a callable, which runs Show later. Show takes one resolved wiring through the check for
 * the chip and then to the drawing, so a wiring with errors stops before anything reaches standard
 * output.
 */
#include "chip_option.h"
#include "command.h"
#include "diagnostics.h"
#include "package_text.h"
#include "standard_output.h"
#include "wiring_options.h"
#include "wiring_report.h"

#include <memory>

namespace romwire::cli {

namespace {

struct ShowOptions {
    WiringOptions Wiring;
    ChipOption Chip;
};

void Show(const ShowOptions& options)
{
    const romwire::Wiring wiring = options.Wiring.Resolve();
    const ChipProfile chip = *options.Chip.Chip();
    const WiringReport report = CheckWiringFor(wiring, chip, "", OneToOneRule::Warn);
    if (!report.Errors.empty())
        throw Failure(JoinLines(report.Errors));
    if (!report.Warnings.empty())
        PrintWarning(JoinLines(report.Warnings));
    WriteStandardOutput(PackageText(wiring, chip));
}

} // namespace

Command AddShowCommand(CLI::App& program)
{
    // Shared, because the parser fills this object and the returned callable reads it after this
    // function has returned.
    auto options = std::make_shared<ShowOptions>();
    CLI::App* parser = program.add_subcommand(
        "show", "Draw the 32-pin package with the CPU line wired to each pin, to compare with the board");
    parser->footer("Pins marked * are wired to a CPU line that is not their own. Example: romwire-cli show --chip "
                   "27C040 --wiring board.txt");
    options->Wiring.AddTo(*parser);
    options->Chip.AddTo(*parser, "The chip to draw", true);
    return {parser, [options] { Show(*options); }};
}

} // namespace romwire::cli
