// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Options whose values name files or folders. The parser hands over UTF-8
// text, and each value becomes a path from it, so that a name keeps every
// character on Windows too, where a path made from narrow text would go
// through the ANSI code page.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace romwire::cli {

// Adds the option `name` to `command`; its value, once parsed, is in `into`.
CLI::Option* AddPathOption(CLI::App& command, const std::string& name, std::filesystem::path& into,
                           const std::string& help);

// The same for an option or positional that takes any number of names.
CLI::Option* AddPathOption(CLI::App& command, const std::string& name, std::vector<std::filesystem::path>& into,
                           const std::string& help);

} // namespace romwire::cli
