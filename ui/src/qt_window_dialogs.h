// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window_dialogs.h"

class QWidget;

namespace romwire {

// The window's dialogs as Qt's file dialogs and message box, modal over
// `parent`.
class QtWindowDialogs : public WindowDialogs {
public:
    explicit QtWindowDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<QString> ChooseFileToOpen(const QString& initialDirectory, const QString& filter) override;
    std::optional<QString> ChooseFileToSave(const QString& proposedName, const QString& filter,
                                            const SaveRefusal& refuse) override;
    void ShowMessage(const QString& title, const QString& text) override;

private:
    QWidget* parent_;
};

} // namespace romwire
