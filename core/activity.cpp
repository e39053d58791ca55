#include "core/activity.h"

#include "core/status_texts.h"

namespace voltaris {

std::array<Segment, kPathSegmentCount> CurrentPath(const PathRows& r, bool buttonHeld) {
    // Released, the rung stops short of the open button on both sides.
    const int feedEnd = buttonHeld ? 780 : 525;
    const int returnStart = buttonHeld ? 1125 : 1365;
    // clang-format off
    return {{
        { 150,  150,  150,  600},        //  1 wire 2, left rail
        { 150,  600,  690,  600},        //  2 wire 2, to FU1
        { 960,  600, 2340,  600},        //  3 wire 3
        {2340,  600, 2340, 1110},        //  4 wire 3
        {2340, 1110, 1740, 1110},        //  5 wire 3, to PB1
        {1395, 1110,  150, 1110},        //  6 wire 4
        { 150, r.y1, feedEnd, r.y1},     //  7 4A and 4A1 (4C and 4C1)
        {returnStart, r.y1, 1740, r.y1}, //  8 5A and 5 (7A and 7)
        { 525, r.y1,  525, r.y2},        //  9 4A2 (4C2)
        { 525, r.y2,  885, r.y2},        // 10 4A2 (4C2), to the seal-in
        {1020, r.y2, 1365, r.y2},        // 11 5B (7B)
        {1365, r.y2, 1365, r.y1},        // 12 5B (7B)
        {1860, r.y1, 2235, r.y1},        // 13 6 (8), to the relay coil
        {2520, r.y1, 2880, r.y1},        // 14 1A (1C)
        { 150, 1110,  150, r.y3},        // 15 left bus
        { 150, r.y3,  690, r.y3},        // 16 4E (4F), to the fuse
        { 960, r.y3, 1380, r.y3},        // 17 9 (11)
        {1515, r.y3, 1980, r.y3},        // 18 10 (12), to the solenoid
        {2520, r.y3, 2880, r.y3},        // 19 1E (1F)
        {2880, r.y3, 2880,  150},        // 20 common rail
    }};
    // clang-format on
}

namespace {

std::vector<Segment> Path(const PathRows& rows, bool held) {
    const auto path = CurrentPath(rows, held);
    return {path.begin(), path.end()};
}

}  // namespace

ActivityView CircuitActivity(const CircuitState& s) {
    constexpr std::array<std::uint32_t, 4> kAllWhite{kWhite, kWhite, kWhite, kWhite};
    if (!s.FaultCode.empty()) return {"Fault in Circuit", kLightGrey, kAllWhite, {}, 1, HydraulicPicture::Stop};
    // Only one state shows; In is looked at first, Stop before Out.
    if (s.ActivityIn)
        return {"Circuit In", kLightGreen, {kLightGreen, kWhite, kLightGreen, kWhite},
                Path(kInRows, s.PB2Held), 2, HydraulicPicture::In};
    if (s.ActivityStopped) return {"Circuit Stopped", kLightGrey, kAllWhite, {}, 2, HydraulicPicture::Stop};
    if (s.ActivityOut)
        return {"Circuit Out", kLightGreen, {kWhite, kLightGreen, kWhite, kLightGreen},
                Path(kOutRows, s.PB3Held), 2, HydraulicPicture::Out};
    return {kCircuitReady, kLightGrey, kAllWhite, {}, 1, HydraulicPicture::Stop};
}

}  // namespace voltaris
