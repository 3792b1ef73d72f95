// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's handlers: each runs its steps on the one RemapSession
// and shows their outcome in the window's controls and dialogs.

#include "form1.h"

#include "application_identity.h"
#include "chip_catalogue.h"
#include "chip_pinouts.h"
#include "path_text.h"
#include "pick_combo_box.h"
#include "pin_wiring.h"
#include "progress_bar_sink.h"
#include "qt_window_dialogs.h"
#include "user_error.h"
#include "window_accessibility.h"
#include "window_font.h"
#include "window_layout.h"
#include "window_messages.h"
#include "window_texts.h"
#include "wiring_file.h"
#include "wiring_rules.h"
#include "wiring_text.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace romwire {

namespace {

const QString OpenFilter = QStringLiteral("PRG.bin or CHR.bin (*.bin)");
const QString SaveFilter = QStringLiteral("Binary file (*.bin)");
const QString ProposedOutputName = QStringLiteral("Output.bin");
const QString SizeWarningTitle = QStringLiteral("Oops!");
const QString SizeWarning = QStringLiteral("Do you want to mess up your EPROM? Check your binary file size!");
const QString WiringFilter = QStringLiteral("Wiring file (*.txt);;Any file (*)");
const QString ProposedWiringName = QStringLiteral("wiring.txt");

// Sets a flag for the life of one handler.
class HandlerScope {
public:
    explicit HandlerScope(bool& running) : running_(running) { running_ = true; }
    ~HandlerScope() { running_ = false; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    bool& running_;
};

std::filesystem::path ToFilesystemPath(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    return PathFromUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// The one local file that a drag brings, or none.
std::optional<QString> DroppedFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    return urls.front().toLocalFile();
}

// "name.bin — romwire"; a "[*]" in the name is doubled, so that Qt shows it
// rather than taking it for the unsaved-changes mark.
QString TitleOfImage(const QString& path)
{
    return QFileInfo(path).fileName().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"))
         + QStringLiteral(" \u2014 ") + QString::fromLatin1(ApplicationName);
}

void RemoveAllItems(PickComboBox& box)
{
    for (int position = box.ListCount() - 1; position >= 0; --position)
        box.RemoveItem(position);
}

} // namespace

Form1::Form1() : Form1(nullptr) {}

Form1::Form1(std::unique_ptr<WindowDialogs> dialogs) : dialogs_(std::move(dialogs))
{
    if (!dialogs_)
        dialogs_ = std::make_unique<QtWindowDialogs>(this);
    InstallWindowAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ApplicationName));
    setWindowIcon(ApplicationIcon());
    setFixedSize(layout::ClientSize);
    setAcceptDrops(true);
    MakeControls();
    MakeContextMenu();
    ConnectHandlers();
    ShowState();
    // One font for the whole window, set here once; the controls inherit it.
    const QFont fitting = FittingFont(font(), ShownTexts());
    if (fitting != font())
        setFont(fitting);
}

Form1::~Form1() = default;

void Form1::ConnectHandlers()
{
    connect(openButton_, &QPushButton::clicked, this, [this] { Handle([this] { Open(); }); });
    connect(chipBox_, &PickComboBox::Click, this, [this] { Handle([this] { ChooseChip(); }); });
    for (int s = 0; s < AddressPinSlotCount; ++s) {
        const AddressPinSlot slot{s};
        connect(addressBoxes_[std::size_t(s)], &PickComboBox::Click, this,
                [this, slot] { Handle([this, slot] { PickAddressLine(slot); }); });
    }
    for (int s = 0; s < DataPinSlotCount; ++s) {
        const DataPinSlot slot{s};
        connect(dataBoxes_[std::size_t(s)], &PickComboBox::Click, this,
                [this, slot] { Handle([this, slot] { PickDataLine(slot); }); });
    }
    connect(saveButton_, &QPushButton::clicked, this, [this] { Handle([this] { Save(); }); });
    // A click does nothing on a disabled button, so neither does its key.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this), &QShortcut::activated, openButton_,
            &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, saveButton_,
            &QPushButton::click);
    connect(loadWiringItem_, &QAction::triggered, this, [this] { Handle([this] { LoadWiring(); }); });
    connect(saveWiringItem_, &QAction::triggered, this, [this] { Handle([this] { SaveWiring(); }); });
}

void Form1::Handle(const std::function<void()>& handler)
{
    if (handlerRunning_)
        return;
    const HandlerScope scope(handlerRunning_);
    handler();
}

void Form1::ShowState()
{
    chipBox_->setEnabled(imageOpened_);
    saveButton_->setEnabled(SetUpChip().has_value());
}

