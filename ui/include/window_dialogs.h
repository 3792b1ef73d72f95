#pragma once

#include <QString>

#include <optional>

namespace romwire {

// The modal dialogs of the main window. The window reaches them only through
// this interface, so that a test can answer them.
class WindowDialogs {
public:
    virtual ~WindowDialogs() = default;

    // Asks for a file to open, starting in `initialDirectory` and listing the
    // files of `filter` ("Description (*.ext)"). Gives the chosen file's full
    // path, or none when the user cancelled.
    virtual std::optional<QString> ChooseFileToOpen(const QString& initialDirectory, const QString& filter) = 0;

    // Asks for a file to save to, proposing `proposedName`; asks before an
    // existing file is replaced. Gives the confirmed full path, or none.
    virtual std::optional<QString> ChooseFileToSave(const QString& proposedName, const QString& filter) = 0;

    // Shows `text` with `title`, an OK button only and no icon, and returns
    // when the user has dismissed it.
    virtual void ShowMessage(const QString& title, const QString& text) = 0;
};

} // namespace romwire
