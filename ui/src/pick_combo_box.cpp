// SPDX-License-Identifier: GPL-3.0-or-later
#include "pick_combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

namespace romwire {

PickComboBox::PickComboBox(QWidget* parent) : QComboBox(parent)
{
    // An editable box keeps the look of a text field and shows texts that
    // are no entry; read-only, it shows only what the window or a pick put
    // there, never a typed text that would look like a wiring it is not.
    setEditable(true);
    lineEdit()->setReadOnly(true);
    // Qt turns Enter over a text naming an entry into a pick of that entry
    // unless nothing is to be inserted.
    setInsertPolicy(QComboBox::NoInsert);
    // Qt treats the end of editing (Enter, Tab, leaving the box) as a pick of
    // the entry whose text the box shows; showing a text is not a pick here.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    // A text wider than the field would scroll to wherever the cursor went;
    // the cursor stays at the start, where a part number or a pin function
    // begins.
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (now != 0)
            lineEdit()->home(false);
    });
    connect(this, &QComboBox::activated, this, &PickComboBox::Click);
    view()->installEventFilter(this);
}

void PickComboBox::AddItem(const QString& text)
{
    const QString shown = Text();
    addItem(text); // the first entry of an empty list would become current and shown
    SetText(shown);
}

void PickComboBox::RemoveItem(int position)
{
    const QString shown = Text();
    removeItem(position);
    SetText(shown);
}

int PickComboBox::ListCount() const { return count(); }

int PickComboBox::ListIndex() const { return currentIndex(); }

void PickComboBox::SetText(const QString& text)
{
    setEditText(text);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, text);
        QAccessible::updateAccessibility(&changed);
    }
}

QString PickComboBox::Text() const { return currentText(); }

void PickComboBox::ShowEntry(int position)
{
    if (position < 0 || position >= count())
        return;
    setCurrentIndex(position);
    SetText(itemText(position));
}

QRect PickComboBox::TextFieldRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

void PickComboBox::showPopup()
{
    QComboBox::showPopup();
    // Qt highlights its current entry, which need not be the one shown; Enter
    // straight away must pick what the user sees.
    const int shown = findText(Text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    view()->setCurrentIndex(shown < 0 ? QModelIndex() : model()->index(shown, modelColumn(), rootModelIndex()));
}

void PickComboBox::contextMenuEvent(QContextMenuEvent* event)
{
    // Qt would show the text field's own menu; the window's is wanted.
    event->ignore();
}

bool PickComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // With nothing highlighted, Qt's list takes any first key to its first
    // entry, which would lose Up and End; they go to the last entry.
    if (watched == view() && event->type() == QEvent::KeyPress && !view()->currentIndex().isValid() && count() > 0) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_End) {
            view()->setCurrentIndex(model()->index(count() - 1, modelColumn(), rootModelIndex()));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void PickComboBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Stepping the closed box would pick the neighbour of an entry the
        // user cannot see; the keyboard picks in the open list instead.
        // Alt+Down is among these, F4 is Qt's own.
        showPopup();
        event->accept();
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}

void PickComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel over a closed box would step through its entries.
    event->ignore();
}

} // namespace romwire
