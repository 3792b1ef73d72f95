// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_remap.h"

#include <algorithm>

namespace romwire::test {

// Works out a remapped image one bit at a time and makes random wirings to try. RemapByMeaning
// walks the CPU addresses upwards and, for each, builds the chip address and the stored byte with
// the same helper before writing. RandomWiring starts from the native wiring and only reorders its
// entries.
std::vector<std::uint8_t> RemapByMeaning(const std::vector<std::uint8_t>& cpuImage, const LineWiring& wiring)
{
    // What pin j sees of `lines`: the level of line `line`, through an
    // inverter where the wiring says so.
    const auto seen = [](unsigned lines, int line, std::uint32_t inverted, int j) {
        const bool level = (lines >> line) & 1u;
        const bool throughInverter = (inverted >> j) & 1u;
        // Comparing two levels for inequality is exclusive or: an inverter flips the level, and
        // without one it passes unchanged.
        return unsigned(level != throughInverter);
    };
    std::vector<std::uint8_t> chip(cpuImage.size(), 0);
    for (std::size_t i = 0; i < cpuImage.size(); ++i) {
        std::size_t address = 0;
        for (int j = 0; j < wiring.AddressLineCount; ++j)
            address |= std::size_t(seen(unsigned(i), wiring.AddressSource[std::size_t(j)],
                                        wiring.InvertedAddressLines, j))
                     << j;
        unsigned stored = 0;
        for (int j = 0; j < wiring.DataLineCount; ++j)
            stored |= seen(cpuImage[i], wiring.DataSource[std::size_t(j)], wiring.InvertedDataLines, j) << j;
        // Later addresses overwrite earlier ones, so this relies on `i` ascending. An address
        // beyond the image makes at() throw std::out_of_range.
        chip.at(address) = static_cast<std::uint8_t>(stored);
    }
    return chip;
}

LineWiring RandomWiring(int addressLineCount, std::mt19937& random)
{
    LineWiring wiring = NativeWiring(addressLineCount);
    // Only the lines in use are shuffled, so none of them can receive a source from beyond
    // addressLineCount.
    std::shuffle(wiring.AddressSource.begin(), wiring.AddressSource.begin() + addressLineCount, random);
    std::shuffle(wiring.DataSource.begin(), wiring.DataSource.begin() + wiring.DataLineCount, random);
    return wiring;
}

} // namespace romwire::test
