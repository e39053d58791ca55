#include "app/identity.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>

#include "app/shell_values.h"

// The icon lives in a static library; pull it in explicitly.
static void InitDesktopResources() { Q_INIT_RESOURCE(desktop); }

namespace voltaris {

const char* ProgramVersion() { return VOLTARIS_VERSION; }
const char* DesktopId() { return VOLTARIS_APP_ID; }

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion()));
}

void SetDesktopIdentity() {
    InitDesktopResources();
    // Ties the windows to the installed desktop entry, whose icon and name the desktop shows.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopId()));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/voltaris.svg")));
}

std::string ProgramFolder() { return QCoreApplication::applicationDirPath().toStdString(); }

std::string DecideDataFolder(const std::string& programFolder) {
    return ChooseDataFolder(programFolder,
                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

}  // namespace voltaris
