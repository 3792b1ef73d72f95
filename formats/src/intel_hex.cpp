// SPDX-License-Identifier: GPL-3.0-or-later
// Intel HEX: ":", a byte count, a 16-bit address, a record type, the data
// and a checksum that makes all of the record's bytes sum to 0. Types 02
// and 04 set the segment or upper linear address of the data records after
// them; 03 and 05 give a start address, which an image has no use for.

#include "intel_hex.h"

#include "records.h"

#include <algorithm>

namespace romwire {

namespace records {

namespace {

enum RecordType : unsigned { Data = 0, End = 1, Segment = 2, StartSegment = 3, Linear = 4, StartLinear = 5 };

// The data bytes that a record of `type` other than Data takes.
std::size_t FieldSize(unsigned type)
{
    return type == End ? 0 : type == Segment || type == Linear ? 2 : 4;
}

// Checks one record's bytes, after ':', on line `line`.
std::optional<LoadProblem> CheckRecord(const std::vector<std::uint8_t>& bytes, std::size_t line)
{
    const std::size_t expected = bytes.empty() ? 5 : bytes[0] + std::size_t{5};
    if (bytes.size() != expected)
        return LoadProblem{.What = LoadProblem::Kind::WrongLength, .Line = line, .Found = bytes.size(),
                           .Expected = expected};
    unsigned sum = 0;
    for (std::size_t at = 0; at + 1 < bytes.size(); ++at)
        sum += bytes[at];
    const unsigned checksum = (0x100 - (sum & 0xFF)) & 0xFF;
    if (bytes.back() != checksum)
        return LoadProblem{.What = LoadProblem::Kind::Checksum, .Line = line, .Found = bytes.back(),
                           .Expected = checksum};
    const unsigned type = bytes[3];
    if (type > StartLinear)
        return LoadProblem{.What = LoadProblem::Kind::UnknownType, .Line = line, .Found = type};
    if (type != Data && bytes[0] != FieldSize(type))
        return LoadProblem{.What = LoadProblem::Kind::WrongFieldSize, .Line = line, .Found = bytes[0],
                           .Expected = FieldSize(type), .Type = type};
    return std::nullopt;
}

} // namespace

std::variant<Records, LoadProblem> ReadIntelHex(std::span<const std::uint8_t> content)
{
    Records records;
    records.Reserve(content.size(), 11);
    std::vector<std::uint8_t> bytes;
    std::uint64_t base = 0;
    LineReader lines(content);
    while (std::optional<std::string_view> line = lines.Next()) {
        if (line->empty())
            continue;
        const std::size_t number = lines.Number();
        if ((*line)[0] != ':')
            return LoadProblem{.What = LoadProblem::Kind::NoRecordStart, .Line = number};
        bytes.clear();
        if (std::optional<LoadProblem> problem = DecodeHex(line->substr(1), number, 2, bytes))
            return *problem;
        if (std::optional<LoadProblem> problem = CheckRecord(bytes, number))
            return *problem;
        const unsigned field = unsigned(bytes[4]) << 8 | (bytes.size() > 5 ? bytes[5] : 0);
        switch (bytes[3]) {
        case Data:
            records.Data.push_back(
                {.Address = base + (unsigned(bytes[1]) << 8 | bytes[2]), .Line = std::uint32_t(number), .Size = bytes[0]});
            records.Bytes.insert(records.Bytes.end(), bytes.begin() + 4, bytes.end() - 1);
            break;
        case End:
            records.EndLine = number;
            return records;
        case Segment:
            base = std::uint64_t{field} << 4;
            break;
        case Linear:
            base = std::uint64_t{field} << 16;
            break;
        default:
            break;
        }
    }
    return LoadProblem{.What = LoadProblem::Kind::NoEndRecord, .Line = lines.Number() + 1};
}


} // namespace records

std::string WriteIntelHex(std::span<const std::uint8_t> image, std::size_t recordSize)
{
    using records::PutHex;
    // At most: every data record full, one more at each 64 KiB boundary and
    // an extended address record there, and the end record.
    const std::size_t segments = image.size() / 0x10000 + 1;
    std::string text(((image.size() / recordSize + segments) * (2 * recordSize + 13)) + segments * 17 + 13, '\0');
    char* out = text.data();
    const auto record = [&out](unsigned type, std::uint64_t address, std::span<const std::uint8_t> data) {
        unsigned sum = unsigned(data.size()) + unsigned(address >> 8 & 0xFF) + unsigned(address & 0xFF) + type;
        for (std::uint8_t byte : data)
            sum += byte;
        *out++ = ':';
        out = PutHex(out, data.size(), 2);
        out = PutHex(out, address & 0xFFFF, 4);
        out = PutHex(out, type, 2);
        out = records::PutHexBytes(out, data);
        out = PutHex(out, (0x100 - (sum & 0xFF)) & 0xFF, 2);
        *out++ = '\r';
        *out++ = '\n';
    };
    const bool linear = image.size() > 0x10000;
    for (std::size_t at = 0; at < image.size();) {
        if (linear && at % 0x10000 == 0) {
            const std::uint8_t upper[] = {std::uint8_t(at >> 24), std::uint8_t(at >> 16)};
            record(records::Linear, 0, upper);
        }
        const std::size_t size = std::min({recordSize, image.size() - at, 0x10000 - at % 0x10000});
        record(records::Data, at, image.subspan(at, size));
        at += size;
    }
    record(records::End, 0, {});
    text.resize(std::size_t(out - text.data()));
    return text;
}

} // namespace romwire
