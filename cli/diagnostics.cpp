#include "diagnostics.h"

#include <iostream>

namespace romwire::cli {

namespace {

void PrintLines(std::string_view prefix, std::string_view message)
{
    while (true) {
        const std::size_t end = message.find('\n');
        std::cerr << ProgramName << ": " << prefix << message.substr(0, end) << '\n';
        if (end == std::string_view::npos || end + 1 == message.size())
            break;
        message.remove_prefix(end + 1);
    }
}

} // namespace

void PrintMessage(std::string_view message) { PrintLines("", message); }

void PrintWarning(std::string_view message) { PrintLines("warning: ", message); }

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

} // namespace romwire::cli
