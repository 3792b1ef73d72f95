// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// romwire-cli's words for what detection finds in dumps that are not clean:
// the bytes a wiring leaves unexplained, the unstable bytes of several
// reads, two wirings within a tolerance, and faulty lines.

#include "chip_pinouts.h"
#include "real_dumps.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace romwire::cli {

// How many of a list's lines are shown on standard error; the rest are
// counted.
inline constexpr std::size_t ShownListLines = 20;

// A line of the --mismatches file: "0xADDRESS expected 0xEE read 0xRR".
std::string MismatchLine(const ByteMismatch& mismatch);

// The warning for a wiring that leaves `mismatches` unexplained: the count,
// the first ShownListLines of them, and the advice to read the chip again;
// `listFile` names the file that holds them all, if one was asked for.
std::vector<std::string> MismatchWarning(std::span<const ByteMismatch> mismatches, const std::string& listFile);

// The warning for the addresses where the reads differ, each with what
// every read gave and what was taken.
std::vector<std::string> UnstableWarning(const MergedReads& merged, std::span<const std::span<const std::uint8_t>> reads);

// Why detection within a tolerance found no wiring, worded as
// DetectionFailureText words its reasons; pins are named on `chip`.
std::string ToleranceFailureText(const ToleranceFailure& failure, const ChipPinout& chip);

// The advice, for a pair that no wiring fits exactly, that one wiring fits
// all but `mismatches` bytes and --tolerate accepts it.
std::string TolerateAdvice(std::size_t mismatches);

// One line for each fault, naming its pins and lines, then the lines still
// found, if any are; pins are named on `chip`.
std::vector<std::string> LineFaultLines(const LineFaultReport& report, const ChipPinout& chip);

} // namespace romwire::cli
