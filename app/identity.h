#pragma once
// Who the program is to the desktop, and the folders it reads and writes.

#include <string>

namespace voltaris {

// The name the desktop shows; the user's data folder is named after it.
inline constexpr const char* kApplicationName = "Voltaris";

// The desktop entry's name without ".desktop", also the icons' and the
// metainfo's; set by the build.
const char* DesktopId();

// The version the build was made from.
const char* ProgramVersion();

// Name and version of the application, set before anything asks where the
// user's data folder is. Needs no display.
void SetApplicationIdentity();

// The desktop entry's name and the window icon, drawn from the compiled-in
// drawing; needs the GUI application.
void SetDesktopIdentity();

// The folder of the running executable, links resolved.
std::string ProgramFolder();

// The folder the program writes to, decided once at start-up: the
// program's folder when it takes files, else the user's data folder
// ($XDG_DATA_HOME/Voltaris), made if missing.
std::string DecideDataFolder(const std::string& programFolder);

}  // namespace voltaris
