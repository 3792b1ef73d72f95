// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_identity.h"

#include <QGuiApplication>

// Resources of a static library must be registered by hand, and from outside
// any namespace.
static void RegisterUiResources() { Q_INIT_RESOURCE(romwire_ui); }

namespace romwire {

QString ApplicationVersion() { return QStringLiteral(ROMWIRE_VERSION); }

QIcon ApplicationIcon()
{
    RegisterUiResources();
    QIcon icon;
    for (const int size : ApplicationIconSizes)
        icon.addFile(QStringLiteral(":/romwire/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

void ApplyApplicationIdentity()
{
    QGuiApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    QGuiApplication::setApplicationVersion(ApplicationVersion());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ApplicationName));
    QGuiApplication::setWindowIcon(ApplicationIcon());
}

} // namespace romwire
