// SPDX-License-Identifier: GPL-3.0-or-later
#include "load_records.h"

#include <cstdio>

namespace romwire::test {

namespace {

// `start`, then `bytes` as upper-case hexadecimal digits, then "\n".
std::string Line(const std::string& start, const std::vector<std::uint8_t>& bytes)
{
    std::string line = start;
    for (std::uint8_t byte : bytes) {
        // Two digits and the terminating zero that snprintf writes.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        line += digits;
    }
    return line + "\n";
}

unsigned Sum(const std::vector<std::uint8_t>& bytes)
{
    unsigned sum = 0;
    for (std::uint8_t byte : bytes)
        sum += byte;
    return sum;
}

} // namespace

std::string HexRecord(unsigned type, unsigned address, const std::vector<std::uint8_t>& data)
{
    // The length field is one byte, so `data` may hold at most 255 bytes. The address goes in high
    // byte first.
    std::vector<std::uint8_t> bytes = {std::uint8_t(data.size()), std::uint8_t(address >> 8), std::uint8_t(address),
                                       std::uint8_t(type)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    // Makes all the record's bytes add up to 0 modulo 256. For the end record 00 00 00 01 the sum
    // is 1, which gives FF; for a sum of 0 the cast turns 0x100 into 00.
    bytes.push_back(std::uint8_t(0x100 - (Sum(bytes) & 0xFF)));
    return Line(":", bytes);
}

std::string SRecordLine(char type, std::uint64_t address, int addressBytes, const std::vector<std::uint8_t>& data)
{
    // The count covers the address, the data and the checksum that follow it, and must itself fit
    // in one byte.
    std::vector<std::uint8_t> bytes = {std::uint8_t(addressBytes + data.size() + 1)};
    // Address bytes go from high to low: with two of them the shifts are 8 and 0.
    for (int shift = 8 * (addressBytes - 1); shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(address >> shift));
    bytes.insert(bytes.end(), data.begin(), data.end());
    // Here the checksum is the complement of the sum's low byte, not its negative as in HexRecord.
    // Bytes 03 00 00 give FC.
    bytes.push_back(std::uint8_t(~Sum(bytes)));
    return Line(std::string{'S', type}, bytes);
}

std::string WithChecksum(const std::string& record, std::uint8_t checksum)
{
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", checksum);
    // The last three characters are the two checksum digits and the line end, so `record` must
    // still end in "\n".
    return record.substr(0, record.size() - 3) + digits + "\n";
}

} // namespace romwire::test
