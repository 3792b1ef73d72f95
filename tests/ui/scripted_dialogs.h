// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's dialogs answered by a test: each question takes the next
// scripted answer and is recorded.

#include "window_dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace romwire::test {

class ScriptedDialogs : public WindowDialogs {
public:
    struct OpenQuestion {
        QString InitialDirectory;
        QString Filter;
    };
    struct SaveQuestion {
        QString ProposedName;
        QString Filter;
    };
    struct Message {
        QString Title;
        QString Text;
    };

    // Answers in order; none left is a test failure, answered as cancelled.
    std::deque<std::optional<QString>> OpenAnswers;
    std::deque<std::optional<QString>> SaveAnswers;
    // Runs while a dialog or the message box is up, before it is answered:
    // what the user does meanwhile.
    std::function<void()> WhileShown;

    std::vector<OpenQuestion> OpenQuestions;
    std::vector<SaveQuestion> SaveQuestions;
    std::vector<Message> Messages;
    // Every question and message in order: "open", "save" or "message <title>".
    std::vector<QString>* Log = nullptr;

    std::optional<QString> ChooseFileToOpen(const QString& initialDirectory, const QString& filter) override;
    // A refused answer gets its message, as a message shown, and the next
    // answer is taken, as the dialog stays up.
    std::optional<QString> ChooseFileToSave(const QString& proposedName, const QString& filter,
                                            const SaveRefusal& refuse) override;
    void ShowMessage(const QString& title, const QString& text) override;

private:
    std::optional<QString> Answer(std::deque<std::optional<QString>>& answers, const char* dialog);
    void Record(const QString& entry);
};

} // namespace romwire::test
