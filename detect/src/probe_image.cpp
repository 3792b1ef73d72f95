// SPDX-License-Identifier: GPL-3.0-or-later
// Probe images: pseudo-random bytes from a seed, kept only when they tell
// every line of the chip apart.

#include "probe_image.h"

#include "splitmix64.h"
#include "wiring_search.h"

#include <stdexcept>

namespace romwire {

namespace {

std::vector<std::uint8_t> PseudoRandomBytes(std::size_t size, std::uint64_t seed, std::uint64_t attempt)
{
    SplitMix64Stream stream(seed ^ (attempt * 0xD1B54A32D192ED03u));
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t word = stream.Next();
        for (std::size_t k = i; k < i + 8 && k < size; ++k, word >>= 8)
            bytes[k] = static_cast<std::uint8_t>(word);
    }
    return bytes;
}

// Every line told apart: the only wiring from the image to itself is the
// chip's own wiring.
bool TellsEveryLineApart(const std::vector<std::uint8_t>& image, const LineWiring& native)
{
    const Result<FittingWiring, SearchFailure> self = FindWiring(ImagePair::Of(image, image).Value());
    return self && self->Wiring == native && !self->Ambiguous() && !self->GroupsMayBeCoarse;
}

} // namespace

std::vector<std::uint8_t> MakeProbeImage(int addressLineCount, std::uint64_t seed)
{
    const LineWiring native = NativeWiring(addressLineCount);
    // Random bytes of this size are symmetric with a chance far below one in
    // a million, so a few streams always suffice.
    constexpr int Attempts = 16;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::vector<std::uint8_t> image =
            PseudoRandomBytes(std::size_t{1} << addressLineCount, seed, std::uint64_t(attempt));
        if (TellsEveryLineApart(image, native))
            return image;
    }
    throw std::logic_error("no probe image tells every line apart");
}

} // namespace romwire
