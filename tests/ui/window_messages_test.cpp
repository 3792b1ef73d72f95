// SPDX-License-Identifier: GPL-3.0-or-later
// The window's messages worded from the engine's failures: each fact in its
// place, and the advice that goes with the failure.

#include "window_messages.h"

#include "chip_pinouts.h"
#include "user_error.h"

#include <gtest/gtest.h>

namespace romwire {
namespace {

// Gives the message as UTF-8, so the expected texts can be plain literals and a mismatch prints as
// readable text.
std::string Text(const QString& message) { return message.toStdString(); }

// All three failures are of the one kind NoImage; the Missing value alone selects the sentence, so
// a new value needs wording of its own.
TEST(WindowMessages, SayWhatIsMissing)
{
    EXPECT_EQ(Text(FailureMessage(UserError::NoImage(UserError::Missing::Image))), "No image is loaded.");
    EXPECT_EQ(Text(FailureMessage(UserError::NoImage(UserError::Missing::ImageForOutput))),
              "No image is loaded, so there is nothing to save.");
    EXPECT_EQ(Text(FailureMessage(UserError::NoImage(UserError::Missing::Output))),
              "No output has been built for the loaded image.");
}

// Quoted as romwire-cli quotes them: a newline or an escape character in a
// name is shown, not obeyed.
TEST(WindowMessages, FileNamesAreQuotedWithControlCharactersShown)
{
    // The hex escape in the name below ends at "[", which is no hex digit, so the name holds the
    // single byte 0x1b followed by "[7m.bin". The doubled backslashes in the expected text stand
    // for one printed backslash each.
    FileReason missing;
    missing.Why = FileReason::Cause::FolderMissing;
    EXPECT_EQ(Text(FailureMessage(UserError::LoadFailed("two\nlines\x1b[7m.bin", missing))),
              "Cannot load \"two\\nlines\\x1b[7m.bin\": the folder does not exist.");
    // With an empty list of problems, the heading, its blank line and the closing sentence are all
    // that remains. The quote marks inside the name must come out escaped, or they would seem to
    // end it.
    EXPECT_EQ(Text(WiringDoesNotFitMessage(std::filesystem::path("a\r\"b\".txt"),
                                           *FindPinoutByPartNumber("27C010"), {})),
              "The wiring in \"a\\r\\\"b\\\".txt\" does not fit the 27C010:\n\nNo pin was changed.");
}

TEST(WindowMessages, ASetupThatDoesNotFitSaysWhereTheByteGoesAndHowToStartAgain)
{
    // The numbers are the byte's address, the address it moves to and the image size. 262145 is
    // 2^18 + 1 and an image of 131072 bytes ends at address 131071, so the target lies outside it.
    EXPECT_EQ(Text(FailureMessage(UserError::DoesNotFit({1, 262145, 131072}))),
              "The pin setup does not fit this image: it moves the byte at address 1 to address 262145, beyond "
              "the image's 131072 bytes. Nothing was saved. Open the image again to start from the chip's own "
              "wiring, then choose the target chip again.");
}

TEST(WindowMessages, FileFailuresNameTheFileAndTheReason)
{
    // This cause also needs Size, which the message prints as a plain byte count without digit
    // grouping.
    FileReason tables;
    tables.Why = FileReason::Cause::NoMemoryForTables;
    tables.Size = 117440512;
    EXPECT_EQ(Text(FailureMessage(UserError::LoadFailed("chip.bin", tables))),
              "Cannot load \"chip.bin\": there is not enough memory for its 117440512 bytes of bit tables.");
    // The same cause as for a failed load, here under "Cannot save" and followed by the advice
    // that SaveFailureMessage adds after a blank line.
    FileReason missing;
    missing.Why = FileReason::Cause::FolderMissing;
    EXPECT_EQ(Text(SaveFailureMessage(UserError::WriteFailed("out/x.bin", missing))),
              "Cannot save \"out/x.bin\": the folder does not exist.\n\nNothing was saved, and a file already there "
              "is unchanged. Save again to another place, or once the reason above is put right.");
}

} // namespace
} // namespace romwire
