#pragma once

// Runs the built romwire-cli as a separate process, as a user's shell would.

#include "process_run.h"

#include <filesystem>
#include <string>
#include <vector>

namespace romwire::test {

using CliRun = ProcessRun;

// Runs romwire-cli with `args` in the folder `folder`, with no standard
// input, and collects its exit status and everything it printed.
inline CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& folder)
{
    return RunProgram(ROMWIRE_CLI_PATH, args, folder);
}

// Every line of `err` starts with "romwire-cli: ".
bool AllLinesPrefixed(const std::string& err);

} // namespace romwire::test
