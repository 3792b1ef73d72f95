#include "output_rules.h"

#include "diagnostics.h"
#include "image_file.h"
#include "standard_streams.h"
#include "user_error.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace romwire::cli {

std::optional<std::string> OutputProblem(const std::filesystem::path& output, std::span<const ReadFile> reads)
{
    if (IsStandardStream(output))
        return std::nullopt;
    std::error_code error;
    const auto status = std::filesystem::status(output, error);
    if (!std::filesystem::exists(status))
        return std::nullopt;
    if (std::filesystem::is_directory(status))
        return "cannot write " + Quoted(output) + ": a folder of that name is in the way";
    for (const ReadFile& read : reads)
        if (!IsStandardStream(read.Path) && std::filesystem::equivalent(read.Path, output, error))
            return "the output " + Quoted(output) + " would replace the " + read.Role + " " + Quoted(read.Path)
                 + "; name an output elsewhere";
    return std::nullopt;
}

std::string NothingWritten(const std::string& message, const std::filesystem::path& output)
{
    return IsStandardStream(output) ? message : message + "\nnothing was written";
}

std::optional<std::string> OutputFolderProblem(const std::filesystem::path& folder)
{
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status))
        return "the output folder " + Quoted(folder) + " does not exist";
    if (!std::filesystem::is_directory(status))
        return "the output folder " + Quoted(folder) + " is not a folder";
    return std::nullopt;
}

void WriteOutput(const std::filesystem::path& output, std::span<const std::uint8_t> bytes)
{
    WriteOutput(output, bytes.size(), [bytes](std::size_t from) { return bytes.subspan(from); });
}

void WriteOutput(const std::filesystem::path& output, std::size_t size, const BytePieces& pieces)
{
    try {
        if (!IsStandardStream(output)) {
            ReplaceFileAtomically(output, size, pieces);
            return;
        }
        for (std::size_t done = 0; done < size;) {
            const std::span<const std::uint8_t> piece = pieces(done);
            const std::size_t length = std::min(piece.size(), size - done);
            WriteStandardOutput(piece.first(length));
            done += length;
        }
    } catch (const UserError& error) {
        throw Failure(UserErrorText(error));
    } catch (const std::bad_alloc&) {
        throw Failure("cannot write " + Quoted(output) + ": there is not enough memory");
    }
}

std::optional<std::filesystem::path> OutputInFolder(const std::filesystem::path& folder,
                                                    const std::filesystem::path& input)
{
    const std::filesystem::path name = input.filename();
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    return folder / name;
}

} // namespace romwire::cli
