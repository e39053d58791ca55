#include "app/identity.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/shell_values.h"

namespace voltaris {

const char* ProgramVersion() { return VOLTARIS_VERSION; }

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion()));
}

std::string ProgramFolder() { return QCoreApplication::applicationDirPath().toStdString(); }

std::string DecideDataFolder(const std::string& programFolder) {
    return ChooseDataFolder(programFolder,
                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

}  // namespace voltaris
