// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_pair.h"

#include "diagnostics.h"
#include "system_reason.h"
#include "user_error.h"

#include <new>
#include <optional>
#include <random>
#include <system_error>

namespace romwire::cli {

namespace {

using std::filesystem::perms;

// Ends the message of each failure that comes before the first output has been moved into place.
const std::string Nothing = "\nnothing was written";

// A name beside `target` that no file has yet, for its temporary file.
std::filesystem::path FreeNameBeside(const std::filesystem::path& target)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    for (;;) {
        std::string name = ".romwire-pair-";
        // The size of the array counts its terminator, so 1 is taken off to pick among the 36
        // characters only.
        for (int k = 0; k < 6; ++k)
            name += Letters[random() % (sizeof Letters - 1)];
        // The temporary file goes into the target's own folder so that the later rename stays
        // within one file system.
        const std::filesystem::path path = target.parent_path() / name;
        std::error_code error;
        // symlink_status does not follow links, so a link whose target is missing counts as a name
        // in use.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            return path;
    }
}

// The permissions of the file that `target` names, or none when there is
// none. Throws Failure for a file that may not be written.
std::optional<perms> KeptPermissions(const std::filesystem::path& target)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    // A missing file, a folder or a device has no permissions to carry over; trouble with it shows
    // up when writing or moving.
    if (!std::filesystem::is_regular_file(status))
        return std::nullopt;
    const perms kept = status.permissions();
    // A rename can replace a read-only file, since it needs rights on the folder rather than the
    // file. The refusal therefore has to be made here, when no write bit is set for anyone.
    if ((kept & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none)
        throw Failure(UserErrorText(UserError::WriteFailed(
                          target, FileReason{FileReason::Cause::System, std::make_error_code(std::errc::permission_denied)}))
                      + Nothing);
    return kept;
}

// Errors are dropped so that cleaning up does not hide the failure being reported.
void Remove(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

void WriteOutputPair(const std::array<PairedOutput, 2>& outputs)
{
    // Both outputs are checked before the first temporary file is made, so a read-only second
    // output stops the first as well.
    std::array<std::optional<perms>, 2> kept;
    for (std::size_t k = 0; k < outputs.size(); ++k)
        kept[k] = KeptPermissions(outputs[k].Path);
    std::array<std::filesystem::path, 2> temporaries;
    // An empty path is a temporary file not yet named. One that was already moved is gone under
    // its old name, so removing it does nothing.
    const auto discard = [&temporaries] {
        for (const std::filesystem::path& temporary : temporaries)
            if (!temporary.empty())
                Remove(temporary);
    };
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        // The name is recorded before the write so that discard also covers a file left by a
        // failed one.
        temporaries[k] = FreeNameBeside(outputs[k].Path);
        std::error_code error;
        try {
            ReplaceFileAtomically(temporaries[k], outputs[k].Size, outputs[k].Pieces);
            // The permissions are set before the move, so the output does not appear under its
            // name with other ones. A failure lands in `error` and is handled after the try block.
            if (kept[k])
                std::filesystem::permissions(temporaries[k], *kept[k], error);
        } catch (const UserError& failure) {
            discard();
            // The temporary file's name means nothing to the user: the output's does.
            throw Failure(UserErrorText(UserError::WriteFailed(outputs[k].Path, failure.Reason())) + Nothing);
        } catch (const std::bad_alloc&) {
            discard();
            throw Failure("cannot write " + Quoted(outputs[k].Path) + ": there is not enough memory" + Nothing);
        } catch (...) {
            // Covers whatever else is thrown, for instance by the caller's Pieces: the temporary
            // files go and the exception passes on unchanged.
            discard();
            throw;
        }
        if (error) {
            discard();
            throw Failure("cannot write " + Quoted(outputs[k].Path) + ": " + SystemReason(error) + Nothing);
        }
    }
    // Moving starts only when both temporary files are complete, which leaves the gap between the
    // two renames as the one place where the pair can come apart.
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        std::error_code error;
        std::filesystem::rename(temporaries[k], outputs[k].Path, error);
        if (!error)
            continue;
        discard();
        std::string message = "cannot write " + Quoted(outputs[k].Path) + ": " + SystemReason(error);
        // If the first move fails, both files are as they were. If the second fails, the first
        // output's old content is already replaced, so the message names what was written.
        if (k == 0)
            throw Failure(message + Nothing);
        throw Failure(message + "\n" + outputs[0].Role + " " + Quoted(outputs[0].Path) + " was written, but "
                      + outputs[1].Role + " was not");
    }
    // The moves made durable as a single save's is, once both are made.
    const std::filesystem::path first = outputs[0].Path.parent_path();
    FlushFolder(first);
    // Outputs in one folder need a single flush. The paths are compared as written, so two
    // spellings of one folder are flushed twice, which does no harm.
    if (outputs[1].Path.parent_path() != first)
        FlushFolder(outputs[1].Path.parent_path());
}

} // namespace romwire::cli
