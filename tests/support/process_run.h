#pragma once

// Runs a built program as a separate process, as a user's shell would.

#include <filesystem>
#include <string>
#include <vector>

namespace romwire::test {

struct ProcessRun {
    int Status = -1; // exit status; -1 when the process did not exit normally
    std::string Out;
    std::string Err;
};

// Runs `program` with `args` in the folder `folder`, with no standard input,
// and collects its exit status and everything it printed.
ProcessRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder);

} // namespace romwire::test
