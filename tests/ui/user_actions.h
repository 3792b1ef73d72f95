// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a user does with the mouse and the keyboard, sent as Qt delivers it.

#include <QPoint>
#include <QString>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace romwire {
class PickComboBox;
}

namespace romwire::test {

// A left click in the middle of the button.
void ClickButton(QAbstractButton& button);

// A click on the box's arrow, which opens its list when the box is enabled.
void ClickArrow(PickComboBox& box);

// A click into the box's text field, which gives it the keyboard focus.
void ClickIntoTextField(PickComboBox& box);

// Opens the list with a click on the arrow, moves the mouse onto the entry
// at `position` and clicks it.
void PickWithMouse(PickComboBox& box, int position);

// Clicks into the text field, opens the list with F4, goes to the first
// entry with Home and down to `position` with the arrow keys, and presses
// Enter.
void PickWithKeyboard(PickComboBox& box, int position);

// Types `text` into the box that has the focus.
void Type(PickComboBox& box, const QString& text);

// Presses and releases one key, with modifiers, on the widget that has the
// keyboard focus.
void PressKey(QWidget& focused, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Turns the mouse wheel by `notches` (positive: away from the user) with the
// pointer over the middle of `widget`; the window delivers it to the widget
// under the pointer, focused or not.
void TurnWheelOver(QWidget& widget, int notches);

// A right click in the middle of `widget` as the window system reports it,
// which asks the widget under the pointer, or the first of its parents that
// has one, for its context menu.
void RightClick(QWidget& widget);

// The window's own context menu while it is open, or none.
QMenu* OpenContextMenu(QWidget& window);

// Moves the mouse onto the menu's item and clicks it.
void ClickMenuItem(QMenu& menu, QAction& item);

// Whether the box's list is open.
bool ListIsOpen(PickComboBox& box);

} // namespace romwire::test
