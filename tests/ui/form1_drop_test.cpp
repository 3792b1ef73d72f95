// SPDX-License-Identifier: GPL-3.0-or-later
// A file dropped on the window opens as if it had been chosen in the open
// dialog; a drag of anything but one local file is refused.

#include "user_actions.h"
#include "window_fixture.h"

#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace romwire::test {
namespace {

using DropTest = WindowTest;

// Drags `data` over the middle of `control` and drops it there, as the
// window system reports a drag from another program; tells whether the
// window took the drop.
bool DropOn(QWidget& control, const QMimeData& data)
{
    QWindow* window = control.window()->windowHandle();
    const QPoint at = window->mapFromGlobal(control.mapToGlobal(control.rect().center()));
    const QPlatformDragQtResponse drag =
        QWindowSystemInterface::handleDrag(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    if (!drag.isAccepted()) {
        QWindowSystemInterface::handleDrag(window, nullptr, at, Qt::IgnoreAction, Qt::NoButton, Qt::NoModifier);
        return false;
    }
    return QWindowSystemInterface::handleDrop(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier)
        .isAccepted();
}

std::unique_ptr<QMimeData> Files(const std::vector<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(QList<QUrl>(urls.begin(), urls.end()));
    return data;
}

TEST_F(DropTest, ADroppedFileOpensAsIfChosenInTheOpenDialog)
{
    const auto image = WriteImage("prg.bin", 131072);
    const QUrl url = QUrl::fromLocalFile(ToQString(image));
    const std::vector<std::string> start = DescribeControls(*window);
    // No file, two files, a file that is not local.
    std::vector<std::unique_ptr<QMimeData>> refused;
    refused.push_back(std::make_unique<QMimeData>());
    refused.back()->setText(ToQString(image));
    refused.push_back(Files({url, QUrl::fromLocalFile(ToQString(folder / "chr.bin"))}));
    refused.push_back(Files({QUrl(QStringLiteral("https://example.org/prg.bin"))}));
    for (const auto& data : refused)
        EXPECT_FALSE(DropOn(AddressBox(3), *data));
    EXPECT_EQ(DescribeControls(*window), start);
    EXPECT_EQ(window->Session().ImageSize(), 0);

    log.clear();
    EXPECT_TRUE(DropOn(AddressBox(3), *Files({url})));

    EXPECT_TRUE(dialogs->OpenQuestions.empty());
    const std::vector<QString> expected = {"painted Loading", "progress 10", "progress 25", "progress 40",
                                           "progress 55",     "progress 70", "progress 85", "progress 100"};
    ExpectLogStartsWith(expected);
    EXPECT_EQ(window->Session().ImageSize(), 131072);
    const std::vector<std::string> dropped = DescribeControls(*window);
    const SessionState session = Snapshot(window->Session());
    // Choosing the same file in the open dialog now changes nothing more.
    Open(image);
    EXPECT_EQ(DescribeControls(*window), dropped);
    EXPECT_TRUE(Snapshot(window->Session()) == session);

    // Over an enabled box, the drop is the window's too.
    ChooseChip();
    PickWithMouse(AddressBox(5), 3);
    EXPECT_TRUE(DropOn(AddressBox(5), *Files({url})));
    EXPECT_EQ(AddressBox(5).Text(), "A3");
    EXPECT_EQ(RemappedAddressColumn(window->Session(), 6), AddressColumn(window->Session(), 3))
        << "the load picks the shown line again";
}

} // namespace
} // namespace romwire::test
