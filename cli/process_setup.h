// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The process made ready for the commands. On Windows the arguments come
// from the wide command line as UTF-8, the console shows UTF-8 while the
// program runs, and standard input, output and error carry bytes unchanged
// (no CRLF), as on Linux; elsewhere the arguments are taken as they come.

#include <string>
#include <vector>

namespace romwire::cli {

// Sets the process up and gives its arguments, the program's name first,
// as UTF-8 text; `argc` and `argv` are main's.
std::vector<std::string> SetUpProcess(int argc, char** argv);

} // namespace romwire::cli
