#pragma once
// Values the main window owns for the whole run.

#include <cstdint>
#include <string>

namespace voltaris {

// Twips to screen pixels and back, per axis. The layout is kept in twips
// and converted only at the window's edge.
struct TwipScale {
    float ScreenTwipsPerPixelX = 15;
    float ScreenTwipsPerPixelY = 15;

    int PxX(double twips) const { return Round(twips / ScreenTwipsPerPixelX); }
    int PxY(double twips) const { return Round(twips / ScreenTwipsPerPixelY); }
    double TwX(double pixels) const { return pixels * ScreenTwipsPerPixelX; }
    double TwY(double pixels) const { return pixels * ScreenTwipsPerPixelY; }

    // Halves round up, as the toolkit rounds pixel positions.
    static int Round(double v) {
        if (v >= 0.0) return static_cast<int>(v + 0.5);
        const int below = static_cast<int>(v - 1);
        return static_cast<int>(v - below + 0.5) + below;
    }
};

struct ShellValues {
    std::string AppFolder;            // the program's folder, ends in "/"
    std::string DataFolder;           // where the program writes, ends in "/"
    // Where the results files go, ends in "/": the Test Master's choice
    // (a training room's share), else the data folder.
    std::string ResultsFolder;
    std::int16_t TwipsPerPixelX = 15;
    TwipScale scale;
    int Zoom = 100;                   // per cent, the zoom this run is drawn at
    int ZoomChosen = 100;             // the one chosen for the next start
    std::string SettingsFile;         // where the zoom is remembered; empty: nowhere
    // The width the child windows are laid out for when the main window
    // opened narrower, to fit the screen; 0 when it opened at its own.
    int LayoutWidthTw = 0;
};

// Which windows exist; the logic tests these before touching a window.
struct Presence {
    bool ESOpen = false;
    bool HSOpen = false;
    bool ShifterShown = false;
    bool PBStationShown = false;
    bool MeterOpen = false;
    bool ShortcutsShown = false;
};

// The program's folder with exactly one trailing separator.
std::string FolderWithSeparator(std::string folder);

// Whether a file can be created in `folder` and removed again. A folder
// that is read-only, missing, full or not a folder takes none.
bool FolderTakesFiles(const std::string& folder);

// The folder the program writes to, with one trailing separator: its own
// when that takes files (a copy run where it was built or unpacked), else
// `userDataFolder`, made first if missing (an install under /usr or /opt).
// When neither takes files, or no user folder is known, the program's
// folder: the writes then fail where the user is told.
std::string ChooseDataFolder(const std::string& appFolder, const std::string& userDataFolder);

// The data folder as a message names it: "the program's folder", or the
// folder "…" when the writes go elsewhere.
std::string DataFolderWords(const ShellValues& shell);
// The same for `folder` (the results folder).
std::string FolderWords(const ShellValues& shell, const std::string& folder);

}  // namespace voltaris
