/*
 * Turns a loaded image into one rewired for other pins, by way of tables that hold each address
 * bit and data bit as its own 0/1 cell. LoadImage takes the bytes, BuildBitTables fills a fixed
 * and a working copy of the tables, the Reassign methods overwrite working columns from fixed
 * ones, and BuildOutput packs the working rows into bytes and target addresses for WriteOutput to
 * save. tableRows_, imageBytesAsLoaded_ and outputIsCurrent_ record how far the session has got,
 * and calls made too early throw or do nothing. BuildOutput rewrites the loaded bytes in place, so
 * the tables can then be built again only after a fresh load.
 */
#include "remap_session.h"

#include "image_file.h"

#include <array>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace romwire {

namespace {

// A row costs two copies, fixed and working, of 20 address cells and 8 data cells at two bytes
// each: 2 * 2 * 28 = 112 bytes. A 1 MiB image thus needs 112 MiB of tables.
constexpr std::size_t TableBytesPerRow =
    2 * sizeof(std::int16_t) * (RemapSession::AddressCellsPerRow + RemapSession::DataCellsPerRow);
static_assert(TableBytesPerRow == 112);

// Cells of every value of `Bits` bits, so that a row is expanded by copying
// whole groups of cells rather than cell by cell.
template <int Bits>
struct BitCells {
    // Indexed by value, then by bit with the lowest first: Of[5] starts 1, 0, 1.
    std::array<std::array<std::int16_t, Bits>, (1u << Bits)> Of{};

    constexpr BitCells()
    {
        for (unsigned v = 0; v < (1u << Bits); ++v)
            for (int j = 0; j < Bits; ++j)
                Of[v][static_cast<std::size_t>(j)] = static_cast<std::int16_t>((v >> j) & 1u);
    }
};

// An address row is two groups of ten bits; a data row is one byte.
constexpr int AddressGroupBits = 10;
static_assert(2 * AddressGroupBits == RemapSession::AddressCellsPerRow);
constexpr BitCells<AddressGroupBits> AddressGroupCells;
constexpr BitCells<8> ByteCells;

// Address rows are expanded a block at a time: the rows of 2^10 consecutive
// addresses share their upper group, so one block in cache is patched and
// then copied to both tables.
constexpr std::int32_t BlockRows = 1 << AddressGroupBits;

// Runs rows(begin, end) over the row indexes 0..size-1 in pieces, reporting
// `quarter` after the row whose counter equals size/4 and `half` after the
// one whose counter equals size/2. The counter of row index r is
// r + firstCounter. A quarter or half that is no whole number is skipped.
template <typename Rows>
void RunPass(std::int32_t size, std::int32_t firstCounter, int quarter, int half, ProgressSink& progress, Rows rows)
{
    // Rows below done have been run. Two bounds can coincide, and runTo then passes no empty piece
    // on: for size 2 with firstCounter 0 the half bound is already 2, the same as the final one.
    std::int32_t done = 0;
    auto runTo = [&](std::int32_t end) {
        if (end > done) {
            rows(done, end);
            done = end;
        }
    };
    if (size % 4 == 0) {
        // The bound is exclusive, hence the + 1. For size 1024 it is 257 with firstCounter 0, so
        // row 256 is the last before the report; with firstCounter 1 it is 256, since row 255 has
        // counter 256.
        runTo(size / 4 - firstCounter + 1);
        progress.Report(quarter);
    }
    if (size % 2 == 0) {
        runTo(size / 2 - firstCounter + 1);
        progress.Report(half);
    }
    runTo(size);
}

// The value whose bit j is cells[j]; the cells hold 0 or 1.
template <int Count>
inline std::uint32_t Weigh(const std::int16_t* cells)
{
    std::uint32_t value = 0;
    for (int j = 0; j < Count; ++j)
        value |= static_cast<std::uint32_t>(cells[j]) << j;
    return value;
}

} // namespace

std::optional<ChipProfile> RemapSession::LoadImage(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes = ReadImageFile(path, MaxImageSize);

    // Reserve the tables' memory now, so that lack of it is a failed load
    // that leaves the session as it was rather than a half-built one.
    const std::size_t tableBytes = bytes.size() * TableBytesPerRow;
    // Stays empty when the present tables are large enough, so their memory is reused for smaller
    // images. Otherwise old and new memory exist side by side until the move below.
    TableMemory larger;
    if (tables_.Bytes() < tableBytes) {
        try {
            larger = TableMemory(tableBytes);
        } catch (const std::bad_alloc&) {
            throw LoadError(path, "there is not enough memory for its " + std::to_string(tableBytes)
                                      + " bytes of bit tables");
        }
    }

    // The session changes only from here on, after the reading and the allocation that can fail.
    imageSize_ = static_cast<std::int32_t>(bytes.size());
    imageBytes_ = std::move(bytes);
    if (larger.Bytes() > 0)
        tables_ = std::move(larger);
    // With zero rows the old cells no longer count: the pin methods return at once, cell reads
    // throw and BuildOutput refuses until BuildBitTables has run.
    tableRows_ = 0;
    imageBytesAsLoaded_ = true;
    outputIsCurrent_ = false;
    return FindChipBySize(imageSize_);
}

