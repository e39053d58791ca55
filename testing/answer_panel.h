#pragma once
// The answer list at the bottom of the main window: where each of the 26
// options stands, in twips within picList. Option i names fault number
// i + 1 of the fault catalogue, whose answer caption it carries.

#include <array>

namespace voltaris {

struct AnswerPlace {
    int left, top, width;  // twips; every option is 255 high
};

inline constexpr int kAnswerOptionHeight = 255;

// clang-format off
inline constexpr std::array<AnswerPlace, 26> kAnswerPlaces{{
    {   0,   60, 2175}, {   0,  300, 2175}, {   0,  540, 2175}, {   0,  780, 2175}, {   0, 1020, 2175},
    {   0, 1260, 2175}, {2280,  300, 1815}, {2280,  540, 1815}, {2280,  780, 1815}, {2280, 1020, 1815},
    {2280, 1260, 1815}, {4560,  300, 1815}, {4560,  540, 2175}, {4560,  780, 2150}, {4560, 1020, 2150},
    {4560, 1260, 2150}, {6900,  300, 2150}, {6900,  540, 2150}, {6900,  780, 2150}, {6900, 1020, 2150},
    {6900, 1260, 2150}, {9240,  300, 2150}, {9240,  540, 2150}, {9240,  780, 2150}, {9240, 1020, 2150},
    {9240, 1260, 2150},
}};
// clang-format on

}  // namespace voltaris
