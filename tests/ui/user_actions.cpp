// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_actions.h"

#include "pick_combo_box.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace romwire::test {

namespace {

// Turns user actions into Qt events in two ways. Clicks and keys go through QTest straight to a
// given widget, while the wheel and the right click enter through the window system interface, so
// that Qt itself finds the widget under the pointer. Picking an entry opens the list, checks that
// it is open, selects, and then settles, so that the window is active again before the next
// action.
QPoint ArrowCentre(PickComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &box).center();
}

// Between two actions the event loop runs, as it does for a user. Offscreen,
// showing a list also hands the window's activation to the list's popup,
// which a desktop never does; the window gets it back here.
void Settle(QWidget& widget)
{
    QWidget* window = widget.window();
    QCoreApplication::processEvents();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        // Activation arrives as an event, so this runs the event loop until it has come or the
        // wait times out.
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }));
    }
}

} // namespace

void ClickButton(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

void ClickArrow(PickComboBox& box) { QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, ArrowCentre(box)); }

void ClickIntoTextField(PickComboBox& box) { QTest::mouseClick(box.lineEdit(), Qt::LeftButton); }

void PickWithMouse(PickComboBox& box, int position)
{
    ClickArrow(box);
    // ASSERT_TRUE leaves only this function; the calling test goes on with the failure recorded.
    ASSERT_TRUE(ListIsOpen(box)) << box.objectName().toStdString() << ": the list did not open";
    QAbstractItemView& list = *box.view();
    // The list shows ten entries at a time; the user scrolls to the one wanted.
    list.scrollTo(box.model()->index(position, 0));
    // Taken after scrolling, since the rectangle depends on the scroll position. It is in viewport
    // coordinates, which is why the events below go to the viewport and not to the list.
    const QPoint entry = list.visualRect(box.model()->index(position, 0)).center();
    // The move onto the entry is what tells the list that the click that
    // opened it is over.
    QMouseEvent move(QEvent::MouseMove, entry, list.viewport()->mapToGlobal(entry), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entry);
    Settle(box);
}

void PickWithKeyboard(PickComboBox& box, int position)
{
    ClickIntoTextField(box);
    QTest::keyClick(&box, Qt::Key_F4);
    ASSERT_TRUE(ListIsOpen(box)) << box.objectName().toStdString() << ": F4 did not open the list";
    QAbstractItemView& list = *box.view();
    // Home makes the start independent of the current entry, so position 3 takes three steps down
    // and position 0 takes none.
    QTest::keyClick(&list, Qt::Key_Home);
    for (int step = 0; step < position; ++step)
        QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    Settle(box);
}

void Type(PickComboBox& box, const QString& text) { QTest::keyClicks(&box, text); }

void PressKey(QWidget& focused, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&focused, Qt::Key(key), modifiers);
}

void TurnWheelOver(QWidget& widget, int notches)
{
    QWindow* window = widget.window()->windowHandle();
    // A widget has a window handle only once its native window has been created, so the window
    // must have been shown before.
    ASSERT_NE(window, nullptr);
    const QPoint global = widget.mapToGlobal(widget.rect().center());
    // Qt counts wheel turns in eighths of a degree and a usual notch is 15 degrees, or 120; two
    // notches towards the user give -240.
    QWindowSystemInterface::handleWheelEvent(window, window->mapFromGlobal(global), global, QPoint(),
                                             QPoint(0, 120 * notches));
    // The event above may only be queued; flushing delivers it before the function returns, so a
    // test can check the result at once.
    QWindowSystemInterface::flushWindowSystemEvents();
}

void RightClick(QWidget& widget)
{
    QWindow* window = widget.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint global = widget.mapToGlobal(widget.rect().center());
    const QPointF local = window->mapFromGlobal(global);
    QWindowSystemInterface::handleMouseEvent(window, local, global, Qt::RightButton, Qt::RightButton,
                                             QEvent::MouseButtonPress);
    // The first button argument is the state after the event, so it is RightButton for the press
    // and NoButton for the release.
    QWindowSystemInterface::handleMouseEvent(window, local, global, Qt::NoButton, Qt::RightButton,
                                             QEvent::MouseButtonRelease);
    QWindowSystemInterface::flushWindowSystemEvents();
}

QMenu* OpenContextMenu(QWidget& window)
{
    for (QMenu* menu : window.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (menu->isVisible())
            return menu;
    return nullptr;
}

void ClickMenuItem(QMenu& menu, QAction& item)
{
    const QPoint centre = menu.actionGeometry(&item).center();
    QTest::mouseMove(&menu, centre);
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, centre);
    // The menu needs a parent widget, which is dereferenced here to settle its window.
    Settle(*menu.parentWidget());
}

bool ListIsOpen(PickComboBox& box) { return box.view()->isVisible(); }

} // namespace romwire::test
