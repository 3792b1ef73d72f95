// SPDX-License-Identifier: GPL-3.0-or-later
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

void ShowMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

// The save dialog, which answers a refused name before Qt asks whether to
// replace the file.
class SaveDialog : public QFileDialog {
public:
    SaveDialog(QWidget* parent, const QString& proposedName, const QString& filter, const SaveRefusal& refuse)
        : QFileDialog(parent, QString(), proposedName, filter), refuse_(refuse)
    {
        setAcceptMode(QFileDialog::AcceptSave);
        // A native dialog asks its own replace question before accept() runs.
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (refuse_ && !files.isEmpty())
            if (const std::optional<Refusal> refusal = refuse_(files.front())) {
                ShowMessageBox(this, refusal->Title, refusal->Text);
                return;
            }
        QFileDialog::accept();
    }

private:
    const SaveRefusal& refuse_;
};
} // namespace

std::optional<QString> QtWindowDialogs::ChooseFileToOpen(const QString& initialDirectory, const QString& filter)
{
    return Chosen(QFileDialog::getOpenFileName(parent_, QString(), initialDirectory, filter));
}

std::optional<QString> QtWindowDialogs::ChooseFileToSave(const QString& proposedName, const QString& filter,
                                                         const SaveRefusal& refuse)
{
    // A bare name as the "directory" proposes that name in the current folder.
    SaveDialog dialog(parent_, proposedName, filter, refuse);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Chosen(dialog.selectedFiles().value(0));
}

void QtWindowDialogs::ShowMessage(const QString& title, const QString& text) { ShowMessageBox(parent_, title, text); }

} // namespace romwire
