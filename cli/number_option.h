// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Options that take a number: decimal, or hexadecimal after "0x".

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace romwire::cli {

// `text` as a number from 0 to `max`: decimal digits, or hexadecimal ones
// after "0x" or "0X". None for anything else.
std::optional<std::uint64_t> ParseNumber(const std::string& text, std::uint64_t max);

// Adds the option `name` to `command`, which takes a byte, 0 to 255 or 0x00
// to 0xFF, as text into `into`; ParseNumber(into, 255) then gives it.
CLI::Option* AddByteOption(CLI::App& command, const std::string& name, std::string& into, const std::string& help);

} // namespace romwire::cli
