/*
 * Checks how CircuitActivity turns a CircuitState into an ActivityView: the caption and its
 * background, the four cylinder colours, the drawn current path, the line width and the hydraulic
 * picture. A table-driven suite covers each combination of activity flags and fault codes in
 * kCases. Spot tests and a full comparison against kDiagram pin the coordinates of each path
 * segment for each direction and button state. kDiagram holds negative placeholders that each
 * PathCase replaces before the comparison. The last test checks CurrentPath directly, for the held
 * and the released button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "core/activity.h"

namespace voltaris {

// Readable segments in failures.
inline void PrintTo(const Segment& s, std::ostream* os) {
    *os << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", " << s.y2 << ")";
}

namespace {

// One row per expected view: in, stopped, out and fault are inputs copied into the record, and
// every field after fault is an expected output.
struct ActivityCase {
    const char* name;
    bool in, stopped, out;
    const char* fault;
    const char* text;
    std::uint32_t back;
    std::array<std::uint32_t, 4> cyl;
    // Expected path length: 20 segments while current flows, and 0 at rest, when stopped or under
    // a fault.
    int segments;
    int width;
    HydraulicPicture hydraulic;
};

// Short aliases keep the colour columns aligned. The rows show the precedence: In beats Stopped,
// Stopped beats Out, and any non-empty fault code wins over motion, drawing no path at width 1.
constexpr std::uint32_t G = kLightGreen, W = kWhite;

// clang-format off
const ActivityCase kCases[] = {
    {"Ready",           false, false, false, "",        "Circuit Ready",    kLightGrey,  {W, W, W, W},  0, 1, HydraulicPicture::Stop},
    {"In",              true,  false, false, "",        "Circuit In",       kLightGreen, {G, W, G, W}, 20, 2, HydraulicPicture::In},
    {"Out",             false, false, true,  "",        "Circuit Out",      kLightGreen, {W, G, W, G}, 20, 2, HydraulicPicture::Out},
    {"Stopped",         false, true,  false, "",        "Circuit Stopped",  kLightGrey,  {W, W, W, W},  0, 2, HydraulicPicture::Stop},
    {"InBeforeStopped", true,  true,  false, "",        "Circuit In",       kLightGreen, {G, W, G, W}, 20, 2, HydraulicPicture::In},
    {"StoppedBeforeOut",false, true,  true,  "",        "Circuit Stopped",  kLightGrey,  {W, W, W, W},  0, 2, HydraulicPicture::Stop},
    {"FaultAtRest",     false, false, false, "FU1",     "Fault in Circuit", kLightGrey,  {W, W, W, W},  0, 1, HydraulicPicture::Stop},
    {"FaultMovingIn",   true,  false, false, "R1.1.WS", "Fault in Circuit", kLightGrey,  {W, W, W, W},  0, 1, HydraulicPicture::Stop},
    {"FaultMovingOut",  false, false, true,  "Valve.Spool", "Fault in Circuit", kLightGrey, {W, W, W, W}, 0, 1, HydraulicPicture::Stop},
};
// clang-format on

class Activity : public ::testing::TestWithParam<ActivityCase> {};

// Both buttons are marked held so that a drawn path is always the held variant; only its length is
// checked here, and the coordinates are checked by the tests below.
TEST_P(Activity, ShowsOneState) {
    const ActivityCase& c = GetParam();
    CircuitState s;
    s.ActivityIn = c.in;
    s.ActivityStopped = c.stopped;
    s.ActivityOut = c.out;
    s.FaultCode = c.fault;
    s.PB2Held = s.PB3Held = true;
    const ActivityView v = CircuitActivity(s);
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(v.textBack, c.back);
    EXPECT_EQ(v.cylBack, c.cyl);
    // path.size() is unsigned, so it is cast to compare with the int column.
    EXPECT_EQ(static_cast<int>(v.path.size()), c.segments);
    EXPECT_EQ(v.drawWidth, c.width);
    EXPECT_EQ(v.hydraulic, c.hydraulic);
}

// The row name becomes the test name suffix, so each name in kCases must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Circuit, Activity, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Exact match anywhere in the path, with order ignored; it relies on Segment's equality operator.
bool Has(const std::vector<Segment>& path, Segment s) {
    return std::find(path.begin(), path.end(), s) != path.end();
}

// With PB2 held, segment 7 runs on to x=780 and segment 8 starts at 1125, so the current crosses
// the button on the 1710 row.
TEST(ActivityPath, InHeldRunsThroughTheButtonAndTheSealIn) {
    CircuitState s;
    s.ActivityIn = true;
    s.PB2Held = true;
    const auto path = CircuitActivity(s).path;
    EXPECT_TRUE(Has(path, {150, 1710, 780, 1710}));    // through PB2
    EXPECT_TRUE(Has(path, {1125, 1710, 1740, 1710}));
    EXPECT_TRUE(Has(path, {525, 2070, 885, 2070}));    // through R1.1
    EXPECT_TRUE(Has(path, {150, 3870, 690, 3870}));    // Sol A rung
    EXPECT_TRUE(Has(path, {2880, 3870, 2880, 150}));   // common rail
}

// Released, segment 7 stops at x=525 and segment 8 starts at 1365, so the path drops to the 2070
// row and rises again at 1365, through the seal-in branch instead of across the button.
TEST(ActivityPath, InReleasedStopsShortOfTheButton) {
    CircuitState s;
    s.ActivityIn = true;
    s.PB2Held = false;
    s.PB3Held = true;  // the other button's flag has no say on the In path
    const auto path = CircuitActivity(s).path;
    EXPECT_TRUE(Has(path, {150, 1710, 525, 1710}));
    EXPECT_TRUE(Has(path, {1365, 1710, 1740, 1710}));
    EXPECT_FALSE(Has(path, {150, 1710, 780, 1710}));
    EXPECT_TRUE(Has(path, {525, 1710, 525, 2070}));
    EXPECT_TRUE(Has(path, {1365, 2070, 1365, 1710}));
}

TEST(ActivityPath, OutUsesTheSecondAndFourthRungs) {
    CircuitState s;
    s.ActivityOut = true;
    s.PB3Held = false;
    const auto path = CircuitActivity(s).path;
    // PB3Held is false here, so the whole path must equal the released Out variant, segment for
    // segment and in order.
    const auto expected = CurrentPath(kOutRows, false);
    EXPECT_TRUE(std::equal(path.begin(), path.end(), expected.begin(), expected.end()));
    EXPECT_TRUE(Has(path, {150, 2865, 525, 2865}));
    EXPECT_TRUE(Has(path, {1515, 4485, 1980, 4485}));
    // Segment 15 runs from the bus at 1110 down to Y3, which is 4485 for Out against 3870 for In.
    EXPECT_TRUE(Has(path, {150, 1110, 150, 4485}));  // the left bus down to rung 4
}

// The path of the wiring diagram, typed from it: -1, -2 and -3 stand for
// the rows Y1, Y2 and Y3 of the direction; -7 and -8 for the ends of
// segments 7 and 8 that depend on the button.
// clang-format off
constexpr int kY1 = -1, kY2 = -2, kY3 = -3, kEnd7 = -7, kStart8 = -8;
// Twenty segments in drawing order. Segments 1 to 6 and the ends of 15 and 20 on the fixed rows
// are the same for every case, and only the placeholders vary.
constexpr Segment kDiagram[kPathSegmentCount] = {
    { 150,  150,  150,  600}, { 150,  600,  690,  600}, { 960,  600, 2340,  600}, {2340,  600, 2340, 1110},
    {2340, 1110, 1740, 1110}, {1395, 1110,  150, 1110}, { 150,  kY1, kEnd7, kY1}, {kStart8, kY1, 1740, kY1},
    { 525,  kY1,  525,  kY2}, { 525,  kY2,  885,  kY2}, {1020,  kY2, 1365,  kY2}, {1365,  kY2, 1365,  kY1},
    {1860,  kY1, 2235,  kY1}, {2520,  kY1, 2880,  kY1}, { 150, 1110,  150,  kY3}, { 150,  kY3,  690,  kY3},
    { 960,  kY3, 1380,  kY3}, {1515,  kY3, 1980,  kY3}, {2520,  kY3, 2880,  kY3}, {2880,  kY3, 2880,  150},
};
// clang-format on

struct PathCase {
    // y1, y2 and y3 are the row heights of the direction; end7 and start8 are the gap left by the
    // button, 780/1125 held and 525/1365 released.
    const char* name;
    bool in;      // else out
    bool held;
    int y1, y2, y3, end7, start8;
};

// clang-format off
const PathCase kPathCases[] = {
    {"InHeld",      true,  true,  1710, 2070, 3870,  780, 1125},
    {"InReleased",  true,  false, 1710, 2070, 3870,  525, 1365},
    {"OutHeld",     false, true,  2865, 3225, 4485,  780, 1125},
    {"OutReleased", false, false, 2865, 3225, 4485,  525, 1365},
};
// clang-format on

class ActivityPathDiagram : public ::testing::TestWithParam<PathCase> {};

TEST_P(ActivityPathDiagram, EverySegmentLiesWhereTheWiringDiagramHasIt) {
    const PathCase& c = GetParam();
    // Maps each placeholder to this case's number; any other coordinate passes through unchanged,
    // so a real coordinate must never equal one of the placeholder values.
    const auto value = [&c](int v) {
        switch (v) {
            case kY1: return c.y1;
            case kY2: return c.y2;
            case kY3: return c.y3;
            case kEnd7: return c.end7;
            case kStart8: return c.start8;
            default: return v;
        }
    };
    CircuitState s;
    s.ActivityIn = c.in;
    // Exactly one direction is active.
    s.ActivityOut = !c.in;
    (c.in ? s.PB2Held : s.PB3Held) = c.held;
    (c.in ? s.PB3Held : s.PB2Held) = !c.held;  // the other button's flag has no say
    const auto path = CircuitActivity(s).path;
    // This is an assertion and not an expectation, so a path of the wrong length stops the test
    // before the loop indexes past its end.
    ASSERT_EQ(static_cast<int>(path.size()), kPathSegmentCount);
    for (int i = 0; i < kPathSegmentCount; ++i) {
        const Segment& d = kDiagram[i];
        const Segment expected{value(d.x1), value(d.y1), value(d.x2), value(d.y2)};
        // The message numbers segments from 1, as the diagram does.
        EXPECT_EQ(path[static_cast<std::size_t>(i)], expected) << "segment " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, ActivityPathDiagram, ::testing::ValuesIn(kPathCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Only the button gap should depend on the held flag; everything else must be identical between
// the two In variants.
TEST(ActivityPath, HeldAndReleasedDifferOnlyInTheButtonSegments) {
    const auto held = CurrentPath(kInRows, true);
    const auto released = CurrentPath(kInRows, false);
    for (int i = 0; i < kPathSegmentCount; ++i) {
        // Zero-based indices 6 and 7 are segments 7 and 8, whose ends are kEnd7 and kStart8.
        if (i == 6 || i == 7) {
            EXPECT_NE(held[i], released[i]) << "segment " << i + 1;
        } else {
            EXPECT_EQ(held[i], released[i]) << "segment " << i + 1;
        }
    }
}

}  // namespace
}  // namespace voltaris
