#include "pick_combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace romwire {

PickComboBox::PickComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text + Enter would otherwise become a new entry, and the typed
    // start of an entry would be completed to it.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Qt treats the end of editing (Enter, Tab, leaving the box) as a pick of
    // the entry whose text the box shows; showing a text is not a pick here.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    // A text wider than the box shows its start, where a part number or a
    // pin function begins, rather than its end.
    connect(this, &QComboBox::activated, this, [this] { lineEdit()->home(false); });
    connect(this, &QComboBox::activated, this, &PickComboBox::Click);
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
    lineEdit()->home(false);
}

QString PickComboBox::Text() const { return currentText(); }

void PickComboBox::showPopup()
{
    QComboBox::showPopup();
    // Qt highlights its current entry, which need not be the one shown; Enter
    // straight away must pick what the user sees.
    const int shown = findText(Text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    view()->setCurrentIndex(shown < 0 ? QModelIndex() : model()->index(shown, modelColumn(), rootModelIndex()));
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
