// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Load files: images given as records of addressed bytes (Intel HEX,
// Motorola S-record) rather than raw bytes. What a reading finds wrong is a
// value naming the line and the facts; the front ends word it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace romwire {

enum class LoadFormat { Binary, IntelHex, SRecord };

// Why a load file cannot be read, and where.
struct LoadProblem {
    enum class Kind {
        Checksum,        // Found: the record's checksum; Expected: the one its bytes give
        NoRecordStart,   // the line does not start as a record of the format does
        NotHexDigit,     // Column: a character (1-based) that is no hexadecimal digit
        OddDigits,       // an odd number of hexadecimal digits, so no whole bytes
        WrongLength,     // Expected: the bytes the record's count gives; Found: those on the line
        UnknownType,     // Found: the record type, none of the format's
        WrongFieldSize,  // Found: the data bytes of a record of type Type, which takes Expected
        WrongCount,      // Found: the count an S5 or S6 record gives; Expected: the data records before it
        PastEnd,         // Address: the record's last byte's address, at or past Offset + Limit
        BelowOffset,     // Address: the record's first address, below Offset
        Conflict,        // Address: a byte that Found and, at OtherLine, Expected give differently
        LowestNotZero,   // Address: the lowest address, with no offset given
        NoEndRecord,     // an Intel HEX file ends (Line: past its last line) with no end record
        NoData,          // Line: the end record (or last line), which no data record comes before
    };
    Kind What = Kind::NoRecordStart;
    std::size_t Line = 0; // 1-based
    std::size_t Column = 0;
    std::size_t OtherLine = 0;
    std::uint64_t Address = 0;
    std::uint64_t Found = 0;
    std::uint64_t Expected = 0;
    unsigned Type = 0;
    std::uint64_t Offset = 0;
    std::uint64_t Limit = 0;

    friend bool operator==(const LoadProblem&, const LoadProblem&) = default;
};

// How a load file becomes an image.
struct LoadOptions {
    std::uint8_t Pad = 0xFF;             // fills the addresses that no record gives
    std::optional<std::uint64_t> Offset = std::nullopt; // the address that becomes the image's first
    std::uint64_t Limit = 0;             // the most bytes the image may hold
};

// The format that `content` is in: Intel HEX when its first line is ':' and
// at least 10 hexadecimal digits, S-record when it is 'S', a digit and at
// least 8 hexadecimal digits (as long as the format's shortest record); else
// Binary, as raw bytes next to never start so.
LoadFormat RecogniseFormat(std::span<const std::uint8_t> content);

// The image that the load file `content` in `format` (IntelHex or SRecord)
// gives: address Offset (0 without one) as its first byte, up to its
// highest address that a record gives, the rest filled with Pad. Lines
// after the end record are not read; an S-record file may have none. The first problem found when it
// cannot be read.
std::variant<std::vector<std::uint8_t>, LoadProblem> ReadLoadFile(std::span<const std::uint8_t> content,
                                                                  LoadFormat format, const LoadOptions& options);

} // namespace romwire
