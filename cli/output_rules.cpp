// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_rules.h"

#include "diagnostics.h"
#include "image_file.h"
#include "standard_streams.h"
#include "user_error.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace romwire::cli {

namespace {

// The identity of the file that `name` reaches: standard input or output
// for "-" (`stream`), else the named file.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& name, StandardStream stream)
{
    // "-" stands for either stream, so the caller says which: Add asks for input and OutputProblem
    // for output.
    return IsStandardStream(name) ? IdentityOfStream(stream) : IdentityOfFile(name);
}

} // namespace

std::size_t ReadFiles::IdentityHash::operator()(const FileIdentity& identity) const
{
    // The product is taken before the XOR and may wrap. Without the factor, equal device and index
    // numbers would cancel out: 1 with 1 and 2 with 2 would both give 0.
    return std::hash<std::uint64_t>()(identity.Device * 0x9E3779B97F4A7C15u ^ identity.Index);
}

void ReadFiles::Add(const std::filesystem::path& path, std::string role)
{
    // Read keeps the address of `path`, so the caller's path must outlive this object. emplace
    // keeps the first entry, so a file added twice is reported with its first role; one without an
    // identity is left out.
    if (const std::optional<FileIdentity> identity = IdentityOf(path, StandardStream::Input))
        reads_.emplace(*identity, Read{&path, std::move(role)});
}

// Files are matched by identity rather than by name, so another spelling of an input's path or a
// link to it is caught too. An output without an identity cannot be matched and passes.
std::optional<std::string> ReadFiles::OutputProblem(const std::filesystem::path& output) const
{
    const std::optional<FileIdentity> identity = IdentityOf(output, StandardStream::Output);
    if (!identity)
        return std::nullopt;
    if (!IsStandardStream(output)) {
        std::error_code error;
        // The error code keeps a failed query from throwing; it then counts as no folder.
        if (std::filesystem::is_directory(output, error))
            return "cannot write " + Quoted(output) + ": a folder of that name is in the way";
    }
    const auto replaced = reads_.find(*identity);
    if (replaced == reads_.end())
        return std::nullopt;
    const Read& read = replaced->second;
    std::string message = IsStandardStream(output) ? "standard output" : "the output " + Quoted(output);
    message += " would replace the ";
    message += read.Role;
    message += ' ';
    // The read file's own name is shown, which may be spelled differently from the output's.
    message += IsStandardStream(*read.Path) ? "on standard input" : Quoted(*read.Path);
    message += "; name an output elsewhere";
    return message;
}

// For a single output. `files` points to the paths in `reads`, which outlive this call.
std::optional<std::string> OutputProblem(const std::filesystem::path& output, std::span<const ReadFile> reads)
{
    ReadFiles files;
    for (const ReadFile& read : reads)
        files.Add(read.Path, read.Role);
    return files.OutputProblem(output);
}

std::string NothingWritten(const std::string& message, const std::filesystem::path& output)
{
    // Standard output gets no such promise, because bytes sent to it cannot be taken back.
    return IsStandardStream(output) ? message : message + "\nnothing was written";
}

std::optional<std::string> OutputFolderProblem(const std::filesystem::path& folder)
{
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    // Existence is tested first, since a missing folder would also fail the folder test and get
    // the wrong message.
    if (!std::filesystem::exists(status))
        return "the output folder " + Quoted(folder) + " does not exist";
    if (!std::filesystem::is_directory(status))
        return "the output folder " + Quoted(folder) + " is not a folder";
    return std::nullopt;
}

void WriteOutput(const std::filesystem::path& output, std::span<const std::uint8_t> bytes)
{
    // The lambda gives all the bytes that are left, so one piece is enough for the whole output.
    WriteOutput(output, bytes.size(), [bytes](std::size_t from) { return bytes.subspan(from); });
}

void WriteOutput(const std::filesystem::path& output, std::size_t size, const BytePieces& pieces)
{
    try {
        if (!IsStandardStream(output)) {
            // A file is replaced as a whole, while the loop below sends a stream piece by piece,
            // so a failure there can leave part of the image sent.
            ReplaceFileAtomically(output, size, pieces);
            return;
        }
        for (std::size_t done = 0; done < size;) {
            const std::span<const std::uint8_t> piece = pieces(done);
            // The last piece is cut to what is left: for a size of 10 and pieces of 8 bytes, 8 and
            // then 2 are written. A size of 0 writes nothing.
            const std::size_t length = std::min(piece.size(), size - done);
            WriteStandardOutput(piece.first(length));
            done += length;
        }
    } catch (const UserError& error) {
        // Both handlers turn errors into Failure, the kind that OutputFormatOf and WriteOutputPair
        // throw as well.
        throw Failure(UserErrorText(error));
    } catch (const std::bad_alloc&) {
        throw Failure("cannot write " + Quoted(output) + ": there is not enough memory");
    }
}

std::optional<std::filesystem::path> OutputInFolder(const std::filesystem::path& folder,
                                                    const std::filesystem::path& input)
{
    // Only the last part of the path is kept: "a/rom.bin" goes to "rom.bin" in the folder, and so
    // would "b/rom.bin". A path such as "roms/" or ".." has no file name to use and gives none.
    const std::filesystem::path name = input.filename();
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    return folder / name;
}

} // namespace romwire::cli
