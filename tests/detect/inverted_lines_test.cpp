// SPDX-License-Identifier: GPL-3.0-or-later
// Detection of inverted lines: the pair of a wiring with inverted address
// or data lines gives back that wiring, proven on all bytes, on a probe and
// on images as boards hold them.

#include "wiring_detection.h"

#include "banked_image.h"
#include "probe_image.h"
#include "reference_remap.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace romwire {
namespace {

using test::RandomWiring;
using test::RemapByMeaning;

// A program as a chip might hold it: code-like bytes, then text, then
// erased padding.
std::vector<std::uint8_t> ProgramImage(int lines, std::uint32_t seed)
{
    const std::size_t size = std::size_t{1} << lines;
    std::vector<std::uint8_t> image = test::RandomBytes(size, seed);
    const std::string text = "Insert coin. Press start to play. High score: ";
    for (std::size_t i = size / 2; i < size; ++i)
        image[i] = static_cast<std::uint8_t>(i < size * 7 / 8 ? text[i % text.size()] : 0xFF);
    return image;
}

TEST(InvertedLines, DetectionGivesBackTheInvertedLinesOfTheWiring)
{
    enum class Image { Probe, Program };
    struct Case {
        Image Kind;
        int Lines;
        bool InvertAddress, InvertData;
    };
    const std::vector<Case> cases = {
        {Image::Probe, 11, true, false},   {Image::Probe, 15, false, true}, {Image::Probe, 17, true, true},
        {Image::Probe, 20, true, true},    {Image::Probe, 13, false, false}, {Image::Program, 13, true, false},
        {Image::Program, 15, false, true}, {Image::Program, 17, true, true}, {Image::Program, 16, false, false},
    };
    std::mt19937 random(77);
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> cpu =
            c.Kind == Image::Probe ? MakeProbeImage(c.Lines, 5) : ProgramImage(c.Lines, std::uint32_t(c.Lines));
        LineWiring wiring = RandomWiring(c.Lines, random);
        if (c.InvertAddress)
            wiring.InvertedAddressLines = std::uint32_t(random() % ((1u << c.Lines) - 1) + 1);
        if (c.InvertData)
            wiring.InvertedDataLines = std::uint32_t(random() % 255 + 1);
        SCOPED_TRACE(::testing::Message() << (c.Kind == Image::Probe ? "probe" : "program") << " of " << c.Lines
                                          << " lines, inverted 0x" << std::hex << wiring.InvertedAddressLines
                                          << " and 0x" << wiring.InvertedDataLines);
        const std::vector<std::uint8_t> chip = RemapByMeaning(cpu, wiring);

        const WiringDetection found = DetectWiring(cpu, chip);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Wiring, wiring);
        EXPECT_FALSE(found->Ambiguous());
        EXPECT_TRUE(RemapByMeaning(cpu, found->Wiring) == chip);
    }
}

} // namespace
} // namespace romwire
