// SPDX-License-Identifier: GPL-3.0-or-later
// The counts along the address lines, one bit plane at a time: a plane of a
// 1 MiB image is 128 KiB, which stays in the second-level cache while every
// line is counted on it.

#include "bit_planes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// AVX-512 has a popcount of eight words at once; where the compiler can
// build for it, it is used on the cores that have it. Not on Windows, whose
// stack the compiler does not align for 64-byte vectors.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define ROMWIRE_WIDE_POPCOUNT 1
#include <immintrin.h>
#define ROMWIRE_WIDE_TARGET __attribute__((target("popcnt,avx512f,avx512bw,avx512vpopcntdq")))
#endif

// Popcount is one instruction on every x86 core of the last fifteen years,
// but not in the baseline instruction set: where the loader can choose, the
// counting loop is built both ways and the faster one is picked at start-up.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__) && !defined(__POPCNT__)
#define ROMWIRE_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define ROMWIRE_POPCOUNT_CLONES
#endif

namespace romwire::search {

namespace {

constexpr std::size_t WordBytes = 64;

// Bit d of each of the 64 bytes at `bytes`, byte k at bit k.
std::uint64_t PlaneWord(const std::uint8_t* bytes, int d)
{
#if defined(__SSE2__)
    // A left shift by 7 - d brings bit d of every byte to its top, where
    // movemask takes it from 16 bytes at once.
    const __m128i shift = _mm_cvtsi32_si128(7 - d);
    std::uint64_t word = 0;
    for (int c = 0; c < 4; ++c) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * c));
        word |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_sll_epi16(chunk, shift)))) << (16 * c);
    }
    return word;
#else
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < WordBytes; ++k)
        word |= std::uint64_t((bytes[k] >> d) & 1u) << k;
    return word;
#endif
}

// Plane d of the image; an image shorter than 64 bytes is padded with 0.
void FillPlane(std::span<const std::uint8_t> image, int d, std::vector<std::uint64_t>& plane)
{
    const std::size_t whole = image.size() / WordBytes;
    for (std::size_t w = 0; w < whole; ++w)
        plane[w] = PlaneWord(image.data() + w * WordBytes, d);
    if (whole < plane.size()) {
        std::array<std::uint8_t, WordBytes> tail{};
        std::memcpy(tail.data(), image.data() + whole * WordBytes, image.size() - whole * WordBytes);
        plane[whole] = PlaneWord(tail.data(), d);
    }
}

// Bit p is set where bit `line` of p is clear: the lower half of a line
// below 6 within a word.
constexpr std::array<std::uint64_t, 6> LowerHalf = {
    0x5555555555555555u, 0x3333333333333333u, 0x0F0F0F0F0F0F0F0Fu,
    0x00FF00FF00FF00FFu, 0x0000FFFF0000FFFFu, 0x00000000FFFFFFFFu,
};
constexpr int WordLines = int(LowerHalf.size());

// Per line from 6 up, the bits of plane d on its upper half, from the
// bits of each word: a word's index is split into a low and a high part, as
// are the lines, so that two sums per word give every line's count.
void CountUpperWords(const std::uint32_t* bitsOfWord, std::size_t words, int lines, int d, PlaneCounts& counts)
{
    const int indexBits = std::max(lines - WordLines, 0);
    const int lowBits = indexBits / 2;
    std::vector<std::uint64_t> byLow(std::size_t{1} << lowBits);
    std::vector<std::uint64_t> byHigh(std::size_t{1} << (indexBits - lowBits));
    for (std::size_t w = 0; w < words; ++w) {
        byLow[w & (byLow.size() - 1)] += bitsOfWord[w];
        byHigh[w >> lowBits] += bitsOfWord[w];
    }
    for (int bit = 0; bit < indexBits; ++bit) {
        const bool low = bit < lowBits;
        const std::vector<std::uint64_t>& sums = low ? byLow : byHigh;
        const int shift = low ? bit : bit - lowBits;
        std::uint64_t upper = 0;
        for (std::size_t k = 0; k < sums.size(); ++k)
            if ((k >> shift) & 1u)
                upper += sums[k];
        counts.High[std::size_t(WordLines + bit)][std::size_t(d)] = std::uint32_t(upper);
    }
}

// The counts of plane d on every line: the lines below 6 pair bits within
// a word, the others whole words 2^(line - 6) apart. `bitsOfWord` takes
// the popcount of every word.
ROMWIRE_POPCOUNT_CLONES
void CountPlane(const std::uint64_t* plane, std::uint32_t* bitsOfWord, std::size_t words, int lines, int d,
                PlaneCounts& counts)
{
    std::array<std::uint64_t, WordLines> high{};
    std::array<std::uint64_t, WordLines> flips{};
    for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t v = plane[w];
        bitsOfWord[w] = std::uint32_t(std::popcount(v));
        for (std::size_t line = 0; line < LowerHalf.size(); ++line) {
            high[line] += std::uint64_t(std::popcount(v & ~LowerHalf[line]));
            flips[line] += std::uint64_t(std::popcount((v ^ (v >> (1u << line))) & LowerHalf[line]));
        }
    }
    const auto bit = std::size_t(d);
    for (int line = 0; line < std::min(lines, WordLines); ++line) {
        counts.High[std::size_t(line)][bit] = std::uint32_t(high[std::size_t(line)]);
        counts.Flips[std::size_t(line)][bit] = std::uint32_t(flips[std::size_t(line)]);
    }
    for (int line = WordLines; line < lines; ++line) {
        const std::size_t step = std::size_t{1} << (line - WordLines);
        std::uint64_t differ = 0;
        for (std::size_t base = 0; base < words; base += 2 * step)
            for (std::size_t w = base; w < base + step; ++w)
                differ += std::uint64_t(std::popcount(plane[w] ^ plane[w + step]));
        counts.Flips[std::size_t(line)][bit] = std::uint32_t(differ);
    }
}

