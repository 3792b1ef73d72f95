// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics.h"

#include "file_reason_text.h"
#include "user_error.h"
#include "wiring_problem_text.h"

#include <iostream>

namespace romwire::cli {

namespace {

// Writes messages to stderr line by line and builds the texts that go into them. Messages travel
// as one string with embedded newlines: JoinLines puts them together, and PrintLines takes them
// apart again so that each line gets the program's name and any prefix.
void PrintLines(std::string_view prefix, std::string_view message)
{
    while (true) {
        const std::size_t end = message.find('\n');
        std::cerr << ProgramName << ": " << prefix << message.substr(0, end) << '\n';
        // A newline at the very end closes the last line and does not start another: "a\n" prints
        // one line, while "a\n\nb" prints three, the middle one with nothing after the prefix. An
        // empty message still prints one line.
        if (end == std::string_view::npos || end + 1 == message.size())
            break;
        message.remove_prefix(end + 1);
    }
}

} // namespace

void PrintMessage(std::string_view message) { PrintLines("", message); }

void PrintWarning(std::string_view message) { PrintLines("warning: ", message); }

std::string UserErrorText(const UserError& error)
{
    // The path and reason are read only for the two file failures, and the move only for a setup
    // that does not fit.
    switch (error.Kind()) {
    case UserError::Failure::LoadFailed:
        return "cannot read " + Quoted(error.Path()) + ": " + FileReasonText(error.Reason());
    case UserError::Failure::WriteFailed:
        return "cannot write " + Quoted(error.Path()) + ": " + FileReasonText(error.Reason());
    case UserError::Failure::SetupDoesNotFit:
        return OutsideMoveText(error.Move());
    case UserError::Failure::NoImage:
        break;
    }
    return "no image is loaded";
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

std::string Enumeration(const std::vector<std::string>& items, std::string_view last)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // The last item is tested before the comma is chosen, so two items give "X or Y" and
            // three give "X, Y or Z". One item stands alone, and an empty list gives an empty
            // string.
            if (i + 1 == items.size()) {
                text += ' ';
                text += last;
                text += ' ';
            } else {
                text += ", ";
            }
        }
        text += items[i];
    }
    return text;
}

} // namespace romwire::cli
