/*
 * Remembers the results folder under one key of an INI settings file, and vets and normalises a
 * folder the user picks. An empty settings file name reads as no folder and refuses a write with a
 * reason; a write goes through StoreSetting, which checks that the stored value reads back equal
 * to the folder.
 */
#include "testing/results_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "app/settings_file.h"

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
    return StoreSetting(
        settingsFile, QLatin1String(kFolderKey), folder,
        [&folder](const QVariant& stored) { return stored.toString() == folder; }, error);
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
    // cleanPath leaves a trailing slash only on the root, so one is added to every other folder;
    // FileExists joins folder and name with nothing between.
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path.toStdString();
}

}  // namespace voltaris
