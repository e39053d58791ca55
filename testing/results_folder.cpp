#include "testing/results_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace voltaris {
namespace {

const char kFolderKey[] = "Results/Folder";

}  // namespace

QString StoredResultsFolder(const QString& settingsFile) {
    if (settingsFile.isEmpty()) return {};
    return QSettings(settingsFile, QSettings::IniFormat).value(QLatin1String(kFolderKey)).toString();
}

bool StoreResultsFolder(const QString& settingsFile, const QString& folder, QString& error) {
    if (settingsFile.isEmpty()) {
        error = QStringLiteral("this run has no settings file");
        return false;
    }
    if (!QDir().mkpath(QFileInfo(settingsFile).absolutePath())) {
        error = QStringLiteral("its folder cannot be made");
        return false;
    }
    QSettings::Status status = QSettings::NoError;
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue(QLatin1String(kFolderKey), folder);
        settings.sync();
        status = settings.status();
    }
    // What counts is what reads back, as with the zoom.
    if (StoredResultsFolder(settingsFile) == folder) return true;
    error = status == QSettings::AccessError ? QStringLiteral("it cannot be written")
                                             : QStringLiteral("it is not a settings file");
    return false;
}

QString ResultsFolderProblem(const QString& folder) {
    if (folder.trimmed().isEmpty()) return QStringLiteral("no folder was given");
    const QFileInfo info(folder);
    if (!info.exists()) return QStringLiteral("it does not exist");
    if (!info.isDir()) return QStringLiteral("it is not a folder");
    return {};
}

std::string ResultsFolderPath(const QString& folder) {
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path.toStdString();
}

}  // namespace voltaris
