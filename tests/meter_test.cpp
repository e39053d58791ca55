/*
 * Checks the meter's pure functions against tables: number formatting, what each dial position
 * does to unit, display and plug lights for each instrument and voltage, and which reading each
 * instrument takes from a circuit state. Each table row runs in a loop under a trace, so a failing
 * row names itself. Dial positions outside the knob must throw std::out_of_range, both for the
 * view and for the picture.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "instruments/meter.h"

namespace voltaris {
namespace {

// The -5 row shows the sign goes before the zero padding, giving -005.00 and -005, and 1234 shows
// wider values are not cut to three digits.
struct FormatCase {
    int value;
    const char* twoDecimals;
    const char* threeDigits;
};

// clang-format off
constexpr FormatCase kFormats[] = {
    {   0, "000.00", "000"},
    {  50, "050.00", "050"},
    { 100, "100.00", "100"},
    { 120, "120.00", "120"},
    { 200, "200.00", "200"},
    { 500, "500.00", "500"},
    {1234, "1234.00", "1234"},
    {  -5, "-005.00", "-005"},
};
// clang-format on

TEST(MeterFormat, PadsToThreeDigits) {
    for (const FormatCase& c : kFormats) {
        EXPECT_EQ(FormatTwoDecimals(c.value), c.twoDecimals) << c.value;
        EXPECT_EQ(FormatThreeDigits(c.value), c.threeDigits) << c.value;
    }
}

// A nullptr unit or display expects an empty optional from DialViewFor, which the loop checks
// through has_value before it compares any text.
struct DialCase {
    int position;
    Instrument instrument;
    int volts;
    const char* unit;     // nullptr: left as it was
    const char* display;  // nullptr: left as it was
    bool red, amp, mAmp, black, readout;
};

// clang-format off
constexpr DialCase kDialCases[] = {
    {0, Instrument::VoltageProbes, 120, nullptr, nullptr,  false, false, false, false, false},
    {1, Instrument::VoltageProbes, 120, "VAC",   nullptr,  true,  false, false, true,  true},
    {1, Instrument::AmpProbe,     120, "mVAC",  nullptr,  true,  false, false, true,  true},
    {1, Instrument::Transducer,     120, nullptr, nullptr,  true,  false, false, true,  true},
    {1, Instrument::None, 0, nullptr, nullptr,  true,  false, false, true,  true},
    {2, Instrument::VoltageProbes, 120, "VDC",   "000.00", true,  false, false, true,  true},
    {3, Instrument::Transducer,       0, "mVDC",  "000.00", true,  false, false, true,  true},
    {4, Instrument::VoltageProbes, 120, "Ohms",  "OL",     true,  false, false, true,  true},
    {4, Instrument::VoltageProbes,   0, "Ohms",  nullptr,  true,  false, false, true,  true},
    {5, Instrument::VoltageProbes, 120, "VDC",   "OL",     true,  false, false, true,  true},
    {6, Instrument::VoltageProbes, 120, "A DC",  "OL",     false, true,  false, true,  true},
    {6, Instrument::VoltageProbes,   0, "A DC",  nullptr,  false, true,  false, true,  true},
    {7, Instrument::VoltageProbes, 120, "mA DC", "OL",     false, false, true,  true,  true},
};
// clang-format on

TEST(MeterDial, EachPositionSetsUnitDisplayAndPlugs) {
    // For example position 4 at 120 volts gives Ohms and OL while at 0 volts the display stays
    // empty, and position 6 lights the amp plug instead of the red one.
    for (const DialCase& c : kDialCases) {
        SCOPED_TRACE(::testing::Message() << "position " << c.position << " " << InstrumentName(c.instrument) << " " << c.volts);
        const DialView v = DialViewFor(c.position, c.instrument, c.volts);
        EXPECT_EQ(v.unit.has_value(), c.unit != nullptr);
        // Compared only when both are present, so a missing value is reported once by the
        // has_value check and never dereferenced.
        if (c.unit && v.unit) {
            EXPECT_EQ(*v.unit, c.unit);
        }
        EXPECT_EQ(v.display.has_value(), c.display != nullptr);
        if (c.display && v.display) {
            EXPECT_EQ(*v.display, c.display);
        }
        EXPECT_EQ(v.redPlug, c.red);
        EXPECT_EQ(v.ampPlug, c.amp);
        EXPECT_EQ(v.mAmpPlug, c.mAmp);
        EXPECT_EQ(v.blackPlug, c.black);
        EXPECT_EQ(v.readoutShown, c.readout);
    }
}

// The table's positions run 0 to 7; 8 and -1, one past each end, must throw.
TEST(MeterDial, PositionTheKnobDoesNotHaveIsAnError) {
    EXPECT_THROW(DialViewFor(8, Instrument::VoltageProbes, 0), std::out_of_range);
    EXPECT_THROW(DialViewFor(-1, Instrument::VoltageProbes, 0), std::out_of_range);
    EXPECT_THROW(DialPicture(8), std::out_of_range);
}

// One state, three instruments: the probes read the probe zone's ZoneVolts on position 1 in
// two-decimal form, the amp probe reads ZoneMilliamps on position 1 in three digits, and the
// transducer shows the third argument, 200, on position 3; no instrument gives no reading.
TEST(MeterReading, FollowsTheActiveInstrument) {
    CircuitState s;
    s.ProbeZone = 25;
    s.ZoneVolts[25] = 120;
    s.ZoneMilliamps[25] = 50;
    const auto probes = ReadingFor(Instrument::VoltageProbes, s, 200);
    ASSERT_TRUE(probes);
    EXPECT_EQ(probes->dialPosition, 1);
    EXPECT_EQ(probes->text, "120.00");
    const auto ap = ReadingFor(Instrument::AmpProbe, s, 200);
    ASSERT_TRUE(ap);
    EXPECT_EQ(ap->dialPosition, 1);
    EXPECT_EQ(ap->text, "050");
    const auto pt = ReadingFor(Instrument::Transducer, s, 200);
    ASSERT_TRUE(pt);
    EXPECT_EQ(pt->dialPosition, 3);
    EXPECT_EQ(pt->text, "200.00");
    EXPECT_FALSE(ReadingFor(Instrument::None, s, 200));
}

// A default CircuitState and a third argument of 0 must give each instrument's format of zero.
TEST(MeterReading, OffEveryWireReadsZero) {
    const CircuitState s;
    EXPECT_EQ(ReadingFor(Instrument::VoltageProbes, s, 0)->text, "000.00");
    EXPECT_EQ(ReadingFor(Instrument::AmpProbe, s, 0)->text, "000");
    EXPECT_EQ(ReadingFor(Instrument::Transducer, s, 0)->text, "000.00");
}

}  // namespace
}  // namespace voltaris
