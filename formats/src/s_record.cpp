// SPDX-License-Identifier: GPL-3.0-or-later
// Motorola S-record: 'S', a type digit, a byte count of what follows, an
// address of 2, 3 or 4 bytes, the data and a checksum, the ones' complement
// of the sum of the other bytes. S0 is a header, S1 to S3 hold data, S5 and
// S6 count the data records before them, S7 to S9 end the file with a start
// address, which an image has no use for; a file may end without them.

#include "s_record.h"

#include "records.h"

#include <algorithm>

namespace romwire {

namespace records {

namespace {

// The address bytes of each record type; 0 for none (S4).
constexpr std::size_t AddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

// Checks one record's bytes, after "S" and its type digit, on line `line`.
std::optional<LoadProblem> CheckRecord(unsigned type, const std::vector<std::uint8_t>& bytes, std::size_t line)
{
    const std::size_t expected = bytes.empty() ? 2 : bytes[0] + std::size_t{1};
    if (bytes.size() != expected || bytes.size() < 2)
        return LoadProblem{.What = LoadProblem::Kind::WrongLength, .Line = line, .Found = bytes.size(),
                           .Expected = std::max<std::size_t>(expected, 2)};
    unsigned sum = 0;
    for (std::size_t at = 0; at + 1 < bytes.size(); ++at)
        sum += bytes[at];
    const unsigned checksum = ~sum & 0xFF;
    if (bytes.back() != checksum)
        return LoadProblem{.What = LoadProblem::Kind::Checksum, .Line = line, .Found = bytes.back(),
                           .Expected = checksum};
    // The address, and the data of S0 to S3, between the count and the checksum.
    const std::size_t field = bytes.size() - 2;
    const bool data = type <= 3;
    if (data ? field < AddressBytes[type] : field != AddressBytes[type])
        return LoadProblem{.What = LoadProblem::Kind::WrongFieldSize, .Line = line, .Found = field,
                           .Expected = AddressBytes[type], .Type = type};
    return std::nullopt;
}

// The address (or count) of a record's bytes, which CheckRecord passed.
std::uint64_t AddressOf(unsigned type, const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t address = 0;
    for (std::size_t at = 1; at <= AddressBytes[type]; ++at)
        address = address << 8 | bytes[at];
    return address;
}

} // namespace

std::variant<Records, LoadProblem> ReadSRecords(std::span<const std::uint8_t> content)
{
    Records records;
    records.Reserve(content.size(), 10);
    std::vector<std::uint8_t> bytes;
    LineReader lines(content);
    while (std::optional<std::string_view> line = lines.Next()) {
        if (line->empty())
            continue;
        const std::size_t number = lines.Number();
        if (line->size() < 2 || (*line)[0] != 'S' || (*line)[1] < '0' || (*line)[1] > '9')
            return LoadProblem{.What = LoadProblem::Kind::NoRecordStart, .Line = number};
        const unsigned type = unsigned((*line)[1] - '0');
        if (AddressBytes[type] == 0)
            return LoadProblem{.What = LoadProblem::Kind::UnknownType, .Line = number, .Found = type};
        bytes.clear();
        if (std::optional<LoadProblem> problem = DecodeHex(line->substr(2), number, 3, bytes))
            return *problem;
        if (std::optional<LoadProblem> problem = CheckRecord(type, bytes, number))
            return *problem;
        const std::uint64_t address = AddressOf(type, bytes);
        if (type >= 1 && type <= 3) {
            const std::size_t from = 1 + AddressBytes[type];
            records.Data.push_back({.Address = address, .Line = std::uint32_t(number),
                                    .Size = std::uint32_t(bytes.size() - 1 - from)});
            records.Bytes.insert(records.Bytes.end(), bytes.begin() + std::ptrdiff_t(from), bytes.end() - 1);
        } else if ((type == 5 || type == 6) && address != records.Data.size()) {
            return LoadProblem{.What = LoadProblem::Kind::WrongCount, .Line = number, .Found = address,
                               .Expected = records.Data.size()};
        } else if (type >= 7) {
            records.EndLine = number;
            return records;
        }
    }
    // Tools leave the end record out where no start address is known.
    records.EndLine = lines.Number();
    return records;
}

} // namespace records

std::string WriteSRecord(std::span<const std::uint8_t> image, std::size_t recordSize)
{
    using records::PutHex;
    const std::size_t width = image.size() <= 0x10000 ? 2 : image.size() <= 0x1000000 ? 3 : 4;
    // The header's address is 16 bits wide whatever the data's.
    const std::string_view header = "S0030000FC\r\n";
    const std::size_t records = image.size() / recordSize + 2;
    std::string text(header.size() + records * (2 * (recordSize + width) + 8), '\0');
    char* out = std::copy(header.begin(), header.end(), text.data());
    const auto record = [&out, width](char type, std::uint64_t address, std::span<const std::uint8_t> data) {
        const std::size_t count = width + data.size() + 1;
        unsigned sum = unsigned(count);
        for (std::size_t shift = 8 * width; shift > 0; shift -= 8)
            sum += unsigned(address >> (shift - 8) & 0xFF);
        for (std::uint8_t byte : data)
            sum += byte;
        *out++ = 'S';
        *out++ = type;
        out = PutHex(out, count, 2);
        out = PutHex(out, address, int(2 * width));
        out = records::PutHexBytes(out, data);
        out = PutHex(out, ~sum & 0xFF, 2);
        *out++ = '\r';
        *out++ = '\n';
    };
    const char dataType = char('1' + (width - 2));
    for (std::size_t at = 0; at < image.size(); at += recordSize)
        record(dataType, at, image.subspan(at, std::min(recordSize, image.size() - at)));
    record(char('9' - (width - 2)), 0, {});
    text.resize(std::size_t(out - text.data()));
    return text;
}

} // namespace romwire
