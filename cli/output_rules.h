// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a command may write its output: the checks that the commands which
// read files make before any work, so that a refused output has cost nothing
// and no file that the command reads is ever replaced; and how an output is
// written and its failure told.

#include "file_identity.h"
#include "image_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace romwire::cli {

// A file that the command reads, and what it is to the command: "input",
// "wiring file", "CPU image", "chip image".
struct ReadFile {
    std::filesystem::path Path;
    std::string Role;
};

// The files that a command reads, each looked at once, so that any number
// of outputs is checked against all of them in one look-up each.
class ReadFiles {
public:
    // Adds the file `path` reads, which is `role` to the command (as
    // ReadFile's). "-" is standard input, whatever file it is. `path` must
    // outlive the ReadFiles.
    void Add(const std::filesystem::path& path, std::string role);

    // Why `output` cannot be written, as far as can be seen before the work:
    // a folder of that name is in the way, or the file that it reaches is
    // one of the reads, by whatever path (a hard link, a symbolic link,
    // "x/../x") or redirection of standard input or output ("-") it is
    // reached. None when nothing stands in the way.
    std::optional<std::string> OutputProblem(const std::filesystem::path& output) const;

private:
    struct IdentityHash {
        std::size_t operator()(const FileIdentity& identity) const;
    };
    struct Read {
        const std::filesystem::path* Path;
        std::string Role;
    };
    std::unordered_map<FileIdentity, Read, IdentityHash> reads_; // the first read of each file
};

// ReadFiles::OutputProblem for a command of one output, which reads `reads`.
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
