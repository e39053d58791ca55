// The fault matrix worked out from the circuit, the station and the ladder;
// the searches it allows; the Service Wizard's scripts walked with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/fault_catalogue.h"
#include "instructor/fault_matrix.h"
#include "instructor/fault_search.h"
#include "instructor/wizard_check.h"
#include "panel/station.h"
#include "wizard/symptom_scripts.h"

namespace voltaris {
namespace {

// Index of the situation with this name. A name not found records a failure and returns the count
// of situations.
int SituationNamed(std::string_view name) {
    const auto all = MatrixSituations();
    auto it = std::find_if(all.begin(), all.end(), [&](const Situation& s) { return s.name == name; });
    EXPECT_NE(it, all.end()) << name;
    return static_cast<int>(it - all.begin());
}

// Probe points are matched with an empty port. Transducer points use zone 0 and one of the ports
// "A", "B" and "P".
int PointOf(Instrument instrument, int zone, std::string_view port = {}) {
    const auto all = MatrixTestPoints();
    auto it = std::find_if(all.begin(), all.end(), [&](const MatrixPoint& t) {
        return t.instrument == instrument && t.zone == zone && t.port == port;
    });
    EXPECT_NE(it, all.end()) << zone << " " << port;
    return static_cast<int>(it - all.begin());
}

// The empty code stands for row 0, the no-fault row; any other code maps to its catalogue number.
int RowOf(std::string_view code) { return code.empty() ? 0 : FindFault(code)->number; }

// One known reading: fault code (empty for none), situation name, instrument, zone, port, and the
// text the window shows.
struct MatrixRow {
    const char* fault;
    const char* situation;
    Instrument instrument;
    int zone;
    const char* port;
    const char* shown;
};

// Short names that keep the reading table in columns.
constexpr Instrument kV = Instrument::VoltageProbes;
constexpr Instrument kI = Instrument::AmpProbe;
constexpr Instrument kP = Instrument::Transducer;

// What the meter and instrument tests read in the program's windows.
// clang-format off
const MatrixRow kKnownReadings[] = {
    {"",            "At rest",                 kV, 24, "",  "120.00"},  // wire 9
    {"",            "At rest",                 kV,  1, "",  "120.00"},  // wire 2
    {"",            "At rest",                 kV, 25, "",  "000.00"},  // wire 10
    {"",            "At rest",                 kV, 10, "",  "120.00"},  // wire 4A2
    {"",            "At rest",                 kV, 40, "",  "000.00"},  // wire 1
    {"",            "In released",             kV, 25, "",  "120.00"},
    {"",            "In, then Stop released",  kV, 25, "",  "000.00"},
    {"",            "In held",                 kI, 21, "",  "050"},     // 5A beside the seal-in
    {"",            "In held",                 kI, 20, "",  "050"},     // 5B
    {"",            "In released",             kI, 23, "",  "100"},     // 6, the relay coil
    {"",            "In released",             kI, 25, "",  "200"},     // 10, Sol A
    {"",            "In released",             kI,  3, "",  "300"},     // 4, relay and solenoid
    {"",            "In released",             kI, 33, "",  "000"},     // 8, the other rung
    {"",            "At rest",                 kP,  0, "A", "000.00"},
    {"",            "At rest",                 kP,  0, "B", "000.00"},
    {"",            "At rest",                 kP,  0, "P", "200.00"},
    {"",            "In released",             kP,  0, "A", "000.00"},
    {"",            "In released",             kP,  0, "B", "200.00"},
    {"",            "Out released",            kP,  0, "A", "200.00"},
    {"",            "Out released",            kP,  0, "B", "000.00"},
    {"R2.3.WS",     "In released",             kI,  3, "",  "500"},     // both solenoids and R1
    {"R1.1.PC",     "In released",             kP,  0, "B", "000.00"},
    {"Valve.Spool", "Out, then Stop released", kP,  0, "A", "200.00"},
    {"Valve.Spool", "Out, then Stop released", kP,  0, "B", "000.00"},
};
// clang-format on

TEST(FaultMatrix, ReadsWhatTheProgramsWindowsRead) {
    const FaultMatrix& m = StandardFaultMatrix();
    for (const MatrixRow& r : kKnownReadings) {
        SCOPED_TRACE(::testing::Message() << r.fault << " / " << r.situation << " / " << r.zone << r.port);
        // The reading's text is compared as the window displays it, digits and leading zeros
        // included.
        const PointReading& got =
            m.At(RowOf(r.fault), SituationNamed(r.situation), PointOf(r.instrument, r.zone, r.port));
        EXPECT_EQ(got.text, r.shown);
    }
}

TEST(FaultMatrix, HasEveryWireWithBothProbesAndEveryPort) {
    const auto points = MatrixTestPoints();
    // Each zone gives one voltage point and one amp point, plus three transducer ports, so N zones
    // give 2N+3 points. Each PointOf call records a failure if its point is missing.
    ASSERT_EQ(points.size(), 2 * TestZones().size() + 3);
    for (const TestZone& z : TestZones()) {
        PointOf(kV, z.zone);
        PointOf(kI, z.zone);
    }
    for (const char* port : {"A", "B", "P"}) PointOf(kP, 0, port);
    EXPECT_EQ(TestPointShortName(points[static_cast<std::size_t>(PointOf(kI, 11))]), "I 4A1");
    EXPECT_EQ(TestPointName(points[static_cast<std::size_t>(PointOf(kP, 0, "B"))]), "Pressure at port B");
    EXPECT_EQ(MatrixRowName(0), "No fault");
    // Row names come from the catalogue: row 0 is "No fault", and a fault row joins its device and
    // its kind of fault.
    EXPECT_EQ(MatrixRowName(RowOf("R1.1.PC")), "R1.1 Poor Contacts");
}

// A fault that reads exactly like no fault at every situation and point must have row 0 among its
// look-alikes, and only such a fault may.
TEST(FaultMatrix, EveryFaultReadsDifferentlySomewhereExceptWhereTheSearchSaysSo) {
    const FaultMatrix& m = StandardFaultMatrix();
    for (int row = 1; row < kMatrixRows; ++row) {
        bool differs = false;
        for (std::size_t s = 0; s < m.situations().size(); ++s)
            for (std::size_t p = 0; p < m.points().size(); ++p)
                differs = differs || m.Differs(row, static_cast<int>(s), static_cast<int>(p));
        const std::vector<int> alike = LookAlikes(m, row);
        EXPECT_EQ(differs, std::find(alike.begin(), alike.end(), 0) == alike.end()) << MatrixRowCode(row);
    }
}

// --- The searches ---------------------------------------------------------------------

// The rows that read like `row` at every one of `measurements`.
std::set<int> StillPossible(const FaultMatrix& m, int row, const std::vector<Measurement>& measurements) {
    // A row stays possible when its value, not its text, equals the searched row's value at every
    // measurement taken. No measurements leaves every row possible.
    std::set<int> rows;
    for (int r = 0; r < kMatrixRows; ++r) {
        const bool alike = std::all_of(measurements.begin(), measurements.end(), [&](const Measurement& x) {
            return m.At(r, x.situation, x.point).value == m.At(row, x.situation, x.point).value;
        });
        if (alike) rows.insert(r);
    }
    return rows;
}

// Replays each row's shortest search step by step. Each step must start from the rows still
// possible, rule at least one out, and list first the branch holding what remains. The search must
// end on the row's look-alikes.
TEST(FaultSearch, EachSearchEndsOnItsFaultAndItsLookAlikesAlone) {
    const FaultMatrix& m = StandardFaultMatrix();
    for (int row = 0; row < kMatrixRows; ++row) {
        SCOPED_TRACE(MatrixRowCode(row));
        const std::vector<SearchStep> search = ShortestSearch(m, row);
        const std::vector<int> alike = LookAlikes(m, row);
        std::vector<Measurement> asked;
        std::set<int> before;
        // Before the first step every row is possible.
        for (int r = 0; r < kMatrixRows; ++r) before.insert(r);
        for (const SearchStep& step : search) {
            EXPECT_EQ(std::set<int>(step.before.begin(), step.before.end()), before);
            asked.push_back(step.measurement);
            const std::set<int> after = StillPossible(m, row, asked);
            EXPECT_LT(after.size(), before.size()) << "a step that rules nothing out";
            // The searched row's branch comes first and holds what is left.
            ASSERT_FALSE(step.branches.empty());
            EXPECT_EQ(std::set<int>(step.branches.front().rows.begin(), step.branches.front().rows.end()),
                      after);
            before = after;
        }
        EXPECT_EQ(StillPossible(m, row, asked), std::set<int>(alike.begin(), alike.end()));
    }
}

// Brute-force check on length. A search of two or more steps must not be beaten by any single
// measurement, and one of three or more by no pair. Longer series are not tried, and the pair loop
// grows with the square of situations times points.
TEST(FaultSearch, NoShorterSeriesOfMeasurementsSinglesAFaultOut) {
    const FaultMatrix& m = StandardFaultMatrix();
    std::vector<Measurement> all;
    for (std::size_t s = 0; s < m.situations().size(); ++s)
        for (std::size_t p = 0; p < m.points().size(); ++p)
            all.push_back({static_cast<int>(s), static_cast<int>(p)});
    for (int row = 0; row < kMatrixRows; ++row) {
        SCOPED_TRACE(MatrixRowCode(row));
        const std::size_t length = ShortestSearch(m, row).size();
        const std::vector<int> alike = LookAlikes(m, row);
        const std::set<int> target(alike.begin(), alike.end());
        if (length >= 2) {
            for (const Measurement& a : all) ASSERT_NE(StillPossible(m, row, {a}), target);
        }
        if (length >= 3) {
            for (std::size_t i = 0; i < all.size(); ++i)
                for (std::size_t j = i + 1; j < all.size(); ++j)
                    ASSERT_NE(StillPossible(m, row, {all[i], all[j]}), target);
        }
    }
}

// Groups have at least two members, each member's look-alikes are its group in the same order, and
// no row belongs to two groups. A row outside every group reads like itself alone.
TEST(FaultSearch, LookAlikeGroupsReadAlikeAndNoOtherRowsDo) {
    const FaultMatrix& m = StandardFaultMatrix();
    std::set<int> grouped;
    for (const std::vector<int>& group : LookAlikeGroups(m)) {
        ASSERT_GE(group.size(), 2u);
        for (int r : group) {
            EXPECT_EQ(LookAlikes(m, r), group);
            EXPECT_TRUE(grouped.insert(r).second) << "in two groups: " << r;
        }
    }
    for (int r = 0; r < kMatrixRows; ++r)
        if (!grouped.count(r)) {
            EXPECT_EQ(LookAlikes(m, r), std::vector<int>{r});
        }
}

// --- The Service Wizard -------------------------------------------------------------

TEST(WizardAgreement, EveryComponentStandsForItsOwnFault) {
    // Every component maps to a fault, and the distinct faults number as many as the catalogue.
    // Components use their own codes, such as "R11PC", so a fault code or an empty string finds
    // nothing.
    std::set<const FaultEntry*> faults;
    for (const Component& c : kComponents) {
        const FaultEntry* f = FaultOfComponent(c.code);
        ASSERT_NE(f, nullptr) << c.code;
        faults.insert(f);
    }
    EXPECT_EQ(faults.size(), kFaultCatalogue.size());
    EXPECT_EQ(FaultOfComponent("Valve")->code, "Valve.Spool");
    EXPECT_EQ(FaultOfComponent("R11PC")->code, "R1.1.PC");
    EXPECT_EQ(FaultOfComponent("R1.1.PC"), nullptr);
    EXPECT_EQ(FaultOfComponent(""), nullptr);
}

TEST(WizardAgreement, EachScriptLeadsEveryFaultItNamesToThatFault) {
    const WizardAgreement a = CheckWizardScripts();
    std::set<std::string_view> scripts;
    for (const WizardWalk& w : a.walks) {
        scripts.insert(w.script);
        std::ostringstream path;
        // Builds the walk's step numbers and readings into the failure message, to show where a
        // script led elsewhere.
        for (std::size_t i = 0; i < w.steps.size(); ++i) path << " step " << w.steps[i] << " reads " << w.readings[i] << ";";
        EXPECT_TRUE(w.Agrees()) << w.script << " " << w.lead << " " << MatrixRowCode(w.row) << ":" << path.str();
    }
    // Every script with steps, each fault of the wizard's components at least once.
    std::size_t withSteps = 0;
    for (const SymptomScript& s : SymptomScripts()) withSteps += s.steps.empty() ? 0 : 1;
    EXPECT_EQ(scripts.size(), withSteps);
    std::set<int> rows;
    for (const WizardWalk& w : a.walks) rows.insert(w.row);
    EXPECT_EQ(rows.size(), kComponents.size() - 2) << "all but the two named without a measurement";
}

TEST(WizardAgreement, EveryStepTellsApartTheFaultsStillPossibleThere) {
    const WizardAgreement a = CheckWizardScripts();
    ASSERT_FALSE(a.steps.empty());
    // At each step, the readings of the rows still possible there must tell them apart.
    for (const WizardStepVerdict& v : a.steps) {
        std::ostringstream seen;
        for (std::size_t i = 0; i < v.rows.size(); ++i) seen << " " << MatrixRowCode(v.rows[i]) << "=" << v.readings[i];
        EXPECT_TRUE(v.TellsApart()) << v.script << " " << v.lead << " step " << v.step << ":" << seen.str();
    }
}

TEST(WizardAgreement, StepsAskForTheirButtonHeldOrReleased) {
    // Steps are found by script name and step number, given as a float such as 2.1.
    const ScriptStep* hold = FindStep("NoIn", 2.1f);
    const ScriptStep* release = FindStep("NoIn", 1.0f);
    const ScriptStep* none = FindStep("NoIn", 2.2f);
    const ScriptStep* stop = FindStep("InNoButton", 1.0f);
    ASSERT_TRUE(hold && release && none && stop);
    const auto presses = [](const std::vector<StationAction>& v) {
        std::string s;
        for (const StationAction& a : v)
            s += a.press == StationButton::None ? "up " : std::string(ButtonName(a.press)) + " ";
        return s;
    };
    EXPECT_EQ(presses(StepActions(*hold)), "In ");
    EXPECT_EQ(presses(StepActions(*release)), "In up ");
    EXPECT_EQ(presses(StepActions(*none)), "");
    EXPECT_EQ(presses(StepActions(*stop)), "Stop up ");
    EXPECT_EQ(StepPoint(*release).instrument, Instrument::AmpProbe);
    // The released step reads with the amp probe and the held step with the voltage probes; step 3
    // of InOutOnce reads transducer port A.
    EXPECT_EQ(StepPoint(*hold).instrument, Instrument::VoltageProbes);
    EXPECT_EQ(StepPoint(*FindStep("InOutOnce", 3)).port, "A");
}

}  // namespace
}  // namespace voltaris
