#include "form1.h"

#include "application_identity.h"
#include "board_wiring.h"
#include "chip_catalogue.h"
#include "chip_pinouts.h"
#include "outline_shape.h"
#include "path_text.h"
#include "pick_combo_box.h"
#include "progress_bar_sink.h"
#include "qt_window_dialogs.h"
#include "remap_error.h"
#include "window_accessibility.h"
#include "window_font.h"
#include "window_layout.h"
#include "wiring_file.h"
#include "wiring_rules.h"
#include "wiring_text.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace romwire {

namespace {

// The fixed pin boxes are Combo4 to Combo7, in pin order.
constexpr int FirstFixedBoxNumber = 4;
constexpr int FixedPinCount()
{
    int count = 0;
    for (const Dip32Pin& pin : Dip32PinMap)
        count += pin.Role == PinRole::FixedPin;
    return count;
}
static_assert(FixedPinCount() == 4, "the fixed pin boxes are Combo4 to Combo7");

const QString OpenCaption = QStringLiteral("Open");
const QString SaveCaption = QStringLiteral("Save");
const QString ChipBoxText = QStringLiteral("Target Chip");
const QString LoadingStatus = QStringLiteral("Loading");
const QString SavingStatus = QStringLiteral("Saving");
const QString OpenFilter = QStringLiteral("PRG.bin or CHR.bin (*.bin)");
const QString SaveFilter = QStringLiteral("Binary file (*.bin)");
const QString ProposedOutputName = QStringLiteral("Output.bin");
const QString SizeWarningTitle = QStringLiteral("Oops!");
const QString SizeWarning = QStringLiteral("Do you want to mess up your EPROM? Check your binary file size!");
const QString WriteFailedAdvice =
    QStringLiteral("Nothing was saved, and a file already there is unchanged. Save again to another place, "
                   "or once the reason above is put right.");
const QString WiringFilter = QStringLiteral("Wiring file (*.txt);;Any file (*)");
const QString ProposedWiringName = QStringLiteral("wiring.txt");
const QString NoPinChanged = QStringLiteral("No pin was changed.");
const QString OutOfMemoryOnSave =
    QStringLiteral("There is not enough memory to build the output image. Nothing was saved; close other programs "
                   "and save again.");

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

// Engine messages and the paths given to the engine are UTF-8 text on every
// system; on Windows the local 8-bit encoding is the ANSI code page, which
// cannot hold every name.
QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::filesystem::path ToFilesystemPath(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    return PathFromUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString PinNumberText(int pin) { return QStringLiteral("%1").arg(pin, 2, 10, QLatin1Char('0')); }

QString IndexedName(const char* array, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index); }

// Each text as a sentence on a line of its own, after a line break.
QString Lines(const std::vector<std::string>& texts)
{
    QString joined;
    for (const std::string& text : texts)
        joined += QStringLiteral("\n") + ToQString(text) + QStringLiteral(".");
    return joined;
}

// The wiring that the working tables hold, pin by pin: every pin of a
// native line that the chip has, with the CPU line its column holds. The
// columns of the lines above hold no bit of an image of the chip's size, so
// what they hold does not matter unless it is one of the chip's own lines,
// which a setup made for another chip can have put there: the pin is then
// stated too, for WiringErrors to name, since no wiring file can say it.
Wiring WiringOfColumns(const ColumnChoices& columns, const ChipProfile& chip)
{
    BoardWiring board;
    board.AddressLineCount = chip.AddressLineCount;
    board.AddressSource = columns.Address;
    board.DataSource = columns.Data;
    Wiring wiring = PinWiring(board, PinoutOf(chip));
    for (int native = chip.AddressLineCount; native < AddressLineLimit; ++native) {
        const int line = columns.Address[std::size_t(native)];
        if (line < chip.AddressLineCount)
            wiring.Connect(PinOf(AddressSlotOfNativeLine(native)), CpuLine{LineKind::Address, line});
    }
    return wiring;
}

// The one local file that a drag brings, or none.
std::optional<QString> DroppedFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    return urls.front().toLocalFile();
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
    // One font for the whole window, set here once; the controls inherit it.
    const QFont fitting = FittingFont(font(), ShownTexts());
    if (fitting != font())
        setFont(fitting);
}

