// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// romwire-cli as a whole: its commands, its --help and --version, and how
// every failure reaches the user.

#include <string>
#include <vector>

namespace romwire::cli {

// Runs the command that `arguments`, the program's name first, ask for:
// messages go to stderr, and the result is the process's exit status.
int Run(std::vector<std::string> arguments);

} // namespace romwire::cli
