// SPDX-License-Identifier: GPL-3.0-or-later
// romwire-cli: the remap engine from the shell, for many images at once and
// for wirings kept in files.

#include "process_setup.h"
#include "program.h"

#include <csignal>

int main(int argc, char** argv)
{
#if defined(SIGXFSZ)
    // Past the file-size limit a write then fails with "file too large",
    // which is reported, rather than killing the program half-way.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return romwire::cli::Run(romwire::cli::SetUpProcess(argc, argv));
}
