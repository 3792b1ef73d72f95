// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// 16-byte chunks of table rows, stored without pulling their cache lines in
// where the CPU can: the tables are far larger than any cache and are not
// read back during the pass that writes them. All addresses must be 16-byte
// aligned. Call FinishStores() before the written rows are read.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace romwire::rows {

#if defined(__SSE2__)
using Chunk = __m128i;

inline Chunk Load(const void* at) { return _mm_load_si128(static_cast<const __m128i*>(at)); }
inline Chunk Or(Chunk a, Chunk b) { return _mm_or_si128(a, b); }
inline void Store(void* at, Chunk c) { _mm_stream_si128(static_cast<__m128i*>(at), c); }
inline void FinishStores() { _mm_sfence(); }

// The eight 16-bit 0/1 cells of a byte's bits, computed in registers: a
// lookup table would make loads that falsely wait on the stores in flight.
inline Chunk CellsOfByte(std::uint8_t byte)
{
    const __m128i weights = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm_min_epi16(_mm_and_si128(_mm_set1_epi16(byte), weights), _mm_set1_epi16(1));
}
#else
struct Chunk {
    std::uint64_t Low, High;
};

inline Chunk Load(const void* at)
{
    Chunk c;
    std::memcpy(&c, at, sizeof c);
    return c;
}
inline Chunk Or(Chunk a, Chunk b) { return {a.Low | b.Low, a.High | b.High}; }
inline void Store(void* at, Chunk c) { std::memcpy(at, &c, sizeof c); }
inline void FinishStores() {}

inline Chunk CellsOfByte(std::uint8_t byte)
{
    std::int16_t cells[8];
    for (int j = 0; j < 8; ++j)
        cells[j] = static_cast<std::int16_t>((byte >> j) & 1);
    return Load(cells);
}
#endif

static_assert(sizeof(Chunk) == 16);

} // namespace romwire::rows
