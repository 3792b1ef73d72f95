// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --banks: an output written as the 512 KiB banks in which a 42-pin chip is
// burnt on a 40-pin programmer through an adapter, bank k selected by A20
// A19 A18 = k. All banks are written or none is.

#include "image_file.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace romwire::cli {

inline constexpr std::size_t BankSize = std::size_t{512} * 1024;
// A18..A20 select eight banks.
inline constexpr std::size_t MaxBanks = 8;

// The files of the banks of an output of `size` bytes named `output`
// ("DIR/NAME.bin"): "DIR/NAME.bank0.A20=0.A19=0.A18=0.bin" and so on, bank k
// at [k].
std::vector<std::filesystem::path> BankPaths(const std::filesystem::path& output, std::size_t size);

// Why an output of `size` bytes cannot be written as banks: not a whole
// number of banks, or more than A18..A20 select. None when it can.
std::optional<std::string> BanksProblem(std::size_t size);

// Writes the `size` bytes that `pieces` gives as the banks of `output`:
// every bank to a temporary file beside it first, then each renamed to its
// bank's name. Throws Failure, a whole message, when a bank cannot be
// written; nothing is then written, unless a rename fails after others have
// been made: the message then says how many banks were written.
void WriteBanks(const std::filesystem::path& output, std::size_t size, const BytePieces& pieces);

} // namespace romwire::cli
