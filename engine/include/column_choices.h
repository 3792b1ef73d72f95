#pragma once

// Which CPU line each column of the working tables holds: the whole effect
// of the pin reassignments since an image was loaded, as a wiring in the
// engine's own terms.

#include "pin_map.h"

#include <array>
#include <cstddef>

namespace romwire {

struct ColumnChoices {
    // Column j of RemappedAddressBits holds column Address[j] of AddressBits:
    // the CPU address line that reaches the pin of native address line j.
    std::array<int, AddressLineLimit> Address;
    // Column j of RemappedDataBits holds column Data[j] of DataBits.
    std::array<int, DataLineLimit> Data;

    friend constexpr bool operator==(const ColumnChoices&, const ColumnChoices&) = default;
};

// The chip's own wiring, as the working tables hold it right after a load:
// every column holds the CPU line of its own number.
constexpr ColumnChoices UnchangedColumns()
{
    ColumnChoices choices{};
    for (std::size_t j = 0; j < choices.Address.size(); ++j)
        choices.Address[j] = static_cast<int>(j);
    for (std::size_t j = 0; j < choices.Data.size(); ++j)
        choices.Data[j] = static_cast<int>(j);
    return choices;
}

} // namespace romwire
