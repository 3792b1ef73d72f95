// SPDX-License-Identifier: GPL-3.0-or-later
// The backtracking part of the wiring search: a CPU line pinned to each
// native line of its colour in turn, the colours refined again, and every
// pairing that the colours leave checked on every byte.

#include "searcher.h"

#include "address_bit_map.h"

#include <algorithm>
#include <bit>

namespace romwire::search {

namespace {

// Work, in bytes compared, that one step of the search is charged beside
// its passes over the images.
constexpr std::int64_t ExploreStepWork = 1024;

// Whether some native data line's bit column differs from every CPU
// data line's in some byte: then no data wiring fits.
bool HasDeadColumn(std::uint64_t differs)
{
    for (int native = 0; native < DataLineLimit; ++native)
        if (((differs >> (8 * native)) & 0xFFu) == 0xFFu)
            return true;
    return false;
}

} // namespace

std::optional<LineWiring> Searcher::Explore(Colours cpu, Colours chip, std::vector<Pinned>& pinned)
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

std::optional<LineWiring> Searcher::Try(const NativeLineOf& nativeLineOf, const Colours* cpu, const Colours* chip)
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
        // The upper half of the address, and its part of the target, stays
        // the same for a row of HalfValues bytes.
        for (std::size_t row = begin; row < end; row += AddressBitMap::HalfValues) {
            const std::uint32_t high = chipAddress.High(row);
            const std::size_t rowEnd = std::min(end, row + AddressBitMap::HalfValues);
            for (std::size_t x = row; x < rowEnd; ++x)
                differs |= (from[x] * EveryByte) ^ SpreadBits(to[high | chipAddress.Low(x)]);
        }
        if (!Spend(std::int64_t(end - begin)) || HasDeadColumn(differs))
            return std::nullopt;
    }

    LineWiring wiring = NativeWiring(lines_);
    for (int line = 0; line < lines_; ++line)
        wiring.AddressSource[std::size_t(nativeLineOf[std::size_t(line)])] = line;
    unsigned used = 0;
    for (int native = 0; native < DataLineLimit; ++native) {
        unsigned candidates = ~unsigned(differs >> (8 * native)) & 0xFFu & ~used;
        if (cpu != nullptr)
            for (int d = 0; d < DataLineLimit; ++d)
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

bool Searcher::Spend(std::int64_t work)
{
    workLeft_ -= work;
    if (workLeft_ < 0)
        cut_ = true;
    return !cut_;
}

// Pairs every CPU line with a native line of its colour, both in
// ascending order within each class.
NativeLineOf Searcher::Pairing(const Colours& cpu, const Colours& chip) const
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
int Searcher::LineToPin(const Colours& cpu, const Colours& chip) const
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
bool Searcher::RefineByPinnedLines(Colours& cpu, Colours& chip, const std::vector<Pinned>& pinned)
{
    RefineSide(cpu_, cpu, pinned, true);
    RefineSide(chip_, chip, pinned, false);
    return !cut_;
}

// One image's side: an edge's key holds, in bit i, the bit of its
// address on the line of the i-th pinned pair.
void Searcher::RefineSide(const ImageStats& stats, Colours& colours, const std::vector<Pinned>& pinned, bool cpuSide)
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

} // namespace romwire::search
