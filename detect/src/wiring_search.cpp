// How the wiring is found.
//
// A wiring moves every byte to another address by permuting the address bits
// and permutes the bits inside every byte; it never changes what a line "sees".
// So for every CPU address line we measure things that such a move carries
// over unchanged to the native line whose pin the CPU line reaches, and the
// same for the data lines:
//  - along each address line, the histogram of its edges (the byte pairs at
//    the addresses x and x + 2^line), each pair taken only up to a permutation
//    of its bits, which the three numbers popcount(a), popcount(b) and
//    popcount(a xor b) describe exactly;
//  - per address line and data bit, how many bytes on the line's upper half
//    have the bit set and how many edges flip it; per data bit, its count by
//    the popcount of the byte and how often it is set together with each
//    other bit.
// Lines get colours from these numbers and the colours are refined against
// each other (colour refinement, as in graph isomorphism) on both images at
// once. The edge histograms are the dearest to measure, so they are taken
// only for the lines that the other numbers leave in a class with others,
// which for most images, probes among them, is none. A CPU line must go to
// a native line of its own colour; when all colours are single, the address
// wiring is known, and the data wiring follows by comparing the bit columns
// of the moved CPU image with those of the chip image. A class of several
// equal colours is settled by pinning one CPU line to one native line at a
// time and refining again, this time also by the bits of the pinned lines,
// with backtracking; most images never need it, and lines that the image
// does not depend on are never branched on, since any order of them is as
// good as another. Every candidate is checked on all bytes, which is the
// proof; the caller checks it once more through the engine.
//
// Colours are 64-bit hashes of the measured numbers, and hashes can collide.
// A collision can only give two lines that differ the same colour, never two
// lines that are alike different colours, since equal numbers always hash
// equal: it merges classes. A merged class costs more branching, and a pair
// of merged lines is tried and found not to change places, but no wiring
// that fits is ever ruled out and none that does not fit is ever returned,
// since every candidate is checked on all bytes. So the colours decide how
// much work the search does, never what it finds.
//
// Lines that the images cannot tell apart are found the same way. Two lines
// of one colour class can change places exactly when some other wiring that
// fits puts one where the first wiring put the other; that wiring is first
// tried as a plain exchange, then searched for with the pair pinned. Every
// wiring found joins the lines it moves, data lines included, and data bits
// whose columns are equal in every byte are joined at once.

#include "wiring_search.h"

#include "address_bit_map.h"
#include "splitmix64.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <exception>
#include <cstring>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace romwire {

namespace {

using Bytes = std::span<const std::uint8_t>;
constexpr int DataLines = DataLineLimit;

constexpr std::uint64_t Mix(std::uint64_t x) { return SplitMix64(x); }

constexpr std::uint64_t Mix(std::uint64_t a, std::uint64_t b) { return Mix(a ^ Mix(b)); }

// Salts that set a pinned line's colour apart from every colour the
// measurements give: an address line pinned at depth k of the search takes
// Mix(colour, PinnedAddressSalt + k), a pinned data line Mix(colour,
// PinnedDataSalt).
constexpr std::uint64_t PinnedAddressSalt = 0xF1CED;
constexpr std::uint64_t PinnedDataSalt = 0xDA7A;

// Work, in bytes compared, that one step of the search is charged beside
// its passes over the images.
constexpr std::int64_t ExploreStepWork = 1024;

// The orbit of an ordered byte pair under permutations of the bits:
// popcount(a), popcount(b) and popcount(a xor b) tell how many bit positions
// hold 00, 01, 10 and 11, which is all such a permutation keeps.
constexpr int PairOrbitCount = 9 * 9 * 9;

// The orbit of every byte pair, indexed by a << 8 | b: one lookup in a table
// that stays in the second-level cache beats counting bits three times.
struct PairOrbitTable {
    std::array<std::uint16_t, 65536> Of{};
    constexpr PairOrbitTable()
    {
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b)
                Of[a << 8 | b] = static_cast<std::uint16_t>(81 * std::popcount(a) + 9 * std::popcount(b)
                                                            + std::popcount(a ^ b));
    }
};
constexpr PairOrbitTable PairOrbits;

constexpr unsigned PairOrbit(unsigned a, unsigned b) { return PairOrbits.Of[a << 8 | b]; }

