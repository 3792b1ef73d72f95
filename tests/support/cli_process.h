// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the built romwire-cli as a separate process, as a user's shell would.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace romwire::test {

struct CliRun {
    int Status = -1; // exit status; -1 when the process did not exit normally
    int Signal = 0;  // the signal that ended it, if one did
    bool TimedOut = false;
    std::string Out;
    std::string Err;
};

// How the process is started, beyond its arguments. A file-size limit, an
// address-space limit and another user are POSIX's; on Windows RunCli throws
// for them.
struct CliSetting {
    std::string Stdin;                        // what standard input holds
    std::optional<std::uint64_t> FileSizeLimit; // ulimit -f, in bytes
    std::optional<std::uint64_t> AddressSpaceLimit; // ulimit -v, in bytes
    bool AsOrdinaryUser = false;              // when run as root, as "nobody", for whom permissions count
    std::filesystem::path Program;            // another copy of romwire-cli to run; empty for the built one
    // Files of the run's folder as standard input (`< file`) and output
    // (`1<> file`: opened to read and write, not emptied), in place of
    // Stdin and of the collected Out.
    std::filesystem::path StdinFile;
    std::filesystem::path StdoutFile;
};

CliSetting WithStandardInput(std::string text);
CliSetting FileSizeLimit(std::uint64_t bytes);
// Standard input read from the file `in` and standard output written to the
// file `out`, both of the run's folder; an empty name leaves that stream as
// it is.
CliSetting WithStreamFiles(const std::filesystem::path& in, const std::filesystem::path& out);
// As "nobody", from a copy of the program in `folder`: the build may lie
// in a folder that only its owner may enter.
CliSetting AsOrdinaryUser(const std::filesystem::path& folder);

// Runs romwire-cli with `args` in the folder `folder` and collects its exit
// status and everything it printed. A run that takes more than a minute is
// killed and marked TimedOut, so that a hang fails its test.
CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& folder,
              const CliSetting& setting = {});

// Every line of `err` starts with "romwire-cli: ".
bool AllLinesPrefixed(const std::string& err);

} // namespace romwire::test
