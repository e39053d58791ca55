/*
 * Parses, remembers and applies the zoom. StoredZoom and StoreZoom keep it under one key of an INI
 * settings file. ApplyZoom turns it into the toolkit's scale-factor environment variable.
 * RestartArguments builds the command line for a start at a new zoom.
 */
#include "shell/zoom.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

#include "app/settings_file.h"

namespace voltaris {
namespace {

const char kZoomKey[] = "View/Zoom";
const char kScaleVariable[] = "QT_SCALE_FACTOR";

bool IsStep(int percent) {
    return std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) != kZoomSteps.end();
}

}  // namespace

std::optional<int> ParseZoom(const QString& text) {
    QString digits = text.trimmed();
    if (digits.endsWith(QLatin1Char('%'))) digits = digits.chopped(1).trimmed();
    bool ok = false;
    const int percent = digits.toInt(&ok);
    if (!ok || !IsStep(percent)) return std::nullopt;
    return percent;
}

QString SettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/Voltaris.conf");
}

int StoredZoom(const QString& file) {
    const QSettings settings(file, QSettings::IniFormat);
    bool ok = false;
    const int percent = settings.value(QLatin1String(kZoomKey)).toInt(&ok);
    // A missing key gives ok false, and a stored 175 is not a step; both give 100.
    return ok && IsStep(percent) ? percent : 100;
}

bool StoreZoom(const QString& file, int percent, QString& error) {
    return StoreSetting(
        file, QLatin1String(kZoomKey), percent,
        [percent](const QVariant& stored) {
            bool ok = false;
            // The check passes only when the stored value converts to an int equal to percent.
            return stored.toInt(&ok) == percent && ok;
        },
        error);
}

QByteArray ApplyZoom(int percent) {
    const QByteArray desktop = qgetenv(kScaleVariable);
    bool ok = false;
    double factor = desktop.toDouble(&ok);
    if (!ok || factor <= 0) factor = 1.0;
    // A desktop factor of "1.5" at 125 per cent gives 1.875; an unreadable or non-positive one
    // counts as 1.
    factor *= percent / 100.0;
    // At 100 with no desktop factor, the variable is left unset.
    if (qFuzzyCompare(factor, 1.0) && desktop.isEmpty()) return desktop;
    qputenv(kScaleVariable, QByteArray::number(factor, 'g', 6));
    return desktop;
}

QStringList RestartArguments(const QStringList& arguments, int percent) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const QString name = a.startsWith(QLatin1String("--")) ? a.mid(2) : a.mid(1);
        // "-zoom 150" and "--zoom 150" are dropped together with their value, and "--zoom=150" as
        // one argument below, so only the appended option remains.
        if (a.startsWith(QLatin1Char('-')) && name == QLatin1String("zoom")) {
            ++i;  // and its value
            continue;
        }
        if (a.startsWith(QLatin1Char('-')) && name.startsWith(QLatin1String("zoom="))) continue;
        kept << a;
    }
    kept << QStringLiteral("--zoom") << QString::number(percent);
    return kept;
}

}  // namespace voltaris
