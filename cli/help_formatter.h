// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --help as a terminal shows it: every line within 80 columns, long texts
// wrapped at word boundaries, the option texts lined up in their column.

#include <CLI/CLI.hpp>

#include <string>

namespace romwire::cli {

inline constexpr std::size_t HelpWidth = 80;

class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();

    std::string make_description(const CLI::App* app) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_footer(const CLI::App* app) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
};

// `text` broken into lines of at most `width` characters at its blanks; a
// word longer than the width stands on a line of its own. Existing line
// breaks are kept.
std::string WrapText(const std::string& text, std::size_t width);

} // namespace romwire::cli
