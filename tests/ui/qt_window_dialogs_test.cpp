// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs behind the window's dialog interface: what each one
// shows when it comes up, and that closing it without a choice gives none.

#include "qt_window_dialogs.h"
#include "test_files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace romwire::test {
namespace {

// Runs `inspect`, which closes it, on the modal dialog once it is up.
// A dialog that never comes up fails the test instead of hanging it.
template <typename Dialog>
void WhenUp(std::function<void(Dialog&)> inspect)
{
    // Parented to qApp, the timer outlives this function, which returns at once. Its ticks arrive
    // in the event loop that the modal dialog runs, so WhenUp has to come before the call that
    // shows the dialog.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, inspect, tries = 0]() mutable {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            // The poll stops first, because inspect may run an event loop of its own, as a click
            // on Save does, and a further tick would inspect twice. deleteLater is needed since
            // the timer is still emitting.
            poll->stop();
            poll->deleteLater();
            inspect(*dialog);
        } else if (++tries > 500) {
            // At one tick per 10 ms, the 501st tick without a matching dialog gives up, after
            // about five seconds. Rejecting the open dialogs then lets the blocked call return.
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no dialog came up";
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* any = qobject_cast<QDialog*>(widget))
                    any->reject();
        }
    });
    poll->start(10);
}

class QtWindowDialogsTest : public ::testing::Test {
protected:
    // Declared before dialogs, so that it is built before its address is handed over and destroyed
    // after it.
    QWidget parent;
    QtWindowDialogs dialogs{&parent};
};

TEST_F(QtWindowDialogsTest, OpenDialogStartsInTheGivenFolderWithTheOneFilter)
{
    const QString folder = QCoreApplication::applicationDirPath();
    // The expectations sit in a callback, which would pass silently if it never ran; this flag
    // shows that it did. Capturing locals by reference works because the call below blocks until
    // the dialog is closed.
    bool inspected = false;
    WhenUp<QFileDialog>([&](QFileDialog& dialog) {
        inspected = true;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        // Both sides go through QDir, so the same folder is compared in the same spelling.
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder).absolutePath());
        EXPECT_EQ(dialog.nameFilters(), QStringList{"PRG.bin or CHR.bin (*.bin)"});
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.reject();
    });

    EXPECT_EQ(dialogs.ChooseFileToOpen(folder, QStringLiteral("PRG.bin or CHR.bin (*.bin)")), std::nullopt);
    EXPECT_TRUE(inspected);
}

TEST_F(QtWindowDialogsTest, SaveDialogProposesTheNameAndAsksBeforeReplacing)
{
    bool inspected = false;
    WhenUp<QFileDialog>([&](QFileDialog& dialog) {
        inspected = true;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"Binary file (*.bin)"});
        // With this option off, the file dialog itself asks before it accepts an existing file.
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        // This is the object name that Qt gives the name field of its own, non-native file dialog.
        const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "Output.bin");
        dialog.reject();
    });

    // The empty refusal function means that no name is checked.
    EXPECT_EQ(dialogs.ChooseFileToSave(QStringLiteral("Output.bin"), QStringLiteral("Binary file (*.bin)"), {}),
              std::nullopt);
    EXPECT_TRUE(inspected);
}

TEST_F(QtWindowDialogsTest, MessageBoxShowsTextAndTitleWithOnlyOkAndNoIcon)
{
    bool inspected = false;
    WhenUp<QMessageBox>([&](QMessageBox& box) {
        inspected = true;
        EXPECT_EQ(box.windowTitle(), "Oops!");
        EXPECT_EQ(box.text(), "Do you want to mess up your EPROM? Check your binary file size!");
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        box.accept();
    });

    dialogs.ShowMessage(QStringLiteral("Oops!"),
                        QStringLiteral("Do you want to mess up your EPROM? Check your binary file size!"));
    EXPECT_TRUE(inspected);
}

TEST_F(QtWindowDialogsTest, ARefusedNameIsAnsweredBeforeTheReplaceQuestionAndAnyOtherIsAskedAbout)
{
    // The file really has to exist, or the case that is not refused would close the dialog without
    // a question.
    const TempFolder folder;
    const QString existing = QString::fromStdString((folder / "prg.bin").string());
    WriteFile(folder / "prg.bin", {1, 2, 3});
    struct Case {
        bool Refused;
        QString Message; // the first message that comes up
        QMessageBox::StandardButton Answer;
        std::optional<QString> Chosen;
    };
    // A refused name leaves the dialog up, the callback then cancels it, and the result is no
    // path. The other name is confirmed with Yes and comes back as chosen.
    const std::vector<Case> cases = {
        {true, "It is the open image.", QMessageBox::Ok, std::nullopt},
        {false, "prg.bin already exists.\nDo you want to replace it?", QMessageBox::Yes, existing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Refused ? "refused" : "not refused");
        std::vector<QString> asked;
        const SaveRefusal refuse = [&](const QString& path) -> std::optional<Refusal> {
            asked.push_back(path);
            if (!c.Refused)
                return std::nullopt;
            return Refusal{QStringLiteral("romwire"), QStringLiteral("It is the open image.")};
        };
        bool answered = false;
        WhenUp<QFileDialog>([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(existing);
            // Set up before the click on Save, because that click does not return until the
            // message it brings up has been answered.
            WhenUp<QMessageBox>([&](QMessageBox& box) {
                answered = true;
                EXPECT_EQ(box.text(), c.Message);
                // A box without the wanted button gives null here. In the refused case, for
                // example, a Yes/No question in place of the refusal has no Ok.
                QAbstractButton* answer = box.button(c.Answer);
                EXPECT_NE(answer, nullptr) << "another message came up";
                if (answer) {
                    answer->click();
                    return;
                }
                // Closes whatever comes up next, so that the test fails rather than hangs.
                WhenUp<QMessageBox>([](QMessageBox& next) { next.reject(); });
                box.reject();
            });
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            buttons->button(QDialogButtonBox::Save)->click();
            EXPECT_TRUE(answered);
            EXPECT_EQ(dialog.isVisible(), c.Refused) << "a refused name leaves the dialog up";
            if (dialog.isVisible())
                dialog.reject();
        });

        EXPECT_EQ(dialogs.ChooseFileToSave(QStringLiteral("Output.bin"), QStringLiteral("Binary file (*.bin)"), refuse),
                  c.Chosen);
        // Exactly one entry: the refusal function was asked once, and with the full path rather
        // than the bare name.
        EXPECT_EQ(asked, std::vector<QString>{existing});
    }
}

} // namespace
} // namespace romwire::test
