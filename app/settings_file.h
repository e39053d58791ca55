#pragma once
// One value of the user's settings file (an INI file), written so that a
// caller knows whether it will be there at the next start.

#include <QString>
#include <QVariant>

#include <functional>

namespace voltaris {

// Writes `value` under `key`, making the file's folder first. True when
// what the file then gives under `key` passes `readsBack`; else false with
// the reason in `error` ("its folder cannot be made", "it cannot be
// written", "it is not a settings file").
bool StoreSetting(const QString& file, const QString& key, const QVariant& value,
                  const std::function<bool(const QVariant&)>& readsBack, QString& error);

}  // namespace voltaris
