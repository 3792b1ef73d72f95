// SPDX-License-Identifier: GPL-3.0-or-later
// Detection within a tolerance of bad bytes: the search's one wiring, proven
// through the engine's remap, with the bytes it leaves unexplained.

#include "real_dumps.h"

#include "pin_wiring.h"
#include "remap_plan.h"
#include "tolerant_search.h"

#include <algorithm>

namespace romwire {

namespace {

ToleranceFailure FromDetection(const DetectionFailure& failure)
{
    return std::visit([](const auto& reason) { return ToleranceFailure{reason}; }, failure);
}

} // namespace

ToleratedDetection DetectWiringWithin(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage,
                                      std::size_t tolerance)
{
    const Result<ImagePair, DetectionFailure> images = ImagePair::Of(cpuImage, chipImage);
    if (!images)
        return FromDetection(images.Error());
    Result<std::vector<search::NearWiring>, SearchFailure> near = search::FindNearWirings(*images, tolerance);
    if (!near)
        return ToleranceFailure{near.Error()};
    std::vector<search::NearWiring> found = std::move(near).Value();
    if (found.size() > 1) {
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.Mismatches < b.Mismatches; });
        return ToleranceFailure{
            SeveralWiringsFit{found[0].Wiring, found[0].Mismatches, found[1].Wiring, found[1].Mismatches}};
    }
    ToleratedWiring wiring{found.front().Wiring, ListMismatches(cpuImage, found.front().Wiring, chipImage)};
    // The engine's own remap is the proof: a wiring that it finds to differ
    // in more bytes than allowed is refused with its first real mismatch.
    if (wiring.Mismatches.size() > tolerance) {
        const ByteMismatch first = wiring.Mismatches.front();
        return ToleranceFailure{WiringNotConfirmed{
            BytesDiffer{wiring.Mismatches.size(), cpuImage.size(), first.Address, first.Expected, first.Read}}};
    }
    return wiring;
}

std::vector<ByteMismatch> ListMismatches(std::span<const std::uint8_t> cpuImage, const LineWiring& wiring,
                                         std::span<const std::uint8_t> chipImage)
{
    const RemapPlan plan(ChoicesOf(wiring));
    RemapOutput output(plan, cpuImage);
    std::vector<ByteMismatch> mismatches;
    for (std::size_t from = 0; from < cpuImage.size();) {
        const std::span<const std::uint8_t> piece = output.Piece(from);
        const std::span<const std::uint8_t> chip = chipImage.subspan(from, piece.size());
        if (!std::equal(piece.begin(), piece.end(), chip.begin()))
            for (std::size_t at = 0; at < piece.size(); ++at)
                if (piece[at] != chip[at])
                    mismatches.push_back({from + at, piece[at], chip[at]});
        from += piece.size();
    }
    return mismatches;
}

} // namespace romwire
