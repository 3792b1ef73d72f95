// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a picture of the main window to the PNG file named on the command
// line, as the window shows itself on the X server it runs on (the
// screenshot script runs it under Xvfb). The window is shown after opening a
// blank 27C010 image, choosing its chip and picking a crossed wiring, so that
// every pin box has its text and some show a line other than their own.

#include "application_identity.h"
#include "form1.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

constexpr qint64 ImageSize27C010 = 131072;

// Answers the open dialog with one file and every other question with no.
class OneFileDialogs : public romwire::WindowDialogs {
public:
    explicit OneFileDialogs(QString path) : path_(std::move(path)) {}
    std::optional<QString> ChooseFileToOpen(const QString&, const QString&) override { return path_; }
    std::optional<QString> ChooseFileToSave(const QString&, const QString&, const romwire::SaveRefusal&) override
    {
        return std::nullopt;
    }
    void ShowMessage(const QString&, const QString&) override {}

private:
    QString path_;
};

bool WriteBlankImage(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(ImageSize27C010, '\xff')) == ImageSize27C010;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_screenshot OUTPUT.png\n");
        return 2;
    }
    romwire::ApplyApplicationIdentity();

    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("blank27C010.bin"));
    if (!folder.isValid() || !WriteBlankImage(image)) {
        std::fprintf(stderr, "window_screenshot: cannot write a test image in the temporary folder\n");
        return 1;
    }

    romwire::Form1 window(std::make_unique<OneFileDialogs>(image));
    window.show();
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    // Entries picked as the open list reports a pick: the chip, then pins 11
    // and 12 (A1, A0) and pins 13 and 14 (D0, D1) crossed, as on the board of
    // the README's worked example.
    const auto pick = [&window](const char* box, int position) {
        auto* found = window.findChild<QComboBox*>(QString::fromLatin1(box));
        found->setCurrentIndex(position);
        emit found->activated(position);
    };
    pick("Combo1", 0);
    pick("Combo2(10)", 0);
    pick("Combo2(11)", 1);
    pick("Combo3(0)", 1);
    pick("Combo3(1)", 0);

    const QDeadlineTimer deadline(5000);
    while (!window.windowHandle()->isExposed() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();

    const QPixmap picture = window.screen()->grabWindow(window.winId());
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "window_screenshot: cannot grab the window or save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
