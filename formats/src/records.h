// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the readers of both formats share: lines, hexadecimal digits, the
// data records found, and the writing of hexadecimal text.

#include "load_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace romwire::records {

// A data record: Size bytes for Address on, in Records::Bytes after those
// of the records before it. Small, as a file holds tens of thousands.
struct DataRecord {
    std::uint64_t Address = 0;
    std::uint32_t Line = 0;
    std::uint32_t Size = 0;
};

// What a reader found: the data records in file order and their bytes.
struct Records {
    std::vector<DataRecord> Data;
    std::vector<std::uint8_t> Bytes;
    std::size_t EndLine = 0; // the end record's line

    // Room for the records of a file of `size` bytes whose records take at
    // least `shortest` characters a line, so that the vectors are not copied
    // as they grow; only the memory used is touched.
    void Reserve(std::size_t size, std::size_t shortest)
    {
        Data.reserve(size / shortest + 1);
        Bytes.reserve(size / 2);
    }
};

// The lines of a file, each without its line end ("\n" or "\r\n").
class LineReader {
public:
    explicit LineReader(std::span<const std::uint8_t> content) : content_(content) {}
    // The next line, none at the end; Number() is then its 1-based number.
    std::optional<std::string_view> Next();
    std::size_t Number() const { return number_; }

private:
    std::span<const std::uint8_t> content_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
};

// The bytes of the hexadecimal digits `digits`, from column `column` of line
// `line` on, appended to `bytes`. The NotHexDigit or OddDigits problem when
// they are not.
std::optional<LoadProblem> DecodeHex(std::string_view digits, std::size_t line, std::size_t column,
                                     std::vector<std::uint8_t>& bytes);

inline constexpr char HexDigits[] = "0123456789ABCDEF";

// Writes `value` as `digits` upper-case hexadecimal digits at `out`, and
// gives the end of what it wrote.
char* PutHex(char* out, std::uint64_t value, int digits);

// Writes each of `bytes` as two upper-case hexadecimal digits at `out`, and
// gives the end of what it wrote.
char* PutHexBytes(char* out, std::span<const std::uint8_t> bytes);

// The records of an Intel HEX or S-record file up to its end record, or
// the first problem found on the way.
std::variant<Records, LoadProblem> ReadIntelHex(std::span<const std::uint8_t> content);
std::variant<Records, LoadProblem> ReadSRecords(std::span<const std::uint8_t> content);

// The image that the records give, as ReadLoadFile describes it.
std::variant<std::vector<std::uint8_t>, LoadProblem> Assemble(const Records& records, const LoadOptions& options);

} // namespace romwire::records