Form1::~Form1() = default;

void Form1::MakeControls()
{
    using layout::ToPixels;

    // Creation order is stacking order, bottom first: the body, the pin
    // numbers, the notch circle, the mask over its upper half, the status
    // label, then the controls that take input.
    auto* shape1 = new OutlineShape(OutlineShape::Form::Rectangle, this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(ToPixels(layout::Shape1));

    for (const Dip32Pin& pin : Dip32PinMap) {
        auto* label = new AnnouncedLabel(PinNumberText(pin.Pin), this);
        label->setObjectName(IndexedName("Label1", pin.Pin));
        label->setAccessibleName(QStringLiteral("Pin %1 number").arg(pin.Pin));
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(ToPixels(layout::PinLabel(pin.Side, pin.Row)));
    }

    auto* shape2 = new OutlineShape(OutlineShape::Form::Circle, this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setGeometry(ToPixels(layout::Shape2));

    auto* label2 = new AnnouncedLabel(this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setAccessibleName(QStringLiteral("Notch"));
    label2->setAutoFillBackground(true);
    label2->setGeometry(ToPixels(layout::Label2));

    label3_ = new AnnouncedLabel(this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setAccessibleName(QStringLiteral("Status"));
    label3_->setAutoFillBackground(true);
    label3_->setAlignment(Qt::AlignCenter);
    label3_->setGeometry(ToPixels(layout::Label3));

    command1_ = new QPushButton(OpenCaption, this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setAccessibleDescription(QStringLiteral("Open a ROM image"));
    command1_->setGeometry(ToPixels(layout::Command1));
    connect(command1_, &QPushButton::clicked, this, &Form1::Command1Click);

    combo1_ = new PickComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setAccessibleName(QStringLiteral("Target chip"));
    combo1_->setGeometry(ToPixels(layout::Combo1));
    combo1_->SetText(ChipBoxText);
    combo1_->setEnabled(false);
    connect(combo1_, &PickComboBox::Click, this, &Form1::Combo1Click);

    int fixedBoxNumber = FirstFixedBoxNumber;
    for (const Dip32Pin& pin : Dip32PinMap) {
        auto* box = new PickComboBox(this);
        box->setAccessibleName(QStringLiteral("Pin %1").arg(pin.Pin));
        box->setGeometry(ToPixels(layout::PinBox(pin.Side, pin.Row)));
        box->setEnabled(false);
        switch (pin.Role) {
        case PinRole::AddressPin: {
            const AddressPinSlot slot{pin.Slot};
            box->setObjectName(IndexedName("Combo2", slot.Index));
            for (int line = 0; line < AddressLineLimit; ++line)
                box->AddItem(ToQString(AddressLineText(line)));
            connect(box, &PickComboBox::Click, this, [this, slot] { Combo2Click(slot); });
            combo2_[std::size_t(slot.Index)] = box;
            break;
        }
        case PinRole::DataPin: {
            const DataPinSlot slot{pin.Slot};
            box->setObjectName(IndexedName("Combo3", slot.Index));
            for (int line = 0; line < DataLineLimit; ++line)
                box->AddItem(ToQString(DataLineText(line)));
            connect(box, &PickComboBox::Click, this, [this, slot] { Combo3Click(slot); });
            combo3_[std::size_t(slot.Index)] = box;
            break;
        }
        case PinRole::FixedPin:
            box->setObjectName(QStringLiteral("Combo%1").arg(fixedBoxNumber++));
            box->SetText(ToQString(pin.FixedText));
            break;
        }
    }

    command2_ = new QPushButton(SaveCaption, this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setAccessibleDescription(QStringLiteral("Save the remapped image"));
    command2_->setGeometry(ToPixels(layout::Command2));
    command2_->setEnabled(false);
    connect(command2_, &QPushButton::clicked, this, &Form1::Command2Click);

    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setAccessibleName(QStringLiteral("Progress"));
    progressBar1_->setGeometry(ToPixels(layout::ProgressBar1));
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);
}

void Form1::MakeContextMenu()
{
    contextMenu_ = new QMenu(this);
    loadWiring_ = contextMenu_->addAction(QStringLiteral("Load wiring\u2026"));
    loadWiring_->setObjectName(QStringLiteral("LoadWiring"));
    connect(loadWiring_, &QAction::triggered, this, &Form1::LoadWiringClick);
    saveWiring_ = contextMenu_->addAction(QStringLiteral("Save wiring\u2026"));
    saveWiring_->setObjectName(QStringLiteral("SaveWiring"));
    connect(saveWiring_, &QAction::triggered, this, &Form1::SaveWiringClick);
    // No chip is set up at start; each opening of the menu sets them anew.
    loadWiring_->setEnabled(false);
    saveWiring_->setEnabled(false);
}

std::vector<FittedText> Form1::ShownTexts() const
{
    // Every pin box is as wide as every other, so each is held to every text
    // that any pin box can show.
    std::vector<QString> pinTexts;
    for (int line = 0; line < AddressLineLimit; ++line)
        pinTexts.push_back(ToQString(AddressLineText(line)));
    for (int line = 0; line < DataLineLimit; ++line)
        pinTexts.push_back(ToQString(DataLineText(line)));
    for (const Dip32Pin& pin : Dip32PinMap)
        if (pin.Role == PinRole::FixedPin)
            pinTexts.push_back(ToQString(pin.FixedText));
    std::vector<QString> chipTexts = {ChipBoxText};
    for (const ChipProfile& chip : ChipCatalogue) {
        chipTexts.push_back(ToQString(chip.DisplayName));
        for (const FixedSlot& fixed : chip.FixedSlots)
            pinTexts.push_back(ToQString(fixed.Text));
    }

    std::vector<FittedText> texts;
    for (const PickComboBox* box : findChildren<PickComboBox*>(QString(), Qt::FindDirectChildrenOnly))
        for (const QString& text : box == combo1_ ? chipTexts : pinTexts)
            texts.push_back({text, TextFieldWidth(*box)});
    for (const QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!label->text().isEmpty())
            texts.push_back({label->text(), TextFieldWidth(*label)});
    for (const QString& status : {LoadingStatus, SavingStatus})
        texts.push_back({status, TextFieldWidth(*label3_)});
    for (const QPushButton* button : {command1_, command2_})
        texts.push_back({button->text(), TextFieldWidth(*button)});
    return texts;
}

void Form1::Command1Click()
{
    if (handlerRunning_)
        return;
    const HandlerScope scope(handlerRunning_);

    const std::optional<QString> path = dialogs_->ChooseFileToOpen(QCoreApplication::applicationDirPath(), OpenFilter);
    if (!path)
        return;
    OpenImage(*path);
}

void Form1::OpenImage(const QString& path)
{
    std::optional<ChipProfile> chip;
    try {
        chip = session_.LoadImage(ToFilesystemPath(path));
    } catch (const RemapError& error) {
        // The session is as it was, and nothing in the window has changed yet.
        dialogs_->ShowMessage(MessageTitle(), ToQString(error.what()));
        return;
    }

    RemoveAllItems(*combo1_);
    if (chip)
        combo1_->AddItem(ToQString(chip->DisplayName));
    else
        dialogs_->ShowMessage(SizeWarningTitle, SizeWarning);

    label3_->setText(LoadingStatus);
    // Draws the status text; user input waits until the handler is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ProgressBarSink progress(*progressBar1_);
    session_.BuildBitTables(progress);
    label3_->setText(QString());
    combo1_->setEnabled(true);
}

void Form1::Combo1Click()
{
    if (handlerRunning_)
        return;
    const HandlerScope scope(handlerRunning_);

    // The chip always follows the current image's size, never the entry.
    const std::optional<ChipProfile> chip = FindChipBySize(session_.ImageSize());
    if (!chip)
        return; // the box holds no entry for such an image

    for (PickComboBox* box : combo2_)
        RemoveAllItems(*box);
    for (int s = 0; s < AddressPinSlotCount; ++s)
        combo2_[std::size_t(s)]->SetText(ToQString(AddressLineText(NativeLine(AddressPinSlot{s}))));
    for (int s = 0; s < DataPinSlotCount; ++s)
        combo3_[std::size_t(s)]->SetText(ToQString(DataLineText(NativeLine(DataPinSlot{s}))));
    for (PickComboBox* box : combo3_)
        box->setEnabled(true);
    for (PickComboBox* box : combo2_) {
        for (int line = 0; line < chip->AddressLineCount; ++line)
            box->AddItem(ToQString(AddressLineText(line)));
        box->setEnabled(true);
    }
    for (const FixedSlot& fixed : chip->FixedSlots) {
        PickComboBox* box = combo2_[std::size_t(fixed.Slot.Index)];
        box->SetText(ToQString(fixed.Text));
        box->setEnabled(false);
    }
    command2_->setEnabled(true);
}

void Form1::Combo2Click(AddressPinSlot slot)
{
    if (handlerRunning_)
        return;
    const HandlerScope scope(handlerRunning_);
    // List position k names CPU address line k.
    session_.ReassignAddressPin(slot, combo2_[std::size_t(slot.Index)]->ListIndex());
}

void Form1::Combo3Click(DataPinSlot slot)
{
    if (handlerRunning_)
        return;
    const HandlerScope scope(handlerRunning_);
    session_.ReassignDataPin(slot, combo3_[std::size_t(slot.Index)]->ListIndex());
}

void Form1::Command2Click()
{
    if (handlerRunning_)
        return;
    const HandlerScope scope(handlerRunning_);

    // Qt's dialog has no result flags; the save goes on exactly when the user
    // confirmed a file name.
    const std::optional<QString> path = dialogs_->ChooseFileToSave(ProposedOutputName, SaveFilter);
    if (!path)
        return;

    label3_->setText(SavingStatus);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ProgressBarSink progress(*progressBar1_);
    try {
        session_.BuildOutput(progress);
    } catch (const RemapError& error) {
        // The engine's message says what happened and what to do.
        label3_->setText(QString());
        dialogs_->ShowMessage(MessageTitle(), ToQString(error.what()));
        return;
    } catch (const std::bad_alloc&) {
        label3_->setText(QString());
        dialogs_->ShowMessage(MessageTitle(), OutOfMemoryOnSave);
        return;
    }
    label3_->setText(QString());
    try {
        session_.WriteOutput(ToFilesystemPath(*path));
    } catch (const RemapError& error) {
        dialogs_->ShowMessage(MessageTitle(), ToQString(error.what()) + QStringLiteral("\n\n") + WriteFailedAdvice);
    }
}

std::optional<ChipProfile> Form1::SetUpChip() const
{
    // "Save" is enabled once a chip has been chosen, and the address-pin
    // boxes hold as many entries as the chip of the last choice has lines.
    const std::optional<ChipProfile> chip = FindChipBySize(session_.ImageSize());
    if (chip && command2_->isEnabled() && combo2_[0]->ListCount() == chip->AddressLineCount)
        return chip;
    return std::nullopt;
}

void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    const bool setUp = SetUpChip().has_value();
    loadWiring_->setEnabled(setUp);
    saveWiring_->setEnabled(setUp);
    contextMenu_->popup(event->globalPos());
}

void Form1::LoadWiringClick()
{
    const std::optional<ChipProfile> chip = SetUpChip();
    if (handlerRunning_ || !chip)
        return;
    const HandlerScope scope(handlerRunning_);
    const ChipPinout& pinout = PinoutOf(*chip);

    const std::optional<QString> path = dialogs_->ChooseFileToOpen(QString(), WiringFilter);
    if (!path)
        return;
    Wiring wiring;
    try {
        wiring = ReadWiringFile(ToFilesystemPath(*path));
    } catch (const RemapError& error) {
        dialogs_->ShowMessage(MessageTitle(), ToQString(error.what()) + QStringLiteral("\n\n") + NoPinChanged);
        return;
    } catch (const WiringTextError& error) {
        dialogs_->ShowMessage(MessageTitle(), QStringLiteral("Cannot load the wiring file: ")
                                                  + ToQString(error.what()) + QStringLiteral(".\n\n")
                                                  + NoPinChanged);
        return;
    }
    if (const std::vector<std::string> errors = WiringErrors(wiring, pinout); !errors.empty()) {
        dialogs_->ShowMessage(MessageTitle(), QStringLiteral("The wiring in \"%1\" does not fit the %2:")
                                                      .arg(*path, ToQString(PinoutName(pinout)))
                                                  + Lines(errors) + QStringLiteral("\n\n") + NoPinChanged);
        return;
    }

    // Each stated pin as a pick of its line in its box, in ascending pin
    // order: the box shows the entry and the engine gets the pick's call.
    for (const auto& [pin, line] : wiring.StatedPins()) {
        const Dip32Pin at = *Dip32PinAt(pin);
        if (at.Role == PinRole::AddressPin) {
            const AddressPinSlot slot{at.Slot};
            PickComboBox& box = *combo2_[std::size_t(slot.Index)];
            box.ShowEntry(line.Number);
            session_.ReassignAddressPin(slot, box.ListIndex());
        } else {
            const DataPinSlot slot{at.Slot};
            PickComboBox& box = *combo3_[std::size_t(slot.Index)];
            box.ShowEntry(line.Number);
            session_.ReassignDataPin(slot, box.ListIndex());
        }
    }
}

void Form1::SaveWiringClick()
{
    const std::optional<ChipProfile> chip = SetUpChip();
    if (handlerRunning_ || !chip)
        return;
    const HandlerScope scope(handlerRunning_);
    const ChipPinout& pinout = PinoutOf(*chip);

    const std::optional<QString> path = dialogs_->ChooseFileToSave(ProposedWiringName, WiringFilter);
    if (!path)
        return;
    // What "Save" would burn now, which need not be what the boxes show.
    const Wiring wiring = WiringOfColumns(session_.Choices(), *chip);
    if (const std::vector<std::string> errors = WiringErrors(wiring, pinout); !errors.empty()) {
        dialogs_->ShowMessage(
            MessageTitle(),
            QStringLiteral("The wiring that \"Save\" would burn cannot be written as a wiring file for the %1; "
                           "some of its pins were picked while the boxes held another chip's setup:")
                    .arg(ToQString(PinoutName(pinout)))
                + Lines(errors)
                + QStringLiteral("\n\nNothing was saved. Open the image again to start from the chip's own "
                                 "wiring, then choose the target chip again."));
        return;
    }
    try {
        WriteWiringFile(ToFilesystemPath(*path), wiring);
    } catch (const RemapError& error) {
        dialogs_->ShowMessage(MessageTitle(), ToQString(error.what()) + QStringLiteral("\n\n") + WriteFailedAdvice);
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
    if (handlerRunning_ || !path)
        return;
    event->acceptProposedAction();
    const HandlerScope scope(handlerRunning_);
    // As if the file had been chosen in the open dialog.
    OpenImage(*path);
}

QString Form1::MessageTitle() const { return windowTitle(); }

} // namespace romwire
