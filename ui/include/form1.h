// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: a drawing of the 32-pin package seen from above, with a
// box beside every pin, and "Open", the target-chip box, "Save", the status
// label and the progress bar inside the chip body. It owns the one
// RemapSession of the program and drives it from five Click handlers, from
// a file dropped on it as from "Open", from Ctrl+O and Ctrl+S as from
// "Open" and "Save", and from its context menu, which loads and saves wiring
// files. Its title names the open image's file.

#include "chip_catalogue.h"
#include "file_identity.h"
#include "pin_map.h"
#include "remap_session.h"
#include "window_dialogs.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace romwire {

class PickComboBox;
struct FittedText;

class Form1 : public QWidget {
    Q_OBJECT

public:
    // The window with Qt's file dialogs and message box.
    Form1();
    // The window with the given dialogs, which it owns.
    explicit Form1(std::unique_ptr<WindowDialogs> dialogs);
    ~Form1() override;

    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // The engine state behind the window, for reading.
    const RemapSession& Session() const { return session_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Creates every control of the window at its place, under its object
    // name, in its start state.
    void MakeControls();
    void MakePinBoxes();
    void MakeContextMenu();
    // Connects each control's event to its handler, through Handle.
    void ConnectHandlers();
    // Every text that a box, button or label of the window can show, with
    // the width of its field.
    std::vector<FittedText> ShownTexts() const;

    // Runs one handler, unless another is running: the one pass over pending
    // events in Open and Save must not start another handler on a session
    // between two steps. Every handler goes through it.
    void Handle(const std::function<void()>& handler);

    // The five handlers, each doing its steps in order.
    void Open();
    void ChooseChip();
    void PickAddressLine(AddressPinSlot slot);
    void PickDataLine(DataPinSlot slot);
    void Save();

    // Open's steps from loading the image on, for a file chosen in the open
    // dialog or dropped on the window. When the boxes hold the setup of the
    // new image's chip, the lines they show are picked again, so that "Save"
    // burns what they show; over another chip's setup "Save" waits for the
    // chip to be chosen.
    void OpenImage(const QString& path);
    // Picks, in ascending pin order, the line that each pin box shows.
    void PickShownLines();
    // Shows `line` in the pin's box and gives the engine the pick, as the
    // user's pick of that entry does.
    void PickLine(const Dip32Pin& pin, int line);

    // The refusal of a save onto the file of the open image, by whatever
    // path it is reached; none for any other file.
    std::optional<Refusal> RefusalOfSave(const QString& path) const;

    // The chip that the context menu's items work for: the one that the
    // current image's size implies, once the pin boxes hold its setup; none
    // before, when the items are unusable.
    std::optional<ChipProfile> SetUpChip() const;
    // Applies a wiring file's stated pins as picks, in ascending pin order;
    // a file that does not fit the chip is named with its reasons and
    // nothing of it is applied.
    void LoadWiring();
    // Writes the wiring that the engine's tables hold as a wiring file.
    void SaveWiring();

    // Brings the enabled state of the target-chip box and "Save" in line
    // with the window's state: "Save" is usable while the boxes hold the
    // setup of the current image's chip.
    void ShowState();

    QString MessageTitle() const;

    RemapSession session_;
    std::unique_ptr<WindowDialogs> dialogs_;
    // Set while a handler runs; see Handle.
    bool handlerRunning_ = false;
    // An image has been loaded: the target-chip box takes picks from then on.
    bool imageOpened_ = false;
    // The chip that the pin boxes were last set up for.
    std::optional<ChipProfile> boxesChip_;
    // The open image's file as it was named and as it was when opened.
    std::filesystem::path openedPath_;
    std::optional<FileIdentity> openedIdentity_;

    QPushButton* openButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    PickComboBox* chipBox_ = nullptr;
    std::array<PickComboBox*, AddressPinSlotCount> addressBoxes_{};
    std::array<PickComboBox*, DataPinSlotCount> dataBoxes_{};
    QLabel* statusLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* loadWiringItem_ = nullptr;
    QAction* saveWiringItem_ = nullptr;
};

} // namespace romwire
