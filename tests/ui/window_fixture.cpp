// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QPaintEvent>
#include <QTest>

#include "user_actions.h"

namespace romwire::test {

// Builds a shown window with scripted dialogs for each test and gives tests the means to drive and
// inspect it. Dialog calls, progress changes and paints of the status label all go into one log,
// so a test can check their order across the three sources. Open and SaveTo queue an answer and
// then click the real button. The free functions below turn the controls and the session's tables
// into plain values that can be compared before and after an action.
std::string AddressSlotFunction(const DatasheetChip& chip, int slot)
{
    return std::string(chip.Pins[std::size_t(AddressSlotPins[std::size_t(slot)])]);
}

int SlotOfAddressLine(int line)
{
    // Appended, not prepended: GCC 12 gives a false -Wrestrict alarm for "A" + text.
    std::string text(1, 'A');
    text += std::to_string(line);
    for (int slot = 0; slot < 20; ++slot)
        if (AddressSlotFunction(Datasheet("27C080"), slot) == text)
            return slot;
    throw std::logic_error("no slot carries " + text);
}

namespace {

// Records the status label's text each time it is painted with one.
class PaintRecorder : public QObject {
public:
    // Keeps references to both arguments, so the label and the log must outlive the recorder.
    PaintRecorder(QLabel& label, std::vector<QString>& log) : label_(label), log_(log)
    {
        label_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &label_ && event->type() == QEvent::Paint && !label_.text().isEmpty())
            log_.push_back(QStringLiteral("painted ") + label_.text());
        // False passes the event on, so the label still paints itself; the entry is logged just
        // before that.
        return false;
    }

private:
    QLabel& label_;
    std::vector<QString>& log_;
};

// Throws rather than returning null, which lets the accessors below hand out references. A control
// of that name but another type counts as missing too.
template <typename T>
T& Find(const Form1& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("the window has no control " + name.toStdString());
    return *found;
}

} // namespace

WindowTest::WindowTest()
{
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The raw pointer is taken before ownership moves into the window, and is valid only while the
    // window keeps the dialogs.
    dialogs = scripted.get();
    dialogs->Log = &log;
    window = std::make_unique<Form1>(std::move(scripted));
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Connected after the window is up, so changes made while it was being built are not logged.
    // With the window as context, the connection ends when the window does.
    QObject::connect(&ProgressBar(), &QProgressBar::valueChanged, window.get(),
                     [this](int value) { log.push_back(QStringLiteral("progress %1").arg(value)); });
    paintRecorder_ = std::make_unique<PaintRecorder>(StatusLabel(), log);
}

WindowTest::~WindowTest()
{
    // The recorder refers to a label inside the window, so it has to go first.
    paintRecorder_.reset();
    window.reset();
}

PickComboBox& WindowTest::Box(const QString& name) const { return Find<PickComboBox>(*window, name); }

// Slot 4, for example, is the control named "Combo2(4)".
PickComboBox& WindowTest::AddressBox(int slot) const { return Box(QStringLiteral("Combo2(%1)").arg(slot)); }

PickComboBox& WindowTest::DataBox(int slot) const { return Box(QStringLiteral("Combo3(%1)").arg(slot)); }

QPushButton& WindowTest::OpenButton() const { return Find<QPushButton>(*window, QStringLiteral("Command1")); }

QPushButton& WindowTest::SaveButton() const { return Find<QPushButton>(*window, QStringLiteral("Command2")); }

QLabel& WindowTest::StatusLabel() const { return Find<QLabel>(*window, QStringLiteral("Label3")); }

QProgressBar& WindowTest::ProgressBar() const { return Find<QProgressBar>(*window, QStringLiteral("ProgressBar1")); }

std::filesystem::path WindowTest::WriteImage(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const std::filesystem::path path = folder / name;
    WriteFile(path, bytes);
    return path;
}

// Fills the image from the seed, so a test can name its contents by size and seed.
std::filesystem::path WindowTest::WriteImage(const std::string& name, std::size_t size, std::uint32_t seed) const
{
    return WriteImage(name, RandomBytes(size, seed));
}

void WindowTest::Open(const std::filesystem::path& path)
{
    // Queued before the click, because the window asks for the file while it handles the click; an
    // answer added later would come too late.
    dialogs->OpenAnswers.push_back(ToQString(path));
    ClickButton(OpenButton());
}

void WindowTest::ChooseChip() { PickWithMouse(ChipBox(), 0); }

void WindowTest::SaveTo(const std::filesystem::path& path)
{
    dialogs->SaveAnswers.push_back(ToQString(path));
    ClickButton(SaveButton());
}

QString ToQString(const std::filesystem::path& path) { return QFile::decodeName(path.string().c_str()); }