void RemapSession::BuildBitTables(ProgressSink& progress)
{
    if (imageSize_ == 0)
        throw RemapError(RemapError::Kind::NoImage, "No image is loaded.");
    // The data tables are expanded from imageBytes_, so bytes that BuildOutput has rewired would
    // enter them as the chip's own bits and be rewired a second time.
    if (!imageBytesAsLoaded_)
        throw std::logic_error("BuildBitTables needs an image just loaded: a build has rewritten its bytes");

    progress.Report(10);
    tableRows_ = imageSize_;

    std::int16_t* const fixedAddress = FixedAddressRows();
    std::int16_t* const workingAddress = WorkingAddressRows();
    // Takes 40 KiB of stack. The lower ten cells of row r spell r itself and are filled once; the
    // pass below patches only the upper ten.
    alignas(64) std::int16_t block[BlockRows * AddressCellsPerRow];
    for (std::int32_t r = 0; r < BlockRows; ++r)
        std::memcpy(block + r * AddressCellsPerRow, AddressGroupCells.Of[std::size_t(r)].data(),
                    sizeof AddressGroupCells.Of[0]);
    RunPass(imageSize_, 0, 25, 40, progress, [&](std::int32_t begin, std::int32_t end) {
        while (begin < end) {
            // Rows only above bit 19 repeat the pattern of address mod 2^20.
            const auto upper = static_cast<std::size_t>((begin >> AddressGroupBits) & (BlockRows - 1));
            // RunPass can cut a piece in mid-block. In a 4096-byte image the quarter bound is
            // 1025, so the next piece begins there, with upper 1 and first 1.
            const std::int32_t first = begin & (BlockRows - 1);
            // Subtracting begin - first counts end from the block's start, so the copy stops at
            // the end of the piece or of the block, whichever comes first.
            const std::int32_t last = std::min(end - (begin - first), BlockRows);
            for (std::int32_t r = first; r < last; ++r)
                std::memcpy(block + r * AddressCellsPerRow + AddressGroupBits, AddressGroupCells.Of[upper].data(),
                            sizeof AddressGroupCells.Of[0]);
            const std::size_t offset = std::size_t(begin) * AddressCellsPerRow;
            const std::size_t bytes = std::size_t(last - first) * AddressCellsPerRow * sizeof(std::int16_t);
            StreamCopy(fixedAddress + offset, block + first * AddressCellsPerRow, bytes);
            StreamCopy(workingAddress + offset, block + first * AddressCellsPerRow, bytes);
            begin += last - first;
        }
    });
    progress.Report(55);

    std::int16_t* const fixedData = FixedDataRows();
    std::int16_t* const workingData = WorkingDataRows();
    // Data positions count from 1, as in DataCell, hence firstCounter 1 here against 0 for
    // addresses.
    RunPass(imageSize_, 1, 70, 85, progress, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t r = begin; r < end; ++r) {
            const std::int16_t* cells = ByteCells.Of[imageBytes_[std::size_t(r)]].data();
            StreamCopy(fixedData + std::size_t(r) * DataCellsPerRow, cells, sizeof ByteCells.Of[0]);
            StreamCopy(workingData + std::size_t(r) * DataCellsPerRow, cells, sizeof ByteCells.Of[0]);
        }
    });
    FinishStreaming();
    progress.Report(100);
}

void RemapSession::ReassignAddressPin(AddressPinSlot slot, int line)
{
    if (tableRows_ == 0 || !IsValid(slot) || line < 0 || line >= AddressCellsPerRow)
        return;
    const int column = NativeLine(slot);
    const std::int16_t* from = FixedAddressRows() + line;
    std::int16_t* to = WorkingAddressRows() + column;
    for (std::int32_t a = 0; a < tableRows_; ++a)
        to[std::size_t(a) * AddressCellsPerRow] = from[std::size_t(a) * AddressCellsPerRow];
}

// Works as ReassignAddressPin does, except that the slot's index is itself the column.
void RemapSession::ReassignDataPin(DataPinSlot slot, int line)
{
    if (tableRows_ == 0 || !IsValid(slot) || line < 0 || line >= DataCellsPerRow)
        return;
    const std::int16_t* from = FixedDataRows() + line;
    std::int16_t* to = WorkingDataRows() + slot.Index;
    for (std::int32_t p = 0; p < tableRows_; ++p)
        to[std::size_t(p) * DataCellsPerRow] = from[std::size_t(p) * DataCellsPerRow];
}

