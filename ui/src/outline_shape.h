// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace romwire {

// An outline drawn on the window: a solid line 1 pixel wide in the
// window-text colour along the inside of the widget's rectangle, or around
// the circle that fills it; transparent inside, and it takes no input.
class OutlineShape : public QWidget {
public:
    enum class Form { Rectangle, Circle };

    OutlineShape(Form form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form form_;
};

} // namespace romwire