// Byte j is 0xFF where bit j of the index is set: compared with a byte spread
// over all eight bytes, it marks which data bit columns disagree.
struct ColumnSpread {
    std::array<std::uint64_t, 256> Of{};
    constexpr ColumnSpread()
    {
        for (unsigned v = 0; v < 256; ++v)
            for (int j = 0; j < 8; ++j)
                if ((v >> j) & 1u)
                    Of[v] |= std::uint64_t{0xFF} << (8 * j);
    }
};
constexpr ColumnSpread Spread;

constexpr std::uint64_t SpreadBits(unsigned v) { return Spread.Of[v]; }
constexpr std::uint64_t EveryByte = 0x0101010101010101u;

// What a wiring carries over from the CPU image to the chip image, in the
// terms of one image: indexed by address line (a CPU line, or a native line
// for the chip image) and data bit.
struct ImageStats {
    Bytes Image;
    int Lines = 0;
    std::array<std::uint64_t, AddressLineLimit> Edges{}; // hash of the pair-orbit histogram along the line, where measured
    std::array<std::array<std::uint32_t, DataLines>, AddressLineLimit> High{};  // upper-half bytes with the bit set
    std::array<std::array<std::uint32_t, DataLines>, AddressLineLimit> Flips{}; // edges whose bytes differ in it
    std::array<std::uint64_t, DataLines> BitProfile{}; // hash of the bit's count by popcount of the byte
    std::array<std::array<std::uint32_t, DataLines>, DataLines> Together{};
    std::array<std::uint32_t, 9> Popcounts{};
    std::array<bool, AddressLineLimit> Free{}; // the image does not depend on the line
};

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

