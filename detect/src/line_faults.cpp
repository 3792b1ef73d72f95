// SPDX-License-Identifier: GPL-3.0-or-later
// What a chip image proves about faulty lines when no wiring fits: lines
// that carry nothing of the image, which the CPU image, through any wiring,
// would make carry something. Each fault is then allowed for in the CPU
// image, as the faulty chip would have shown it, to find the other lines;
// for an open address line, on the halves of both images along it, which is
// half the work.

#include "real_dumps.h"

#include "byte_statistics.h"
#include "wiring_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>

namespace romwire {

using search::ImageStats;

namespace {

bool ConstantAt(const ImageStats& stats, int line, int value)
{
    return stats.Ones[std::size_t(line)] == (value != 0 ? stats.Image.size() : 0);
}

bool EqualColumns(const ImageStats& stats, int d, int e)
{
    const std::uint32_t both = stats.Together[std::size_t(d)][std::size_t(e)];
    return stats.Ones[std::size_t(d)] == both && stats.Ones[std::size_t(e)] == both && !ConstantAt(stats, d, 0)
           && !ConstantAt(stats, d, 1);
}

template <typename Holds>
int CountData(Holds holds)
{
    int count = 0;
    for (int d = 0; d < DataLineLimit; ++d)
        count += holds(d) ? 1 : 0;
    return count;
}

int CountShorted(const ImageStats& stats)
{
    int count = 0;
    for (int d = 0; d < DataLineLimit; ++d)
        for (int e = d + 1; e < DataLineLimit; ++e)
            count += EqualColumns(stats, d, e) ? 1 : 0;
    return count;
}

std::vector<LineFault> FaultsOf(const ImageStats& cpu, const ImageStats& chip)
{
    std::vector<LineFault> faults;
    for (int value = 0; value <= 1; ++value)
        if (CountData([&](int d) { return ConstantAt(chip, d, value); })
            > CountData([&](int d) { return ConstantAt(cpu, d, value); }))
            for (int d = 0; d < DataLineLimit; ++d)
                if (ConstantAt(chip, d, value))
                    faults.push_back(StuckDataLine{d, value});
    if (CountShorted(chip) > CountShorted(cpu))
        for (int d = 0; d < DataLineLimit; ++d)
            for (int e = d + 1; e < DataLineLimit; ++e)
                if (EqualColumns(chip, d, e))
                    faults.push_back(ShortedDataLines{d, e});
    const auto freeLines = [](const ImageStats& stats) {
        return std::count(stats.Free.begin(), stats.Free.begin() + stats.Lines, true);
    };
    if (freeLines(chip) > freeLines(cpu))
        for (int line = 0; line < chip.Lines; ++line)
            if (chip.Free[std::size_t(line)]) {
                if (line == chip.Lines - 1)
                    faults.push_back(MirroredHalves{line});
                else
                    faults.push_back(OpenAddressLine{line});
            }
    return faults;
}

// What the faults are told by, without the counts along the lines that only
// the open lines' models need: bytes with each bit set, with each pair set
// together, by popcount, and the lines whose halves are equal, compared
// block by block so that a line the image depends on costs next to nothing.
ImageStats ValueStats(std::span<const std::uint8_t> image, int lines)
{
    ImageStats stats;
    stats.Image = image;
    stats.Lines = lines;
    std::array<std::uint32_t, 256> values{};
    for (std::uint8_t byte : image)
        ++values[byte];
    for (unsigned v = 0; v < 256; ++v) {
        stats.Popcounts[std::size_t(std::popcount(v))] += values[v];
        for (std::size_t d = 0; d < DataLineLimit; ++d)
            for (std::size_t e = 0; e < DataLineLimit; ++e)
                if ((v >> d) & (v >> e) & 1u)
                    (d == e ? stats.Ones[d] : stats.Together[d][e]) += values[v];
    }
    for (int line = 0; line < lines; ++line) {
        const std::size_t step = std::size_t{1} << line;
        bool equal = true;
        for (std::size_t base = 0; equal && base < image.size(); base += 2 * step)
            equal = std::equal(image.begin() + std::ptrdiff_t(base), image.begin() + std::ptrdiff_t(base + step),
                               image.begin() + std::ptrdiff_t(base + step));
        stats.Free[std::size_t(line)] = equal;
    }
    return stats;
}

std::array<std::uint32_t, 9> PopcountsOf(const std::array<std::uint32_t, 256>& values,
                                         const std::function<unsigned(unsigned)>& map)
{
    std::array<std::uint32_t, 9> popcounts{};
    for (unsigned v = 0; v < 256; ++v)
        popcounts[std::size_t(std::popcount(map(v)))] += values[v];
    return popcounts;
}

// A CPU image that the fault could have made; for an open address line,
// the half of the CPU image along the CPU line held, and that line.
struct Model {
    std::vector<std::uint8_t> Cpu;
    int HeldLine = -1;
};

// The CPU images that the data fault could have made of the CPU image: a
// CPU data line forced to the stuck value, or two CPU lines made one, as
// wired AND or wired OR. Only those whose bytes have the chip image's
// counts of bits set are kept.
std::vector<Model> DataModels(const LineFault& fault, const ImageStats& cpu,
                                                  const ImageStats& chip)
{
    std::array<std::uint32_t, 256> values{};
    for (std::uint8_t byte : cpu.Image)
        ++values[byte];
    std::vector<std::function<unsigned(unsigned)>> maps;
    if (const auto* stuck = std::get_if<StuckDataLine>(&fault)) {
        for (int d = 0; d < DataLineLimit; ++d)
            maps.push_back([d, value = stuck->Value](unsigned v) {
                return value != 0 ? v | 1u << d : v & ~(1u << d);
            });
    } else {
        for (int d = 0; d < DataLineLimit; ++d)
            for (int e = d + 1; e < DataLineLimit; ++e)
                for (bool wiredAnd : {true, false})
                    maps.push_back([d, e, wiredAnd](unsigned v) {
                        const unsigned a = (v >> d) & 1u;
                        const unsigned b = (v >> e) & 1u;
                        const unsigned both = wiredAnd ? a & b : a | b;
                        return (v & ~(1u << d | 1u << e)) | both << d | both << e;
                    });
    }
    std::vector<Model> models;
    for (const auto& map : maps) {
        if (PopcountsOf(values, map) != chip.Popcounts)
            continue;
        std::vector<std::uint8_t>& model = models.emplace_back().Cpu;
        model.resize(cpu.Image.size());
        std::transform(cpu.Image.begin(), cpu.Image.end(), model.begin(),
                       [&map](std::uint8_t byte) { return std::uint8_t(map(byte)); });
    }
    return models;
}

// Half of `image` along `line`: the bytes whose address has `held` there,
// each at its address without that bit.
std::vector<std::uint8_t> HalfAlong(std::span<const std::uint8_t> image, int line, int held)
{
    const std::size_t low = (std::size_t{1} << line) - 1;
    std::vector<std::uint8_t> half(image.size() / 2);
    for (std::size_t x = 0; x < half.size(); ++x)
        half[x] = image[(x & low) | (x & ~low) << 1 | std::size_t(held) << line];
    return half;
}

// What an open address line could have made of the CPU image: the half of
// it along one CPU line held at 0 or at 1, and that line. Only halves whose
// data bits are set half as often as the chip image's are kept.
std::vector<Model> AddressModels(const ImageStats& cpu, const ImageStats& chip)
{
    std::array<std::uint32_t, DataLineLimit> chipOnes = chip.Ones;
    std::sort(chipOnes.begin(), chipOnes.end());
    std::vector<Model> models;
    for (int line = 0; line < cpu.Lines; ++line)
        for (int held = 0; held <= 1; ++held) {
            std::array<std::uint32_t, DataLineLimit> ones{};
            for (std::size_t d = 0; d < DataLineLimit; ++d) {
                const std::uint32_t high = cpu.High[std::size_t(line)][d];
                ones[d] = 2 * (held != 0 ? high : cpu.Ones[d] - high);
            }
            std::sort(ones.begin(), ones.end());
            if (ones != chipOnes)
                continue;
            models.push_back({HalfAlong(cpu.Image, line, held), line});
        }
    return models;
}

// The lines of `wiring` in no group, on native lines not marked in `faulty`.
std::vector<FoundLine> CertainLines(const std::array<int, AddressLineLimit>& sources, int count,
                                    const std::vector<std::vector<int>>& groups, unsigned faulty)
{
    std::vector<FoundLine> lines;
    for (int native = 0; native < count; ++native) {
        const int source = sources[std::size_t(native)];
        const bool grouped = std::any_of(groups.begin(), groups.end(), [source](const std::vector<int>& group) {
            return std::find(group.begin(), group.end(), source) != group.end();
        });
        if (!grouped && !((faulty >> native) & 1u))
            lines.push_back({native, source});
    }
    return lines;
}

// `half`, found between the halves along CPU line `cpuLine` and native
// line `nativeLine`, as a wiring of all the lines with `cpuLine` on
// `nativeLine`.
FittingWiring Widened(const FittingWiring& half, int cpuLine, int nativeLine)
{
    const auto widen = [](int line, int gap) { return line < gap ? line : line + 1; };
    FittingWiring whole = half;
    whole.Wiring.AddressLineCount = half.Wiring.AddressLineCount + 1;
    for (int native = 0; native < whole.Wiring.AddressLineCount; ++native)
        whole.Wiring.AddressSource[std::size_t(native)] =
            native == nativeLine
                ? cpuLine
                : widen(half.Wiring.AddressSource[std::size_t(native < nativeLine ? native : native - 1)], cpuLine);
    for (std::vector<int>& group : whole.AmbiguousAddressLines)
        for (int& line : group)
            line = widen(line, cpuLine);
    return whole;
}

// The lines still found under the one fault, when exactly one of its
// models fits the chip image.
void FindOtherLines(const LineFault& fault, const ImageStats& cpu, const ImageStats& chip, LineFaultReport& report)
{
    unsigned faultyAddress = 0;
    unsigned faultyData = 0;
    std::vector<Model> models;
    // An open line's models are halves, found against the chip image's half.
    std::vector<std::uint8_t> chipHalf;
    std::span<const std::uint8_t> against = chip.Image;
    int openLine = -1;
    if (const auto* stuck = std::get_if<StuckDataLine>(&fault)) {
        faultyData = 1u << stuck->Line;
        models = DataModels(fault, cpu, chip);
    } else if (const auto* shorted = std::get_if<ShortedDataLines>(&fault)) {
        faultyData = 1u << shorted->First | 1u << shorted->Second;
        models = DataModels(fault, cpu, chip);
    } else {
        const int line = std::holds_alternative<OpenAddressLine>(fault) ? std::get<OpenAddressLine>(fault).Line
                                                                        : std::get<MirroredHalves>(fault).Line;
        faultyAddress = 1u << line;
        openLine = line;
        chipHalf = HalfAlong(chip.Image, line, 0);
        against = chipHalf;
        models = AddressModels(search::MeasureBytes(cpu.Image, cpu.Lines), chip);
    }
    std::optional<FittingWiring> fits;
    for (const Model& model : models) {
        WiringDetection found = DetectWiring(model.Cpu, against);
        if (!found)
            continue;
        FittingWiring wiring = openLine < 0 ? std::move(found).Value() : Widened(*found, model.HeldLine, openLine);
        if (fits && fits->Wiring != wiring.Wiring)
            return;
        fits = std::move(wiring);
    }
    if (!fits)
        return;
    std::array<int, AddressLineLimit> dataSources{};
    std::copy_n(fits->Wiring.DataSource.begin(), DataLineLimit, dataSources.begin());
    report.FoundAddressLines = CertainLines(fits->Wiring.AddressSource, fits->Wiring.AddressLineCount,
                                            fits->AmbiguousAddressLines, faultyAddress);
    report.FoundDataLines = CertainLines(dataSources, DataLineLimit, fits->AmbiguousDataLines, faultyData);
}

} // namespace

LineFaultReport FindLineFaults(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage)
{
    const ImagePair images = ImagePair::Of(cpuImage, chipImage).Value();
    const int lines = images.AddressLineCount();
    const ImageStats cpu = ValueStats(cpuImage, lines);
    const ImageStats chip = ValueStats(chipImage, lines);
    LineFaultReport report;
    report.Faults = FaultsOf(cpu, chip);
    if (report.Faults.size() == 1)
        FindOtherLines(report.Faults.front(), cpu, chip, report);
    return report;
}

} // namespace romwire
