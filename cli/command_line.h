#pragma once

// The command line checked in the program's own words before CLI11 reads
// it: CLI11 splits the arguments and prints the help, but every usage
// message is the program's, names the option, and says what was expected.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace romwire::cli {

// What is wrong with the arguments, and the parser of the command that they
// were given to, for the hint that follows the message; none before the
// command is known.
struct UsageProblem {
    std::string Message;
    const CLI::App* Command = nullptr;
};

// Checks `args`, the arguments after the program's name, against `program`
// and its commands: a command that is missing or unknown, an option that the
// command does not have, an option's value missing or empty, a value given
// to a flag, an option of one value given twice, a required option left out,
// an empty or unexpected argument, and "12=A1" given where a file belongs
// (with "did you mean --pin 12=A1?"). None when CLI11 can read them as they
// are; -h, --help and --version are left to it.
std::optional<UsageProblem> CheckArguments(const CLI::App& program, const std::vector<std::string>& args);

} // namespace romwire::cli
