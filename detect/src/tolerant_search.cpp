// SPDX-License-Identifier: GPL-3.0-or-later
// How the wirings within a tolerance are found.
//
// A bad byte changes each count that the exact search measures by at most
// one: the bytes with a data bit set, those on a line's upper half with the
// bit set, and the edges along a line that flip the bit. So a CPU line can
// only go to a native line whose counts are all within the tolerance of its
// own under some pairing of the data bits, and a CPU data bit only to a
// native one within the tolerance. These pairings are narrowed against each
// other until they settle; every address wiring they still allow is then
// tried on all bytes, where one pass gives how often each CPU byte meets each
// chip byte, and from that every data wiring's count of unexplained bytes.
// Since the narrowing only drops pairings that no wiring within the
// tolerance can use, every such wiring is found.

#include "tolerant_search.h"

#include "address_bit_map.h"
#include "byte_statistics.h"

#include <algorithm>
#include <array>
#include <bit>

namespace romwire::search {

namespace {

// Bit e of [d] set: CPU data line d may go to native data line e.
using DataPairs = std::array<unsigned, DataLineLimit>;

std::uint32_t Distance(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; }

// Whether every CPU data line can take a native line of its own within
// `pairs`, by augmenting paths.
bool HasMatching(const DataPairs& pairs)
{
    std::array<int, DataLineLimit> cpuOf;
    cpuOf.fill(-1);
    for (int d = 0; d < DataLineLimit; ++d) {
        unsigned seen = 0;
        const auto augment = [&](auto& self, int line) -> bool {
            for (int e = 0; e < DataLineLimit; ++e) {
                if (!((pairs[std::size_t(line)] >> e) & 1u) || ((seen >> e) & 1u))
                    continue;
                seen |= 1u << e;
                if (cpuOf[std::size_t(e)] < 0 || self(self, cpuOf[std::size_t(e)])) {
                    cpuOf[std::size_t(e)] = line;
                    return true;
                }
            }
            return false;
        };
        if (!augment(augment, d))
            return false;
    }
    return true;
}

// How many bytes of `image` have each number of bits set.
std::array<std::uint32_t, 9> PopcountsOf(Bytes image)
{
    std::array<std::uint32_t, 256> values{};
    for (std::uint8_t byte : image)
        ++values[byte];
    std::array<std::uint32_t, 9> popcounts{};
    for (unsigned v = 0; v < 256; ++v)
        popcounts[std::size_t(std::popcount(v))] += values[v];
    return popcounts;
}

// Pairs each line from `line` up with one of the lines that its entry of
// `allowed` marks and `taken` does not, one to one, into `into`, calling
// `complete` for every pairing of all `count` lines until `done` says so.
template <std::size_t N, typename Done, typename Complete>
void EachPairing(const std::array<unsigned, N>& allowed, int count, int line, unsigned taken, std::array<int, N>& into,
                 const Done& done, const Complete& complete)
{
    if (done())
        return;
    if (line == count) {
        complete();
        return;
    }
    for (unsigned open = allowed[std::size_t(line)] & ~taken; open != 0; open &= open - 1) {
        const int other = std::countr_zero(open);
        into[std::size_t(line)] = other;
        EachPairing(allowed, count, line + 1, taken | 1u << other, into, done, complete);
    }
}

// One byte in the image pair: a CPU byte, the chip byte its address meets,
// and how many addresses give that pair.
struct BytePair {
    std::uint8_t Cpu;
    std::uint8_t Chip;
    std::uint32_t Count;
};

class NearSearch {
public:
    NearSearch(const ImageStats& cpu, const ImageStats& chip, std::size_t tolerance, std::int64_t workLimit)
        : cpu_(cpu), chip_(chip), tolerance_(tolerance), lines_(cpu.Lines), workLeft_(workLimit)
    {
    }

