// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the program speaks to the user: every message on stderr, each line
// prefixed with the program's name, and the exit status that goes with it.

#include "quoted.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace romwire {
class UserError;
}

namespace romwire::cli {

inline constexpr std::string_view ProgramName = "romwire-cli";

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1, // a check failed or a file could not be read or written
    ExitUsage = 2,   // the command line itself is wrong
};

// Ends the command with `status`; the message, one or more lines, is shown
// as it stands, each line after the program's name.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message, ExitStatus status = ExitFailure)
        : std::runtime_error(message), status_(status)
    {
    }
    ExitStatus Status() const noexcept { return status_; }

private:
    ExitStatus status_;
};

// Writes every line of `message` to stderr as "romwire-cli: <line>".
void PrintMessage(std::string_view message);

// Writes "romwire-cli: warning: <line>" for every line of `message`.
void PrintWarning(std::string_view message);

// The lines as one message, for Failure, PrintMessage and PrintWarning.
std::string JoinLines(const std::vector<std::string>& lines);

// The items as a list in a sentence, `last` ("and", "or") before the last
// one: "X", "X or Y", "X, Y or Z".
std::string Enumeration(const std::vector<std::string>& items, std::string_view last);

// An engine failure as the program words it: `cannot read "x.bin": <reason>`
// for a file that could not be read, `cannot write "x.bin": <reason>` for
// one that could not be written; "the wiring moves the byte at address 1023
// to address 2046, beyond the image's 2046 bytes" for a wiring that does not
// fit its image.
std::string UserErrorText(const UserError& error);

} // namespace romwire::cli