// What one pass over the bytes gives: their values, their popcounts, how
// often each two bits are set together, and High for every line. For High an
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
                for (int d = 0; d < DataLines; ++d)
                    stats.High[std::size_t(line)][std::size_t(d)] += lane(counts[k], d);
    }

    for (unsigned v = 0; v < 256; ++v) {
        const int count = std::popcount(v);
        stats.Popcounts[std::size_t(count)] += values[v];
        for (int d = 0; d < DataLines; ++d) {
            if (!((v >> d) & 1u))
                continue;
            for (int e = 0; e < DataLines; ++e)
                if (e != d && ((v >> e) & 1u))
                    stats.Together[std::size_t(d)][std::size_t(e)] += values[v];
        }
    }
    for (int d = 0; d < DataLines; ++d) {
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
    std::array<std::uint32_t, DataLines> flips{};
    std::array<std::uint64_t, DataLines> lanes{};
    std::size_t words = 0;
    auto carry = [&] {
        for (std::size_t d = 0; d < DataLines; ++d) {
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
        for (std::size_t d = 0; d < DataLines; ++d)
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
            for (std::size_t d = 0; d < DataLines; ++d)
                flips[d] += ((image[x] ^ image[x + step]) >> d) & 1u;

    stats.Flips[std::size_t(line)] = flips;
    stats.Free[std::size_t(line)] = std::all_of(flips.begin(), flips.end(), [](std::uint32_t n) { return n == 0; });
}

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

// The line's edges as a multiset of pair orbits, as a sum of their hashes,
// which equal multisets always give alike.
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

// The cores that this process may run on.
int UsableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
#endif
    return int(std::thread::hardware_concurrency());
}

// Runs task(0) to task(tasks - 1), spread over the machine's cores; returns
// when all are done and rethrows the first exception any of them threw.
// Tasks must not depend on each other, so that the result is the same
// however many threads share the work.
template <typename Task>
void ShareOut(int tasks, const Task& task)
{
    std::atomic<int> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            for (int t = next++; t < tasks; t = next++)
                task(t);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            next = tasks;
        }
    };
    std::vector<std::thread> helpers;
    const int threads = std::clamp(UsableCores(), 1, std::max(tasks, 1));
    try {
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those that started, and this one, do it all.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

struct Colours {
    std::array<std::uint64_t, AddressLineLimit> Address{};
    std::array<std::uint64_t, DataLines> Data{};
};

// Address lines start alike, to be told apart by refining; data bits start
// from their profiles.
Colours FirstColours(const ImageStats& stats)
{
    Colours colours;
    colours.Address.fill(Mix(1, 0));
    for (int d = 0; d < DataLines; ++d)
        colours.Data[std::size_t(d)] = Mix(2, stats.BitProfile[std::size_t(d)]);
    return colours;
}

// One round: every line's colour takes in the colours of the lines it is
// measured against, with the numbers that join them. Sums make the
// neighbourhoods multisets, so the order of the lines does not count.
Colours RefineOnce(const ImageStats& stats, const Colours& colours)
{
    Colours next;
    for (int line = 0; line < stats.Lines; ++line) {
        const auto l = std::size_t(line);
        std::uint64_t around = 0;
        for (std::size_t d = 0; d < DataLines; ++d)
            around += Mix(Mix(colours.Data[d], stats.High[l][d]), stats.Flips[l][d]);
        next.Address[l] = Mix(colours.Address[l], around);
    }
    for (std::size_t d = 0; d < DataLines; ++d) {
        std::uint64_t lines = 0;
        for (std::size_t l = 0; l < std::size_t(stats.Lines); ++l)
            lines += Mix(Mix(colours.Address[l], stats.High[l][d]), stats.Flips[l][d]);
        std::uint64_t bits = 0;
        for (std::size_t e = 0; e < DataLines; ++e)
            if (e != d)
                bits += Mix(colours.Data[e], stats.Together[d][e]);
        next.Data[d] = Mix(Mix(colours.Data[d], lines), bits);
    }
    return next;
}

template <std::size_t N>
std::size_t DistinctCount(const std::array<std::uint64_t, N>& a, const std::array<std::uint64_t, N>& b,
                          std::size_t used)
{
    std::vector<std::uint64_t> all(a.begin(), a.begin() + std::ptrdiff_t(used));
    all.insert(all.end(), b.begin(), b.begin() + std::ptrdiff_t(used));
    std::sort(all.begin(), all.end());
    return std::size_t(std::unique(all.begin(), all.end()) - all.begin());
}

template <std::size_t N>
bool SameMultiset(std::array<std::uint64_t, N> a, std::array<std::uint64_t, N> b, std::size_t used)
{
    std::sort(a.begin(), a.begin() + std::ptrdiff_t(used));
    std::sort(b.begin(), b.begin() + std::ptrdiff_t(used));
    return std::equal(a.begin(), a.begin() + std::ptrdiff_t(used), b.begin());
}

// Lines of the colour `colour`, ascending.
std::vector<int> LinesOf(const std::array<std::uint64_t, AddressLineLimit>& colours, int lines, std::uint64_t colour)
{
    std::vector<int> found;
    for (int line = 0; line < lines; ++line)
        if (colours[std::size_t(line)] == colour)
            found.push_back(line);
    return found;
}

bool AllFree(const ImageStats& stats, const std::vector<int>& lines)
{
    return std::all_of(lines.begin(), lines.end(), [&](int line) { return stats.Free[std::size_t(line)]; });
}

// Lines whose refined colour another line shares: the only ones whose edges
// can still split a class.
std::vector<int> LinesInSharedClasses(const std::array<std::uint64_t, AddressLineLimit>& colours, int lines)
{
    std::vector<int> shared;
    for (int line = 0; line < lines; ++line)
        if (std::count(colours.begin(), colours.begin() + lines, colours[std::size_t(line)]) > 1)
            shared.push_back(line);
    return shared;
}

class UnionFind {
public:
    explicit UnionFind(int count) : parent_(std::size_t(count)) { std::iota(parent_.begin(), parent_.end(), 0); }
    int Find(int x)
    {
        while (parent_[std::size_t(x)] != x)
            x = parent_[std::size_t(x)] = parent_[std::size_t(parent_[std::size_t(x)])];
        return x;
    }
    void Join(int a, int b) { parent_[std::size_t(Find(a))] = Find(b); }
    // Classes of two or more members, each ascending, in order of their first.
    std::vector<std::vector<int>> Groups()
    {
        std::vector<std::vector<int>> byRoot(parent_.size());
        for (int x = 0; x < int(parent_.size()); ++x)
            byRoot[std::size_t(Find(x))].push_back(x);
        std::vector<std::vector<int>> groups;
        for (auto& members : byRoot)
            if (members.size() >= 2)
                groups.push_back(std::move(members));
        std::sort(groups.begin(), groups.end());
        return groups;
    }

private:
    std::vector<int> parent_;
};

// CPU address line -> the native address line whose pin it reaches.
using NativeLineOf = std::array<int, AddressLineLimit>;

// A CPU line pinned to a native line during the search.
struct Pinned {
    int CpuLine;
    int NativeLine;
};

class Searcher {
public:
    Searcher(const ImageStats& cpu, const ImageStats& chip, std::int64_t workLimit)
        : cpu_(cpu), chip_(chip), lines_(cpu.Lines), size_(cpu.Image.size()), workLeft_(workLimit)
    {
    }

    bool LimitReached() const { return cut_; }

    // Refines both colourings together until no class splits any more, and
    // says whether the two images still have the same classes.
    bool Refine(Colours& cpu, Colours& chip) const
    {
        const auto lines = std::size_t(lines_);
        std::size_t classes = DistinctCount(cpu.Address, chip.Address, lines)
                            + DistinctCount(cpu.Data, chip.Data, DataLines);
        for (;;) {
            cpu = RefineOnce(cpu_, cpu);
            chip = RefineOnce(chip_, chip);
            const std::size_t now = DistinctCount(cpu.Address, chip.Address, lines)
                                  + DistinctCount(cpu.Data, chip.Data, DataLines);
            if (now == classes)
                break;
            classes = now;
        }
        return SameMultiset(cpu.Address, chip.Address, lines) && SameMultiset(cpu.Data, chip.Data, DataLines);
    }

    // Every wiring that fits, with the `pinned` CPU lines on their native
    // lines, respects the colours; returns the first that fits, if any.
    std::optional<BoardWiring> Explore(Colours cpu, Colours chip, std::vector<Pinned>& pinned)
    {
        if (!Spend(ExploreStepWork) || !Refine(cpu, chip))
            return std::nullopt;
        if (auto wiring = Try(Pairing(cpu, chip), &cpu, &chip))
            return wiring;
        // Lines that the image does not depend on can take each other's
        // places in any order, so when only they are open, the pairing just
        // tried stands for every other.
        if (LineToPin(cpu, chip) < 0)
            return std::nullopt;
        if (!pinned.empty()) {
            if (!RefineByPinnedLines(cpu, chip, pinned) || !Refine(cpu, chip))
                return std::nullopt;
            if (LineToPin(cpu, chip) < 0)
                return Try(Pairing(cpu, chip), &cpu, &chip);
        }

        const int line = LineToPin(cpu, chip);
        const std::uint64_t colour = cpu.Address[std::size_t(line)];
        const std::uint64_t pinnedColour = Mix(colour, PinnedAddressSalt + pinned.size());
        for (int native : LinesOf(chip.Address, lines_, colour)) {
            Colours cpuNext = cpu;
            Colours chipNext = chip;
            cpuNext.Address[std::size_t(line)] = pinnedColour;
            chipNext.Address[std::size_t(native)] = pinnedColour;
            pinned.push_back({line, native});
            auto wiring = Explore(cpuNext, chipNext, pinned);
            pinned.pop_back();
            if (wiring || cut_)
                return wiring;
        }
        return std::nullopt;
    }

    // Whether the address lines go to `nativeLineOf` in some wiring that
    // fits, and then the first such wiring: the data bit columns are compared
    // once the bytes are moved. With colours given, a CPU data line goes only
    // to a native data line of its colour.
    std::optional<BoardWiring> Try(const NativeLineOf& nativeLineOf, const Colours* cpu, const Colours* chip)
    {
        AddressBitMap chipAddress;
        for (int line = 0; line < lines_; ++line)
            chipAddress.Add(line, std::uint32_t{1} << nativeLineOf[std::size_t(line)]);

        const Bytes from = cpu_.Image;
        const Bytes to = chip_.Image;
        std::uint64_t differs = 0;
        constexpr std::size_t Chunk = 4096;
        for (std::size_t begin = 0; begin < size_; begin += Chunk) {
            const std::size_t end = std::min(size_, begin + Chunk);
            for (std::size_t x = begin; x < end; ++x)
                differs |= (from[x] * EveryByte) ^ SpreadBits(to[chipAddress(x)]);
            if (!Spend(std::int64_t(end - begin)) || HasDeadColumn(differs))
                return std::nullopt;
        }

        BoardWiring wiring = NativeWiring(lines_);
        for (int line = 0; line < lines_; ++line)
            wiring.AddressSource[std::size_t(nativeLineOf[std::size_t(line)])] = line;
        unsigned used = 0;
        for (int native = 0; native < DataLines; ++native) {
            unsigned candidates = ~unsigned(differs >> (8 * native)) & 0xFFu & ~used;
            if (cpu != nullptr)
                for (int d = 0; d < DataLines; ++d)
                    if (cpu->Data[std::size_t(d)] != chip->Data[std::size_t(native)])
                        candidates &= ~(1u << d);
            if (candidates == 0)
                return std::nullopt;
            const int d = std::countr_zero(candidates);
            used |= 1u << d;
            wiring.DataSource[std::size_t(native)] = d;
        }
        return wiring;
    }

private:
    bool Spend(std::int64_t work)
    {
        workLeft_ -= work;
        if (workLeft_ < 0)
            cut_ = true;
        return !cut_;
    }

    // Whether some native data line's bit column differs from every CPU
    // data line's in some byte: then no data wiring fits.
    static bool HasDeadColumn(std::uint64_t differs)
    {
        for (int native = 0; native < DataLines; ++native)
            if (((differs >> (8 * native)) & 0xFFu) == 0xFFu)
                return true;
        return false;
    }

    // Pairs every CPU line with a native line of its colour, both in
    // ascending order within each class.
    NativeLineOf Pairing(const Colours& cpu, const Colours& chip) const
    {
        NativeLineOf nativeLineOf{};
        std::vector<bool> taken(std::size_t(lines_), false);
        for (int line = 0; line < lines_; ++line)
            for (int native = 0; native < lines_; ++native)
                if (!taken[std::size_t(native)] && chip.Address[std::size_t(native)] == cpu.Address[std::size_t(line)]) {
                    taken[std::size_t(native)] = true;
                    nativeLineOf[std::size_t(line)] = native;
                    break;
                }
        return nativeLineOf;
    }

    // The lowest CPU line of the smallest class that is not yet single and
    // not made of free lines alone; -1 when there is none.
    int LineToPin(const Colours& cpu, const Colours& chip) const
    {
        int best = -1;
        std::size_t bestSize = 0;
        for (int line = 0; line < lines_; ++line) {
            const std::uint64_t colour = cpu.Address[std::size_t(line)];
            const std::vector<int> cpuLines = LinesOf(cpu.Address, lines_, colour);
            const std::size_t size = cpuLines.size();
            if (size < 2 || (best >= 0 && size >= bestSize))
                continue;
            if (!AllFree(cpu_, cpuLines) || !AllFree(chip_, LinesOf(chip.Address, lines_, colour))) {
                best = line;
                bestSize = size;
            }
        }
        return best;
    }

    // Colours every line of a class that is not single once more, by its
    // edges split by the bits of the pinned lines.
    bool RefineByPinnedLines(Colours& cpu, Colours& chip, const std::vector<Pinned>& pinned)
    {
        RefineSide(cpu_, cpu, pinned, true);
        RefineSide(chip_, chip, pinned, false);
        return !cut_;
    }

    // One image's side: an edge's key holds, in bit i, the bit of its
    // address on the line of the i-th pinned pair.
    void RefineSide(const ImageStats& stats, Colours& colours, const std::vector<Pinned>& pinned, bool cpuSide)
    {
        AddressBitMap pinnedBits;
        for (std::size_t i = 0; i < pinned.size(); ++i)
            pinnedBits.Add(cpuSide ? pinned[i].CpuLine : pinned[i].NativeLine, std::uint32_t{1} << i);
        const Colours before = colours;
        for (int line : LinesInSharedClasses(before.Address, lines_)) {
            const std::uint64_t colour = before.Address[std::size_t(line)];
            if (!Spend(std::int64_t(size_)))
                return;
            const std::size_t step = std::size_t{1} << line;
            std::uint64_t sum = 0;
            for (std::size_t base = 0; base < size_; base += 2 * step)
                for (std::size_t x = base; x < base + step; ++x) {
                    const std::uint64_t key = pinnedBits(x);
                    sum += Mix(key << 10 | PairOrbit(stats.Image[x], stats.Image[x + step]));
                }
            colours.Address[std::size_t(line)] = Mix(colour, sum);
        }
    }

    const ImageStats& cpu_;
    const ImageStats& chip_;
    int lines_;
    std::size_t size_;
    std::int64_t workLeft_;
    bool cut_ = false;
};

// Data lines whose bit columns are equal in every byte: exchanging them
// changes nothing.
void JoinEqualColumns(Bytes image, UnionFind& data)
{
    std::uint64_t differs = 0;
    for (std::uint8_t b : image)
        differs |= (b * EveryByte) ^ SpreadBits(b);
    for (int d = 0; d < DataLines; ++d)
        for (int e = d + 1; e < DataLines; ++e)
            if (!((differs >> (8 * d + e)) & 1u))
                data.Join(d, e);
}

int LineCount(std::size_t size)
{
    if (size == 0 || size > (std::size_t{1} << AddressLineLimit) || !std::has_single_bit(size))
        throw std::invalid_argument("FindWiring needs images of a power of two from 1 to 2^20 bytes, not "
                                    + std::to_string(size));
    return std::countr_zero(size);
}

// Adds the edges of the lines in shared classes to their colours. Measuring
// edges is the dearest of the measurements, and most images, probes among
// them, tell every line apart without it. A CPU line and the native line
// that it reaches have one colour, so their classes are alike and both are
// measured or neither is; the classes that refining ends with are the same
// as if the edges had been known from the start. With `itself`, chip is cpu
// and its edges are measured once.
void TellApartByEdges(ImageStats& cpu, ImageStats& chip, bool itself, Colours& cpuColours, Colours& chipColours)
{
    const std::vector<int> cpuLines = LinesInSharedClasses(cpuColours.Address, cpu.Lines);
    const std::vector<int> chipLines = itself ? std::vector<int>{} : LinesInSharedClasses(chipColours.Address, chip.Lines);
    const int cpuTasks = int(cpuLines.size());
    ShareOut(cpuTasks + int(chipLines.size()), [&](int task) {
        if (task < cpuTasks)
            MeasureEdges(cpu, cpuLines[std::size_t(task)]);
        else
            MeasureEdges(chip, chipLines[std::size_t(task - cpuTasks)]);
    });
    for (int line : cpuLines)
        cpuColours.Address[std::size_t(line)] = Mix(cpuColours.Address[std::size_t(line)], cpu.Edges[std::size_t(line)]);
    for (int line : itself ? cpuLines : chipLines)
        chipColours.Address[std::size_t(line)] =
            Mix(chipColours.Address[std::size_t(line)], chip.Edges[std::size_t(line)]);
}

// One wiring that fits, searched for from the refined colours, or none.
std::optional<BoardWiring> FindOneWiring(Searcher& searcher, Colours& cpuColours, Colours& chipColours)
{
    std::vector<Pinned> pinned;
    if (!searcher.Refine(cpuColours, chipColours))
        return std::nullopt;
    return searcher.Explore(cpuColours, chipColours, pinned);
}

// The groups of lines that can change places, given the wiring `first` that
// fits and the colours refined for finding it. Lines of different colours
// can never change places, so only pairs of one colour are tried.
void FindInterchangeableLines(Searcher& searcher, const Colours& cpuColours, const Colours& chipColours,
                              const BoardWiring& first, Bytes cpuImage, WiringSearch& result)
{
    const int lines = first.AddressLineCount;
    NativeLineOf nativeLineOf{};
    for (int native = 0; native < lines; ++native)
        nativeLineOf[std::size_t(first.AddressSource[std::size_t(native)])] = native;
    std::array<int, DataLines> nativeDataLineOf{};
    for (int native = 0; native < DataLines; ++native)
        nativeDataLineOf[std::size_t(first.DataSource[std::size_t(native)])] = native;

    UnionFind address(lines);
    UnionFind data(DataLines);
    JoinEqualColumns(cpuImage, data);
    auto joinMoves = [&](const BoardWiring& other) {
        for (int native = 0; native < lines; ++native)
            address.Join(first.AddressSource[std::size_t(native)], other.AddressSource[std::size_t(native)]);
        for (int native = 0; native < DataLines; ++native)
            data.Join(first.DataSource[std::size_t(native)], other.DataSource[std::size_t(native)]);
    };
    auto settle = [&](UnionFind& lineSet, int a, int b, std::optional<BoardWiring> other) {
        if (other)
            joinMoves(*other);
        else if (searcher.LimitReached()) {
            lineSet.Join(a, b);
            result.GroupsMayBeCoarse = true;
        }
    };

    std::vector<Pinned> pinned;
    for (int a = 0; a < lines; ++a)
        for (int b = a + 1; b < lines; ++b) {
            if (cpuColours.Address[std::size_t(a)] != cpuColours.Address[std::size_t(b)]
                || address.Find(a) == address.Find(b))
                continue;
            NativeLineOf exchanged = nativeLineOf;
            std::swap(exchanged[std::size_t(a)], exchanged[std::size_t(b)]);
            std::optional<BoardWiring> other = searcher.Try(exchanged, nullptr, nullptr);
            if (!other && !searcher.LimitReached()) {
                // Line a pinned to b's native line, and a search for the rest.
                Colours cpuPinned = cpuColours;
                Colours chipPinned = chipColours;
                const std::uint64_t pinnedColour = Mix(cpuColours.Address[std::size_t(a)], PinnedAddressSalt);
                cpuPinned.Address[std::size_t(a)] = pinnedColour;
                chipPinned.Address[std::size_t(nativeLineOf[std::size_t(b)])] = pinnedColour;
                pinned.assign({{a, nativeLineOf[std::size_t(b)]}});
                other = searcher.Explore(cpuPinned, chipPinned, pinned);
            }
            settle(address, a, b, other);
        }

    for (int a = 0; a < DataLines; ++a)
        for (int b = a + 1; b < DataLines; ++b) {
            if (cpuColours.Data[std::size_t(a)] != cpuColours.Data[std::size_t(b)] || data.Find(a) == data.Find(b))
                continue;
            std::optional<BoardWiring> other;
            if (!searcher.LimitReached()) {
                Colours cpuPinned = cpuColours;
                Colours chipPinned = chipColours;
                const std::uint64_t pinnedColour = Mix(cpuColours.Data[std::size_t(a)], PinnedDataSalt);
                cpuPinned.Data[std::size_t(a)] = pinnedColour;
                chipPinned.Data[std::size_t(nativeDataLineOf[std::size_t(b)])] = pinnedColour;
                pinned.clear();
                other = searcher.Explore(cpuPinned, chipPinned, pinned);
            }
            settle(data, a, b, other);
        }

    result.AddressGroups = address.Groups();
    result.DataGroups = data.Groups();
}

} // namespace

