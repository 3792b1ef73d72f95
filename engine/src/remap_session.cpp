// SPDX-License-Identifier: GPL-3.0-or-later
#include "remap_session.h"

#include "bit_table_rows.h"
#include "image_file.h"
#include "table_memory.h"

#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace romwire {

namespace {

// Runs rows(begin, end) over the row indexes 0..size-1 in pieces, reporting
// `quarter` after the row whose counter equals size/4 and `half` after the
// one whose counter equals size/2. The counter of row index r is
// r + firstCounter. A quarter or half that is no whole number is skipped.
template <typename Rows>
void RunPass(std::int32_t size, std::int32_t firstCounter, int quarter, int half, ProgressSink& progress, Rows rows)
{
    std::int32_t done = 0;
    auto runTo = [&](std::int32_t end) {
        // Skips a range already done: with size 2 and firstCounter 0 the half mark has run both
        // rows, and the closing runTo(size) has nothing left.
        if (end > done) {
            rows(done, end);
            done = end;
        }
    };
    if (size % 4 == 0) {
        // The row whose counter is size/4 has index size/4 - firstCounter, and the end is
        // exclusive, hence the + 1. Size 8 with firstCounter 1 gives end 2: rows 0 and 1, counters
        // 1 and 2.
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
    if constexpr (std::endian::native == std::endian::little && Count % 4 == 0) {
        // Four cells fill a 64-bit word at bits 0, 16, 32 and 48; one
        // multiplication gathers them at bits 45 to 48 without carries.
        std::uint32_t value = 0;
        for (int k = 0; k < Count / 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, cells + 4 * k, sizeof word);
            // The multiplier has bits 0, 15, 30 and 45 set, so cell 0 moves to bit 45, cell 1 from
            // 16 to 46, cell 2 from 32 to 47, and cell 3 stays at 48. Cells 1, 0, 1, 1 come out as
            // 13.
            value |= static_cast<std::uint32_t>((word * 0x0000200040008001u) >> 45 & 0xFu) << (4 * k);
        }
        return value;
    } else {
        std::uint32_t value = 0;
        for (int j = 0; j < Count; ++j)
            value |= static_cast<std::uint32_t>(cells[j]) << j;
        return value;
    }
}

// The value of one data row and of one address row. With SSE2 the cells,
// 0 or 1, are packed to bytes and moved to each byte's top bit, where one
// movemask takes sixteen of them: far fewer steps than weighing them.
#if defined(__SSE2__)
inline std::uint32_t BitsOfSixteen(__m128i low, __m128i high)
{
    // The shift works on 16-bit lanes, but as each packed byte is 0 or 1, nothing spills into its
    // neighbour. Cells of `low` become bits 0 to 7 and cells of `high` bits 8 to 15.
    return std::uint32_t(_mm_movemask_epi8(_mm_slli_epi16(_mm_packs_epi16(low, high), 7)));
}

inline std::uint32_t DataRowValue(const std::int16_t* cells)
{
    static_assert(DataLineLimit == 8);
    // The aligned load needs the table to start on a 16-byte boundary; a data row is 16 bytes
    // long, so every later row then does too.
    return BitsOfSixteen(_mm_load_si128(reinterpret_cast<const __m128i*>(cells)), _mm_setzero_si128());
}

// Cells 16 to 19 come from a load of cells 12 to 19, which stays in the row.
inline std::uint32_t AddressRowValue(const std::int16_t* cells)
{
    static_assert(AddressLineLimit == 20);
    auto load = [cells](int first) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + first)); };
    // An address row is 40 bytes, so rows are not all 16-byte aligned and the loads must be
    // unaligned. In the last one the shift by 4 drops cells 12 to 15, which the first part already
    // has; cell 19 goes from bit 7 to 3 and ends at 19.
    return BitsOfSixteen(load(0), load(8)) | (BitsOfSixteen(load(12), _mm_setzero_si128()) >> 4) << 16;
}
#else
inline std::uint32_t DataRowValue(const std::int16_t* cells) { return Weigh<DataLineLimit>(cells); }
inline std::uint32_t AddressRowValue(const std::int16_t* cells) { return Weigh<AddressLineLimit>(cells); }
#endif

// Each table starts on a 64-byte boundary, so that whole-row stores line up.
constexpr std::size_t PaddedCells(std::int32_t rows, int perRow)
{
    // Rounds up to 32 cells, which are 64 bytes: 3 address rows need 60 cells and take 64.
    return (std::size_t(rows) * std::size_t(perRow) + 31) / 32 * 32;
}

