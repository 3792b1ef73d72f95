// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_accessibility.h"

#include "pick_combo_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

#include <mutex>

namespace romwire {

namespace {

// Gives Qt the accessible interfaces through which a screen reader reads and operates the window's
// controls. Once InstallWindowAccessibility has registered the factory, Qt hands it a class name
// and an object, and it picks the wrapper by that name. Each wrapper reads its control's text
// afresh for Value and leaves the other kinds, such as the name, to QAccessibleWidget.
class PickBoxAccessible : public QAccessibleWidget {
public:
    explicit PickBoxAccessible(PickComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Box().Text() : QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return QStringList{showMenuAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The action toggles: requested while the list is open, it closes it.
        if (Box().view()->isVisible())
            Box().hidePopup();
        else
            Box().showPopup();
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        return action == showMenuAction() ? QStringList{QStringLiteral("F4")} : QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The cast holds because the constructor accepts only a PickComboBox.
    PickComboBox& Box() const { return *static_cast<PickComboBox*>(widget()); }
};

class AnnouncedLabelAccessible : public QAccessibleWidget {
public:
    explicit AnnouncedLabelAccessible(AnnouncedLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? static_cast<QLabel*>(widget())->text() : QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* WindowAccessibleFactory(const QString& className, QObject* object)
{
    // The string must match the class's meta-object name, namespace included; renaming or moving
    // the class without changing it here would lose this interface.
    if (className == QLatin1String("romwire::PickComboBox"))
        return new PickBoxAccessible(static_cast<PickComboBox*>(object));
    if (className == QLatin1String("romwire::AnnouncedLabel"))
        return new AnnouncedLabelAccessible(static_cast<AnnouncedLabel*>(object));
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

void InstallWindowAccessibility()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(WindowAccessibleFactory); });
}

} // namespace romwire
