// SPDX-License-Identifier: GPL-3.0-or-later
// The readers' shared pieces, and the assembly of an image from records.

#include "records.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace romwire::records {

namespace {

// The value of each character as a hexadecimal digit, or -1.
constexpr std::array<std::int8_t, 256> DigitValues = [] {
    // Built at compile time: all 256 entries start at -1, then the digits and both letter cases
    // overwrite theirs, so 'b' and 'B' both give 11. The negative marker lets DecodeHex detect a
    // bad character by sign alone.
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 10; ++digit)
        values['0' + digit] = std::int8_t(digit);
    for (int digit = 0; digit < 6; ++digit) {
        values['A' + digit] = std::int8_t(10 + digit);
        values['a' + digit] = std::int8_t(10 + digit);
    }
    return values;
}();

int DigitValue(char c)
{
    // A plain char may be signed, so a byte such as 0x80 would index before the table without the
    // cast.
    return DigitValues[static_cast<unsigned char>(c)];
}

// The record before `index` that last gave `address`, whose byte the record
// at `index` contradicts.
const DataRecord& EarlierRecord(const Records& records, std::size_t index, std::uint64_t address)
{
    // Walks backwards so that the nearest earlier record wins. The test subtracts only once
    // address is known to be at or above record.Address, as the unsigned difference would wrap
    // otherwise. A record of size 0 never matches.
    for (std::size_t before = index; before-- > 0;) {
        const DataRecord& record = records.Data[before];
        if (address >= record.Address && address - record.Address < record.Size)
            return record;
    }
    // Not reached from Assemble, which asks only about addresses already marked as given by an
    // earlier record.
    return records.Data[index];
}

