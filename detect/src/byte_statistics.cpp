// SPDX-License-Identifier: GPL-3.0-or-later
// The byte statistics of the wiring search: the passes over an image that
// give its numbers, each laid out for speed.

#include "byte_statistics.h"

#include "bit_planes.h"

#include <algorithm>

namespace romwire::search {

namespace {

// How many bytes hold each value. Four tables in turn let the increments of
// neighbouring bytes of one value proceed without waiting on each other.
std::array<std::uint32_t, 256> ValueCounts(Bytes image)
{
    std::array<std::array<std::uint32_t, 256>, 4> counts{};
    std::size_t x = 0;
    for (; x + 4 <= image.size(); x += 4)
        for (std::size_t k = 0; k < 4; ++k)
            ++counts[k][image[x + k]];
    for (; x < image.size(); ++x)
        ++counts[0][image[x]];
    std::array<std::uint32_t, 256> values{};
    for (std::size_t v = 0; v < values.size(); ++v)
        values[v] = counts[0][v] + counts[1][v] + counts[2][v] + counts[3][v];
    return values;
}

} // namespace

ImageStats MeasureBytes(Bytes image, int lines)
{
    ImageStats stats;
    stats.Image = image;
    stats.Lines = lines;
    const PlaneCounts counts = CountAlongLines(image, lines);
    stats.High = counts.High;
    stats.Flips = counts.Flips;
    for (int line = 0; line < lines; ++line) {
        const auto& flips = stats.Flips[std::size_t(line)];
        stats.Free[std::size_t(line)] = std::all_of(flips.begin(), flips.end(), [](std::uint32_t n) { return n == 0; });
    }

    const std::array<std::uint32_t, 256> values = ValueCounts(image);
    for (unsigned v = 0; v < 256; ++v) {
        const int count = std::popcount(v);
        stats.Popcounts[std::size_t(count)] += values[v];
        for (int d = 0; d < DataLineLimit; ++d) {
            if (!((v >> d) & 1u))
                continue;
            stats.Ones[std::size_t(d)] += values[v];
            for (int e = 0; e < DataLineLimit; ++e)
                if (e != d && ((v >> e) & 1u))
                    stats.Together[std::size_t(d)][std::size_t(e)] += values[v];
        }
    }
    for (int d = 0; d < DataLineLimit; ++d) {
        std::uint64_t profile = 0;
        for (int count = 0; count <= 8; ++count) {
            std::uint64_t set = 0;
            for (unsigned v = 0; v < 256; ++v)
                if (std::popcount(v) == count && ((v >> d) & 1u))
                    set += values[v];
            profile = Mix(profile, set);
        }
        stats.BitProfile[std::size_t(d)] = profile;
    }
    return stats;
}

namespace {

struct OrbitHashes {
    std::array<std::uint64_t, PairOrbitCount> Of{};
    constexpr OrbitHashes()
    {
        for (std::size_t k = 0; k < Of.size(); ++k)
            Of[k] = Mix(3, k);
    }
};
constexpr OrbitHashes OrbitHash;

// The sum of the orbit hashes of the edges in the runs of `step` that start
// every 2 * step bytes. For the lines below 4, whose runs are 1 to 8 edges
// long, Step gives the run length at compile time: the loop over a run then
// unrolls, which makes these lines no dearer than the long ones.
template <std::size_t Step = 0>
std::uint64_t OrbitHashSum(const std::uint8_t* image, std::size_t size, std::size_t step,
                           const OrbitHashes& orbitHash = OrbitHash)
{
    if constexpr (Step != 0)
        step = Step;
    std::uint64_t sum = 0;
    for (std::size_t base = 0; base < size; base += 2 * step)
        for (std::size_t x = base; x < base + step; ++x)
            sum += orbitHash.Of[PairOrbit(image[x], image[x + step])];
    return sum;
}

} // namespace

void MeasureEdges(ImageStats& stats, int line)
{
    const std::uint8_t* image = stats.Image.data();
    const std::size_t size = stats.Image.size();
    const std::size_t step = std::size_t{1} << line;
    std::uint64_t& edges = stats.Edges[std::size_t(line)];
    switch (line) {
    case 0: edges = OrbitHashSum<1>(image, size, step); break;
    case 1: edges = OrbitHashSum<2>(image, size, step); break;
    case 2: edges = OrbitHashSum<4>(image, size, step); break;
    case 3: edges = OrbitHashSum<8>(image, size, step); break;
    default: edges = OrbitHashSum(image, size, step);
    }
}

} // namespace romwire::search
