#include "diagnostics.h"

#include "path_text.h"
#include "remap_error.h"

#include <cctype>
#include <cstring>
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

std::string SystemReason(int error)
{
    std::string text = std::strerror(error);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string FileFailureText(const RemapError& error)
{
    std::string text;
    switch (error.kind()) {
    case RemapError::Kind::LoadFailed:
        text = "cannot read \"";
        break;
    case RemapError::Kind::WriteFailed:
        text = "cannot write \"";
        break;
    case RemapError::Kind::NoImage:
    case RemapError::Kind::SetupDoesNotFit:
        return error.what();
    }
    text += PathToUtf8(error.Path());
    text += "\": ";
    text += error.Reason();
    return text;
}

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
