// SPDX-License-Identifier: GPL-3.0-or-later
// Colour refinement of the lines of two images, and the edge measurements
// that split the classes that the cheaper numbers leave.

#include "colour_refinement.h"


#include <algorithm>

namespace romwire::search {

namespace {

// One round: every line's colour takes in the colours of the lines it is
// measured against, with the numbers that join them. Sums make the
// neighbourhoods multisets, so the order of the lines does not count.
Colours RefineOnce(const ImageStats& stats, const Colours& colours)
{
    Colours next;
    for (int line = 0; line < stats.Lines; ++line) {
        const auto l = std::size_t(line);
        std::uint64_t around = 0;
        for (std::size_t d = 0; d < DataLineLimit; ++d)
            around += Mix(Mix(colours.Data[d], stats.High[l][d]), stats.Flips[l][d]);
        next.Address[l] = Mix(colours.Address[l], around);
    }
    for (std::size_t d = 0; d < DataLineLimit; ++d) {
        std::uint64_t lines = 0;
        for (std::size_t l = 0; l < std::size_t(stats.Lines); ++l)
            lines += Mix(Mix(colours.Address[l], stats.High[l][d]), stats.Flips[l][d]);
        std::uint64_t bits = 0;
        for (std::size_t e = 0; e < DataLineLimit; ++e)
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

} // namespace

Colours FirstColours(const ImageStats& stats)
{
    Colours colours;
    colours.Address.fill(Mix(1, 0));
    for (int d = 0; d < DataLineLimit; ++d)
        colours.Data[std::size_t(d)] = Mix(2, stats.BitProfile[std::size_t(d)]);
    return colours;
}

bool RefineTogether(const ImageStats& cpuStats, const ImageStats& chipStats, Colours& cpu, Colours& chip)
{
    const auto lines = std::size_t(cpuStats.Lines);
    std::size_t classes = DistinctCount(cpu.Address, chip.Address, lines) + DistinctCount(cpu.Data, chip.Data, DataLineLimit);
    for (;;) {
        cpu = RefineOnce(cpuStats, cpu);
        chip = RefineOnce(chipStats, chip);
        const std::size_t now =
            DistinctCount(cpu.Address, chip.Address, lines) + DistinctCount(cpu.Data, chip.Data, DataLineLimit);
        if (now == classes)
            break;
        classes = now;
    }
    return SameMultiset(cpu.Address, chip.Address, lines) && SameMultiset(cpu.Data, chip.Data, DataLineLimit);
}

// Measuring edges is the dearest of the measurements, and most images,
// probes among them, tell every line apart without it. A CPU line and the
// native line that it reaches have one colour, so their classes are alike
// and both are measured or neither is; the classes that refining ends with
// are the same as if the edges had been known from the start.
void TellApartByEdges(ImageStats& cpu, ImageStats& chip, bool itself, Colours& cpuColours, Colours& chipColours)
{
    const std::vector<int> cpuLines = LinesInSharedClasses(cpuColours.Address, cpu.Lines);
    const std::vector<int> chipLines = itself ? std::vector<int>{} : LinesInSharedClasses(chipColours.Address, chip.Lines);
    // On one thread: even a 1 MiB image is measured sooner than threads start.
    for (int line : cpuLines)
        MeasureEdges(cpu, line);
    for (int line : chipLines)
        MeasureEdges(chip, line);
    for (int line : cpuLines)
        cpuColours.Address[std::size_t(line)] = Mix(cpuColours.Address[std::size_t(line)], cpu.Edges[std::size_t(line)]);
    for (int line : itself ? cpuLines : chipLines)
        chipColours.Address[std::size_t(line)] =
            Mix(chipColours.Address[std::size_t(line)], chip.Edges[std::size_t(line)]);
}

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

std::vector<int> LinesInSharedClasses(const std::array<std::uint64_t, AddressLineLimit>& colours, int lines)
{
    std::vector<int> shared;
    for (int line = 0; line < lines; ++line)
        if (std::count(colours.begin(), colours.begin() + lines, colours[std::size_t(line)]) > 1)
            shared.push_back(line);
    return shared;
}

} // namespace romwire::search
