#pragma once

#include <stdexcept>
#include <string>

namespace romwire {

// A failure that the user can act on. The message is complete and plain: it
// names the file and the reason, and is meant to be shown as it stands.
class RemapError : public std::runtime_error {
public:
    enum class Kind {
        NoImage,         // no image is loaded, or no output was built for it
        LoadFailed,      // the image file could not be read whole
        SetupDoesNotFit, // the wiring moves bytes outside the image
        WriteFailed,     // the output file could not be written
    };

    RemapError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

} // namespace romwire
