// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard input and output as files: "-" names them in INPUT, --wiring,
// --cpu-image, --chip-image and -o, as in other Unix tools.

#include "image_file.h"
#include "load_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace romwire {
enum class FileKind;
}

namespace romwire::cli {

// Whether `name` is "-", standard input or output.
bool IsStandardStream(const std::filesystem::path& name);

// How messages name `name`: "standard input" for "-", else the name quoted.
std::string InputName(const std::filesystem::path& name);

// Reads standard input whole: at most maxSize bytes, `what` naming such
// data (an image) in the message for more. Throws Failure "cannot read
// standard input: <reason>" when it cannot be read or holds more.
std::vector<std::uint8_t> ReadStandardInput(std::size_t maxSize, FileKind what);

// Throws a usage Failure when "-" stands more than once among `names`:
// standard input can be read once only.
void CheckStandardInputOnce(std::span<const std::filesystem::path> names);

// How an image input is read.
struct ImageInputOptions {
    std::optional<LoadFormat> Format; // none: recognised from the content
    std::uint8_t Pad = 0xFF;          // a load file's addresses that no record gives
    std::optional<std::uint64_t> Offset; // a load file's address of the image's first byte
    std::size_t Limit = MaxImageSize;    // the most bytes of a load file's image
    std::string LimitHolder;             // what holds Limit bytes ("the 27C256"); empty: any image
};

// The image named `name`, a file or standard input for "-", in `options`'
// format: raw bytes, at most MaxImageSize of them, mapped where the system
// can map the file, else read whole; or the image of a load file of at most
// MaxImageSize bytes, as ReadLoadFile gives it. Every command reads its
// images through this. Throws Failure, in the words of every command, when
// it cannot be read or is empty, and `FILE:LINE: reason` for a load file
// that ReadLoadFile refuses.
ImageBytes MapImageInput(const std::filesystem::path& name, const ImageInputOptions& options = {});

// Writes `bytes` or `text` to standard output and flushes it. Throws
// Failure "cannot write to standard output: <reason>" when it cannot be
// written whole (a full disk behind a redirection, a closed pipe).
void WriteStandardOutput(std::span<const std::uint8_t> bytes);
void WriteStandardOutput(std::string_view text);

} // namespace romwire::cli
