// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --byte-order big|little (and --output-byte-order): how an image holds the
// words of a 16-bit bus. No order is assumed: a 16-bit command without one
// is a usage error that names both, as a wrong guess swaps every byte pair.

#include "byte_order.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace romwire::cli {

class ByteOrderOption {
public:
    // Adds the option `name` ("--byte-order") to `command`; another value than
    // "big" or "little" is a usage error, reported by the parser.
    void AddTo(CLI::App& command, const std::string& name, const std::string& help);

    // The order given, or none when the option was left out.
    std::optional<ByteOrder> Order() const;

    // The order given; throws Failure (ExitUsage) naming the option and both
    // orders when it was left out.
    ByteOrder Required() const;

private:
    std::string name_;
    std::string text_;
};

} // namespace romwire::cli
