// SPDX-License-Identifier: GPL-3.0-or-later
// Recognising a load file and reading it into an image.

#include "load_file.h"

#include "records.h"

#include <string_view>

namespace romwire {

namespace {

// Whether `digits` are hexadecimal digits only, at least `least` of them:
// as a record of a load file goes on after its start, and raw bytes next to
// never do.
bool HexDigitsOnly(std::string_view digits, std::size_t least)
{
    return digits.size() >= least && digits.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

} // namespace

LoadFormat RecogniseFormat(std::span<const std::uint8_t> content)
{
    // The first line that is not empty, as the readers skip empty lines too.
    records::LineReader lines(content);
    std::string_view first;
    for (std::optional<std::string_view> line = lines.Next(); line && first.empty(); line = lines.Next())
        first = *line;
    // The shortest records: an Intel HEX end record, an S-record with a
    // 16-bit address and no data.
    if (first.starts_with(':') && HexDigitsOnly(first.substr(1), 10))
        return LoadFormat::IntelHex;
    if (first.size() >= 2 && first[0] == 'S' && first[1] >= '0' && first[1] <= '9' && HexDigitsOnly(first.substr(2), 8))
        return LoadFormat::SRecord;
    return LoadFormat::Binary;
}

std::variant<std::vector<std::uint8_t>, LoadProblem> ReadLoadFile(std::span<const std::uint8_t> content,
                                                                  LoadFormat format, const LoadOptions& options)
{
    std::variant<records::Records, LoadProblem> read =
        format == LoadFormat::IntelHex ? records::ReadIntelHex(content) : records::ReadSRecords(content);
    if (const LoadProblem* problem = std::get_if<LoadProblem>(&read))
        return *problem;
    const records::Records& found = std::get<records::Records>(read);
    if (found.Bytes.empty())
        return LoadProblem{.What = LoadProblem::Kind::NoData, .Line = found.EndLine};
    return records::Assemble(found, options);
}

} // namespace romwire