void RemapSession::BuildOutput(ProgressSink& progress)
{
    if (imageSize_ == 0)
        throw RemapError(RemapError::Kind::NoImage, "No image is loaded, so there is nothing to save.");
    // Fails after a load until BuildBitTables has run, because LoadImage sets tableRows_ to 0.
    if (tableRows_ != imageSize_)
        throw std::logic_error("BuildOutput needs the bit tables of the loaded image");

    progress.Report(10);
    // Built aside and committed at the end, so that a refused setup leaves
    // the previous output as it was.
    std::vector<std::uint8_t> output(std::size_t(imageSize_), 0);

    const std::int16_t* const workingData = WorkingDataRows();
    // Cleared before the first byte is overwritten, so it holds even if the build is refused
    // later. Building again remains possible, as the bytes are packed from the working table and
    // not from imageBytes_.
    imageBytesAsLoaded_ = false;
    RunPass(imageSize_, 1, 25, 40, progress, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t r = begin; r < end; ++r)
            imageBytes_[std::size_t(r)] =
                static_cast<std::uint8_t>(Weigh<DataCellsPerRow>(workingData + std::size_t(r) * DataCellsPerRow));
    });
    progress.Report(55);

    const std::int16_t* const workingAddress = WorkingAddressRows();
    const auto limit = static_cast<std::uint32_t>(imageSize_);
    // Needs the data pass finished, since it moves the bytes which that pass has rewired.
    RunPass(imageSize_, 0, 70, 85, progress, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t r = begin; r < end; ++r) {
            const std::uint32_t to =
                Weigh<AddressCellsPerRow>(workingAddress + std::size_t(r) * AddressCellsPerRow);
            if (to >= limit) {
                outputIsCurrent_ = false;
                throw RemapError(RemapError::Kind::SetupDoesNotFit,
                                 "The pin setup does not fit this image: it moves the byte at address "
                                     + std::to_string(r) + " to address " + std::to_string(to)
                                     + ", beyond the image's " + std::to_string(imageSize_)
                                     + " bytes. Nothing was saved. Open the image again to start from the "
                                       "chip's own wiring, then choose the target chip again.");
            }
            // Rows run upwards, so where targets meet the byte of the highest address stays;
            // addresses that no row reaches keep the initial 0.
            output[to] = imageBytes_[std::size_t(r)];
        }
    });
    outputBytes_ = std::move(output);
    outputIsCurrent_ = true;
    progress.Report(100);
}

void RemapSession::WriteOutput(const std::filesystem::path& path) const
{
    if (imageSize_ == 0)
        throw RemapError(RemapError::Kind::NoImage, "No image is loaded, so there is nothing to save.");
    // False after a load and after a refused build, even though outputBytes_ may still hold an
    // earlier output.
    if (!outputIsCurrent_)
        throw RemapError(RemapError::Kind::NoImage, "No output has been built for the loaded image.");
    WriteImageFile(path, outputBytes_);
}

// Position 1 is address 0. Once BuildOutput has run its data pass, this gives the rewired byte and
// not the one loaded.
std::uint8_t RemapSession::ImageBytes(std::int32_t position) const
{
    if (position < 1 || position > imageSize_)
        throw std::out_of_range("image byte position " + std::to_string(position) + " out of range");
    return imageBytes_[std::size_t(position - 1)];
}

std::uint8_t RemapSession::OutputBytes(std::int32_t position) const
{
    if (position < 1 || position > OutputSize())
        throw std::out_of_range("output byte position " + std::to_string(position) + " out of range");
    return outputBytes_[std::size_t(position - 1)];
}

// Rows lie one after another, 20 cells each: bit 2 of address 3 is cell 3 * 20 + 2 = 62. The
// caller picks the fixed or the working table through rows.
std::int16_t RemapSession::AddressCell(const std::int16_t* rows, int bit, std::int32_t address) const
{
    if (tableRows_ == 0 || bit < 0 || bit >= AddressCellsPerRow || address < 0 || address >= tableRows_)
        throw std::out_of_range("address table cell (" + std::to_string(bit) + ", " + std::to_string(address)
                                + ") out of range");
    return rows[std::size_t(address) * AddressCellsPerRow + std::size_t(bit)];
}

// Unlike addresses, positions start at 1: bit 2 of position 3 is cell 2 * 8 + 2 = 18.
std::int16_t RemapSession::DataCell(const std::int16_t* rows, int bit, std::int32_t position) const
{
    if (tableRows_ == 0 || bit < 0 || bit >= DataCellsPerRow || position < 1 || position > tableRows_)
        throw std::out_of_range("data table cell (" + std::to_string(bit) + ", " + std::to_string(position)
                                + ") out of range");
    return rows[std::size_t(position - 1) * DataCellsPerRow + std::size_t(bit)];
}

std::int16_t RemapSession::AddressBits(int bit, std::int32_t address) const
{
    return AddressCell(FixedAddressRows(), bit, address);
}

std::int16_t RemapSession::RemappedAddressBits(int bit, std::int32_t address) const
{
    return AddressCell(WorkingAddressRows(), bit, address);
}

std::int16_t RemapSession::DataBits(int bit, std::int32_t position) const
{
    return DataCell(FixedDataRows(), bit, position);
}

// Shows the columns as ReassignDataPin left them, the same cells that BuildOutput packs into the
// byte at position - 1.
std::int16_t RemapSession::RemappedDataBits(int bit, std::int32_t position) const
{
    return DataCell(WorkingDataRows(), bit, position);
}

} // namespace romwire
