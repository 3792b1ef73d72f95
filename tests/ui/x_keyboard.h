// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real key presses on the X server that the test runs on, made through its
// XTEST extension as a keyboard makes them: the server sends them to the
// window that has the input focus, or to the popup that grabbed the
// keyboard, and Qt reads them from its connection like any other input.

#include <QObject>

struct _XDisplay;

namespace romwire::test {

class XKeyboard : public QObject {
public:
    // Connects to the X server of $DISPLAY; throws std::runtime_error
    // without one or without XTEST.
    XKeyboard();
    ~XKeyboard() override;
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // Presses and releases the key of the X keysym `name` ("Down",
    // "Page_Up", "F4", "Return", "a"), holding Alt when asked, and returns
    // once Qt has delivered the release to one of its windows.
    void Tap(const char* name, bool alt = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Send(unsigned long keysym, bool press);

    _XDisplay* display_ = nullptr;
    int releases_ = 0; // key releases that reached a window of the program
};

} // namespace romwire::test
