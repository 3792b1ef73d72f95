// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Intel HEX written: the format that assemblers for 8-bit CPUs write and
// EPROM programmers read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace romwire {

// The most data bytes a record can hold.
inline constexpr std::size_t MaxIntelHexRecordSize = 255;

// `image` as Intel HEX, from address 0, `recordSize` (1 to
// MaxIntelHexRecordSize) data bytes a record, lines ending in "\r\n" as the
// format's tools write them: data records and the end record only for up to
// 64 KiB; above, extended linear address records where the upper 16 bits of
// the address change, no record crossing a 64 KiB boundary.
std::string WriteIntelHex(std::span<const std::uint8_t> image, std::size_t recordSize);

} // namespace romwire
