// SPDX-License-Identifier: GPL-3.0-or-later
#include "load_file_text.h"

#include "byte_count.h"

#include <cstdio>

namespace romwire::cli {

namespace {

// `value` as "0x" and at least `digits` upper-case hexadecimal digits.
std::string Hex(std::uint64_t value, int digits = 4)
{
    // The longest text is "0x", 16 digits and the terminator, 19 characters, as long as `digits`
    // is at most 16.
    char text[24];
    // The width is a minimum: with 4 digits, 0x1F gives "0x001F" and 0x12345 gives "0x12345". The
    // cast makes the argument match %llX where uint64_t is another type.
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// A record type as the format names it: "04", "S4".
std::string TypeName(LoadFormat format, std::uint64_t type)
{
    // Hex(4, 2) gives "0x04", and dropping the first two characters leaves "04".
    if (format == LoadFormat::IntelHex)
        return Hex(type, 2).substr(2);
    std::string name(1, 'S');
    name += std::to_string(type);
    return name;
}

// What is wrong with a line that is no record.
std::string MalformedText(LoadFormat format, const LoadProblem& problem)
{
    using Kind = LoadProblem::Kind;
    // The two formats differ in how a record starts and in how a type is named; the texts on
    // digits and length serve both.
    const bool hex = format == LoadFormat::IntelHex;
    switch (problem.What) {
    case Kind::NoRecordStart:
        return hex ? "a record starts with \":\"" : "a record starts with \"S\" and the digit of its type";
    case Kind::NotHexDigit:
        return "the character at column " + std::to_string(problem.Column) + " is no hexadecimal digit";
    case Kind::OddDigits:
        return "an odd number of hexadecimal digits, so the last byte is cut short";
    case Kind::WrongLength:
        return "the record holds " + ByteCount(problem.Found) + ", but its byte count makes it "
               + ByteCount(problem.Expected);
    // What is left is a record whose size does not suit its type, worded below from Expected and
    // Found.
    default:
        break;
    }
    const std::string type = TypeName(format, problem.Type);
    if (hex)
        return "a record of type " + type + " holds " + ByteCount(problem.Expected) + " of data, this one "
               + std::to_string(problem.Found);
    // Records S0 to S3 can carry data after the address, so their count is a minimum; for the
    // higher types it is exact.
    return "an " + type + " record holds " + std::string(problem.Type <= 3 ? "at least " : "")
           + ByteCount(problem.Expected) + " of address, this one " + std::to_string(problem.Found);
}

// The reason for `problem`, after FILE:LINE:.
std::string Reason(LoadFormat format, const LoadProblem& problem, const std::string& holder)
{
    using Kind = LoadProblem::Kind;
    // The meaning of Found and Expected changes with the kind, so each case must read them as the
    // reader of the load file set them.
    switch (problem.What) {
    // Found is the checksum in the file and Expected the one worked out from the record.
    case Kind::Checksum:
        return "checksum " + Hex(problem.Found, 2) + ", but the record's bytes give " + Hex(problem.Expected, 2);
    case Kind::UnknownType:
        // The type is taken from Found here, whereas MalformedText takes it from Type.
        return "unknown record type " + TypeName(format, problem.Found);
    case Kind::WrongCount:
        return "the count record says " + std::to_string(problem.Found) + " data records, but "
               + std::to_string(problem.Expected) + " come before it";
    case Kind::PastEnd:
        // The sentence is built from parts: the holder is named where there is one, and the offset
        // is mentioned only when it is not 0, since it shifts the range of addresses that fit.
        return "the record ends at address " + Hex(problem.Address) + ", past the " + ByteCount(problem.Limit)
               + (holder.empty() ? " that an image can hold" : " that " + holder + " holds")
               + (problem.Offset != 0 ? " from --offset " + Hex(problem.Offset) : std::string());
    case Kind::BelowOffset:
        return "the record starts at address " + Hex(problem.Address) + ", below --offset " + Hex(problem.Offset);
    case Kind::Conflict:
        // Found is this record's byte, and Expected the byte that the line OtherLine gave for the
        // same address.
        return "the record gives " + Hex(problem.Found, 2) + " for address " + Hex(problem.Address) + ", which line "
               + std::to_string(problem.OtherLine) + " gives as " + Hex(problem.Expected, 2);
    case Kind::LowestNotZero:
        // The address doubles as the advice: a lowest address of 0x8000 suggests "--offset
        // 0x8000", a form that ParseNumber reads back.
        return "the lowest address is " + Hex(problem.Address) + ", not 0; --offset " + Hex(problem.Address)
               + " reads it as the image's first byte";
    case Kind::NoEndRecord:
        return "the file ends without an end-of-file record (type 01), so it may be cut short";
    case Kind::NoData:
        return "the file holds no data";
    // Kinds not listed above concern the form of a single line, and MalformedText words them. A
    // new kind without a case of its own would end up there too.
    default:
        return "malformed line: " + MalformedText(format, problem);
    }
}

} // namespace

// Puts the place before the reason for all kinds, so problems of the whole file need a Line as
// well. A result reads "rom.hex:12: checksum 0x3A, but the record's bytes give 0x3B".
std::string LoadProblemText(const std::string& file, LoadFormat format, const LoadProblem& problem,
                            const std::string& holder)
{
    return file + ":" + std::to_string(problem.Line) + ": " + Reason(format, problem, holder);
}

} // namespace romwire::cli
