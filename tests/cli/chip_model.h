// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a chip must hold for a board's wiring, worked out from the pinout in
// the chips' datasheets and the meaning of a wiring, without the remap
// engine: a CPU that puts address i on its bus must read the image's byte i
// through the board's wiring.

#include "datasheet.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace romwire::test {

// Package pin -> CPU line that reaches it, as "A3" or "D5", or "~A3" for a
// line that reaches it inverted. Pins not listed keep their native line.
using PinLines = std::map<int, std::string>;

// The image to burn for `image` on a board wired as `wiring`, the pins those
// of `chip`. Where a wiring that is not one-to-one sends several addresses to
// one chip address, the highest address's byte is kept; chip addresses that
// none reaches hold 0.
std::vector<std::uint8_t> ChipImage(const std::vector<std::uint8_t>& image, const PinLines& wiring,
                                    const DatasheetChip& chip);
// The same on the 32-pin package with all twenty address lines, which any
// 32-pin chip's image and an image of no chip's size take.
std::vector<std::uint8_t> ChipImage(const std::vector<std::uint8_t>& image, const PinLines& wiring);

// The 32-pin package's address pins of lines below `addressLines`, with their
// native line numbers; and its data pins with theirs.
std::map<int, int> AddressPinsOf(int addressLines);
std::map<int, int> DataPins();

// A random one-to-one wiring of the chip from a fixed seed: its address lines
// shuffled over its address pins and the data lines over the data pins.
PinLines RandomOneToOne(const DatasheetChip& chip, std::uint32_t seed);
// The same on the 32-pin package for `addressLines` lines.
PinLines RandomOneToOne(int addressLines, std::uint32_t seed);

// "--pin 12=A1" arguments, and the text of a wiring file.
std::vector<std::string> PinArguments(const PinLines& wiring);
std::string WiringFileText(const PinLines& wiring);

} // namespace romwire::test
