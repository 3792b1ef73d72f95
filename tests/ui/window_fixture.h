// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A shown, active main window whose dialogs the test answers, a temporary
// folder for image files, and ways to read what the window and its session
// hold.

#include "datasheet.h"
#include "form1.h"
#include "pick_combo_box.h"
#include "scripted_dialogs.h"
#include "test_files.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Lets test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace romwire::test {

// The datasheet's text for the pin of address slot `slot` on `chip`:
// "A12", or a function such as "VPP".
std::string AddressSlotFunction(const DatasheetChip& chip, int slot);

// The address slot whose pin carries address line `line` on the 27C080,
// which has all twenty.
int SlotOfAddressLine(int line);

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    PickComboBox& Box(const QString& name) const;
    PickComboBox& ChipBox() const { return Box(QStringLiteral("Combo1")); }
    PickComboBox& AddressBox(int slot) const;
    PickComboBox& DataBox(int slot) const;
    QPushButton& OpenButton() const;
    QPushButton& SaveButton() const;
    QLabel& StatusLabel() const;
    QProgressBar& ProgressBar() const;

    // Writes `bytes`, or `size` bytes made from `seed`, to a file in the
    // temporary folder and gives its path.
    std::filesystem::path WriteImage(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::filesystem::path WriteImage(const std::string& name, std::size_t size, std::uint32_t seed = 1) const;

    // Clicks "Open" and chooses `path` in the dialog.
    void Open(const std::filesystem::path& path);
    // Picks the one entry of the target-chip box with the mouse.
    void ChooseChip();
    // Clicks "Save" and confirms `path` in the dialog.
    void SaveTo(const std::filesystem::path& path);

    // The log begins with `expected`; what follows it is not looked at.
    void ExpectLogStartsWith(const std::vector<QString>& expected) const
    {
        ASSERT_GE(log.size(), expected.size()) << "the log is shorter than expected";
        EXPECT_EQ(std::vector<QString>(log.begin(), log.begin() + std::ptrdiff_t(expected.size())), expected);
    }

    TempFolder folder;
    // The dialogs' questions and messages, the progress bar's values
    // ("progress 10") and what the status label painted ("painted Loading"),
    // in the order they happened.
    std::vector<QString> log;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<Form1> window;

private:
    std::unique_ptr<QObject> paintRecorder_;
};

QString ToQString(const std::filesystem::path& path);

// Names the tests of a chip by its part number: "Chip27C010".
inline std::string ChipTestName(const ::testing::TestParamInfo<DatasheetChip>& info)
{
    return "Chip" + std::string(info.param.Part);
}

// One line per control of the window: name, geometry, enabled state, text
// and entries, so that two states compare as lists.
std::vector<std::string> DescribeControls(const Form1& window);

// The list's entries in order.
std::vector<std::string> Entries(const PickComboBox& box);

// "A0".."A<count - 1>" or "D0".."D<count - 1>".
std::vector<std::string> LineTexts(char kind, int count);

// Everything of the session that a window action could change.
struct SessionState {
    std::int32_t ImageSize = 0;
    std::vector<std::uint8_t> ImageBytes;
    std::vector<std::uint8_t> OutputBytes;
    std::vector<std::int16_t> AddressCells; // fixed, then working copy
    std::vector<std::int16_t> DataCells;
    friend bool operator==(const SessionState&, const SessionState&) = default;
};
SessionState Snapshot(const RemapSession& session);

// One column of a table over all its rows.
std::vector<std::int16_t> AddressColumn(const RemapSession& session, int bit);
std::vector<std::int16_t> RemappedAddressColumn(const RemapSession& session, int bit);
std::vector<std::int16_t> DataColumn(const RemapSession& session, int bit);
std::vector<std::int16_t> RemappedDataColumn(const RemapSession& session, int bit);

// Whether every working-copy cell equals its fixed cell: the chip's own wiring.
bool WorkingTablesAreUnchanged(const RemapSession& session);

} // namespace romwire::test
