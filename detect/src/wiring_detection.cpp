#include "wiring_detection.h"

#include "byte_count.h"
#include "wiring_search.h"
#include "wiring_verification.h"

#include <bit>

namespace romwire {

namespace {

constexpr std::size_t LargestImage = std::size_t{1} << AddressLineLimit;

WiringDetection NoWiring(std::string reason)
{
    WiringDetection detection;
    detection.Reason = std::move(reason);
    return detection;
}

std::string SearchFailureText(SearchFailure failure)
{
    switch (failure) {
    case SearchFailure::BitCountsDiffer:
        return "no wiring turns the CPU image into the chip image: a wiring only moves bytes and the bits "
               "within them, but the two images differ in how many of their bytes have each number of bits set";
    case SearchFailure::LimitReached:
        return "the images are too regular for their wiring to be worked out in reasonable time; burn a probe "
               "image, read it back through the board and detect from that pair instead";
    case SearchFailure::NoWiring:
    case SearchFailure::None:
        break;
    }
    return "no wiring of the address and data lines turns the CPU image into the chip image";
}

} // namespace

WiringDetection DetectWiring(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage)
{
    if (cpuImage.size() != chipImage.size())
        return NoWiring("the CPU image is " + ByteCount(cpuImage.size()) + " long and the chip image "
                        + ByteCount(chipImage.size()) + "; a wiring keeps the size, so none can turn one into the other");
    const std::size_t size = cpuImage.size();
    if (size == 0 || size > LargestImage || !std::has_single_bit(size))
        return NoWiring("the images are " + ByteCount(size)
                        + " long; only images of a power of two bytes up to 1048576 have a wiring to find, since n "
                          "address lines reach exactly 2^n bytes");

    const WiringSearch search = FindWiring(cpuImage, chipImage);
    if (!search.Wiring)
        return NoWiring(SearchFailureText(search.Failure));

    const WiringCheck check = VerifyWiring(cpuImage, *search.Wiring, chipImage);
    if (!check.Matches)
        return NoWiring("the wiring found was not confirmed by the remap engine: " + check.Reason);

    WiringDetection detection;
    detection.Wiring = *search.Wiring;
    detection.AmbiguousAddressLines = search.AddressGroups;
    detection.AmbiguousDataLines = search.DataGroups;
    detection.GroupsMayBeCoarse = search.GroupsMayBeCoarse;
    detection.Outcome = detection.AmbiguousAddressLines.empty() && detection.AmbiguousDataLines.empty()
                          ? DetectionOutcome::Found
                          : DetectionOutcome::Ambiguous;
    return detection;
}

} // namespace romwire
