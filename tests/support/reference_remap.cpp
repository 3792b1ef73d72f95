#include "reference_remap.h"

#include <algorithm>

namespace romwire::test {

std::vector<std::uint8_t> RemapByMeaning(const std::vector<std::uint8_t>& cpuImage, const LineWiring& wiring)
{
    std::vector<std::uint8_t> chip(cpuImage.size(), 0);
    for (std::size_t i = 0; i < cpuImage.size(); ++i) {
        std::size_t address = 0;
        for (int j = 0; j < wiring.AddressLineCount; ++j)
            address |= ((i >> wiring.AddressSource[std::size_t(j)]) & 1u) << j;
        unsigned stored = 0;
        for (int j = 0; j < wiring.DataLineCount; ++j)
            stored |= ((cpuImage[i] >> wiring.DataSource[std::size_t(j)]) & 1u) << j;
        chip.at(address) = static_cast<std::uint8_t>(stored);
    }
    return chip;
}

LineWiring RandomWiring(int addressLineCount, std::mt19937& random)
{
    LineWiring wiring = NativeWiring(addressLineCount);
    std::shuffle(wiring.AddressSource.begin(), wiring.AddressSource.begin() + addressLineCount, random);
    std::shuffle(wiring.DataSource.begin(), wiring.DataSource.begin() + wiring.DataLineCount, random);
    return wiring;
}

} // namespace romwire::test
