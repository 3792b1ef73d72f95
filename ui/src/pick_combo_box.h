// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QString>

namespace romwire {

// A drop-down box whose one event is Click: the user picked an entry of its
// open list, with the mouse or with the keyboard (Enter on the highlighted
// entry). Picking the entry that is already current is a Click too. Nothing
// else raises it: not Enter, Tab or leaving the box, not the mouse wheel, not
// the keys that open the list and not closing the list without a pick; none
// of these adds an entry or changes the current one. The window's own
// changes raise nothing. A right click on the box is the window's: the box
// has no context menu of its own.
//
// Its text field shows any text the window sets, whether or not it is an
// entry: "VPP" while its entries are "A0".."A16", or a text with no entries.
// The field takes no typing, so what a box shows is always the window's text
// or the entry last picked, and it always shows the start of its text.
// Entries stay in the order they were added, so position k is always the
// k-th entry added.
//
// On the closed box, Up, Down, Page Up, Page Down, F4 and Alt+Down open the
// list with the entry of the shown text highlighted, so that the next key
// moves on from the entry the user sees.
class PickComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit PickComboBox(QWidget* parent = nullptr);

    // Appends an entry; the shown text stays as it was.
    void AddItem(const QString& text);
    // Removes the entry at a 0-based list position; the shown text stays.
    void RemoveItem(int position);
    int ListCount() const;
    // During Click, the 0-based list position of the entry just picked; after
    // ShowEntry, the position it was given.
    int ListIndex() const;
    // Shows `text`, whether or not it is an entry; the list is not touched.
    void SetText(const QString& text);
    QString Text() const;
    // Makes the entry at `position` current and shows its text, as a pick in
    // the list does, but raises no Click. Does nothing for a position that
    // holds no entry.
    void ShowEntry(int position);

    // The text field as the style lays it out, in the box's coordinates.
    QRect TextFieldRect() const;

    // Opens the list with the entry that the box shows highlighted, or none
    // when it shows no entry's text.
    void showPopup() override;

signals:
    void Click();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace romwire