// Gives one line per named control, such as: Label3 at 8,16 100x20 enabled "text". Comparing two
// lists shows any change in position, state or contents.
std::vector<std::string> DescribeControls(const Form1& window)
{
    std::vector<std::string> lines;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // findChildren also returns nested widgets, such as the text field inside a combo box;
        // only direct children of the window are described.
        if (widget->objectName().isEmpty() || widget->parentWidget() != &window)
            continue;
        std::string line = widget->objectName().toStdString();
        const QRect r = widget->geometry();
        line += " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width())
              + "x" + std::to_string(r.height()) + (widget->isEnabled() ? " enabled" : " disabled");
        if (const auto* box = qobject_cast<const PickComboBox*>(widget)) {
            line += " shows \"" + box->Text().toStdString() + "\" holds";
            for (const std::string& entry : Entries(*box))
                line += " " + entry;
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            line += " \"" + label->text().toStdString() + "\"";
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            line += " \"" + button->text().toStdString() + "\"";
        } else if (const auto* bar = qobject_cast<const QProgressBar*>(widget)) {
            line += " value " + std::to_string(bar->value());
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Entries(const PickComboBox& box)
{
    std::vector<std::string> entries;
    for (int k = 0; k < box.count(); ++k)
        entries.push_back(box.itemText(k).toStdString());
    return entries;
}

// Kind 'A' and count 3 give "A0", "A1", "A2".
std::vector<std::string> LineTexts(char kind, int count)
{
    std::vector<std::string> texts;
    for (int line = 0; line < count; ++line) {
        std::string text(1, kind);
        text += std::to_string(line);
        texts.push_back(text);
    }
    return texts;
}

// Copies the session's sizes, bytes and tables by value, so the result stays as it was when the
// session changes later. Cells are appended bit by bit, the plain column before the remapped one,
// so equal positions in two snapshots of equally large images mean the same cell.
SessionState Snapshot(const RemapSession& session)
{
    SessionState state;
    state.ImageSize = session.ImageSize();
    // Bytes are numbered from 1 up to and including the size, unlike addresses, which start at 0.
    for (std::int32_t p = 1; p <= session.ImageSize(); ++p)
        state.ImageBytes.push_back(session.ImageBytes(p));
    for (std::int32_t p = 1; p <= session.OutputSize(); ++p)
        state.OutputBytes.push_back(session.OutputBytes(p));
    // Without an image the columns have no rows, so both cell lists stay empty.
    if (session.ImageSize() == 0)
        return state;
    for (int bit = 0; bit < AddressLineLimit; ++bit) {
        for (std::int16_t cell : AddressColumn(session, bit))
            state.AddressCells.push_back(cell);
        for (std::int16_t cell : RemappedAddressColumn(session, bit))
            state.AddressCells.push_back(cell);
    }
    for (int bit = 0; bit < DataLineLimit; ++bit) {
        for (std::int16_t cell : DataColumn(session, bit))
            state.DataCells.push_back(cell);
        for (std::int16_t cell : RemappedDataColumn(session, bit))
            state.DataCells.push_back(cell);
    }
    return state;
}

// One cell per address, from 0 to ImageSize - 1.
std::vector<std::int16_t> AddressColumn(const RemapSession& session, int bit)
{
    std::vector<std::int16_t> column;
    for (std::int32_t a = 0; a < session.ImageSize(); ++a)
        column.push_back(session.AddressBits(bit, a));
    return column;
}

std::vector<std::int16_t> RemappedAddressColumn(const RemapSession& session, int bit)
{
    std::vector<std::int16_t> column;
    for (std::int32_t a = 0; a < session.ImageSize(); ++a)
        column.push_back(session.RemappedAddressBits(bit, a));
    return column;
}

// Data cells are numbered like the image bytes, from 1, so element 0 of the column belongs to byte
// 1.
std::vector<std::int16_t> DataColumn(const RemapSession& session, int bit)
{
    std::vector<std::int16_t> column;
    for (std::int32_t p = 1; p <= session.ImageSize(); ++p)
        column.push_back(session.DataBits(bit, p));
    return column;
}

std::vector<std::int16_t> RemappedDataColumn(const RemapSession& session, int bit)
{
    std::vector<std::int16_t> column;
    for (std::int32_t p = 1; p <= session.ImageSize(); ++p)
        column.push_back(session.RemappedDataBits(bit, p));
    return column;
}

// Compares each remapped column with its plain one and stops at the first difference. Without an
// image the columns are empty and the answer is true, so a test should load one first for the
// result to mean anything.
bool WorkingTablesAreUnchanged(const RemapSession& session)
{
    for (int bit = 0; bit < AddressLineLimit; ++bit)
        if (RemappedAddressColumn(session, bit) != AddressColumn(session, bit))
            return false;
    for (int bit = 0; bit < DataLineLimit; ++bit)
        if (RemappedDataColumn(session, bit) != DataColumn(session, bit))
            return false;
    return true;
}

} // namespace romwire::test