// The problem of the records' placement before any byte is written: a first
// address that is not 0 without an offset, a record below the offset or
// past the limit.
std::optional<LoadProblem> PlacementProblem(const Records& records, const LoadOptions& options)
{
    const std::uint64_t offset = options.Offset.value_or(0);
    // The comparison ranks records without data last, so an empty record at address 0 cannot hide
    // that the real data starts higher. Dereferencing the result needs at least one record, which
    // ReadLoadFile ensures by returning NoData when there are no bytes.
    if (!options.Offset) {
        const auto lowest = std::min_element(
            records.Data.begin(), records.Data.end(),
            [](const DataRecord& a, const DataRecord& b) { return a.Size != 0 && (b.Size == 0 || a.Address < b.Address); });
        if (lowest->Address != 0)
            return LoadProblem{.What = LoadProblem::Kind::LowestNotZero, .Line = lowest->Line, .Address = lowest->Address};
    }
    for (const DataRecord& record : records.Data) {
        if (record.Size == 0)
            continue;
        if (record.Address < offset)
            return LoadProblem{.What = LoadProblem::Kind::BelowOffset, .Line = record.Line, .Address = record.Address,
                               .Offset = offset};
        // The check above keeps this subtraction from wrapping. With Offset 0x8000 and Limit
        // 0x4000, 16 bytes at 0xBFF0 end at exactly 0x4000 and pass; at 0xBFF1 they give 0x4001,
        // and the problem names 0xC000, the last byte's address.
        if (record.Address + record.Size - offset > options.Limit)
            return LoadProblem{.What = LoadProblem::Kind::PastEnd, .Line = record.Line,
                               .Address = record.Address + record.Size - 1, .Offset = offset, .Limit = options.Limit};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> LineReader::Next()
{
    if (at_ >= content_.size())
        return std::nullopt;
    // The returned view points into the content, so it is valid only as long as those bytes are.
    const auto* begin = reinterpret_cast<const char*>(content_.data()) + at_;
    const std::size_t left = content_.size() - at_;
    const auto* end = static_cast<const char*>(std::memchr(begin, '\n', left));
    std::size_t length = end ? std::size_t(end - begin) : left;
    // Steps over the '\n' as well, so a file that ends in a line end gives no extra empty line
    // after it.
    at_ += end ? length + 1 : length;
    ++number_;
    // Trailing blanks go along with the '\r', so a line of blanks alone comes back empty, which
    // the readers skip but which still counts in Number().
    while (length > 0 && (begin[length - 1] == '\r' || begin[length - 1] == ' ' || begin[length - 1] == '\t'))
        --length;
    return std::string_view(begin, length);
}

std::optional<LoadProblem> DecodeHex(std::string_view digits, std::size_t line, std::size_t column,
                                     std::vector<std::uint8_t>& bytes)
{
    const std::size_t count = digits.size() / 2;
    const std::size_t from = bytes.size();
    bytes.resize(from + count);
    // An odd last digit has no partner and the loop leaves it out, so it is checked here.
    int invalid = digits.size() % 2 != 0 ? DigitValue(digits.back()) : 0;
    for (std::size_t at = 0; at < count; ++at) {
        const int high = DigitValue(digits[2 * at]);
        const int low = DigitValue(digits[2 * at + 1]);
        // A value of -1 has all bits set, so one bad digit anywhere keeps `invalid` negative; the
        // loop needs no branch, and the position is searched for only on failure.
        invalid |= high | low;
        bytes[from + at] = std::uint8_t(high << 4 | low);
    }
    if (invalid < 0) {
        // Tested before the odd length, so a stray character is reported rather than the odd count
        // it may cause. For Intel HEX, `column` is 2, as ':' is column 1.
        const std::size_t at = std::size_t(std::find_if(digits.begin(), digits.end(), [](char c) { return DigitValue(c) < 0; })
                                           - digits.begin());
        return LoadProblem{.What = LoadProblem::Kind::NotHexDigit, .Line = line, .Column = column + at};
    }
    if (digits.size() % 2 != 0)
        return LoadProblem{.What = LoadProblem::Kind::OddDigits, .Line = line};
    return std::nullopt;
}

char* PutHex(char* out, std::uint64_t value, int digits)
{
    // Fills from the last digit back, taking the low four bits each time: 0x1F in 4 digits gives
    // "001F". Higher bits that do not fit are dropped, and no terminating null is written.
    for (int at = digits - 1; at >= 0; --at, value >>= 4)
        out[at] = HexDigits[value & 0xF];
    return out + digits;
}

char* PutHexBytes(char* out, std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t byte : bytes) {
        *out++ = HexDigits[byte >> 4];
        *out++ = HexDigits[byte & 0xF];
    }
    return out;
}

std::variant<std::vector<std::uint8_t>, LoadProblem> Assemble(const Records& records, const LoadOptions& options)
{
    // Must come first: it ensures that no record with data lies below the offset, and it bounds
    // `end`, and so the allocation, by Limit.
    if (std::optional<LoadProblem> problem = PlacementProblem(records, options))
        return *problem;
    const std::uint64_t offset = options.Offset.value_or(0);
    std::uint64_t end = 0;
    for (const DataRecord& record : records.Data)
        if (record.Size != 0)
            end = std::max(end, record.Address + record.Size - offset);
    std::vector<std::uint8_t> image(std::size_t(end), options.Pad);
    // Records in rising order cannot overlap, and most files are so.
    bool rising = true;
    // Each record must start at or after the end of the one before: 16 bytes at 0x100 followed by
    // a record at 0x110 is rising, at 0x10F it is not.
    for (std::size_t index = 1; index < records.Data.size() && rising; ++index)
        rising = records.Data[index].Address >= records.Data[index - 1].Address + records.Data[index - 1].Size;
    if (rising) {
        auto from = records.Bytes.begin();
        for (const DataRecord& record : records.Data) {
            std::copy_n(from, record.Size, image.begin() + std::ptrdiff_t(record.Address - offset));
            from += record.Size;
        }
        return image;
    }
    // Marks which image bytes a record has given, since a given byte may equal Pad and the image
    // alone could not tell them apart.
    std::vector<bool> given(static_cast<std::size_t>(end));
    std::size_t from = 0;
    // `from` moves on by the current record's size before the index does, keeping it at that
    // record's first byte in Bytes.
    for (std::size_t index = 0; index < records.Data.size(); from += records.Data[index++].Size) {
        const DataRecord& record = records.Data[index];
        const std::size_t first = std::size_t(record.Address - offset);
        for (std::size_t at = 0; at < record.Size; ++at) {
            const std::uint8_t byte = records.Bytes[from + at];
            // Giving an address twice with the same value is accepted; only a different value is a
            // conflict.
            if (given[first + at] && image[first + at] != byte)
                return LoadProblem{.What = LoadProblem::Kind::Conflict, .Line = record.Line,
                                   .OtherLine = EarlierRecord(records, index, record.Address + at).Line,
                                   .Address = record.Address + at, .Found = byte, .Expected = image[first + at]};
            image[first + at] = byte;
            given[first + at] = true;
        }
    }
    return image;
}

} // namespace romwire::records
