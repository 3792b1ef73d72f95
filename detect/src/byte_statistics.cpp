// The byte statistics of the wiring search: the passes over an image that
// give its numbers, each laid out for speed.

#include "byte_statistics.h"

#include "address_bit_map.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace romwire::search {

namespace {

// The bits of a byte as 16-bit lanes, four to a word: bits 0 to 3 in the
// first, 4 to 7 in the second. A lane counts up to 65535 without carrying
// into the next, more than the 1024 rows or columns that it ever sums.
struct WideBitLanes {
    std::array<std::array<std::uint64_t, 2>, 256> Of{};
    constexpr WideBitLanes()
    {
        for (unsigned v = 0; v < 256; ++v)
            for (int j = 0; j < 8; ++j)
                if ((v >> j) & 1u)
                    Of[v][std::size_t(j / 4)] |= std::uint64_t{1} << (16 * (j % 4));
    }
};
constexpr WideBitLanes WideLanes;

} // namespace

// For High an
// address is a row, its bits from 10 up, and a column, its lower bits: the
// upper half of a line below 10 is a set of columns, that of a line from 10
// up a set of rows, so the counts of each bit per row and per column give
// every line's count.
ImageStats MeasureBytes(Bytes image, int lines)
{
    ImageStats stats;
    stats.Image = image;
    stats.Lines = lines;

    std::array<std::uint32_t, 256> values{};
    const int columnBits = std::min(lines, AddressBitMap::HalfBits);
    const std::size_t columns = std::size_t{1} << columnBits;
    const std::size_t rows = image.size() >> columnBits;
    std::vector<std::array<std::uint64_t, 2>> perColumn(columns);
    std::vector<std::array<std::uint64_t, 2>> perRow(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        std::array<std::uint64_t, 2> sum{};
        for (std::size_t column = 0; column < columns; ++column) {
            const std::uint8_t b = image[row * columns + column];
            ++values[b];
            const auto& lanes = WideLanes.Of[b];
            for (std::size_t w = 0; w < 2; ++w) {
                sum[w] += lanes[w];
                perColumn[column][w] += lanes[w];
            }
        }
        perRow[row] = sum;
    }
    auto lane = [](const std::array<std::uint64_t, 2>& words, int d) {
        return static_cast<std::uint32_t>((words[std::size_t(d / 4)] >> (16 * (d % 4))) & 0xFFFFu);
    };
    for (int line = 0; line < lines; ++line) {
        const bool byColumn = line < columnBits;
        const auto& counts = byColumn ? perColumn : perRow;
        const int bit = byColumn ? line : line - columnBits;
        for (std::size_t k = 0; k < counts.size(); ++k)
            if ((k >> bit) & 1u)
                for (int d = 0; d < DataLineLimit; ++d)
                    stats.High[std::size_t(line)][std::size_t(d)] += lane(counts[k], d);
    }

    for (unsigned v = 0; v < 256; ++v) {
        const int count = std::popcount(v);
        stats.Popcounts[std::size_t(count)] += values[v];
        for (int d = 0; d < DataLineLimit; ++d) {
            if (!((v >> d) & 1u))
                continue;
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

// The bits in which the two bytes of each edge of the line differ, counted
// per data bit. Eight edges go to a 64-bit word: byte j of a^b adds its bit
// d to byte lane j of counter d, and the lanes are carried into the totals
// before any can pass 255. For the lines below 3, whose runs are shorter
// than a word, a mask keeps the bytes that start an edge.
void MeasureFlips(ImageStats& stats, int line)
{
    constexpr std::size_t WordsPerCount = 255;
    const std::uint8_t* image = stats.Image.data();
    const std::size_t size = stats.Image.size();
    const std::size_t step = std::size_t{1} << line;
    std::array<std::uint32_t, DataLineLimit> flips{};
    std::array<std::uint64_t, DataLineLimit> lanes{};
    std::size_t words = 0;
    auto carry = [&] {
        for (std::size_t d = 0; d < DataLineLimit; ++d) {
            std::uint64_t v = lanes[d];
            v = (v & 0x00FF00FF00FF00FFu) + ((v >> 8) & 0x00FF00FF00FF00FFu);
            v = (v & 0x0000FFFF0000FFFFu) + ((v >> 16) & 0x0000FFFF0000FFFFu);
            flips[d] += static_cast<std::uint32_t>((v & 0xFFFFFFFFu) + (v >> 32));
            lanes[d] = 0;
        }
        words = 0;
    };
    auto addWord = [&](const std::uint8_t* x, std::uint64_t mask) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, x, sizeof a);
        std::memcpy(&b, x + step, sizeof b);
        const std::uint64_t differ = (a ^ b) & mask;
        for (std::size_t d = 0; d < DataLineLimit; ++d)
            lanes[d] += (differ >> d) & EveryByte;
        if (++words == WordsPerCount)
            carry();
    };
    // Byte lanes, not bits, name positions in the word, so the mask is built
    // from bytes and is right whatever the byte order.
    std::array<std::uint8_t, 8> starts{};
    for (std::size_t k = 0; k < starts.size(); ++k)
        starts[k] = (k & step) ? 0x00 : 0xFF;
    std::uint64_t startMask;
    std::memcpy(&startMask, starts.data(), sizeof startMask);

    std::size_t scalarFrom = 0;
    if (step >= 8) {
        for (std::size_t base = 0; base < size; base += 2 * step)
            for (std::size_t x = base; x < base + step; x += 8)
                addWord(image + x, ~std::uint64_t{0});
        scalarFrom = size;
    } else if (size >= 16) {
        // The last word would read past the end: its edges are counted one
        // by one below.
        for (std::size_t x = 0; x + 8 < size; x += 8)
            addWord(image + x, startMask);
        scalarFrom = size - 8;
    }
    carry();
    for (std::size_t x = scalarFrom; x < size; ++x)
        if (!(x & step))
            for (std::size_t d = 0; d < DataLineLimit; ++d)
                flips[d] += ((image[x] ^ image[x + step]) >> d) & 1u;

    stats.Flips[std::size_t(line)] = flips;
    stats.Free[std::size_t(line)] = std::all_of(flips.begin(), flips.end(), [](std::uint32_t n) { return n == 0; });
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
