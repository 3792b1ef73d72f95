// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Motorola S-record written: the format of Motorola's tools and of many
// EPROM programmers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace romwire {

// The most data bytes a record can hold in every address width.
inline constexpr std::size_t MaxSRecordSize = 250;

// `image` as S-records from address 0, `recordSize` (1 to MaxSRecordSize)
// data bytes a record, lines ending in "\r\n": a header record (S0), data
// records of the smallest address width that reaches the image's last byte
// (S1, S2 or S3) and the end record of that width (S9, S8 or S7), with start
// address 0.
std::string WriteSRecord(std::span<const std::uint8_t> image, std::size_t recordSize);

} // namespace romwire