#if defined(ROMWIRE_WIDE_POPCOUNT)
constexpr std::size_t WideWords = 8;

// GCC 12's AVX-512 headers start some results from an undefined vector,
// which it then takes for an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// FillPlane for images of whole words: one test of 64 bytes gives a word.
ROMWIRE_WIDE_TARGET
void FillPlaneWide(std::span<const std::uint8_t> image, int d, std::vector<std::uint64_t>& plane)
{
    const __m512i bit = _mm512_set1_epi8(static_cast<char>(1u << d));
    for (std::size_t w = 0; w < plane.size(); ++w)
        plane[w] = _mm512_test_epi8_mask(_mm512_loadu_si512(image.data() + w * WordBytes), bit);
}

// CountPlane eight words at a time, for planes of whole vectors; the lines
// whose words are fewer than eight apart pair them one by one.
ROMWIRE_WIDE_TARGET
void CountPlaneWide(const std::uint64_t* plane, std::uint32_t* bitsOfWord, std::size_t words, int lines, int d,
                    PlaneCounts& counts)
{
    __m512i high[WordLines];
    __m512i flips[WordLines];
    for (int line = 0; line < WordLines; ++line)
        high[line] = flips[line] = _mm512_setzero_si512();
    for (std::size_t w = 0; w < words; w += WideWords) {
        const __m512i v = _mm512_loadu_si512(plane + w);
        const __m512i ones = _mm512_popcnt_epi64(v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bitsOfWord + w), _mm512_cvtepi64_epi32(ones));
        for (std::size_t line = 0; line < LowerHalf.size(); ++line) {
            const __m512i lower = _mm512_set1_epi64(std::int64_t(LowerHalf[line]));
            const __m512i next = _mm512_srlv_epi64(v, _mm512_set1_epi64(std::int64_t{1} << line));
            high[line] = _mm512_add_epi64(high[line], _mm512_popcnt_epi64(_mm512_andnot_si512(lower, v)));
            flips[line] = _mm512_add_epi64(
                flips[line], _mm512_popcnt_epi64(_mm512_and_si512(_mm512_xor_si512(v, next), lower)));
        }
    }
    const auto bit = std::size_t(d);
    for (int line = 0; line < std::min(lines, WordLines); ++line) {
        counts.High[std::size_t(line)][bit] = std::uint32_t(_mm512_reduce_add_epi64(high[line]));
        counts.Flips[std::size_t(line)][bit] = std::uint32_t(_mm512_reduce_add_epi64(flips[line]));
    }
    for (int line = WordLines; line < lines; ++line) {
        const std::size_t step = std::size_t{1} << (line - WordLines);
        std::uint64_t differ = 0;
        if (step < WideWords) {
            for (std::size_t base = 0; base < words; base += 2 * step)
                for (std::size_t w = base; w < base + step; ++w)
                    differ += std::uint64_t(std::popcount(plane[w] ^ plane[w + step]));
        } else {
            __m512i sum = _mm512_setzero_si512();
            for (std::size_t base = 0; base < words; base += 2 * step)
                for (std::size_t w = base; w < base + step; w += WideWords)
                    sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(_mm512_xor_si512(_mm512_loadu_si512(plane + w), _mm512_loadu_si512(plane + w + step))));
            differ = std::uint64_t(_mm512_reduce_add_epi64(sum));
        }
        counts.Flips[std::size_t(line)][bit] = std::uint32_t(differ);
    }
}

#pragma GCC diagnostic pop

// Whether this core counts eight words at once.
bool HasWidePopcount()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                            && __builtin_cpu_supports("avx512vpopcntdq");
    return has;
}
#endif

// Plane d of the image and its counts, on the widest counting that the
// core has.
void CountPlaneOf(std::span<const std::uint8_t> image, int d, std::vector<std::uint64_t>& plane,
                  std::vector<std::uint32_t>& bitsOfWord, int lines, PlaneCounts& counts)
{
#if defined(ROMWIRE_WIDE_POPCOUNT)
    if (plane.size() % WideWords == 0 && HasWidePopcount()) {
        FillPlaneWide(image, d, plane);
        CountPlaneWide(plane.data(), bitsOfWord.data(), plane.size(), lines, d, counts);
        return;
    }
#endif
    FillPlane(image, d, plane);
    CountPlane(plane.data(), bitsOfWord.data(), plane.size(), lines, d, counts);
}

} // namespace

PlaneCounts CountAlongLines(std::span<const std::uint8_t> image, int lines)
{
    PlaneCounts counts;
    std::vector<std::uint64_t> plane((image.size() + WordBytes - 1) / WordBytes);
    std::vector<std::uint32_t> bitsOfWord(plane.size());
    for (int d = 0; d < DataLineLimit; ++d) {
        CountPlaneOf(image, d, plane, bitsOfWord, lines, counts);
        CountUpperWords(bitsOfWord.data(), plane.size(), lines, d, counts);
    }
    return counts;
}

} // namespace romwire::search
