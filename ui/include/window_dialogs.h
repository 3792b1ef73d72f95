// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace romwire {

// The message that refuses a file chosen to save to.
struct Refusal {
    QString Title;
    QString Text;
};

// Why the file at a chosen path must not be saved to, or none when it may.
using SaveRefusal = std::function<std::optional<Refusal>(const QString& path)>;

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
    // existing file is replaced. A name that `refuse` refuses gets its
    // message, before any such question, and the dialog stays up for another
    // name. Gives the confirmed full path, or none.
    virtual std::optional<QString> ChooseFileToSave(const QString& proposedName, const QString& filter,
                                                    const SaveRefusal& refuse) = 0;

    // Shows `text` with `title`, an OK button only and no icon, and returns
    // when the user has dismissed it.
    virtual void ShowMessage(const QString& title, const QString& text) = 0;
};

} // namespace romwire