    Result<std::vector<NearWiring>, SearchFailure> Run()
    {
        if (Narrow())
            EachPairing(natives_, lines_, 0, 0, nativeLineOf_, [this] { return Done(); },
                        [this] { TryAddressWiring(); });
        // One wiring proves nothing while some were left untried.
        if (cut_ && found_.size() < 2)
            return SearchFailure::LimitReached;
        if (found_.empty())
            return SearchFailure::NoWiring;
        return found_;
    }

private:
    bool Close(std::uint32_t a, std::uint32_t b) const { return Distance(a, b) <= tolerance_; }

    // The data pairings that CPU line i and native line j allow together.
    DataPairs AlongLines(int i, int j) const
    {
        DataPairs pairs{};
        for (std::size_t d = 0; d < DataLineLimit; ++d)
            for (std::size_t e = 0; e < DataLineLimit; ++e)
                if (Close(cpu_.High[std::size_t(i)][d], chip_.High[std::size_t(j)][e])
                    && Close(cpu_.Flips[std::size_t(i)][d], chip_.Flips[std::size_t(j)][e]))
                    pairs[d] |= 1u << e;
        return pairs;
    }

    // Narrows the address and data pairings until they settle; false when
    // some line is left with none.
    bool Narrow()
    {
        for (std::size_t d = 0; d < DataLineLimit; ++d)
            for (std::size_t e = 0; e < DataLineLimit; ++e)
                if (Close(cpu_.Ones[d], chip_.Ones[e]))
                    data_[d] |= 1u << e;
        for (int i = 0; i < lines_; ++i)
            for (int j = 0; j < lines_; ++j)
                along_[std::size_t(i)][std::size_t(j)] = AlongLines(i, j);
        for (bool changed = true; changed;) {
            changed = false;
            DataPairs reached;
            reached.fill(0xFFu);
            for (int i = 0; i < lines_; ++i) {
                unsigned natives = 0;
                DataPairs any{};
                for (int j = 0; j < lines_; ++j) {
                    DataPairs pairs = along_[std::size_t(i)][std::size_t(j)];
                    for (std::size_t d = 0; d < DataLineLimit; ++d)
                        pairs[d] &= data_[d];
                    if (!HasMatching(pairs))
                        continue;
                    natives |= 1u << j;
                    for (std::size_t d = 0; d < DataLineLimit; ++d)
                        any[d] |= pairs[d];
                }
                if (natives == 0)
                    return false;
                natives_[std::size_t(i)] = natives;
                for (std::size_t d = 0; d < DataLineLimit; ++d)
                    reached[d] &= any[d];
            }
            for (std::size_t d = 0; d < DataLineLimit; ++d) {
                changed = changed || (data_[d] & reached[d]) != data_[d];
                data_[d] &= reached[d];
            }
        }
        return HasMatching(data_);
    }

    // Whether the search is over: two wirings fit, or the work ran out.
    bool Done() const { return found_.size() >= 2 || cut_; }

    // The byte pairs that the address wiring in nativeLineOf_ makes.
    std::vector<BytePair> PairsOfBytes()
    {
        AddressBitMap chipAddress;
        for (int line = 0; line < lines_; ++line)
            chipAddress.Add(line, std::uint32_t{1} << nativeLineOf_[std::size_t(line)]);
        counts_.assign(65536, 0);
        const Bytes from = cpu_.Image;
        const Bytes to = chip_.Image;
        for (std::size_t x = 0; x < from.size(); ++x)
            ++counts_[std::size_t(from[x]) << 8 | to[chipAddress(x)]];
        std::vector<BytePair> pairs;
        for (std::size_t k = 0; k < counts_.size(); ++k)
            if (counts_[k] != 0)
                pairs.push_back({std::uint8_t(k >> 8), std::uint8_t(k & 0xFFu), counts_[k]});
        return pairs;
    }

    bool Spend(std::size_t work)
    {
        workLeft_ -= std::int64_t(work);
        cut_ = cut_ || workLeft_ < 0;
        return !cut_;
    }

