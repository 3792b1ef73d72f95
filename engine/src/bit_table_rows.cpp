// SPDX-License-Identifier: GPL-3.0-or-later
// The bit tables' first rows, written as whole cache lines; see
// bit_table_rows.h.

#include "bit_table_rows.h"

#include "chip_pinouts.h"
#include "row_stores.h"

#include <cstddef>
#include <cstring>

// Where the compiler can build for AVX-512, its 64-byte streaming stores
// write a whole cache line in one go, which the memory takes faster than
// four 16-byte parts; the cores that lack it take the 16-byte path. Not on
// Windows, whose stack the compiler does not align for 64-byte vectors.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define ROMWIRE_LINE_STORES 1
#include <immintrin.h>
#define ROMWIRE_LINE_TARGET __attribute__((target("avx512f,avx512bw")))
#endif

namespace romwire::bit_table_rows {

namespace {

// An address row's bits 10 to 19 are the same for 2^10 consecutive rows.
constexpr int GroupBits = 10;
constexpr std::int32_t GroupValues = 1 << GroupBits;
static_assert(2 * GroupBits == AddressLineLimit);

// Address rows are written in row blocks of eight: eight rows fill five
// whole cache lines, and within a block only bits 0 to 2 change. A block is
// the OR of three patterns: the rows' bits 0 to 2 (the same for every
// block), bits 3 to 9 and bits 10 to 19. The last two repeat every two rows,
// that is every five 16-byte chunks.
constexpr std::int32_t BlockRows = 8;
constexpr int BlockChunks = BlockRows * AddressLineLimit * int(sizeof(std::int16_t)) / int(sizeof(rows::Chunk));
constexpr int PairChunks = BlockChunks / (BlockRows / 2);
static_assert(BlockRows * AddressLineLimit * sizeof(std::int16_t) % 64 == 0);
static_assert(PairChunks * sizeof(rows::Chunk) == 2 * AddressLineLimit * sizeof(std::int16_t));

struct AddressBlockPatterns {
    alignas(64) std::int16_t Low[BlockRows * AddressLineLimit]{};
    alignas(16) std::int16_t Middle[GroupValues / BlockRows][2 * AddressLineLimit]{};
    alignas(16) std::int16_t High[GroupValues][2 * AddressLineLimit]{};

    constexpr AddressBlockPatterns()
    {
        for (int r = 0; r < BlockRows; ++r)
            for (int j = 0; j < 3; ++j)
                Low[r * AddressLineLimit + j] = static_cast<std::int16_t>((r >> j) & 1);
        for (int v = 0; v < GroupValues; ++v)
            for (int row = 0; row < 2; ++row)
                for (int j = 0; j < GroupBits; ++j) {
                    const auto bit = static_cast<std::int16_t>((v >> j) & 1);
                    if (v < GroupValues / BlockRows && j < GroupBits - 3)
                        Middle[v][row * AddressLineLimit + 3 + j] = bit;
                    High[v][row * AddressLineLimit + GroupBits + j] = bit;
                }
    }
};
constexpr AddressBlockPatterns Patterns;

// One row bit by bit, for the few rows at the ends of a piece that fill no
// whole block.
void ExpandAddressRow(std::int16_t* source, std::int16_t* working, std::int32_t a)
{
    for (int j = 0; j < AddressLineLimit; ++j) {
        const std::size_t cell = std::size_t(a) * AddressLineLimit + std::size_t(j);
        source[cell] = working[cell] = static_cast<std::int16_t>((a >> j) & 1);
    }
}

using BlockStore = void (*)(std::int16_t* source, std::int16_t* working, std::int32_t begin);

// The pattern of a block's bits 3 to 19, which repeats every two rows.
const std::int16_t* MiddleOf(std::int32_t begin) { return Patterns.Middle[(begin & (GroupValues - 1)) / BlockRows]; }
const std::int16_t* HighOf(std::int32_t begin) { return Patterns.High[(begin >> GroupBits) & (GroupValues - 1)]; }

void StoreAddressBlock(std::int16_t* source, std::int16_t* working, std::int32_t begin)
{
    const std::int16_t* middle = MiddleOf(begin);
    const std::int16_t* high = HighOf(begin);
    rows::Chunk upper[PairChunks];
    for (int c = 0; c < PairChunks; ++c)
        upper[c] = rows::Or(rows::Load(middle + c * 8), rows::Load(high + c * 8));
    // The whole block of one table, then of the other.
    for (std::int16_t* table : {source, working}) {
        std::int16_t* row = table + std::size_t(begin) * AddressLineLimit;
        for (int c = 0; c < BlockChunks; ++c)
            rows::Store(row + c * 8, rows::Or(rows::Load(Patterns.Low + c * 8), upper[c % PairChunks]));
    }
}

// Four rows of the data tables from bytes[r..r+3].
void StoreDataRows(const std::uint8_t* bytes, std::int16_t* source, std::int16_t* working, std::int32_t r)
{
    const rows::Chunk cells[4] = {rows::CellsOfByte(bytes[r]), rows::CellsOfByte(bytes[r + 1]),
                                  rows::CellsOfByte(bytes[r + 2]), rows::CellsOfByte(bytes[r + 3])};
    for (int k = 0; k < 4; ++k)
        rows::Store(source + std::size_t(r + k) * DataLineLimit, cells[k]);
    for (int k = 0; k < 4; ++k)
        rows::Store(working + std::size_t(r + k) * DataLineLimit, cells[k]);
}

using DataStore = void (*)(const std::uint8_t* bytes, std::int16_t* source, std::int16_t* working, std::int32_t r);

#if defined(ROMWIRE_LINE_STORES)
constexpr int LineCells = 32;
static_assert(BlockChunks % 4 == 0 && DataLineLimit * 4 == LineCells);

ROMWIRE_LINE_TARGET void StoreAddressBlockInLines(std::int16_t* source, std::int16_t* working, std::int32_t begin)
{
    const std::int16_t* middle = MiddleOf(begin);
    const std::int16_t* high = HighOf(begin);
    alignas(64) std::int16_t upper[BlockRows * AddressLineLimit];
    for (int c = 0; c < PairChunks; ++c) {
        const __m128i both = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(middle + c * 8)),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(high + c * 8)));
        for (int pair = 0; pair < BlockRows / 2; ++pair)
            _mm_store_si128(reinterpret_cast<__m128i*>(upper + (pair * PairChunks + c) * 8), both);
    }
    for (int line = 0; line < BlockChunks / 4; ++line) {
        const __m512i cells = _mm512_or_si512(_mm512_load_si512(Patterns.Low + line * LineCells),
                                              _mm512_load_si512(upper + line * LineCells));
        const std::size_t at = std::size_t(begin) * AddressLineLimit + std::size_t(line) * LineCells;
        _mm512_stream_si512(reinterpret_cast<__m512i*>(source + at), cells);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(working + at), cells);
    }
}