void Form1::Open()
{
    const std::optional<QString> path = dialogs_->ChooseFileToOpen(QCoreApplication::applicationDirPath(), OpenFilter);
    if (!path)
        return;
    OpenImage(*path);
}

void Form1::OpenImage(const QString& path)
{
    const std::filesystem::path file = ToFilesystemPath(path);
    std::optional<ChipProfile> chip;
    try {
        chip = session_.LoadImage(file);
    } catch (const UserError& error) {
        // The session is as it was, and nothing in the window has changed yet.
        dialogs_->ShowMessage(MessageTitle(), FailureMessage(error));
        return;
    }
    openedPath_ = file;
    openedIdentity_ = IdentityOfFile(openedPath_);
    setWindowTitle(TitleOfImage(path));

    RemoveAllItems(*chipBox_);
    if (chip)
        chipBox_->AddItem(ToQString(chip->DisplayName));
    else
        dialogs_->ShowMessage(SizeWarningTitle, SizeWarning);

    statusLabel_->setText(LoadingStatus);
    // Draws the status text; user input waits until the handler is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ProgressBarSink progress(*progressBar_);
    session_.BuildBitTables(progress);
    statusLabel_->setText(QString());
    if (SetUpChip())
        PickShownLines();
    else if (boxesChip_)
        statusLabel_->setText(chip ? PickChipStatus : NoChipStatus);
    imageOpened_ = true;
    ShowState();
}

void Form1::PickShownLines()
{
    for (const Dip32Pin& pin : Dip32PinMap) {
        if (pin.Role == PinRole::FixedPin)
            continue;
        const PickComboBox& box = pin.Role == PinRole::AddressPin ? *addressBoxes_[std::size_t(pin.Slot)]
                                                                  : *dataBoxes_[std::size_t(pin.Slot)];
        // Entry k names line k; a pin function such as "VPP" is no entry.
        const int line = box.findText(box.Text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (line >= 0)
            PickLine(pin, line);
    }
}

void Form1::PickLine(const Dip32Pin& pin, int line)
{
    if (pin.Role == PinRole::AddressPin) {
        const AddressPinSlot slot{pin.Slot};
        addressBoxes_[std::size_t(slot.Index)]->ShowEntry(line);
        session_.ReassignAddressPin(slot, line);
    } else if (pin.Role == PinRole::DataPin) {
        const DataPinSlot slot{pin.Slot};
        dataBoxes_[std::size_t(slot.Index)]->ShowEntry(line);
        session_.ReassignDataPin(slot, line);
    }
}

void Form1::ChooseChip()
{
    // The chip always follows the current image's size, never the entry.
    const std::optional<ChipProfile> chip = FindChipBySize(session_.ImageSize());
    if (!chip)
        return; // the box holds no entry for such an image

    for (PickComboBox* box : addressBoxes_)
        RemoveAllItems(*box);
    for (int s = 0; s < AddressPinSlotCount; ++s)
        addressBoxes_[std::size_t(s)]->SetText(ToQString(AddressLineText(NativeLine(AddressPinSlot{s}))));
    for (int s = 0; s < DataPinSlotCount; ++s)
        dataBoxes_[std::size_t(s)]->SetText(ToQString(DataLineText(NativeLine(DataPinSlot{s}))));
    for (PickComboBox* box : dataBoxes_)
        box->setEnabled(true);
    for (PickComboBox* box : addressBoxes_) {
        for (int line = 0; line < chip->AddressLineCount; ++line)
            box->AddItem(ToQString(AddressLineText(line)));
        box->setEnabled(true);
    }
    for (const FixedSlot& fixed : chip->FixedSlots) {
        PickComboBox* box = addressBoxes_[std::size_t(fixed.Slot.Index)];
        box->SetText(ToQString(fixed.Text));
        box->setEnabled(false);
    }
    boxesChip_ = chip;
    statusLabel_->setText(QString());
    ShowState();
}

void Form1::PickAddressLine(AddressPinSlot slot)
{
    // List position k names CPU address line k.
    session_.ReassignAddressPin(slot, addressBoxes_[std::size_t(slot.Index)]->ListIndex());
}

void Form1::PickDataLine(DataPinSlot slot)
{
    session_.ReassignDataPin(slot, dataBoxes_[std::size_t(slot.Index)]->ListIndex());
}

void Form1::Save()
{
    // Qt's dialog has no result flags; the save goes on exactly when the user
    // confirmed a file name.
    const std::optional<QString> path = dialogs_->ChooseFileToSave(
        ProposedOutputName, SaveFilter, [this](const QString& chosen) { return RefusalOfSave(chosen); });
    if (!path)
        return;

    statusLabel_->setText(SavingStatus);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ProgressBarSink progress(*progressBar_);
    try {
        session_.BuildOutput(progress);
    } catch (const UserError& error) {
        // The message says what happened and what to do.
        statusLabel_->setText(QString());
        dialogs_->ShowMessage(MessageTitle(), FailureMessage(error));
        return;
    } catch (const std::bad_alloc&) {
        statusLabel_->setText(QString());
        dialogs_->ShowMessage(MessageTitle(), OutOfMemoryOnSaveMessage());
        return;
    }
    statusLabel_->setText(QString());
    try {
        session_.WriteOutput(ToFilesystemPath(*path));
    } catch (const UserError& error) {
        dialogs_->ShowMessage(MessageTitle(), SaveFailureMessage(error));
    }
}

std::optional<ChipProfile> Form1::SetUpChip() const
{
    const std::optional<ChipProfile> chip = FindChipBySize(session_.ImageSize());
    if (chip && boxesChip_ == chip)
        return chip;
    return std::nullopt;
}

void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    const bool setUp = SetUpChip().has_value();
    loadWiringItem_->setEnabled(setUp);
    saveWiringItem_->setEnabled(setUp);
    contextMenu_->popup(event->globalPos());
}

