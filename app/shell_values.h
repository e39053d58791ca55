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
    std::string AppFolder;            // ends in "/"
    std::int16_t TwipsPerPixelX = 15;
    TwipScale scale;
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
