// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Records of load files written by hand in the tests, each with its checksum
// worked out here, so that a test can make one wrong on purpose.

#include <cstdint>
#include <string>
#include <vector>

namespace romwire::test {

// An Intel HEX record of `type` for the 16-bit `address`, and "\n".
std::string HexRecord(unsigned type, unsigned address, const std::vector<std::uint8_t>& data);

// The Intel HEX end-of-file record, and "\n".
inline const std::string HexEnd = ":00000001FF\n";

// An S-record of `type` ('0' to '9') for `address` in `addressBytes` bytes,
// and "\n".
std::string SRecordLine(char type, std::uint64_t address, int addressBytes, const std::vector<std::uint8_t>& data);

// `record` (either format) with its checksum replaced by `checksum`.
std::string WithChecksum(const std::string& record, std::uint8_t checksum);

} // namespace romwire::test
