#include "wiring_verification.h"

#include "image_file.h"
#include "remap_session.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace romwire {

namespace {

std::string Hex(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// A system's reason, to follow a colon.
std::string InSentence(std::string reason)
{
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

WiringCheck Mismatch(std::string reason)
{
    WiringCheck check;
    check.Reason = std::move(reason);
    return check;
}

// A file created for this check alone, under a name no one else holds, and
// removed on every way out.
class TemporaryImage {
public:
    explicit TemporaryImage(std::span<const std::uint8_t> bytes)
    {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error)
            throw RemapError(RemapError::Kind::WriteFailed,
                             "Cannot find the temporary folder for checking the wiring: "
                                 + InSentence(error.message()) + ".");
        std::string name = (folder / "romwire-check-XXXXXX").string();
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            const std::string reason = InSentence(std::strerror(errno));
            throw RemapError(RemapError::Kind::WriteFailed, "Cannot make a temporary file in \"" + folder.string()
                                                                + "\" for checking the wiring: " + reason + ".");
        }
        ::close(fd);
        path_ = name;
        try {
            WriteImageFile(path_, bytes);
        } catch (...) {
            Remove();
            throw;
        }
    }
    ~TemporaryImage() { Remove(); }
    TemporaryImage(const TemporaryImage&) = delete;
    TemporaryImage& operator=(const TemporaryImage&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    void Remove() noexcept
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    std::filesystem::path path_;
};

} // namespace

WiringCheck VerifyWiring(const std::filesystem::path& cpuImage, const BoardWiring& wiring,
                         std::span<const std::uint8_t> chipImage)
{
    RemapSession session;
    session.LoadImage(cpuImage);
    const auto size = static_cast<std::size_t>(session.ImageSize());
    if (size != chipImage.size())
        return Mismatch("The CPU image is " + std::to_string(size) + " bytes long and the chip image "
                        + std::to_string(chipImage.size()) + " bytes, so no wiring can turn one into the other.");

    NoProgress silent;
    session.BuildBitTables(silent);
    ApplyWiring(wiring, session);
    try {
        session.BuildOutput(silent);
    } catch (const RemapError& error) {
        if (error.kind() != RemapError::Kind::SetupDoesNotFit)
            throw;
        return Mismatch(error.what());
    }

    WiringCheck check;
    std::uint8_t firstRemapped = 0;
    for (std::size_t a = 0; a < size; ++a) {
        const std::uint8_t remapped = session.OutputBytes(static_cast<std::int32_t>(a + 1));
        if (remapped != chipImage[a] && check.DifferingBytes++ == 0) {
            check.FirstDifference = static_cast<std::int32_t>(a);
            firstRemapped = remapped;
        }
    }
    check.Matches = check.DifferingBytes == 0;
    if (!check.Matches) {
        const auto first = static_cast<std::size_t>(check.FirstDifference);
        check.Reason = "Remapped through this wiring, the CPU image differs from the chip image in "
                       + std::to_string(check.DifferingBytes) + " of " + std::to_string(size)
                       + " bytes, the first at address " + Hex(std::uint32_t(first), 5) + " (remapped "
                       + Hex(firstRemapped, 2) + ", chip image " + Hex(chipImage[first], 2) + ").";
    }
    return check;
}

WiringCheck VerifyWiring(std::span<const std::uint8_t> cpuImage, const BoardWiring& wiring,
                         std::span<const std::uint8_t> chipImage)
{
    if (cpuImage.empty())
        return Mismatch("The CPU image is empty, so there is nothing to remap.");
    if (cpuImage.size() > std::size_t(MaxImageSize))
        return Mismatch("The CPU image is " + std::to_string(cpuImage.size()) + " bytes long, and no image over "
                        + std::to_string(MaxImageSize) + " bytes can be remapped.");
    const TemporaryImage file(cpuImage);
    return VerifyWiring(file.Path(), wiring, chipImage);
}

} // namespace romwire
