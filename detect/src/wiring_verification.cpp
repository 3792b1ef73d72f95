#include "wiring_verification.h"

#include "pin_wiring.h"
#include "remap_plan.h"

#include <algorithm>
#include <vector>

namespace romwire {

std::optional<WiringMismatch> VerifyWiring(std::span<const std::uint8_t> cpuImage, const LineWiring& wiring,
                                           std::span<const std::uint8_t> chipImage)
{
    const RemapPlan plan(ChoicesOf(wiring));
    if (cpuImage.empty())
        return CpuImageEmpty{};
    const std::size_t size = cpuImage.size();
    if (size != chipImage.size())
        return ImageSizesDiffer{size, chipImage.size()};
    if (const std::optional<std::size_t> outside = plan.FirstAddressOutside(size))
        return OutsideMove{*outside, plan.TargetOf(*outside), size};

    const std::vector<std::uint8_t> remapped = plan.Remap(cpuImage);
    // Equal images, the usual case, are told by one vectorised comparison.
    if (std::equal(remapped.begin(), remapped.end(), chipImage.begin()))
        return std::nullopt;
    const auto address = std::size_t(std::mismatch(remapped.begin(), remapped.end(), chipImage.begin()).first
                                     - remapped.begin());
    std::size_t differing = 0;
    for (std::size_t a = address; a < size; ++a)
        differing += remapped[a] != chipImage[a];
    return BytesDiffer{differing, size, address, remapped[address], chipImage[address]};
}

} // namespace romwire
