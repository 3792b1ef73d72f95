#include "wiring_verification.h"

#include "byte_count.h"
#include "remap_plan.h"
#include "user_error.h"
#include "wiring_problem_text.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace romwire {

namespace {

std::string Hex(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

WiringCheck Mismatch(std::string reason)
{
    WiringCheck check;
    check.Reason = std::move(reason);
    return check;
}

} // namespace

WiringCheck VerifyWiring(std::span<const std::uint8_t> cpuImage, const BoardWiring& wiring,
                         std::span<const std::uint8_t> chipImage)
{
    const RemapPlan plan(ChoicesOf(wiring));
    if (cpuImage.empty())
        return Mismatch("the CPU image is empty, so there is nothing to remap");
    const std::size_t size = cpuImage.size();
    if (size != chipImage.size())
        return Mismatch("the CPU image is " + ByteCount(size) + " long and the chip image "
                        + ByteCount(chipImage.size()) + ", so no wiring can turn one into the other");

    std::vector<std::uint8_t> remapped;
    try {
        remapped = plan.Remap(cpuImage);
    } catch (const UserError& error) {
        if (error.Kind() != UserError::Failure::SetupDoesNotFit)
            throw;
        return Mismatch(OutsideMoveText(error.Move()));
    }

    WiringCheck check;
    // Equal images, the usual case, are told by one vectorised comparison.
    if (std::equal(remapped.begin(), remapped.end(), chipImage.begin())) {
        check.Matches = true;
        return check;
    }
    for (std::size_t a = 0; a < size; ++a)
        if (remapped[a] != chipImage[a] && check.DifferingBytes++ == 0)
            check.FirstDifference = static_cast<std::int32_t>(a);
    const auto first = static_cast<std::size_t>(check.FirstDifference);
    check.Reason = "remapped through this wiring, the CPU image differs from the chip image in "
                   + std::to_string(check.DifferingBytes) + " of " + ByteCount(size) + ", the first at address "
                   + Hex(std::uint32_t(first), 5) + " (remapped " + Hex(remapped[first], 2) + ", chip image "
                   + Hex(chipImage[first], 2) + ")";
    return check;
}

} // namespace romwire
