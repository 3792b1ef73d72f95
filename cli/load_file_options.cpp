// SPDX-License-Identifier: GPL-3.0-or-later
#include "load_file_options.h"

#include "diagnostics.h"
#include "intel_hex.h"
#include "number_option.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace romwire::cli {

namespace {

// The options' check and FormatOf share this table, so a name that passes the check can be looked
// up later.
const std::map<std::string, LoadFormat> FormatNames = {
    {"bin", LoadFormat::Binary}, {"ihex", LoadFormat::IntelHex}, {"srec", LoadFormat::SRecord}};

// The parser stores the text in `into` by reference, so that string must outlive the parsing. A
// check accepts by returning an empty string; any other text is the error shown.
CLI::Option* AddFormatOption(CLI::App& command, const std::string& name, std::string& into, const std::string& help)
{
    return command.add_option(name, into, help)
        ->type_name("FORMAT")
        ->check(
            [](const std::string& text) {
                return FormatNames.contains(text) ? std::string()
                                                  : "expected bin, ihex or srec, found " + Quoted(text);
            },
            "");
}

// Empty text means that the option was not given. Any other name must have passed
// AddFormatOption's check, as at() throws for an unknown one.
std::optional<LoadFormat> FormatOf(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    return FormatNames.at(name);
}

} // namespace

// The options write into this object's members, so it must live until the command line is parsed,
// and For is useful only after that.
void InputFormatOptions::AddTo(CLI::App& command, bool withPad)
{
    AddFormatOption(command, "--input-format", format_,
                    "Read the images as bin (raw bytes), ihex (Intel HEX) or srec (S-record); without it, the "
                    "content tells");
    command.add_option("--offset", offset_,
                       "The address of a HEX or S-record image's first byte, which the image then starts with")
        ->type_name("ADDR")
        ->check(
            [](const std::string& text) {
                // The test is whether a number came back, not its value, so an address of 0 is
                // accepted.
                return ParseNumber(text, UINT32_MAX) ? std::string()
                                                     : "expected an address, 0 to 0xFFFFFFFF, found " + Quoted(text);
            },
            "");
    if (withPad)
        AddByteOption(command, "--pad", pad_,
                      "The byte for the addresses that a HEX or S-record image gives none for (default 0xFF, as "
                      "erased)");
}

// Turns the stored texts into values. They were checked while parsing, with the same limits as
// here, which is why the results of ParseNumber are used without a test.
ImageInputOptions InputFormatOptions::For(std::uint8_t pad, std::size_t limit, std::string holder) const
{
    ImageInputOptions options;
    options.Format = FormatOf(format_);
    // Without --pad in the command or on the command line, pad_ is empty and the caller's byte
    // applies.
    options.Pad = pad_.empty() ? pad : std::uint8_t(*ParseNumber(pad_, 255));
    // An offset of 0 that the user gives is still set; only a missing option leaves Offset as it
    // was.
    if (!offset_.empty())
        options.Offset = *ParseNumber(offset_, UINT32_MAX);
    options.Limit = limit;
    options.LimitHolder = std::move(holder);
    return options;
}

void OutputFormatOptions::AddTo(CLI::App& command)
{
    AddFormatOption(command, "--output-format", format_,
                    "Write bin, ihex or srec whatever the output's name; without it, .hex is Intel HEX, .s19, .s28, "
                    ".s37, .srec and .mot are S-record, any other name raw bytes");
    command.add_option("--record-size", recordSize_, "Data bytes a record of a HEX or S-record output (default 16)")
        ->type_name("N")
        ->check(
            [](const std::string& text) {
                // The bound is that of Intel HEX whatever the output, since the format is not
                // settled yet; OutputFormatOf later applies the format's own limit. Zero is
                // refused below, as a record without data would not advance through the image.
                const std::optional<std::uint64_t> size = ParseNumber(text, MaxIntelHexRecordSize);
                return size && *size > 0 ? std::string()
                                         : "expected 1 to " + std::to_string(MaxIntelHexRecordSize) + ", found "
                                               + Quoted(text);
            },
            "");
}

OutputFormats OutputFormatOptions::Formats() const
{
    OutputFormats formats;
    formats.Forced = FormatOf(format_);
    // Without the option, the default of 16 in OutputFormats stands.
    if (!recordSize_.empty())
        formats.RecordSize = std::size_t(*ParseNumber(recordSize_, MaxIntelHexRecordSize));
    return formats;
}

} // namespace romwire::cli