WiringSearch FindWiring(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage,
                        std::int64_t workLimit)
{
    if (cpuImage.size() != chipImage.size())
        throw std::invalid_argument("FindWiring needs two images of the same size");
    const int lines = LineCount(cpuImage.size());

    WiringSearch result;
    // An image against itself, as a probe is tried, is measured once.
    const bool itself = cpuImage.data() == chipImage.data();
    ImageStats cpu;
    ImageStats chipOfItsOwn;
    ImageStats& chip = itself ? cpu : chipOfItsOwn;
    ShareOut(itself ? 1 : 2, [&](int task) {
        if (task == 0)
            cpu = MeasureBytes(cpuImage, lines);
        else
            chipOfItsOwn = MeasureBytes(chipImage, lines);
    });
    if (cpu.Popcounts != chip.Popcounts) {
        result.Failure = SearchFailure::BitCountsDiffer;
        return result;
    }
    std::vector<ImageStats*> images{&cpu};
    if (!itself)
        images.push_back(&chip);
    ShareOut(lines * int(images.size()),
             [&](int task) { MeasureFlips(*images[std::size_t(task / lines)], task % lines); });

    Searcher searcher(cpu, chip, workLimit);
    Colours cpuColours = FirstColours(cpu);
    Colours chipColours = FirstColours(chip);
    if (searcher.Refine(cpuColours, chipColours))
        TellApartByEdges(cpu, chip, itself, cpuColours, chipColours);
    result.Wiring = FindOneWiring(searcher, cpuColours, chipColours);
    if (!result.Wiring) {
        result.Failure = searcher.LimitReached() ? SearchFailure::LimitReached : SearchFailure::NoWiring;
        return result;
    }
    FindInterchangeableLines(searcher, cpuColours, chipColours, *result.Wiring, cpuImage, result);
    return result;
}

} // namespace romwire
