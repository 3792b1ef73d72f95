// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_setup.h"

#if defined(_WIN32)
#include "path_text.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

namespace romwire::cli {

#if defined(_WIN32)

namespace {

// The console's output code page before the program set it, given back on
// exit so that the user's console is left as it was.
UINT consoleOutputPage = 0;

void RestoreConsoleOutputPage() { ::SetConsoleOutputCP(consoleOutputPage); }

} // namespace

std::vector<std::string> SetUpProcess(int argc, char** argv)
{
    // Images go through standard input and output as they are, and messages
    // end their lines with "\n" alone, as on Linux.
    for (std::FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
    consoleOutputPage = ::GetConsoleOutputCP();
    if (consoleOutputPage != 0 && consoleOutputPage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
        std::atexit(RestoreConsoleOutputPage);

    // main's argv is in the ANSI code page, which cannot hold every name.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

#else

std::vector<std::string> SetUpProcess(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

#endif

} // namespace romwire::cli
