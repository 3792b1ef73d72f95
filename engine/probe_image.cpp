#include "probe_image.h"

#include "wiring_search.h"

#include <stdexcept>

namespace romwire {

namespace {

// splitmix64: tiny, defined to the bit and the same everywhere, unlike the
// standard library's distributions.
class ProbeStream {
public:
    explicit ProbeStream(std::uint64_t state) : state_(state) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

std::vector<std::uint8_t> PseudoRandomBytes(std::size_t size, std::uint64_t seed, std::uint64_t attempt)
{
    ProbeStream stream(seed ^ (attempt * 0xD1B54A32D192ED03u));
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t word = stream.Next();
        for (std::size_t k = i; k < i + 8 && k < size; ++k, word >>= 8)
            bytes[k] = static_cast<std::uint8_t>(word);
    }
    return bytes;
}

// Every line told apart: the only wiring from the image to itself is the
// chip's own.
bool TellsEveryLineApart(const std::vector<std::uint8_t>& image, int addressLineCount)
{
    const WiringSearch self = FindWiring(image, image);
    return self.Wiring && *self.Wiring == NativeWiring(addressLineCount) && self.AddressGroups.empty()
        && self.DataGroups.empty() && !self.GroupsMayBeCoarse;
}

} // namespace

std::vector<std::uint8_t> MakeProbeImage(const ChipProfile& chip, std::uint64_t seed)
{
    // Random bytes of this size are symmetric with a chance far below one in
    // a million, so a few streams always suffice.
    constexpr int Attempts = 16;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::vector<std::uint8_t> image = PseudoRandomBytes(std::size_t(chip.Capacity), seed, std::uint64_t(attempt));
        if (TellsEveryLineApart(image, chip.AddressLineCount))
            return image;
    }
    throw std::logic_error("no probe image tells every line apart");
}

} // namespace romwire
