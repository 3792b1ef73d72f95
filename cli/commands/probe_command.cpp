// SPDX-License-Identifier: GPL-3.0-or-later
#include "binary_output.h"
#include "chip_option.h"
#include "command.h"
#include "diagnostics.h"
#include "output_rules.h"
#include "path_option.h"
#include "probe_image.h"

#include <limits>
#include <memory>
#include <optional>

namespace romwire::cli {

namespace {

// The seed without --seed. Any seed gives a probe that tells every line
// apart; another one only helps a user who wants probes that differ.
constexpr std::uint64_t DefaultSeed = 0;

// Holds what the parser read for WriteProbe. AddProbeCommand binds its options to these fields,
// and they have their values only once parsing is done.
struct ProbeOptions {
    ChipOption Chip;
    std::filesystem::path Output;
    // Kept as text so that ParseSeed alone decides what a seed is. Empty means that --seed was not
    // given.
    std::string Seed;
};

// A decimal seed, 0 to 2^64 - 1. Parsed here rather than by the parser's
// number conversion, which also takes "-1", octal "010" and hexadecimal.
std::optional<std::uint64_t> ParseSeed(const std::string& text)
{
    // digits10 is 19 for 64 bits, so up to 20 characters pass, the length of 18446744073709551615.
    // Leading zeros count towards that length.
    if (text.empty() || text.size() > std::numeric_limits<std::uint64_t>::digits10 + 1)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. With value
        // 1844674407370955161, digit 5 gives a limit of 1844674407370955161 and passes, while
        // digit 6 gives 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

void WriteProbe(const ProbeOptions& options)
{
    CheckBinaryOutput(options.Output);
    options.Chip.RefuseWordWide("probe");
    // The dereference relies on the check that AddProbeCommand puts on --seed, which runs the same
    // ParseSeed on the same text.
    const std::uint64_t seed = options.Seed.empty() ? DefaultSeed : *ParseSeed(options.Seed);
    const std::vector<std::uint8_t> probe = MakeProbeImage(options.Chip.Chip()->AddressLineCount, seed);
    try {
        WriteOutput(options.Output, probe);
    } catch (const Failure& failure) {
        throw Failure(NothingWritten(failure.what(), options.Output));
    }
}

} // namespace

Command AddProbeCommand(CLI::App& program)
{
    // Shared because the parser writes into these fields after this function has returned; the
    // lambda's copy of the pointer keeps them alive until WriteProbe runs.
    auto options = std::make_shared<ProbeOptions>();
    std::string seedHelp = "Seed of the probe's pseudo-random bytes, a decimal number (default ";
    seedHelp += std::to_string(DefaultSeed);
    seedHelp += ')';
    CLI::App* parser = program.add_subcommand(
        "probe", "Write a probe image to burn and read back through the board, so that detect finds the whole wiring");
    parser->footer("The same chip and seed always give the same probe. Example: romwire-cli probe --chip 27C040 -o "
                   "probe.bin");
    options->Chip.AddTo(*parser, "--chip", "The chip the probe is for", true);
    AddPathOption(*parser, "-o,--output", options->Output,
                  "Probe image to write, the chip's size; - writes standard output")
        ->type_name("OUTPUT")
        ->required();
    parser
        ->add_option("--seed", options->Seed, seedHelp)
        ->type_name("N")
        ->check(
            [](const std::string& text) {
                // To CLI11 an empty string from a validator means accepted; other text is the
                // error shown.
                if (ParseSeed(text))
                    return std::string();
                std::string error = "expected a decimal number from 0 to ";
                error += std::to_string(std::numeric_limits<std::uint64_t>::max());
                error += ", found ";
                error += Quoted(text);
                return error;
            },
            "");
    return {parser, [options] { WriteProbe(*options); }};
}

} // namespace romwire::cli
