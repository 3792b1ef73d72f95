// The program's entry: the main window and the event loop, nothing else.

#include "application_identity.h"
#include "form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    romwire::ApplyApplicationIdentity();
    romwire::Form1 window;
    window.show();
    return application.exec();
}
