// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A number of bytes as messages say it: "1 byte", "131072 bytes".

#include <cstdint>
#include <string>

namespace romwire {

inline std::string ByteCount(std::uintmax_t bytes)
{
    std::string text = std::to_string(bytes);
    text += bytes == 1 ? " byte" : " bytes";
    return text;
}

} // namespace romwire
