// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The options of the commands that read and write images in any format:
// --input-format and --offset (and --pad, for a command that has none of its
// own) for what they read; --output-format and --record-size for what they
// write.

#include "image_output.h"
#include "standard_streams.h"

#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace romwire::cli {

class InputFormatOptions {
public:
    // Adds --input-format and --offset to `command`, and --pad when `withPad`.
    void AddTo(CLI::App& command, bool withPad);

    // How to read an image of at most `limit` bytes, which `holder` ("the
    // 27C256") holds, empty for the most of any image; gaps are filled with
    // `pad`, or with --pad's byte when AddTo added it.
    ImageInputOptions For(std::uint8_t pad, std::size_t limit, std::string holder) const;

private:
    std::string format_;
    std::string offset_;
    std::string pad_;
};

class OutputFormatOptions {
public:
    // Adds --output-format and --record-size to `command`.
    void AddTo(CLI::App& command);

    OutputFormats Formats() const;

private:
    std::string format_;
    std::string recordSize_;
};

} // namespace romwire::cli
