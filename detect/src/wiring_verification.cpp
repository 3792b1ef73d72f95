// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_verification.h"

#include "pin_wiring.h"
#include "remap_plan.h"

#include <algorithm>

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

    // The remap is compared a piece at a time, as remap writes it, so that
    // no output of the image's size is ever made.
    RemapOutput output(plan, cpuImage);
    std::optional<BytesDiffer> differ;
    for (std::size_t from = 0; from < size;) {
        const std::span<const std::uint8_t> piece = output.Piece(from);
        const std::span<const std::uint8_t> chip = chipImage.subspan(from, piece.size());
        from += piece.size();
        std::size_t at = 0;
        if (!differ) {
            // Equal pieces, the usual case, are told by one vectorised comparison.
            if (std::equal(piece.begin(), piece.end(), chip.begin()))
                continue;
            at = std::size_t(std::mismatch(piece.begin(), piece.end(), chip.begin()).first - piece.begin());
            differ = BytesDiffer{0, size, from - piece.size() + at, piece[at], chip[at]};
        }
        for (; at < piece.size(); ++at)
            differ->DifferingBytes += piece[at] != chip[at];
    }
    if (differ)
        return *differ;
    return std::nullopt;
}

} // namespace romwire
