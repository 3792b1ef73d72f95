// SPDX-License-Identifier: GPL-3.0-or-later
// Events while a handler runs: the one pass after "Loading" or "Saving"
// delivers no user input, nothing starts while the engine works, and the
// progress bar shows every milestone as it comes.

#include "user_actions.h"
#include "window_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <functional>

namespace romwire::test {
namespace {

// Runs `onPaint` each time the widget is painted.
class PaintWatcher : public QObject {
public:
    PaintWatcher(QWidget& widget, std::function<void()> onPaint) : widget_(widget), onPaint_(std::move(onPaint))
    {
        widget_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &widget_ && event->type() == QEvent::Paint)
            onPaint_();
        return false;
    }

private:
    QWidget& widget_;
    std::function<void()> onPaint_;
};

// A left click on `widget` as the window system reports it: queued, and
// delivered when events are next processed.
void QueueClick(QWidget& widget)
{
    QWindow* window = widget.window()->windowHandle();
    const QPoint global = widget.mapToGlobal(widget.rect().center());
    const QPointF local = window->mapFromGlobal(global);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// A key typed into `window`, queued likewise.
void QueueKey(QWidget& window, int key, const QString& text)
{
    QWindow* handle = window.windowHandle();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        handle, QEvent::KeyPress, key, Qt::NoModifier, text);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        handle, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

std::ptrdiff_t Position(const std::vector<QString>& log, const QString& entry)
{
    return std::find(log.begin(), log.end(), entry) - log.begin();
}

class EventsTest : public WindowTest {
protected:
    void SetUp27C010()
    {
        Open(WriteImage("prg.bin", 131072));
        ChooseChip();
    }
};

TEST_F(EventsTest, ThePassBeforeLoadingDeliversNoUserInput)
{
    SetUp27C010();
    const auto path = WriteImage("chr.bin", 131072);
    log.clear();
    dialogs->OpenAnswers.push_back(ToQString(path));
    dialogs->SaveAnswers.push_back(std::nullopt);
    // A click on "Save" that arrives as the open dialog closes.
    dialogs->WhileShown = [this] {
        dialogs->WhileShown = nullptr;
        QueueClick(SaveButton());
    };

    ClickButton(OpenButton());
    EXPECT_EQ(std::count(log.begin(), log.end(), QStringLiteral("save")), 0) << "delivered inside the handler";
    QCoreApplication::processEvents();

    // The click waited until loading was over, and then was a click.
    EXPECT_EQ(std::count(log.begin(), log.end(), QStringLiteral("save")), 1);
    EXPECT_GT(Position(log, QStringLiteral("save")), Position(log, QStringLiteral("progress 100")));
    EXPECT_LT(Position(log, QStringLiteral("painted Loading")), Position(log, QStringLiteral("progress 10")));
}

TEST_F(EventsTest, ThePassBeforeSavingDeliversNoUserInput)
{
    SetUp27C010();
    log.clear();
    dialogs->SaveAnswers = {ToQString(folder / "first.bin"), std::nullopt};
    // Space on the focused "Save" button, typed as its dialog closes.
    dialogs->WhileShown = [this] {
        dialogs->WhileShown = nullptr;
        QueueKey(*window, Qt::Key_Space, QStringLiteral(" "));
    };

    ClickButton(SaveButton());
    ASSERT_TRUE(SaveButton().hasFocus());
    EXPECT_EQ(std::count(log.begin(), log.end(), QStringLiteral("save")), 1) << "delivered inside the handler";
    QCoreApplication::processEvents();

    EXPECT_EQ(std::count(log.begin(), log.end(), QStringLiteral("save")), 2);
    EXPECT_EQ(log.back(), "save");
    EXPECT_LT(Position(log, QStringLiteral("painted Saving")), Position(log, QStringLiteral("progress 10")));
    EXPECT_EQ(ReadFile(folder / "first.bin"), ReadFile(folder / "prg.bin"));
}

TEST_F(EventsTest, InputHandledWhileTheEngineRunsStartsNothing)
{
    SetUp27C010();
    PickWithMouse(AddressBox(5), 3);
    const auto path = WriteImage("chr.bin", 262144);
    bool acted = false;
    // Every kind of start a user could try, handled from inside the engine's
    // pass as if an event had slipped through.
    QObject::connect(&ProgressBar(), &QProgressBar::valueChanged, window.get(), [&](int value) {
        if (value != 40 || acted)
            return;
        acted = true;
        ClickButton(OpenButton());
        ClickButton(SaveButton());
        PickWithMouse(ChipBox(), 0);
        PickWithMouse(AddressBox(6), 2);
    });

    Open(path);

    ASSERT_TRUE(acted);
    EXPECT_EQ(dialogs->OpenQuestions.size(), 2u) << "the first open and this one";
    EXPECT_TRUE(dialogs->SaveQuestions.empty());
    EXPECT_EQ(AddressBox(5).Text(), "A3") << "the chip was not set up again";
    EXPECT_EQ(window->Session().ImageSize(), 262144);
    EXPECT_TRUE(WorkingTablesAreUnchanged(window->Session()));
    EXPECT_EQ(StatusLabel().text(), "Pick chip.") << "the boxes hold the 27C010's setup";
    EXPECT_EQ(Entries(ChipBox()), std::vector<std::string>{"27C020  256KB"});
}

TEST_F(EventsTest, TheProgressBarIsDrawnAtEveryMilestoneWhileTheEngineRuns)
{
    std::vector<int> painted;
    const PaintWatcher watcher(ProgressBar(), [&] { painted.push_back(ProgressBar().value()); });
    const std::vector<int> milestones = {10, 25, 40, 55, 70, 85, 100};

    Open(WriteImage("prg.bin", 131072));
    EXPECT_EQ(painted, milestones);

    ChooseChip();
    painted.clear();
    SaveTo(folder / "Output.bin");
    EXPECT_EQ(painted, milestones);
}

} // namespace
} // namespace romwire::test