// Bit k of the four bytes, read as one little-endian word, is cell k of
// their four rows: a masked move of ones writes them all.
ROMWIRE_LINE_TARGET void StoreDataRowsInLines(const std::uint8_t* bytes, std::int16_t* source, std::int16_t* working,
                                              std::int32_t r)
{
    std::uint32_t bits;
    std::memcpy(&bits, bytes + r, sizeof bits);
    const __m512i cells = _mm512_maskz_mov_epi16(static_cast<__mmask32>(bits), _mm512_set1_epi16(1));
    _mm512_stream_si512(reinterpret_cast<__m512i*>(source + std::size_t(r) * DataLineLimit), cells);
    _mm512_stream_si512(reinterpret_cast<__m512i*>(working + std::size_t(r) * DataLineLimit), cells);
}

bool HasLineStores()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

BlockStore AddressBlockStore() { return HasLineStores() ? StoreAddressBlockInLines : StoreAddressBlock; }
DataStore DataRowsStore() { return HasLineStores() ? StoreDataRowsInLines : StoreDataRows; }
#else
BlockStore AddressBlockStore() { return StoreAddressBlock; }
DataStore DataRowsStore() { return StoreDataRows; }
#endif

} // namespace

void ExpandAddressRows(std::int16_t* source, std::int16_t* working, std::int32_t begin, std::int32_t end)
{
    const BlockStore storeBlock = AddressBlockStore();
    while (begin < end && begin % BlockRows != 0)
        ExpandAddressRow(source, working, begin++);
    for (; begin + BlockRows <= end; begin += BlockRows)
        storeBlock(source, working, begin);
    while (begin < end)
        ExpandAddressRow(source, working, begin++);
}

void ExpandDataRows(const std::uint8_t* bytes, std::int16_t* source, std::int16_t* working, std::int32_t begin,
                    std::int32_t end)
{
    // Four rows fill a cache line; the rows before the first whole line go
    // in 16-byte stores.
    std::int32_t r = begin;
    const auto storeRow = [&](std::int32_t row) {
        const rows::Chunk cells = rows::CellsOfByte(bytes[row]);
        rows::Store(source + std::size_t(row) * DataLineLimit, cells);
        rows::Store(working + std::size_t(row) * DataLineLimit, cells);
    };
    for (; r < end && r % 4 != 0; ++r)
        storeRow(r);
    const DataStore storeRows = DataRowsStore();
    for (; r + 4 <= end; r += 4)
        storeRows(bytes, source, working, r);
    for (; r < end; ++r)
        storeRow(r);
}

void FinishRows() { rows::FinishStores(); }

} // namespace romwire::bit_table_rows
