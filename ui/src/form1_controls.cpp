// SPDX-License-Identifier: GPL-3.0-or-later
// The building of the main window's controls: each created in stacking
// order at its place, under the object name that tests and screen readers
// know it by, in its start state.

#include "form1.h"

#include "chip_catalogue.h"
#include "outline_shape.h"
#include "pick_combo_box.h"
#include "window_accessibility.h"
#include "window_font.h"
#include "window_layout.h"
#include "window_texts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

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

QString PinNumberText(int pin) { return QStringLiteral("%1").arg(pin, 2, 10, QLatin1Char('0')); }

QString IndexedName(const char* array, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index); }

// Entries naming lines 0 to count - 1, in that order.
template <class LineText>
void AddLineEntries(PickComboBox& box, int count, LineText text)
{
    for (int line = 0; line < count; ++line)
        box.AddItem(ToQString(text(line)));
}

// The control under its object name, at its place.
template <class Control>
Control* Placed(Control* control, const QString& name, layout::TwipsRect place)
{
    control->setObjectName(name);
    control->setGeometry(layout::ToPixels(place));
    return control;
}

// An opaque label, painting its whole rectangle in the window's background.
AnnouncedLabel* MakeLabel(QWidget& window, const QString& text, const QString& name, const QString& accessibleName,
                          layout::TwipsRect place)
{
    auto* label = Placed(new AnnouncedLabel(text, &window), name, place);
    label->setAccessibleName(accessibleName);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

void Form1::MakeControls()
{
    using Shape = OutlineShape::Form;

    // Creation order is stacking order, bottom first: the body, the pin
    // numbers, the notch circle, the mask over its upper half, the status
    // label, then the controls that take input.
    Placed(new OutlineShape(Shape::Rectangle, this), QStringLiteral("Shape1"), layout::ChipBody);
    for (const Dip32Pin& pin : Dip32PinMap)
        MakeLabel(*this, PinNumberText(pin.Pin), IndexedName("Label1", pin.Pin),
                  QStringLiteral("Pin %1 number").arg(pin.Pin), layout::PinLabel(pin.Side, pin.Row))
            ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Placed(new OutlineShape(Shape::Circle, this), QStringLiteral("Shape2"), layout::NotchCircle);
    MakeLabel(*this, QString(), QStringLiteral("Label2"), QStringLiteral("Notch"), layout::NotchMask);
    statusLabel_ = MakeLabel(*this, QString(), QStringLiteral("Label3"), QStringLiteral("Status"), layout::StatusLabel);
    statusLabel_->setAlignment(Qt::AlignCenter);

    openButton_ = Placed(new QPushButton(OpenCaption, this), QStringLiteral("Command1"), layout::OpenButton);
    openButton_->setAccessibleDescription(QStringLiteral("Open a ROM image"));
    chipBox_ = Placed(new PickComboBox(this), QStringLiteral("Combo1"), layout::ChipBox);
    chipBox_->setAccessibleName(QStringLiteral("Target chip"));
    chipBox_->SetText(ChipBoxText);
    MakePinBoxes();
    saveButton_ = Placed(new QPushButton(SaveCaption, this), QStringLiteral("Command2"), layout::SaveButton);
    saveButton_->setAccessibleDescription(QStringLiteral("Save the remapped image"));

    progressBar_ = Placed(new QProgressBar(this), QStringLiteral("ProgressBar1"), layout::ProgressBar);
    progressBar_->setAccessibleName(QStringLiteral("Progress"));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
}

void Form1::MakePinBoxes()
{
    int fixedBoxNumber = FirstFixedBoxNumber;
    for (const Dip32Pin& pin : Dip32PinMap) {
        auto* box = new PickComboBox(this);
        box->setAccessibleName(QStringLiteral("Pin %1").arg(pin.Pin));
        box->setGeometry(layout::ToPixels(layout::PinBox(pin.Side, pin.Row)));
        box->setEnabled(false);
        switch (pin.Role) {
        case PinRole::AddressPin:
            box->setObjectName(IndexedName("Combo2", pin.Slot));
            AddLineEntries(*box, AddressLineLimit, AddressLineText);
            addressBoxes_[std::size_t(pin.Slot)] = box;
            break;
        case PinRole::DataPin:
            box->setObjectName(IndexedName("Combo3", pin.Slot));
            AddLineEntries(*box, DataLineLimit, DataLineText);
            dataBoxes_[std::size_t(pin.Slot)] = box;
            break;
        case PinRole::FixedPin:
            box->setObjectName(QStringLiteral("Combo%1").arg(fixedBoxNumber++));
            box->SetText(ToQString(pin.FixedText));
            break;
        }
    }
}

void Form1::MakeContextMenu()
{
    contextMenu_ = new QMenu(this);
    loadWiringItem_ = contextMenu_->addAction(QStringLiteral("Load wiring\u2026"));
    loadWiringItem_->setObjectName(QStringLiteral("LoadWiring"));
    saveWiringItem_ = contextMenu_->addAction(QStringLiteral("Save wiring\u2026"));
    saveWiringItem_->setObjectName(QStringLiteral("SaveWiring"));
    // No chip is set up at start; each opening of the menu sets them anew.
    loadWiringItem_->setEnabled(false);
    saveWiringItem_->setEnabled(false);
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
        for (const QString& text : box == chipBox_ ? chipTexts : pinTexts)
            texts.push_back({text, TextFieldWidth(*box)});
    for (const QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!label->text().isEmpty())
            texts.push_back({label->text(), TextFieldWidth(*label)});
    for (const QString& status : {LoadingStatus, SavingStatus, PickChipStatus, NoChipStatus})
        texts.push_back({status, TextFieldWidth(*statusLabel_)});
    for (const QPushButton* button : {openButton_, saveButton_})
        texts.push_back({button->text(), TextFieldWidth(*button)});
    return texts;
}

} // namespace romwire
