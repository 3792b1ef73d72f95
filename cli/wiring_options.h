// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The options that state a wiring, shared by every subcommand that takes
// one: --wiring FILE ("-" for standard input) and any number of --pin
// PIN=LINE, which override the file's line for the same pin.

#include "chip_pinouts.h"
#include "wiring.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace romwire::cli {

class WiringOptions {
public:
    // Adds --wiring and --pin to `command`. A --pin whose text is not
    // PIN=LINE is a usage error, reported by the parser.
    void AddTo(CLI::App& command);

    // The same for one chip of several on a 16-bit bus: --PREFIX-wiring and
    // --PREFIX-pin, whose lines may be D0 to D15; `chip` says which chip in
    // the help ("the low-byte chip").
    void AddTo(CLI::App& command, const std::string& prefix, const std::string& chip);

    // The wiring stated: the file's, then each --pin over it. Throws Failure:
    // exit 1 for a wiring file that cannot be read or parsed (naming the
    // file, the line number and what was expected), exit 2 for a pin given
    // twice with --pin.
    Wiring Resolve() const;

    // The wiring file named with --wiring; empty when none was.
    const std::filesystem::path& File() const { return file_; }

    // The wiring stated, checked for `chip`: what the chip does not allow
    // throws Failure (exit 1) with every error, and a wiring that is not
    // one-to-one on it is warned about. Without a chip (nullptr) only a pin
    // on no package (0, or beyond the largest) is an error, since what a pin
    // carries depends on the chip. Messages name the chip `chipName`, as
    // the user named it.
    Wiring ResolveFor(const ChipPinout* chip, std::string_view chipName) const;

private:
    void AddPins(CLI::App& command, const std::string& help);

    std::filesystem::path file_;
    std::vector<std::string> pins_;
    std::string pinOption_ = "--pin";
};

} // namespace romwire::cli
