#pragma once

#include <QComboBox>
#include <QString>

namespace romwire {

// An editable drop-down box whose one event is Click: the user picked an
// entry of its open list, with the mouse or with the keyboard (Enter on the
// highlighted entry). Picking the entry that is already current is a Click
// too. Nothing else raises it: not typing, Enter, Tab or leaving the box, not
// the mouse wheel, not the arrow keys on the closed box (they open the list)
// and not closing the list without a pick; none of these adds an entry or
// changes the current one. The window's own changes raise nothing.
//
// The shown text is independent of the list, as the window needs: a box can
// show "VPP" while its entries are "A0".."A16", or a text with no entries.
// Entries stay in the order they were added, so position k is always the
// k-th entry added.
class PickComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit PickComboBox(QWidget* parent = nullptr);

    // Appends an entry; the shown text stays as it was.
    void AddItem(const QString& text);
    // Removes the entry at a 0-based list position; the shown text stays.
    void RemoveItem(int position);
    int ListCount() const;
    // During Click, the 0-based list position of the entry just picked.
    int ListIndex() const;
    // Shows `text`, whether or not it is an entry; the list is not touched.
    void SetText(const QString& text);
    QString Text() const;

    // Opens the list with the entry that the box shows highlighted, or none
    // when it shows no entry's text.
    void showPopup() override;

signals:
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace romwire
