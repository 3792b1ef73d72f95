// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How an image file holds the 16-bit words of a 16-bit data bus, as pairs of
// bytes.

namespace romwire {

enum class ByteOrder {
    Big,    // the first byte of a pair is D15..D8, as a 68000 stores it
    Little, // the first byte of a pair is D7..D0
};

} // namespace romwire
