// SPDX-License-Identifier: GPL-3.0-or-later
#include "binary_output.h"

#include "diagnostics.h"
#include "standard_streams.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace romwire::cli {

namespace {

// Keeps image bytes off a terminal: the platform's own call tells whether stdout is one, and
// CheckBinaryOutput turns that into a usage Failure.
bool StandardOutputIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

} // namespace

void CheckBinaryOutput(const std::filesystem::path& output)
{
    // The path is tested first, so a named file passes whatever standard output is.
    if (IsStandardStream(output) && StandardOutputIsTerminal())
        throw Failure("-o - writes the image's bytes to standard output, which is a terminal here; give -o FILE, or "
                      "send standard output into a pipe or a file",
                      ExitUsage);
}

} // namespace romwire::cli
