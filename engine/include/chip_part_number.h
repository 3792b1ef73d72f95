#pragma once

// A chip's part number, "27C040", as people write it on boards, in wiring
// notes and on the command line: its display name up to the first blank.

#include "chip_catalogue.h"

#include <optional>
#include <string_view>

namespace romwire {

constexpr std::string_view PartNumber(const ChipProfile& chip)
{
    return chip.DisplayName.substr(0, chip.DisplayName.find(' '));
}

// The profile whose part number is `text`, ignoring the case of letters
// ("27c040" too), or none.
constexpr std::optional<ChipProfile> FindChipByPartNumber(std::string_view text)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const ChipProfile& chip : ChipCatalogue) {
        const std::string_view part = PartNumber(chip);
        if (part.size() != text.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < part.size(); ++i)
            same = same && lower(part[i]) == lower(text[i]);
        if (same)
            return chip;
    }
    return std::nullopt;
}

static_assert(PartNumber(ChipCatalogue[2]) == "27C040");
static_assert(FindChipByPartNumber("27c080").has_value() && !FindChipByPartNumber("27C04").has_value());

} // namespace romwire
