// SPDX-License-Identifier: GPL-3.0-or-later
// The search's byte statistics, counted through bit planes and value
// counts, against the same numbers counted byte by byte.

#include "byte_statistics.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace romwire::search {
namespace {

// The counts by their definitions, one byte or edge at a time.
ImageStats PlainCounts(const std::vector<std::uint8_t>& image, int lines)
{
    ImageStats stats;
    for (std::size_t x = 0; x < image.size(); ++x) {
        const unsigned b = image[x];
        ++stats.Popcounts[std::size_t(std::popcount(b))];
        for (std::size_t d = 0; d < DataLineLimit; ++d) {
            const unsigned bit = (b >> d) & 1u;
            stats.Ones[d] += bit;
            for (std::size_t e = 0; e < DataLineLimit; ++e)
                if (e != d)
                    stats.Together[d][e] += bit & (b >> e);
            for (int line = 0; line < lines; ++line) {
                const std::size_t step = std::size_t{1} << line;
                if (x & step)
                    stats.High[std::size_t(line)][d] += bit;
                else
                    stats.Flips[std::size_t(line)][d] += bit ^ ((image[x + step] >> d) & 1u);
            }
        }
    }
    for (int line = 0; line < lines; ++line) {
        stats.Free[std::size_t(line)] = true;
        for (std::uint32_t flips : stats.Flips[std::size_t(line)])
            stats.Free[std::size_t(line)] = stats.Free[std::size_t(line)] && flips == 0;
    }
    return stats;
}

struct Case {
    const char* Name;
    std::size_t Size;
    std::vector<std::uint8_t> (*Make)(std::size_t size);
};

std::vector<std::uint8_t> Random(std::size_t size) { return test::RandomBytes(size, 7); }

// Bytes that repeat every 4 addresses, with bit 5 a copy of bit 1: every
// line from 2 up is free, and two bit columns are equal.
std::vector<std::uint8_t> Repeating(std::size_t size)
{
    std::vector<std::uint8_t> image(size);
    for (std::size_t x = 0; x < size; ++x) {
        const auto b = static_cast<std::uint8_t>(0x93 >> (x & 3));
        image[x] = static_cast<std::uint8_t>((b & ~0x20) | ((b & 0x02) << 4));
    }
    return image;
}

// Shorter than a plane word, not a whole number of words, and whole words
// from one to many, where lines pair words far apart.
const Case Cases[] = {
    {"Random1", 1, Random},          {"Random2", 2, Random},         {"Random8", 8, Random},
    {"Random32", 32, Random},        {"Random64", 64, Random},       {"Random128", 128, Random},
    {"Random4096", 4096, Random},    {"Random65536", 65536, Random}, {"Repeating16", 16, Repeating},
    {"Repeating256", 256, Repeating}, {"Repeating32768", 32768, Repeating},
};

class ByteStatisticsTest : public testing::TestWithParam<Case> {};

TEST_P(ByteStatisticsTest, CountsAsByteByByte)
{
    const std::vector<std::uint8_t> image = GetParam().Make(GetParam().Size);
    const int lines = std::countr_zero(image.size());
    const ImageStats measured = MeasureBytes(image, lines);
    const ImageStats plain = PlainCounts(image, lines);
    EXPECT_EQ(measured.High, plain.High);
    EXPECT_EQ(measured.Flips, plain.Flips);
    EXPECT_EQ(measured.Free, plain.Free);
    EXPECT_EQ(measured.Ones, plain.Ones);
    EXPECT_EQ(measured.Together, plain.Together);
    EXPECT_EQ(measured.Popcounts, plain.Popcounts);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ByteStatisticsTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace romwire::search
