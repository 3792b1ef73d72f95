#include "process_setup.h"

#if defined(_WIN32)
#include "path_text.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

namespace romwire::cli {

#if defined(_WIN32)

std::vector<std::string> SetUpProcess(int argc, char** argv)
{
    // Images go through standard input and output as they are, and messages
    // end their lines with "\n" alone, as on Linux.
    for (std::FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);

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