    void TryAddressWiring()
    {
        if (!Spend(cpu_.Image.size()))
            return;
        pairs_ = PairsOfBytes();
        std::size_t popcountsDiffer = 0;
        for (const BytePair& pair : pairs_)
            popcountsDiffer += std::popcount(unsigned(pair.Cpu)) != std::popcount(unsigned(pair.Chip)) ? pair.Count : 0;
        if (popcountsDiffer > tolerance_)
            return;
        DataPairs allowed = data_;
        for (std::size_t d = 0; d < DataLineLimit; ++d)
            for (std::size_t e = 0; e < DataLineLimit; ++e) {
                std::size_t differ = 0;
                for (const BytePair& pair : pairs_)
                    differ += ((pair.Cpu >> d) ^ (pair.Chip >> e)) & 1u ? pair.Count : 0;
                if (differ > tolerance_)
                    allowed[d] &= ~(1u << e);
            }
        if (HasMatching(allowed))
            EachPairing(allowed, DataLineLimit, 0, 0, nativeDataOf_, [this] { return Done(); },
                        [this] { CountMismatches(); });
    }

    void CountMismatches()
    {
        if (!Spend(pairs_.size()))
            return;
        std::array<std::uint8_t, 256> moved{};
        for (unsigned v = 0; v < 256; ++v)
            for (int d = 0; d < DataLineLimit; ++d)
                moved[v] = std::uint8_t(moved[v] | ((v >> d) & 1u) << nativeDataOf_[std::size_t(d)]);
        std::size_t mismatches = 0;
        for (const BytePair& pair : pairs_) {
            mismatches += moved[pair.Cpu] != pair.Chip ? pair.Count : 0;
            if (mismatches > tolerance_)
                return;
        }
        LineWiring wiring = NativeWiring(lines_);
        for (int line = 0; line < lines_; ++line)
            wiring.AddressSource[std::size_t(nativeLineOf_[std::size_t(line)])] = line;
        for (int d = 0; d < DataLineLimit; ++d)
            wiring.DataSource[std::size_t(nativeDataOf_[std::size_t(d)])] = d;
        found_.push_back({wiring, mismatches});
    }

    const ImageStats& cpu_;
    const ImageStats& chip_;
    std::size_t tolerance_;
    int lines_;
    DataPairs data_{};
    std::int64_t workLeft_;
    bool cut_ = false;
    std::array<std::array<DataPairs, AddressLineLimit>, AddressLineLimit> along_{};
    std::array<unsigned, AddressLineLimit> natives_{};
    std::array<int, AddressLineLimit> nativeLineOf_{};
    std::array<int, DataLineLimit> nativeDataOf_{};
    std::vector<std::uint32_t> counts_;
    std::vector<BytePair> pairs_;
    std::vector<NearWiring> found_;
};

} // namespace

Result<std::vector<NearWiring>, SearchFailure> FindNearWirings(const ImagePair& images, std::size_t tolerance,
                                                               std::int64_t workLimit)
{
    // Each bad byte moves one byte from one popcount to another: counted
    // first, as it is far cheaper than the measurements, it turns most pairs
    // that are far from fitting away.
    const std::array<std::uint32_t, 9> cpuPopcounts = PopcountsOf(images.Cpu());
    const std::array<std::uint32_t, 9> chipPopcounts = PopcountsOf(images.Chip());
    std::size_t moved = 0;
    for (std::size_t count = 0; count < cpuPopcounts.size(); ++count)
        moved += Distance(cpuPopcounts[count], chipPopcounts[count]);
    if (moved > 2 * tolerance)
        return SearchFailure::NoWiring;
    const int lines = images.AddressLineCount();
    const ImageStats cpu = MeasureBytes(images.Cpu(), lines);
    const ImageStats chip = MeasureBytes(images.Chip(), lines);
    return NearSearch(cpu, chip, tolerance, workLimit).Run();
}

} // namespace romwire::search
