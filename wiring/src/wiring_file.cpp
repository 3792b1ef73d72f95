#include "wiring_file.h"

#include "image_file.h"
#include "wiring_text.h"

#include <string_view>

namespace romwire {

Wiring ReadWiringFile(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, MaxWiringFileSize, "wiring file");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ParseWiringText(text, path.string());
}

} // namespace romwire
