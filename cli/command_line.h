// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line in the program's own words. CLI11 reads the words, once;
// every usage message comes from its error, worded here, or from the checks
// that AddUsageChecks gives the options, and names the option as the user
// wrote it and says what was expected.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace romwire::cli {

// Gives the options of `program`'s commands the checks that CLI11 does not
// make: a value missing, empty, or taken from the name of the next option; a
// value given to a flag; an empty file name; and "12=A1" given where a file
// belongs (with "did you mean --pin 12=A1?"). They throw Failure (ExitUsage)
// while CLI11 parses `words`, the arguments after the program's name, which
// must outlive the parse. CLI11 2.1.2 keeps neither which name of an option
// was written nor an empty value after '=' (it takes the next word instead),
// so these checks look at the words that name the option.
void AddUsageChecks(CLI::App& program, const std::vector<std::string>& words);

// The command that the parser took, if any.
const CLI::App* ChosenCommand(const CLI::App& program);

// Whether -h or --help is among the words, for the program or its command.
bool HelpAsked(const CLI::App& program);

// What `error`, which CLI11 threw parsing `words` for `program`, says to the
// user: a command that is missing or unknown, an option that the command
// does not have, an option's value missing or empty, an option of one value
// given twice, a required option left out, an unexpected argument, or what
// the option's own check said.
std::string UsageMessage(const CLI::App& program, const CLI::ParseError& error, const std::vector<std::string>& words);

} // namespace romwire::cli
