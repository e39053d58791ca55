#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/activity.h"

namespace voltaris {
namespace {

struct ActivityCase {
    const char* name;
    bool in, stopped, out;
    const char* fault;
    const char* text;
    std::uint32_t back;
    std::array<std::uint32_t, 4> cyl;
    int segments;
    int width;
    HydraulicPicture hydraulic;
};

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
    EXPECT_EQ(static_cast<int>(v.path.size()), c.segments);
    EXPECT_EQ(v.drawWidth, c.width);
    EXPECT_EQ(v.hydraulic, c.hydraulic);
}

INSTANTIATE_TEST_SUITE_P(Circuit, Activity, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

bool Has(const std::vector<Segment>& path, Segment s) {
    return std::find(path.begin(), path.end(), s) != path.end();
}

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
    const auto expected = CurrentPath(kOutRows, false);
    EXPECT_TRUE(std::equal(path.begin(), path.end(), expected.begin(), expected.end()));
    EXPECT_TRUE(Has(path, {150, 2865, 525, 2865}));
    EXPECT_TRUE(Has(path, {1515, 4485, 1980, 4485}));
    EXPECT_TRUE(Has(path, {150, 1110, 150, 4485}));  // the left bus down to rung 4
}

TEST(ActivityPath, HeldAndReleasedDifferOnlyInTheButtonSegments) {
    const auto held = CurrentPath(kInRows, true);
    const auto released = CurrentPath(kInRows, false);
    for (int i = 0; i < kPathSegmentCount; ++i) {
        if (i == 6 || i == 7) {
            EXPECT_NE(held[i], released[i]) << "segment " << i + 1;
        } else {
            EXPECT_EQ(held[i], released[i]) << "segment " << i + 1;
        }
    }
}

}  // namespace
}  // namespace voltaris
