// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_options.h"

#include "diagnostics.h"
#include "path_option.h"
#include "standard_streams.h"
#include "user_error.h"
#include "wiring_file.h"
#include "wiring_problem_text.h"
#include "wiring_report.h"
#include "wiring_text.h"

#include <map>

namespace romwire::cli {

// Collects a wiring from the command line and builds it in two layers, the file first and the pin
// options over it. AddTo binds the parser to file_ and pins_, so Resolve and ResolveFor give the
// user's wiring only after parsing. Resolve merges the layers, and ResolveFor adds the checks for
// a chip. Trouble with the file's text or the wiring becomes a Failure for the command to report.
void WiringOptions::AddTo(CLI::App& command)
{
    AddPathOption(command, "--wiring", file_,
                  "Wiring file: one PIN=LINE a line, # comments; - reads standard input")
        ->type_name("FILE");
    AddPins(command, "CPU line LINE (A0..A19, D0..D15; ~LINE: inverted) reaches package pin PIN; repeatable, "
                     "overrides the same pin in the wiring file");
}

void WiringOptions::AddTo(CLI::App& command, const std::string& prefix, const std::string& chip)
{
    // Set before AddPins, which registers the option under this name; Resolve also quotes it when
    // a pin is given twice.
    pinOption_ = "--" + prefix + "-pin";
    AddPathOption(command, "--" + prefix + "-wiring", file_,
                  "Wiring file of " + chip + ": one PIN=LINE a line, # comments; - reads standard input")
        ->type_name("FILE");
    AddPins(command, "CPU line LINE (A0..A19, D0..D15) reaches package pin PIN of " + chip
                         + "; repeatable, overrides the same pin in its wiring file");
}

void WiringOptions::AddPins(CLI::App& command, const std::string& help)
{
    // Each use takes one value and TakeAll keeps them all, so --pin 11=A0 --pin 12=A1 leaves two
    // texts in pins_.
    command.add_option(pinOption_, pins_, help)
        ->type_name("PIN=LINE")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(
            [](const std::string& text) {
                // Parsed here only to test the text: an empty string tells the parser to accept
                // it, any other is the error shown. The result is dropped, and Resolve parses the
                // text again.
                try {
                    ParsePinAssignment(text);
                    return std::string();
                } catch (const WiringTextError& error) {
                    return WiringTextErrorText(error);
                }
            },
            "");
}

Wiring WiringOptions::Resolve() const
{
    // With neither a file nor pin options, this default wiring is what the caller gets.
    Wiring wiring;
    if (IsStandardStream(file_)) {
        const std::vector<std::uint8_t> text = ReadStandardInput(MaxWiringFileSize, FileKind::WiringFile);
        try {
            wiring = ParseWiringText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), "");
        } catch (const WiringTextError& error) {
            throw Failure(WiringTextErrorText(error));
        }
    } else if (!file_.empty()) {
        try {
            wiring = ReadWiringFile(file_);
        } catch (const UserError& error) {
            throw Failure(UserErrorText(error));
        } catch (const WiringTextError& error) {
            throw Failure(WiringTextErrorText(error));
        }
    }
    // Keeps each pin's text as typed, so that the message can quote both uses.
    std::map<int, std::string> given;
    for (const std::string& text : pins_) {
        const PinAssignment assignment = ParsePinAssignment(text);
        // emplace leaves an existing entry alone. For 11=A0 followed by 11=A1 the second call
        // gives first == false, with earlier still holding 11=A0. Repeating the very same text is
        // refused as well.
        const auto [earlier, first] = given.emplace(assignment.Pin, text);
        if (!first)
            throw Failure("pin " + std::to_string(assignment.Pin) + " is given twice with " + pinOption_ + ", as "
                              + earlier->second + " and " + text,
                          ExitUsage);
        // Comes after the file has been read, so this line replaces the file's for the same pin.
        wiring.Connect(assignment.Pin, assignment.Line);
    }
    return wiring;
}

Wiring WiringOptions::ResolveFor(const ChipPinout* chip, std::string_view chipName) const
{
    Wiring wiring = Resolve();
    if (chip == nullptr) {
        // Gathered over all stated pins before throwing, so the user sees every bad pin at once.
        std::vector<std::string> errors;
        for (const auto& [pin, line] : wiring.StatedPins())
            if (pin < 1 || pin > MaxPackagePins)
                errors.push_back("pin " + std::to_string(pin) + " is on no chip: the largest package has pins 1 to "
                                 + std::to_string(MaxPackagePins));
        if (!errors.empty())
            throw Failure(JoinLines(errors));
        return wiring;
    }
    const WiringReport report = CheckWiringFor(wiring, *chip, chipName, "", OneToOneRule::Warn);
    if (!report.Errors.empty())
        throw Failure(JoinLines(report.Errors));
    if (!report.Warnings.empty())
        PrintWarning(JoinLines(report.Warnings));
    return wiring;
}

} // namespace romwire::cli
