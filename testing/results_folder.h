#pragma once
// Where the applicants' results files go: a folder the Test Master chose
// (a local one, or a share every seat of a training room mounts),
// remembered in the program's settings file; without one, the data folder.

#include <QString>

#include <string>

namespace voltaris {

// The folder remembered in `settingsFile`; empty when none is.
QString StoredResultsFolder(const QString& settingsFile);
// Remembers `folder`; false, with the reason, when it could not be written.
bool StoreResultsFolder(const QString& settingsFile, const QString& folder, QString& error);
// Why `folder` cannot take the results ("it does not exist", "it is not a
// folder"); empty when it can be chosen.
QString ResultsFolderProblem(const QString& folder);
// The folder as the program keeps it: absolute, clean, one "/" at the end.
std::string ResultsFolderPath(const QString& folder);

}  // namespace voltaris
