// SPDX-License-Identifier: GPL-3.0-or-later
// Load files through the library alone: what is recognised as one, images
// written and read back, the shape of what is written, and how records are
// put together into an image. The command-line tests hold the files of
// other tools and the malformed ones.

#include "intel_hex.h"
#include "load_records.h"
#include "load_file.h"
#include "s_record.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace romwire {
namespace {

// A view and not a copy, so the text must outlive it. The size comes from the string, so zero
// bytes inside the text count as well.
std::span<const std::uint8_t> AsBytes(const std::string& text)
{
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The image that `text` gives, or a failure naming the problem.
std::vector<std::uint8_t> ReadOk(const std::string& text, LoadFormat format, LoadOptions options = {.Limit = 1u << 24})
{
    // The result holds either the image or a LoadProblem. A problem is recorded without ending the
    // test, and the empty image returned then lets the caller's comparison go on to the next case.
    auto read = ReadLoadFile(AsBytes(text), format, options);
    if (const LoadProblem* problem = std::get_if<LoadProblem>(&read)) {
        ADD_FAILURE() << "line " << problem->Line << ": problem " << int(problem->What);
        return {};
    }
    return std::get<std::vector<std::uint8_t>>(read);
}

// The counterpart of ReadOk for texts that must fail.
LoadProblem ReadRefused(const std::string& text, LoadFormat format, LoadOptions options)
{
    auto read = ReadLoadFile(AsBytes(text), format, options);
    EXPECT_TRUE(std::holds_alternative<LoadProblem>(read)) << text;
    // When an image was read after all, the failure is already recorded, and a default LoadProblem
    // is returned because std::get would throw on the wrong alternative.
    return read.index() == 1 ? std::get<LoadProblem>(read) : LoadProblem{};
}

// Splits written text at line feeds, and expects a carriage return before each one, which it
// strips. The line feed after the last record adds no empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(LoadFileTest, TheFormatIsRecognisedFromTheFirstLine)
{
    struct Case {
        std::string Content;
        LoadFormat Expected;
    };
    // A first record needs its full length: the shortest ones here have 11 characters for Intel
    // HEX and 10 for an S-record, and one less is binary. The S must be a capital, though the hex
    // digits may be small, and a missing line end does no harm. One literal is split after \xFF
    // because the escape would otherwise take in the hex digits that follow, and another gives its
    // length because it holds a zero byte.
    const std::vector<Case> cases = {
        {":00000001FF\n", LoadFormat::IntelHex},
        {":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n", LoadFormat::IntelHex},
        {"S0030000FC\n", LoadFormat::SRecord},
        {"s0030000FC\n", LoadFormat::Binary},
        {"S1130000000102030405060708090a0b0c0d0e0f74", LoadFormat::SRecord},
        {":0000001FF\n", LoadFormat::Binary},       // shorter than any record
        {"S9030000F\n", LoadFormat::Binary},
        {":0000\xFF" "0001FF\n", LoadFormat::Binary},
        {std::string("SA030000FC\n"), LoadFormat::Binary},
        {std::string("\x3A\x00\x01\x02", 4), LoadFormat::Binary},
        {"", LoadFormat::Binary},
        // Regression: empty lines before the first record, which the readers
        // skip, made the file raw binary.
        {"\n\r\n:00000001FF\n", LoadFormat::IntelHex},
        {"\nS0030000FC\n", LoadFormat::SRecord},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecogniseFormat(AsBytes(c.Content)), c.Expected) << c.Content;
}

// The sizes lie around the 64 KiB mark, where addresses outgrow 16 bits: 0x10000 is the last that
// fits and 0x10001 the first that does not. 0x30007 spans several such blocks and ends in a
// partial record.
TEST(LoadFileTest, WrittenImagesReadBackToTheirBytes)
{
    for (const std::size_t size : {std::size_t{1}, std::size_t{100}, std::size_t{0x10000}, std::size_t{0x10001},
                                   std::size_t{0x30007}}) {
        const std::vector<std::uint8_t> image = test::RandomBytes(size, std::uint32_t(size));
        // 250 data bytes leave room in an S-record, whose one-byte count also covers the checksum
        // and up to four address bytes: 250 + 4 + 1 = 255.
        for (const std::size_t recordSize : {std::size_t{1}, std::size_t{16}, std::size_t{250}}) {
            // One byte a record means a line for every byte, so the sizes above 64 KiB run with
            // the two longer records only.
            if (recordSize == 1 && size > 0x10000)
                continue;
            EXPECT_EQ(ReadOk(WriteIntelHex(image, recordSize), LoadFormat::IntelHex), image)
                << size << " bytes, " << recordSize << " a record";
            EXPECT_EQ(ReadOk(WriteSRecord(image, recordSize), LoadFormat::SRecord), image)
                << size << " bytes, " << recordSize << " a record";
        }
    }
}

// The record types of an Intel HEX text, and the most data bytes a record.
struct HexShape {
    std::set<std::string> Types;
    std::size_t Largest = 0;
    // Set when a data record starts below the 64 KiB mark and ends beyond it.
    bool CrossesA64KiBBoundary = false;
};

// Reads the fixed columns of each line: the colon, two digits of count, four of address and two of
// type. Checksums are not looked at here.
HexShape ShapeOf(const std::string& text)
{
    HexShape shape;
    for (const std::string& line : Lines(text)) {
        const std::size_t count = std::stoul(line.substr(1, 2), nullptr, 16);
        const std::size_t address = std::stoul(line.substr(3, 4), nullptr, 16);
        shape.Types.insert(line.substr(7, 2));
        // Only data records count towards the size and the boundary. An extended address record
        // carries two bytes of its own that are no part of the image.
        if (line.substr(7, 2) == "00") {
            shape.Largest = std::max(shape.Largest, count);
            // Ending exactly on the boundary is allowed: 16 bytes at 0xFFF0 give 0x10000, while 16
            // bytes at 0xFFF8 give 0x10008 and cross it.
            shape.CrossesA64KiBBoundary |= address + count > 0x10000;
        }
    }
    return shape;
}

// An image of 0x10000 bytes ends at address 0xFFFF and needs no type 04 record, but one more byte
// does. Records of 255 bytes do not divide 64 KiB evenly: 257 of them reach 0xFFFF, so a record of
// a single byte has to come before the boundary.
TEST(LoadFileTest, IntelHexTakesExtendedAddressesOnlyAbove64KiB)
{
    struct Case {
        std::size_t Size;
        std::size_t RecordSize;
        std::set<std::string> Types;
    };
    const std::vector<Case> cases = {
        {0x800, 16, {"00", "01"}},
        {0x10000, 32, {"00", "01"}},
        {0x10001, 16, {"00", "01", "04"}},
        {0x100000, 255, {"00", "01", "04"}},
    };
    for (const Case& c : cases) {
        const std::string text = WriteIntelHex(test::RandomBytes(c.Size, 7), c.RecordSize);
        const HexShape shape = ShapeOf(text);
        EXPECT_EQ(shape.Types, c.Types) << c.Size;
        EXPECT_EQ(shape.Largest, c.RecordSize) << c.Size;
        EXPECT_FALSE(shape.CrossesA64KiBBoundary) << c.Size;
        EXPECT_EQ(Lines(text).back(), ":00000001FF");
    }
}

// S1 records hold two address bytes and end with S9, S2 records hold three and end with S8. The
// last byte of the image decides: 0xFFFF still fits S1, 0x10000 does not.
TEST(LoadFileTest, SRecordsTakeTheSmallestAddressWidthThatFits)
{
    struct Case {
        std::size_t Size;
        std::string Data;
        std::string End;
    };
    const std::vector<Case> cases = {
        {0x10000, "S1", "S9030000FC"},
        {0x10001, "S2", "S804000000FB"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = Lines(WriteSRecord(test::RandomBytes(c.Size, 8), 32));
        // A header without data. Its count of 3 covers two address bytes and the checksum, and FC
        // is the complement of 03.
        EXPECT_EQ(lines.front(), "S0030000FC");
        EXPECT_EQ(lines.back(), c.End);
        // Leaves out the header and the end record. Every line between them must be of the one
        // data type, even where its own address would fit a narrower one.
        for (std::size_t at = 1; at + 1 < lines.size(); ++at)
            ASSERT_EQ(lines[at].substr(0, 2), c.Data) << c.Size << ", line " << at + 1;
        // A full record: its count, address, 32 data bytes and checksum.
        EXPECT_EQ(lines[1].size(), 4 + 2 * (c.Data == "S1" ? 2 : 3) + 64 + 2);
    }
}

// Type 0 is data, 2 a segment address and 4 a linear address. For the last two the data bytes hold
// the upper address, high byte first.
std::string Hex(unsigned type, unsigned address, const std::vector<std::uint8_t>& data)
{
    return test::HexRecord(type, address, data);
}

// Two address bytes, so this reaches no further than 0xFFFF.
std::string S1(unsigned address, const std::vector<std::uint8_t>& data)
{
    return test::SRecordLine('1', address, 2, data);
}

using test::HexEnd;

// The image runs from Offset to the highest address given, not to Limit, and gaps take the pad,
// which is 0xFF unless set. Limit counts from Offset: 0xC000 with a limit of 3 admits 0xC000 to
// 0xC002.
TEST(LoadFileTest, RecordsArePutTogetherAtTheirAddresses)
{
    struct Case {
        std::string Text;
        LoadFormat Format;
        LoadOptions Options;
        std::vector<std::uint8_t> Expected;
    };
    // In the segment case 0x1000 is multiplied by 16, so the byte lies at 0x10001, which is index
    // 1 after the offset of 0x10000. In the linear case 0x0002 is the upper half of the address,
    // giving 0x20000. The second linear record there has no data after it and adds nothing to the
    // image.
    const std::vector<Case> cases = {
        // Out of order, a gap between, one byte given twice alike.
        {Hex(0, 4, {0, 0}) + Hex(0, 2, {0x30, 0x31}) + Hex(0, 0, {0x20}) + Hex(0, 3, {0x31}) + HexEnd,
         LoadFormat::IntelHex,
         {.Pad = 0x55, .Limit = 16},
         {0x20, 0x55, 0x30, 0x31, 0, 0}},
        {Hex(0, 0xC002, {0x30}) + Hex(0, 0xC000, {0x20}) + HexEnd,
         LoadFormat::IntelHex,
         {.Offset = 0xC000, .Limit = 3},
         {0x20, 0xFF, 0x30}},
        // An offset below the lowest address: the image starts with the pad.
        {Hex(0, 0xC000, {0x20}) + HexEnd, LoadFormat::IntelHex, {.Pad = 0, .Offset = 0xBFFE, .Limit = 16}, {0, 0, 0x20}},
        // Segment and linear addresses.
        {Hex(2, 0, {0x10, 0x00}) + Hex(0, 1, {0x42}) + HexEnd,
         LoadFormat::IntelHex,
         {.Offset = 0x10000, .Limit = 16},
         {0xFF, 0x42}},
        {Hex(4, 0, {0x00, 0x02}) + Hex(0, 0, {0x42}) + Hex(4, 0, {0x00, 0x00}) + HexEnd,
         LoadFormat::IntelHex,
         {.Offset = 0x20000, .Limit = 16},
         {0x42}},
        {"S0030000FC\n" + S1(2, {0xBB}) + S1(0, {0xAA, 0xAB}) + "S5030002FA\nS9030000FC\n",
         LoadFormat::SRecord,
         {.Limit = 3},
         {0xAA, 0xAB, 0xBB}},
        // What comes after the end record is not read.
        {Hex(0, 0, {1}) + HexEnd + "\x1A", LoadFormat::IntelHex, {.Limit = 16}, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadOk(c.Text, c.Format, c.Options), c.Expected) << c.Text;
}

// Whole LoadProblem values are compared, so the fields a case leaves out must come back with their
// defaults.
TEST(LoadFileTest, RecordsThatDoNotFitTheImageAreRefusedWithTheirLine)
{
    using Kind = LoadProblem::Kind;
    struct Case {
        std::string Text;
        LoadOptions Options;
        LoadProblem Expected;
    };
    const std::vector<Case> cases = {
        {Hex(0, 0, {0x30, 0x31}) + Hex(0, 0x10, {7}) + Hex(0, 1, {0x32}) + HexEnd,
         {.Limit = 32},
         {.What = Kind::Conflict, .Line = 3, .OtherLine = 1, .Address = 1, .Found = 0x32, .Expected = 0x31}},
        {Hex(0, 0x20, {1}) + Hex(0, 0x10, {1}) + HexEnd,
         {.Limit = 32},
         {.What = Kind::LowestNotZero, .Line = 2, .Address = 0x10}},
        {Hex(0, 0xC000, {1}) + Hex(0, 0xBFFF, {1}) + HexEnd,
         {.Offset = 0xC000, .Limit = 32},
         {.What = Kind::BelowOffset, .Line = 2, .Address = 0xBFFF, .Offset = 0xC000}},
        {Hex(0, 0xC000, {1}) + Hex(0, 0xC00E, {1, 2, 3}) + HexEnd,
         {.Offset = 0xC000, .Limit = 16},
         {.What = Kind::PastEnd, .Line = 2, .Address = 0xC010, .Offset = 0xC000, .Limit = 16}},
        {Hex(0, 0, {1}) + Hex(4, 0, {0, 1}) + Hex(0, 0, {1}) + HexEnd,
         {.Limit = 0x10000},
         {.What = Kind::PastEnd, .Line = 3, .Address = 0x10000, .Limit = 0x10000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRefused(c.Text, LoadFormat::IntelHex, c.Options), c.Expected) << c.Text;
    // A record that ends on the limit fits.
    EXPECT_EQ(ReadOk(Hex(0, 0xC00E, {1, 2}) + HexEnd, LoadFormat::IntelHex, {.Offset = 0xC000, .Limit = 16}).size(),
              16u);
}

} // namespace
} // namespace romwire
