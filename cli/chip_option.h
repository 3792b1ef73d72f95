#pragma once

// --chip PART: one of the four chips by its part number, "27C040" or
// "27c040". Another text is a usage error, reported by the parser.

#include "chip_catalogue.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace romwire::cli {

class ChipOption {
public:
    void AddTo(CLI::App& command, const std::string& help, bool required);

    // The chip given, or none when the option was left out.
    std::optional<ChipProfile> Chip() const;

private:
    std::string partNumber_;
};

} // namespace romwire::cli
