#pragma once

// Runs the built romwire-cli as a separate process, as a user's shell would.

#include <filesystem>
#include <string>
#include <vector>

namespace romwire::test {

struct CliRun {
    int Status = -1; // exit status; -1 when the process did not exit normally
    std::string Out;
    std::string Err;
};

// Runs romwire-cli with `args` in the folder `folder`, with no standard
// input, and collects its exit status and everything it printed.
CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& folder);

// Every line of `err` starts with "romwire-cli: ".
bool AllLinesPrefixed(const std::string& err);

} // namespace romwire::test
