// What image files share on every system: the wording of their failures,
// the size check and allocation before a read, and the rule that an image is
// never empty. The file calls themselves are in
// image_file_posix.cpp and image_file_windows.cpp.

#include "image_file.h"

#include "image_file_shared.h"
#include "path_text.h"
#include "remap_error.h"

#include <new>
#include <string>
#include <vector>

namespace romwire {

namespace {

// "<what> "<path>": <reason>." built by appending, which keeps GCC 12's
// -Wrestrict false alarm on prepending to a string away.
std::string Message(const char* what, const std::filesystem::path& path, const std::string& reason)
{
    std::string text = what;
    text += " \"";
    text += PathToUtf8(path);
    text += "\": ";
    text += reason;
    text += ".";
    return text;
}

} // namespace

void LoadFailure(const std::filesystem::path& path, const std::string& reason) { throw LoadError(path, reason); }

void WriteFailure(const std::filesystem::path& path, const std::string& reason)
{
    throw RemapError(RemapError::Kind::WriteFailed, Message("Cannot save", path, reason), path, reason);
}

std::vector<std::uint8_t> RoomFor(const std::filesystem::path& path, std::uintmax_t size, std::size_t maxSize,
                                  std::string_view what)
{
    if (size > maxSize)
        LoadFailure(path, "the file is " + std::to_string(size) + " bytes long, and no " + std::string(what) + " over "
                              + std::to_string(maxSize) + " bytes can be loaded");
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        LoadFailure(path, "there is not enough memory to load it");
    }
    return bytes;
}

RemapError LoadError(const std::filesystem::path& path, const std::string& reason)
{
    return RemapError(RemapError::Kind::LoadFailed, Message("Cannot load", path, reason), path, reason);
}

std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& path, std::size_t maxSize)
{
    std::vector<std::uint8_t> bytes = ReadWholeFile(path, maxSize, "image");
    if (bytes.empty())
        LoadFailure(path, "the file is empty");
    return bytes;
}

TemporaryNames::TemporaryNames(const std::filesystem::path& target)
    : folder_(target.has_parent_path() ? target.parent_path() : std::filesystem::path(".")),
      name_(target.filename()), random_(std::random_device{}())
{
}

std::filesystem::path TemporaryNames::Next()
{
    std::filesystem::path name = ".";
    name += name_;
    name += ".";
    name += std::to_string(random_() % 1000000);
    name += ".tmp";
    return folder_ / name;
}

} // namespace romwire
