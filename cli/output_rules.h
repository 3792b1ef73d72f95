#pragma once

// Where a command may write its output: the checks that the commands which
// read files make before any work, so that a refused output has cost nothing
// and no file that the command reads is ever replaced; and how an output is
// written and its failure told.

#include "image_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace romwire::cli {

// A file that the command reads, and what it is to the command: "input",
// "wiring file", "CPU image", "chip image".
struct ReadFile {
    std::filesystem::path Path;
    std::string Role;
};

// Why `output` cannot be written, as far as can be seen before the work: a
// folder of that name is in the way, or the name reaches one of `reads`,
// by whatever path (a hard link, a symbolic link, "x/../x"). None when
// nothing stands in the way, and for standard output; reads named "-" are
// standard input, which no output reaches.
std::optional<std::string> OutputProblem(const std::filesystem::path& output, std::span<const ReadFile> reads);

// Why `folder`, given with --output-dir, cannot take the outputs, or none.
std::optional<std::string> OutputFolderProblem(const std::filesystem::path& folder);

// The output for `input` in `folder`, named as the input; none for an input
// that names no file (".", "..").
std::optional<std::filesystem::path> OutputInFolder(const std::filesystem::path& folder,
                                                    const std::filesystem::path& input);

// Writes `bytes` as the output `output`: replacing the file whole, or to
// standard output for "-". Throws Failure `cannot write "x": <reason>` when
// it cannot be written; a file is then as it was.
void WriteOutput(const std::filesystem::path& output, std::span<const std::uint8_t> bytes);

// WriteOutput for `size` bytes that `pieces` gives in order, as
// ReplaceFileAtomically takes them; also when memory runs out, the Failure
// names the output.
void WriteOutput(const std::filesystem::path& output, std::size_t size, const BytePieces& pieces);

// `message`, the failure that ends a command writing `output`, followed by
// "nothing was written" when the output is a file, which is then as it was;
// standard output may already hold part of it.
std::string NothingWritten(const std::string& message, const std::filesystem::path& output);

} // namespace romwire::cli
