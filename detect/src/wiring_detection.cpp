// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_detection.h"

#include "inverted_lines.h"
#include "wiring_search.h"
#include "wiring_verification.h"

namespace romwire {

WiringDetection DetectWiring(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage)
{
    const Result<ImagePair, DetectionFailure> images = ImagePair::Of(cpuImage, chipImage);
    if (!images)
        return images.Error();
    Result<FittingWiring, SearchFailure> search = FindWiring(*images);
    // Inverted lines only where no plain wiring fits: the plain one is the
    // search as it always was.
    if (!search) {
        std::optional<FittingWiring> inverted = FindInvertedWiring(*images);
        if (!inverted)
            return DetectionFailure{search.Error()};
        search = std::move(*inverted);
    }
    if (std::optional<WiringMismatch> mismatch = VerifyWiring(cpuImage, search->Wiring, chipImage))
        return DetectionFailure{WiringNotConfirmed{*mismatch}};
    return std::move(search).Value();
}

} // namespace romwire
