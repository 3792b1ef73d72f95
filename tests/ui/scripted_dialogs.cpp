// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

namespace romwire::test {

// Answers the window's questions from queues that a test fills beforehand, so nothing is shown and
// nothing blocks. Each question is stored with its arguments and logged before its answer is
// taken, which keeps the log in the order in which the window asked. A log and a WhileShown
// callback are both optional.
std::optional<QString> ScriptedDialogs::ChooseFileToOpen(const QString& initialDirectory, const QString& filter)
{
    OpenQuestions.push_back({initialDirectory, filter});
    Record(QStringLiteral("open"));
    return Answer(OpenAnswers, "open");
}

std::optional<QString> ScriptedDialogs::ChooseFileToSave(const QString& proposedName, const QString& filter,
                                                         const SaveRefusal& refuse)
{
    SaveQuestions.push_back({proposedName, filter});
    Record(QStringLiteral("save"));
    for (;;) {
        const std::optional<QString> path = Answer(SaveAnswers, "save");
        // A cancelled answer is not checked, and neither is a path when refuse is empty. The loop
        // ends at the latest when the answers run out, since that counts as cancelled.
        const std::optional<Refusal> refusal = path && refuse ? refuse(*path) : std::nullopt;
        if (!refusal)
            return path;
        ShowMessage(refusal->Title, refusal->Text);
    }
}

void ScriptedDialogs::ShowMessage(const QString& title, const QString& text)
{
    Messages.push_back({title, text});
    Record(QStringLiteral("message ") + title);
    if (WhileShown)
        WhileShown();
}

std::optional<QString> ScriptedDialogs::Answer(std::deque<std::optional<QString>>& answers, const char* dialog)
{
    if (WhileShown)
        WhileShown();
    if (answers.empty()) {
        ADD_FAILURE() << "the " << dialog << " dialog was shown, but the test has no answer for it";
        return std::nullopt;
    }
    const bool chosen = answers.front().has_value();
    const QString path = answers.front().value_or(QString());
    answers.pop_front();
    if (!chosen)
        return std::nullopt;
    return path;
}

void ScriptedDialogs::Record(const QString& entry)
{
    if (Log)
        Log->push_back(entry);
}

} // namespace romwire::test
