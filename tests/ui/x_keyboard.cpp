// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_keyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWindow>

#include <stdexcept>
#include <string>

namespace romwire::test {

// Runs for events of every object, since the filter sits on the application. The QWindow test
// keeps a release that Qt passes on to a widget from being counted again, which would end the wait
// in Tap too early.
bool XKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    // Each key reaches exactly one of the program's windows first.
    if (event->type() == QEvent::KeyRelease && qobject_cast<QWindow*>(watched))
        ++releases_;
    // False lets the event go on to its receiver; true would swallow the key.
    return false;
}

} // namespace romwire::test

// After everything that uses Qt: Xlib's macros (KeyRelease, None, Bool...)
// clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace romwire::test {

XKeyboard::XKeyboard()
{
    // A null name makes Xlib take the display from DISPLAY.
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw std::runtime_error("no X server to type on: DISPLAY is not set or cannot be opened");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        // The destructor does not run for a constructor that throws, so the connection is closed
        // here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTEST extension");
    }
    // Needs an existing application object, which must also outlive this one.
    QCoreApplication::instance()->installEventFilter(this);
}

XKeyboard::~XKeyboard()
{
    QCoreApplication::instance()->removeEventFilter(this);
    XCloseDisplay(display_);
}

void XKeyboard::Send(unsigned long keysym, bool press)
{
    // XTEST presses keys by key code, not by symbol, and no modifier is added here.
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0)
        throw std::runtime_error("the X server's keyboard has no key for keysym " + std::to_string(keysym));
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
}

void XKeyboard::Tap(const char* name, bool alt)
{
    const KeySym key = XStringToKeysym(name);
    if (key == NoSymbol)
        throw std::invalid_argument(std::string("no X keysym is called ") + name);
    // With Alt two releases are due: from 3 counted so far, the wait is for 5.
    const int awaited = releases_ + (alt ? 2 : 1);
    if (alt)
        Send(XK_Alt_L, true);
    Send(key, true);
    Send(key, false);
    if (alt)
        Send(XK_Alt_L, false);
    // Xlib buffers requests, and Qt reads from a connection of its own, so without the flush the
    // wait could begin before anything was sent.
    XFlush(display_);
    if (!QTest::qWaitFor([&] { return releases_ >= awaited; }, 5000))
        throw std::runtime_error(std::string("the program never received the key ") + name);
}

} // namespace romwire::test
