// SPDX-License-Identifier: GPL-3.0-or-later
#include "outline_shape.h"

#include <QPainter>

namespace romwire {

OutlineShape::OutlineShape(Form form, QWidget* parent) : QWidget(parent), form_(form)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen of 1 pixel on the last pixel row and column keeps the line inside.
    const QRect outline = rect().adjusted(0, 0, -1, -1);
    if (form_ == Form::Rectangle)
        painter.drawRect(outline);
    else
        painter.drawEllipse(outline);
}

} // namespace romwire
