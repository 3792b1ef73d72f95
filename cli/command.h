// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A subcommand of the program. Each one adds its own parser to the program's
// and hands back what to run when the user chose it; the program's list of
// them is in program.cpp, so a new subcommand is one file, its Add function
// below, and one entry each in program.cpp and CMakeLists.txt.

#include <CLI/CLI.hpp>

#include <functional>

namespace romwire::cli {

struct Command {
    CLI::App* Parser;          // the subcommand's parser, owned by the program's
    std::function<void()> Run; // does the work; reports failure by throwing Failure
};

using AddCommand = Command (*)(CLI::App& program);

Command AddRemapCommand(CLI::App& program);
Command AddWiringCommand(CLI::App& program);
Command AddShowCommand(CLI::App& program);
Command AddDetectCommand(CLI::App& program);
Command AddProbeCommand(CLI::App& program);
Command AddSumCommand(CLI::App& program);
Command AddSplitCommand(CLI::App& program);
Command AddMergeCommand(CLI::App& program);

} // namespace romwire::cli