constexpr std::size_t TableBytes(std::int32_t rows)
{
    // The factor 2 covers the source and the working copy of each table. An image of 2^20 bytes
    // takes 2 * 2 * 28 * 2^20 bytes, or 112 MiB.
    return 2 * sizeof(std::int16_t) * (PaddedCells(rows, AddressLineLimit) + PaddedCells(rows, DataLineLimit));
}

} // namespace

RemapSession::RemapSession() : tables_(std::make_unique<TableMemory>()) {}

RemapSession::~RemapSession() = default;

// The four tables lie back to back in one block: source address, working address, source data,
// working data. The offsets come from tableRows_, not from the block's capacity, so a row pointer
// holds only until tableRows_ changes or tables_ is replaced.
std::int16_t* RemapSession::SourceAddressRows() const { return tables_->Cells(); }

std::int16_t* RemapSession::WorkingAddressRows() const
{
    return SourceAddressRows() + PaddedCells(tableRows_, AddressLineLimit);
}

std::int16_t* RemapSession::SourceDataRows() const
{
    return WorkingAddressRows() + PaddedCells(tableRows_, AddressLineLimit);
}

std::int16_t* RemapSession::WorkingDataRows() const
{
    return SourceDataRows() + PaddedCells(tableRows_, DataLineLimit);
}

std::optional<ChipProfile> RemapSession::LoadImage(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes = ReadImageFile(path, MaxImageSize);

    // Reserve the tables' memory now, so that lack of it is a failed load
    // that leaves the session as it was rather than a half-built one.
    const std::size_t tableBytes = TableBytes(static_cast<std::int32_t>(bytes.size()));
    std::unique_ptr<TableMemory> larger;
    // The block only ever grows: a smaller image reuses the present one. A larger one is allocated
    // while the old is still held, so both exist until the swap below.
    if (tables_->Bytes() < tableBytes) {
        try {
            larger = std::make_unique<TableMemory>(tableBytes);
        } catch (const std::bad_alloc&) {
            FileReason reason;
            reason.Why = FileReason::Cause::NoMemoryForTables;
            reason.Size = tableBytes;
            throw UserError::LoadFailed(path, reason);
        }
    }

    imageSize_ = static_cast<std::int32_t>(bytes.size());
    imageBytes_ = std::move(bytes);
    if (larger)
        tables_ = std::move(larger);
    // Zero rows marks the tables as not built: pin changes are ignored, cell reads throw and
    // BuildOutput refuses until BuildBitTables has run.
    tableRows_ = 0;
    imageBytesAsLoaded_ = true;
    outputIsCurrent_ = false;
    return FindChipBySize(imageSize_);
}

void RemapSession::BuildBitTables(ProgressSink& progress)
{
    if (imageSize_ == 0)
        throw UserError::NoImage(UserError::Missing::Image);
    // BuildOutput overwrites imageBytes_ with bytes whose data lines are already rearranged.
    // Expanding those again would apply the data wiring twice.
    if (!imageBytesAsLoaded_)
        throw std::logic_error("BuildBitTables needs an image just loaded: a build has rewritten its bytes");

    progress.Report(10);
    // Must be set before the row pointers are taken, since three of the four tables are placed by
    // it.
    tableRows_ = imageSize_;
    choices_ = NativeWiring(AddressLineLimit);

    std::int16_t* const sourceAddress = SourceAddressRows();
    std::int16_t* const workingAddress = WorkingAddressRows();
    RunPass(imageSize_, 0, 25, 40, progress, [&](std::int32_t begin, std::int32_t end) {
        bit_table_rows::ExpandAddressRows(sourceAddress, workingAddress, begin, end);
    });
    progress.Report(55);

    std::int16_t* const sourceData = SourceDataRows();
    std::int16_t* const workingData = WorkingDataRows();
    const std::uint8_t* const bytes = imageBytes_.data();
    // Data rows count from 1, as byte positions do, while address rows count from 0; the progress
    // marks therefore fall one row apart in the two passes.
    RunPass(imageSize_, 1, 70, 85, progress, [&](std::int32_t begin, std::int32_t end) {
        bit_table_rows::ExpandDataRows(bytes, sourceData, workingData, begin, end);
    });
    bit_table_rows::FinishRows();
    progress.Report(100);
}

// Copies one column of the source table over one column of the working table. As it reads the
// source, which pin changes leave alone, the result does not depend on earlier changes, and one
// line may feed several columns. An invalid slot or line, or missing tables, leaves everything as
// it was.
void RemapSession::ReassignAddressPin(AddressPinSlot slot, int line)
{
    if (tableRows_ == 0 || !IsValid(slot) || line < 0 || line >= AddressLineLimit)
        return;
    const int column = NativeLine(slot);
    const std::int16_t* from = SourceAddressRows() + line;
    std::int16_t* to = WorkingAddressRows() + column;
    for (std::int32_t a = 0; a < tableRows_; ++a)
        to[std::size_t(a) * AddressLineLimit] = from[std::size_t(a) * AddressLineLimit];
    // choices_ records the same change as the working table, so the two must be updated together.
    choices_.AddressSource[std::size_t(column)] = line;
}

