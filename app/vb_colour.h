#pragma once
// Colours written &HBBGGRR: blue, green, red from the high byte down.

#include <QColor>

#include <cstdint>

#include "core/colours.h"

namespace voltaris {

inline QColor VbColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace voltaris
