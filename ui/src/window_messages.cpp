// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_messages.h"

#include "file_reason_text.h"
#include "quoted.h"
#include "user_error.h"
#include "window_texts.h"
#include "wiring_problem_text.h"
#include "wiring_text.h"

#include <string>

namespace romwire {

namespace {

// Words failures by joining a sentence made from the failure's facts with, in most cases, a
// closing text that tells the user what state things are in or what to do next. FailureMessage
// turns an engine error into the first part, and the save and wiring-file variants add their
// ending after a blank line. The wiring messages put a list of pins or errors between the two.
// Paths and engine texts pass through ToQString on their way in.
const QString NothingSaved = QStringLiteral("Nothing was saved, and a file already there is unchanged. Save again to "
                                            "another place, or once the reason above is put right.");
const QString NoPinChanged = QStringLiteral("No pin was changed.");
const QString StartAgain = QStringLiteral("Nothing was saved. Open the image again to start from the chip's own "
                                          "wiring, then choose the target chip again.");

// "<what> "<path>": <reason>."
QString FileMessage(const QString& what, const UserError& error)
{
    // Joined with + rather than arg, so a percent sign in a path stays plain text.
    return what + QStringLiteral(" ") + ToQString(Quoted(error.Path())) + QStringLiteral(": ")
         + ToQString(FileReasonText(error.Reason())) + QStringLiteral(".");
}

QString NoImageMessage(UserError::Missing missing)
{
    // With no default label, a compiler can warn when a new enumerator has no case. Image breaks
    // out to the last return, which also answers a value outside the enumeration.
    switch (missing) {
    case UserError::Missing::Image:
        break;
    case UserError::Missing::ImageForOutput:
        return QStringLiteral("No image is loaded, so there is nothing to save.");
    case UserError::Missing::Output:
        return QStringLiteral("No output has been built for the loaded image.");
    }
    return QStringLiteral("No image is loaded.");
}

// Each error as a sentence on a line of its own, after a line break.
QString Lines(const std::vector<WiringError>& errors)
{
    QString joined;
    // Each sentence brings its own leading break, so the list can follow a heading's colon
    // directly; an empty list adds nothing.
    for (const WiringError& error : errors)
        joined += QStringLiteral("\n") + ToQString(WiringErrorText(error)) + QStringLiteral(".");
    return joined;
}

} // namespace

QString FailureMessage(const UserError& error)
{
    // The kind decides which facts are read: Lacking for NoImage, path and reason for the two file
    // failures. Those cases return, so Move below is reached for a setup that does not fit.
    switch (error.Kind()) {
    case UserError::Failure::NoImage:
        return NoImageMessage(error.Lacking());
    case UserError::Failure::LoadFailed:
        return FileMessage(QStringLiteral("Cannot load"), error);
    case UserError::Failure::WriteFailed:
        return FileMessage(QStringLiteral("Cannot save"), error);
    case UserError::Failure::SetupDoesNotFit:
        break;
    }
    const OutsideMove& move = error.Move();
    // Each arg call fills the lowest-numbered marker left, so the calls must keep the order
    // address, target, size.
    return QStringLiteral("The pin setup does not fit this image: it moves the byte at address %1 to address %2, "
                          "beyond the image's %3 bytes. ")
               .arg(move.Address)
               .arg(move.Target)
               .arg(move.ImageSize)
         + StartAgain;
}

QString SaveFailureMessage(const UserError& error)
{
    return FailureMessage(error) + QStringLiteral("\n\n") + NothingSaved;
}

QString WiringFileFailureMessage(const UserError& error)
{
    return FailureMessage(error) + QStringLiteral("\n\n") + NoPinChanged;
}

QString WiringFileFailureMessage(const WiringTextError& error)
{
    return QStringLiteral("Cannot load the wiring file: ") + ToQString(WiringTextErrorText(error))
         + QStringLiteral(".\n\n") + NoPinChanged;
}

QString WiringDoesNotFitMessage(const std::filesystem::path& path, const ChipPinout& chip,
                                const std::vector<WiringError>& errors)
{
    // One arg call fills both markers at once. With chained calls, a path containing "%2" would
    // have that part replaced by the chip's name.
    return QStringLiteral("The wiring in %1 does not fit the %2:")
               .arg(ToQString(Quoted(path)), ToQString(PinoutName(chip)))
         + Lines(errors) + QStringLiteral("\n\n") + NoPinChanged;
}

QString InvertedLinesMessage(const std::filesystem::path& path, const Wiring& wiring)
{
    QString lines;
    // Pins come in ascending order and straight ones are skipped. A wiring without inverted lines
    // would leave the heading with no list, so call this only when there is one.
    for (const auto& [pin, line] : wiring.StatedPins())
        if (line.Inverted)
            lines += QStringLiteral("\npin %1 takes %2 inverted.")
                         .arg(pin)
                         .arg(ToQString(CpuLineText(CpuLine{line.Kind, line.Number})));
    // The line is rebuilt without its Inverted flag, so the text has no "~": pin 12 taking an
    // inverted A7 reads "pin 12 takes A7 inverted."
    return QStringLiteral("The wiring in %1 takes lines inverted, which the window cannot show; romwire-cli "
                          "remaps with it:")
               .arg(ToQString(Quoted(path)))
         + lines + QStringLiteral("\n\n") + NoPinChanged;
}

QString WiringCannotBeSavedMessage(const ChipPinout& chip, const std::vector<WiringError>& errors)
{
    // Ends with StartAgain, not NoPinChanged, because the picks already in the boxes are the
    // problem here, not a file being loaded.
    return QStringLiteral("The wiring that \"Save\" would burn cannot be written as a wiring file for the %1; "
                          "some of its pins were picked while the boxes held another chip's setup:")
               .arg(ToQString(PinoutName(chip)))
         + Lines(errors) + QStringLiteral("\n\n") + StartAgain;
}

QString OutOfMemoryOnSaveMessage()
{
    // A bare literal with nothing joined to it: QStringLiteral's data is built into the program,
    // so making this text needs no heap memory when memory has just run out.
    return QStringLiteral("There is not enough memory to build the output image. Nothing was saved; close other "
                          "programs and save again.");
}

QString SaveOntoOpenImageMessage(const std::filesystem::path& chosen, const std::filesystem::path& opened)
{
    // Both paths are named, since the same file can be reached by two different ones. They go into
    // a single arg call so that a percent sign in the first cannot act as a marker.
    return QStringLiteral("Cannot save %1: it is the open image %2, which saving there would destroy. "
                          "Choose another name.")
        .arg(ToQString(Quoted(chosen)), ToQString(Quoted(opened)));
}

} // namespace romwire
