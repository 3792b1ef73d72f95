// SPDX-License-Identifier: GPL-3.0-or-later
#include "detection_text.h"

#include "byte_count.h"
#include "wiring_problem_text.h"

#include <cstdint>
#include <cstdio>
#include <variant>

namespace romwire::cli {

namespace {

// Turns the reasons why detection failed, or why a wiring does not reproduce the chip image, into
// message text. Each reason is a variant, and std::visit picks the lambda for the alternative it
// holds out of a set merged into one callable. The two public functions are linked: an unconfirmed
// wiring found by detection is explained by the mismatch text, set after a short lead-in.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Deduces the handler types from the lambdas in the braces, whose types cannot be written out.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

std::string Hex(std::uint32_t value, int digits)
{
    // Room for "0x", eight hex digits and the terminator, 11 characters in all; `digits` above 13
    // would be cut short by snprintf.
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

std::string SearchFailureText(SearchFailure failure)
{
    // There is no default label, so a compiler that checks switches can point out a new
    // enumerator. NoWiring leaves the switch for the general sentence at the end.
    switch (failure) {
    case SearchFailure::BitCountsDiffer:
        // Moving bits keeps their number: 0x03 can come out as 0x81, both with two bits set, but
        // not as 0x07.
        return "no wiring turns the CPU image into the chip image: a wiring only moves bytes and the bits "
               "within them, but the two images differ in how many of their bytes have each number of bits set";
    case SearchFailure::LimitReached:
        return "the images are too regular for their wiring to be worked out in reasonable time; burn a probe "
               "image, read it back through the board and detect from that pair instead";
    case SearchFailure::NoWiring:
        break;
    }
    return "no wiring of the address and data lines turns the CPU image into the chip image";
}

} // namespace

std::string DetectionFailureText(const DetectionFailure& failure)
{
    // Each alternative needs a handler here, and all handlers must return the same type, or the
    // visit does not compile.
    return std::visit(
        Overloaded{
            [](const ImageSizesDiffer& sizes) {
                return "the CPU image is " + ByteCount(sizes.CpuSize) + " long and the chip image "
                     + ByteCount(sizes.ChipSize) + "; a wiring keeps the size, so none can turn one into the other";
            },
            [](const ImageSizeHasNoWiring& size) {
                // The limit is 2^20, the reach of 20 address lines. A length of 3072 is refused
                // because it lies between 2^11 and 2^12.
                return "the images are " + ByteCount(size.Size)
                     + " long; only images of a power of two bytes up to 1048576 have a wiring to find, since n "
                       "address lines reach exactly 2^n bytes";
            },
            [](SearchFailure search) { return SearchFailureText(search); },
            [](const WiringNotConfirmed& notConfirmed) {
                return "the wiring found was not confirmed by the remap engine: "
                     + WiringMismatchText(notConfirmed.Mismatch);
            },
        },
        failure);
}

std::string WiringMismatchText(const WiringMismatch& mismatch)
{
    return std::visit(
        Overloaded{
            [](CpuImageEmpty) { return std::string("the CPU image is empty, so there is nothing to remap"); },
            [](const ImageSizesDiffer& sizes) {
                return "the CPU image is " + ByteCount(sizes.CpuSize) + " long and the chip image "
                     + ByteCount(sizes.ChipSize) + ", so no wiring can turn one into the other";
            },
            [](const OutsideMove& move) { return OutsideMoveText(move); },
            [](const BytesDiffer& differ) {
                // Five digits hold each address below 1048576, the last being 0xFFFFF. Address 31
                // with bytes 60 and 61 reads "0x0001F (remapped 0x3C, chip image 0x3D)".
                return "remapped through this wiring, the CPU image differs from the chip image in "
                     + std::to_string(differ.DifferingBytes) + " of " + ByteCount(differ.Size)
                     + ", the first at address " + Hex(std::uint32_t(differ.Address), 5) + " (remapped " + Hex(differ.Remapped, 2)
                     + ", chip image " + Hex(differ.Chip, 2) + ")";
            },
        },
        mismatch);
}

} // namespace romwire::cli
