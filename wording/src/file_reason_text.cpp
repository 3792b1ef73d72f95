// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_reason_text.h"

#include "byte_count.h"

#include "system_reason.h"

namespace romwire {

// Turns the reason a file could not be loaded into a clause without a closing full stop, for a
// message to build on. FileReasonText tries a table of fixed wordings first, then the two causes
// whose text needs sizes, and hands what is left to SystemReason. FileKindText supplies the noun
// for the size limit message.
std::string FileKindText(FileKind kind)
{
    // With no default label, a compiler can warn when a new kind has no case here.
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
    struct Fixed {
        Cause Why;
        const char* Text;
    };
    // The reasons that carry no fact beyond their cause.
    static constexpr Fixed FixedReasons[] = {
        {Cause::FileMissing, "the file does not exist"},
        {Cause::FolderMissing, "the folder does not exist"},
        {Cause::IsFolder, "it is a folder, not a file"},
        {Cause::FolderInTheWay, "a folder of that name is in the way"},
        {Cause::NotRegular, "it is not a regular file"},
        {Cause::NoMemory, "there is not enough memory to load it"},
        {Cause::MadeUpWhileRead, "its length cannot be known before reading, as it is made up while it is read"},
        {Cause::ChangedWhileRead, "the file changed in length while it was read"},
        {Cause::Empty, "the file is empty"},
    };
    for (const Fixed& fixed : FixedReasons)
        if (fixed.Why == reason.Why)
            return fixed.Text;
    if (reason.Why == Cause::TooLarge)
        return "the file is " + ByteCount(reason.Size) + " long, and no " + FileKindText(reason.Kind) + " over "
             + ByteCount(reason.Limit) + " can be loaded";
    if (reason.Why == Cause::NoMemoryForTables)
        return "there is not enough memory for its " + ByteCount(reason.Size) + " of bit tables";
    // A cause that matched nothing above ends here, so one added without its own text is worded
    // from Error alone.
    return SystemReason(reason.Error);
}

} // namespace romwire
