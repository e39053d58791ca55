#pragma once
// Values the main window owns for the whole run.

#include <cstdint>
#include <string>

namespace voltaris {

struct ShellValues {
    std::string AppFolder;            // ends in "/"
    std::int16_t TwipsPerPixelX = 15;
    float ScreenTwipsPerPixelX = 15;
    float ScreenTwipsPerPixelY = 15;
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

}  // namespace voltaris