void Form1::LoadWiring()
{
    const std::optional<ChipProfile> chip = SetUpChip();
    if (!chip)
        return;
    const ChipPinout& pinout = PinoutOf(*chip);

    const std::optional<QString> path = dialogs_->ChooseFileToOpen(QString(), WiringFilter);
    if (!path)
        return;
    const std::filesystem::path file = ToFilesystemPath(*path);
    Wiring wiring;
    try {
        wiring = ReadWiringFile(file);
    } catch (const UserError& error) {
        dialogs_->ShowMessage(MessageTitle(), WiringFileFailureMessage(error));
        return;
    } catch (const WiringTextError& error) {
        dialogs_->ShowMessage(MessageTitle(), WiringFileFailureMessage(error));
        return;
    }
    if (const std::vector<WiringError> errors = WiringErrors(wiring, pinout); !errors.empty()) {
        dialogs_->ShowMessage(MessageTitle(), WiringDoesNotFitMessage(file, pinout, errors));
        return;
    }
    // A box picks a line, not an inverter: such a file is refused whole.
    if (std::ranges::any_of(wiring.StatedPins(), [](const auto& stated) { return stated.second.Inverted; })) {
        dialogs_->ShowMessage(MessageTitle(), InvertedLinesMessage(file, wiring));
        return;
    }

    // Each stated pin as a pick of its line in its box, in ascending pin
    // order. The line fits the chip, so the box holds an entry at its position.
    for (const auto& [pin, line] : wiring.StatedPins())
        PickLine(*Dip32PinAt(pin), line.Number);
}

void Form1::SaveWiring()
{
    const std::optional<ChipProfile> chip = SetUpChip();
    if (!chip)
        return;
    const ChipPinout& pinout = PinoutOf(*chip);

    const std::optional<QString> path = dialogs_->ChooseFileToSave(
        ProposedWiringName, WiringFilter, [this](const QString& chosen) { return RefusalOfSave(chosen); });
    if (!path)
        return;
    // What "Save" would burn now, which need not be what the boxes show.
    const Wiring wiring = PinWiringOfChoices(session_.Choices(), pinout);
    if (const std::vector<WiringError> errors = WiringErrors(wiring, pinout); !errors.empty()) {
        dialogs_->ShowMessage(MessageTitle(), WiringCannotBeSavedMessage(pinout, errors));
        return;
    }
    try {
        WriteWiringFile(ToFilesystemPath(*path), wiring);
    } catch (const UserError& error) {
        dialogs_->ShowMessage(MessageTitle(), SaveFailureMessage(error));
    }
}

void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!handlerRunning_ && DroppedFile(*event->mimeData()))
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event)
{
    const std::optional<QString> path = DroppedFile(*event->mimeData());
    if (!path)
        return;
    Handle([this, event, &path] {
        event->acceptProposedAction();
        // As if the file had been chosen in the open dialog.
        OpenImage(*path);
    });
}

std::optional<Refusal> Form1::RefusalOfSave(const QString& path) const
{
    const std::filesystem::path chosen = ToFilesystemPath(path);
    // The identity taken at opening: a file put in the image's place since is
    // another file.
    if (!openedIdentity_ || IdentityOfFile(chosen) != openedIdentity_)
        return std::nullopt;
    return Refusal{MessageTitle(), SaveOntoOpenImageMessage(chosen, openedPath_)};
}

QString Form1::MessageTitle() const { return QString::fromLatin1(ApplicationName); }

} // namespace romwire
