#include "file_reason_text.h"

#include "system_reason.h"

namespace romwire {

std::string FileKindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Image:
        break;
    case FileKind::WiringFile:
        return "wiring file";
    }
    return "image";
}

std::string FileReasonText(const FileReason& reason)
{
    using Cause = FileReason::Cause;
    switch (reason.Why) {
    case Cause::System:
        break;
    case Cause::FileMissing:
        return "the file does not exist";
    case Cause::FolderMissing:
        return "the folder does not exist";
    case Cause::IsFolder:
        return "it is a folder, not a file";
    case Cause::FolderInTheWay:
        return "a folder of that name is in the way";
    case Cause::NotRegular:
        return "it is not a regular file";
    case Cause::TooLarge:
        return "the file is " + std::to_string(reason.Size) + " bytes long, and no " + FileKindText(reason.Kind)
             + " over " + std::to_string(reason.Limit) + " bytes can be loaded";
    case Cause::NoMemory:
        return "there is not enough memory to load it";
    case Cause::NoMemoryForTables:
        return "there is not enough memory for its " + std::to_string(reason.Size) + " bytes of bit tables";
    case Cause::MadeUpWhileRead:
        return "its length cannot be known before reading, as it is made up while it is read";
    case Cause::ChangedWhileRead:
        return "the file changed in length while it was read";
    case Cause::Empty:
        return "the file is empty";
    }
    return SystemReason(reason.Error);
}

} // namespace romwire
