// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: --help and --version, then the main window and the
// event loop.

#include "application_identity.h"
#include "form1.h"
#include "licence_notice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// The window's own options. Qt's, such as -platform, are single-dash words,
// so single-dash words are read as long options, never as bundled letters.
void AddOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Remaps ROM images for 32-pin EPROMs on boards wired in another order, in a window."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addOption(
        {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Displays version information.")});
}

// Answers --help and --version before any window system is reached, so that
// they work without a display, and exits; returns for anything else.
void AnswerInformationOptions(int argc, char* argv[])
{
    const QCoreApplication commandLine(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(romwire::ApplicationName));
    QCoreApplication::setApplicationVersion(romwire::ApplicationVersion());
    QCommandLineParser parser;
    AddOptions(parser);
    // Qt's own options are still among the arguments here: they are told
    // from mistakes once the application has taken them out.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n%s\n", romwire::ApplicationName, qPrintable(romwire::ApplicationVersion()),
                    romwire::LicenceNotice);
        std::exit(EXIT_SUCCESS);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    AnswerInformationOptions(argc, argv);
    QApplication application(argc, argv);
    romwire::ApplyApplicationIdentity();
    // An option that is neither the window's nor Qt's is refused, in Qt's words.
    QCommandLineParser parser;
    AddOptions(parser);
    parser.process(application);
    romwire::Form1 window;
    window.show();
    return application.exec();
}
