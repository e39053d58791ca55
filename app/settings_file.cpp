#include "app/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace voltaris {

bool StoreSetting(const QString& file, const QString& key, const QVariant& value,
                  const std::function<bool(const QVariant&)>& readsBack, QString& error) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        error = QStringLiteral("its folder cannot be made");
        return false;
    }
    QSettings::Status status = QSettings::NoError;
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        status = settings.status();
    }
    // A file of garbage reports a format error on the way, though the value
    // may have been written all the same: what counts is what reads back.
    if (readsBack(QSettings(file, QSettings::IniFormat).value(key))) return true;
    error = status == QSettings::AccessError ? QStringLiteral("it cannot be written")
                                             : QStringLiteral("it is not a settings file");
    return false;
}

}  // namespace voltaris
