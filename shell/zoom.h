#pragma once
// The zoom: the whole program drawn larger through the toolkit's
// device-independent scaling, chosen before the application starts. Every
// place and size stays in the same logical pixels (15 twips each at the
// desktop's 96 dpi), so the twip tables, the shifter's steps and the zone
// map stay as they are; the screen shows each pixel larger, and the
// pictures are rendered for its pixel ratio.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace voltaris {

inline constexpr std::array<int, 4> kZoomSteps{100, 125, 150, 200};

// "150", "150%" or "150 %": 150; nullopt for anything that is not one of the steps.
std::optional<int> ParseZoom(const QString& text);

// The user's settings file, where the zoom chosen is remembered.
QString SettingsFile();

// The zoom remembered in `file`; 100 when none is, or not one of the steps.
int StoredZoom(const QString& file);
// Remembers `percent` in `file`; false, with the reason, when it could not be written.
bool StoreZoom(const QString& file, int percent, QString& error);

// Before the application object is made: sets the toolkit's scale factor
// for `percent`, on top of any factor the desktop set. Gives the factor
// the desktop had set (empty when none), for a program started from here.
QByteArray ApplyZoom(int percent);

// The arguments of the program started again at `percent`: the same
// arguments (without the program's name), any zoom option replaced.
QStringList RestartArguments(const QStringList& arguments, int percent);

}  // namespace voltaris
