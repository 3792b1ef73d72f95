#pragma once

// The engine's one kind of failure that a user can act on.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace romwire {

// A failure that the user can act on. The message is complete and plain: it
// names the file and the reason, and is meant to be shown as it stands. A
// failure with a file also keeps the file and the reason apart, for callers
// that word their messages their own way.
class RemapError : public std::runtime_error {
public:
    enum class Kind {
        NoImage,         // no image is loaded, or no output was built for it
        LoadFailed,      // a file could not be read whole
        SetupDoesNotFit, // the wiring moves bytes outside the image
        WriteFailed,     // the output file could not be written
    };

    // The accessor Kind() hides the enumeration's name inside the class and
    // from `RemapError::Kind` used as a type, hence the elaborated `enum Kind`
    // there; `RemapError::Kind::LoadFailed` still names its values.
    RemapError(enum Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    RemapError(enum Kind kind, const std::string& message, std::filesystem::path path, std::string reason)
        : std::runtime_error(message), kind_(kind), path_(std::move(path)), reason_(std::move(reason))
    {
    }

    enum Kind Kind() const noexcept { return kind_; }
    // The file that could not be read or written; empty for other failures.
    const std::filesystem::path& Path() const noexcept { return path_; }
    // Why, in lower case and without a full stop, to follow the file's name;
    // empty for failures without a file.
    const std::string& Reason() const noexcept { return reason_; }

private:
    enum Kind kind_;
    std::filesystem::path path_;
    std::string reason_;
};

} // namespace romwire
