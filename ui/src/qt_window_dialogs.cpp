#include "qt_window_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace romwire {

namespace {
std::optional<QString> Chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
} // namespace

std::optional<QString> QtWindowDialogs::ChooseFileToOpen(const QString& initialDirectory, const QString& filter)
{
    return Chosen(QFileDialog::getOpenFileName(parent_, QString(), initialDirectory, filter));
}

std::optional<QString> QtWindowDialogs::ChooseFileToSave(const QString& proposedName, const QString& filter)
{
    // A bare name as the "directory" proposes that name in the current folder;
    // Qt asks before an existing file is replaced.
    return Chosen(QFileDialog::getSaveFileName(parent_, QString(), proposedName, filter));
}

void QtWindowDialogs::ShowMessage(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent_);
    box.exec();
}

} // namespace romwire