// Works as ReassignAddressPin does, on the data tables, with the slot's index as the column.
void RemapSession::ReassignDataPin(DataPinSlot slot, int line)
{
    if (tableRows_ == 0 || !IsValid(slot) || line < 0 || line >= DataLineLimit)
        return;
    const std::int16_t* from = SourceDataRows() + line;
    std::int16_t* to = WorkingDataRows() + slot.Index;
    for (std::int32_t p = 0; p < tableRows_; ++p)
        to[std::size_t(p) * DataLineLimit] = from[std::size_t(p) * DataLineLimit];
    choices_.DataSource[std::size_t(slot.Index)] = line;
}

void RemapSession::BuildOutput(ProgressSink& progress)
{
    if (imageSize_ == 0)
        throw UserError::NoImage(UserError::Missing::ImageForOutput);
    if (tableRows_ != imageSize_)
        throw std::logic_error("BuildOutput needs the bit tables of the loaded image");

    progress.Report(10);
    // Built aside and committed at the end, so that a refused setup leaves
    // the previous output as it was.
    std::vector<std::uint8_t> output(std::size_t(imageSize_), 0);

    const std::int16_t* const workingData = WorkingDataRows();
    // Cleared before the first byte is rewritten, so that it holds even if a later step throws. A
    // repeated BuildOutput still works, because it takes its data from the working rows and not
    // from these bytes.
    imageBytesAsLoaded_ = false;
    RunPass(imageSize_, 1, 25, 40, progress, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t r = begin; r < end; ++r)
            imageBytes_[std::size_t(r)] =
                static_cast<std::uint8_t>(DataRowValue(workingData + std::size_t(r) * DataLineLimit));
    });
    progress.Report(55);

    const std::int16_t* const workingAddress = WorkingAddressRows();
    const auto limit = static_cast<std::uint32_t>(imageSize_);
    RunPass(imageSize_, 0, 70, 85, progress, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t r = begin; r < end; ++r) {
            const std::uint32_t to = AddressRowValue(workingAddress + std::size_t(r) * AddressLineLimit);
            if (to >= limit) {
                // The image bytes are already rewritten by now, so the previous output, though
                // still in outputBytes_, may no longer be written by WriteOutput.
                outputIsCurrent_ = false;
                throw UserError::DoesNotFit({std::uintmax_t(r), to, std::uintmax_t(imageSize_)});
            }
            // Rows run in ascending order, so where two addresses share a target the higher one's
            // byte stays. Targets that no address reaches keep the 0 from the setup.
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
        throw UserError::NoImage(UserError::Missing::ImageForOutput);
    if (!outputIsCurrent_)
        throw UserError::NoImage(UserError::Missing::Output);
    ReplaceFileAtomically(path, outputBytes_);
}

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

std::int16_t RemapSession::AddressCell(const std::int16_t* rows, int bit, std::int32_t address) const
{
    // Checked before `rows` is read, as the pointer can be null while no tables exist.
    if (tableRows_ == 0 || bit < 0 || bit >= AddressLineLimit || address < 0 || address >= tableRows_)
        throw std::out_of_range("address table cell (" + std::to_string(bit) + ", " + std::to_string(address)
                                + ") out of range");
    return rows[std::size_t(address) * AddressLineLimit + std::size_t(bit)];
}

std::int16_t RemapSession::DataCell(const std::int16_t* rows, int bit, std::int32_t position) const
{
    // Positions count from 1 here and addresses from 0 in AddressCell, so position 1 is the row of
    // address 0.
    if (tableRows_ == 0 || bit < 0 || bit >= DataLineLimit || position < 1 || position > tableRows_)
        throw std::out_of_range("data table cell (" + std::to_string(bit) + ", " + std::to_string(position)
                                + ") out of range");
    return rows[std::size_t(position - 1) * DataLineLimit + std::size_t(bit)];
}

std::int16_t RemapSession::AddressBits(int bit, std::int32_t address) const
{
    return AddressCell(SourceAddressRows(), bit, address);
}

std::int16_t RemapSession::RemappedAddressBits(int bit, std::int32_t address) const
{
    return AddressCell(WorkingAddressRows(), bit, address);
}

std::int16_t RemapSession::DataBits(int bit, std::int32_t position) const
{
    return DataCell(SourceDataRows(), bit, position);
}

std::int16_t RemapSession::RemappedDataBits(int bit, std::int32_t position) const
{
    return DataCell(WorkingDataRows(), bit, position);
}

} // namespace romwire
