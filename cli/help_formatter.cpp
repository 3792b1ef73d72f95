// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_formatter.h"

#include <sstream>

namespace romwire::cli {

namespace {

// The left column: two blanks, the option and its value's name.
constexpr std::size_t NameColumn = 30;

} // namespace

// The outer stream splits at line breaks and the inner one at blanks, so indentation and runs of
// blanks shrink to one space and a final line break is dropped. With a width of 10, "read the
// image" breaks before "image": "read the" takes 8, and 8 + 1 + 5 is 14.
std::string WrapText(const std::string& text, std::size_t width)
{
    std::string wrapped;
    std::istringstream lines(text);
    std::string line;
    bool firstLine = true;
    while (std::getline(lines, line)) {
        if (!firstLine)
            wrapped += '\n';
        firstLine = false;
        std::istringstream words(line);
        std::string word;
        std::size_t length = 0;
        while (words >> word) {
            // The test for a length above 0 keeps an overlong first word from leaving an empty
            // line before it.
            if (length > 0 && length + 1 + word.size() > width) {
                wrapped += '\n';
                length = 0;
            } else if (length > 0) {
                wrapped += ' ';
                ++length;
            }
            wrapped += word;
            length += word.size();
        }
    }
    return wrapped;
}

// The base class lays out options by this width, so it must be the same NameColumn that the
// wrapping below subtracts.
HelpFormatter::HelpFormatter() { column_width(NameColumn); }

std::string HelpFormatter::make_description(const CLI::App* app) const
{
    const std::string description = CLI::Formatter::make_description(app);
    // WrapText drops the last line break, so it is put back here; an empty description stays empty
    // and adds no blank line.
    return description.empty() ? description : WrapText(description, HelpWidth) + "\n";
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const
{
    // The program's own options come after the command's name too.
    if (!app->get_subcommands({}).empty())
        return "Usage: " + name + " COMMAND [OPTIONS]\n";
    return CLI::Formatter::make_usage(app, std::move(name));
}

std::string HelpFormatter::make_footer(const CLI::App* app) const
{
    const std::string footer = CLI::Formatter::make_footer(app);
    return footer.empty() ? footer : WrapText(footer, HelpWidth) + "\n";
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const
{
    std::stringstream out;
    // The text gets 80 - 30 = 50 columns. It is wrapped before format_help sees it, which indents
    // the lines after each break to NameColumn.
    CLI::detail::format_help(out, sub->get_display_name(true), WrapText(sub->get_description(), HelpWidth - NameColumn),
                             NameColumn);
    return out.str();
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const
{
    return WrapText(CLI::Formatter::make_option_desc(option), HelpWidth - NameColumn);
}

} // namespace romwire::cli
