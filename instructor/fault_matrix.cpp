#include "instructor/fault_matrix.h"

#include <array>

#include "core/fault_catalogue.h"
#include "core/ladder.h"
#include "instruments/meter.h"
#include "instruments/port_map.h"
#include "panel/station.h"

namespace voltaris {
namespace {


constexpr StationAction kStopHeld[]{kPressStop};
constexpr StationAction kInHeld[]{kPressIn};
constexpr StationAction kOutHeld[]{kPressOut};
constexpr StationAction kInReleased[]{kPressIn, kLetGo};
constexpr StationAction kOutReleased[]{kPressOut, kLetGo};
constexpr StationAction kStopReleased[]{kPressStop, kLetGo};
constexpr StationAction kStopAfterIn[]{kPressIn, kLetGo, kPressStop, kLetGo};
constexpr StationAction kStopAfterOut[]{kPressOut, kLetGo, kPressStop, kLetGo};
// The other way pressed while the first is sealed in, without Stop.
constexpr StationAction kOutAfterIn[]{kPressIn, kLetGo, kPressOut};
constexpr StationAction kInAfterOut[]{kPressOut, kLetGo, kPressIn};

static_assert(kMatrixRows == static_cast<int>(kFaultCatalogue.size()) + 1);

constexpr std::array<Situation, 11> kSituations{{
    {"At rest", {}},
    {"Stop held", kStopHeld},
    {"In held", kInHeld},
    {"Out held", kOutHeld},
    {"In released", kInReleased},
    {"Out released", kOutReleased},
    {"Stop released", kStopReleased},
    {"In, then Stop released", kStopAfterIn},
    {"Out, then Stop released", kStopAfterOut},
    {"In, then Out held", kOutAfterIn},
    {"Out, then In held", kInAfterOut},
}};

// The normal shifter speed, 4 pixels a step.
constexpr std::int16_t kNormalStep = 60;
// Far more steps than the longest stroke takes; the motion ends at a limit.
constexpr int kMaxMotionSteps = 10000;

std::vector<MatrixPoint> BuildPoints() {
    std::vector<MatrixPoint> points;
    for (Instrument i : {Instrument::VoltageProbes, Instrument::AmpProbe})
        for (const TestZone& z : TestZones()) points.push_back({i, z.zone, {}});
    for (std::string_view port : {"A", "B", "P"}) points.push_back({Instrument::Transducer, 0, port});
    return points;
}

// The windows the ladder talks to, open, with no pictures: the transducer's
// pressure is followed as the hydraulic schematic follows it.
class QuietHost : public CircuitHost {
public:
    explicit QuietHost(CircuitState& s) : s_(s) {}
    std::string_view port;
    std::int16_t pressure = 0;

    bool ESOpen() const override { return true; }
    bool HSOpen() const override { return true; }
    void RefreshTestReadings() override {}
    void LocateTransducerPort() override { pressure = ComputePortPressure(s_, port, pressure); }
    void MoveShifterPieces() override {}
    void StartMotionTimer() override {}
    void StopMotionTimer() override {}

private:
    CircuitState& s_;
};

void RunMotionToEnd(Ladder& ladder) {
    for (int i = 0; i < kMaxMotionSteps && ladder.MotionInProgress(); ++i) ladder.MotionTimerTick();
    ladder.EndMotion();
}

}  // namespace

std::span<const Situation> MatrixSituations() { return kSituations; }

std::span<const MatrixPoint> MatrixTestPoints() {
    static const std::vector<MatrixPoint> points = BuildPoints();
    return points;
}

std::string TestPointShortName(const MatrixPoint& t) {
    if (t.instrument == Instrument::Transducer) return "P " + std::string(t.port);
    const TestZone* z = FindZone(t.zone);
    const std::string wire = z ? std::string(z->wire) : std::to_string(t.zone);
    return (t.instrument == Instrument::AmpProbe ? "I " : "V ") + wire;
}

std::string TestPointName(const MatrixPoint& t) {
    if (t.instrument == Instrument::Transducer) return "Pressure at port " + std::string(t.port);
    const TestZone* z = FindZone(t.zone);
    const std::string wire = z ? std::string(z->wire) : std::to_string(t.zone);
    return (t.instrument == Instrument::AmpProbe ? "Current on wire " : "Voltage on wire ") + wire;
}

namespace {

// A situation settled: the circuit, and the pressure a transducer parked off
// every port has followed. The instrument was off every test point all the
// while, so the same state serves each of them.
struct Settled {
    CircuitState s;
    std::int16_t pressure = 0;
};

Settled Settle(std::string_view faultCode, std::span<const StationAction> situation) {
    Settled out;
    CircuitState& s = out.s;
    s.ShifterStep = kNormalStep;
    QuietHost host(s);
    Ladder ladder(s, host);

    // The fault goes in as the cripple command puts it, with the instrument
    // parked off every test point.
    ClearFaultRecord(s);
    s.FaultCode = std::string(faultCode);
    PutFaultIn(s);
    ladder.EvaluateCircuit();
    RunMotionToEnd(ladder);

    for (const StationAction& a : situation) {
        if (a.press == StationButton::None)
            ReleaseStation(s, ladder, /*esOpen=*/true);
        else
            PressContacts(s, a.press);
        ladder.EvaluateCircuit();
        RunMotionToEnd(ladder);
    }
    out.pressure = host.pressure;
    return out;
}

// The instrument put on the test point: a probe moved onto a wire
// evaluates the circuit there; the transducer reads the port.
PointReading ReadOn(const Settled& settled, const MatrixPoint& point) {
    CircuitState s = settled.s;
    QuietHost host(s);
    host.pressure = settled.pressure;
    Ladder ladder(s, host);
    if (point.instrument == Instrument::Transducer) {
        host.port = point.port;
        host.LocateTransducerPort();
    } else {
        s.ProbeZone = point.zone;
        ladder.EvaluateCircuit();
    }
    const auto shown = ReadingFor(point.instrument, s, host.pressure);
    const std::int16_t value = point.instrument == Instrument::Transducer ? host.pressure
                               : point.instrument == Instrument::AmpProbe ? ProbedMilliamps(s)
                                                                          : ProbedVolts(s);
    return {value, shown ? shown->text : std::string()};
}

}  // namespace

PointReading ReadAt(std::string_view faultCode, std::span<const StationAction> situation,
                    const MatrixPoint& point) {
    return ReadOn(Settle(faultCode, situation), point);
}

std::string_view MatrixRowCode(int row) {
    const FaultEntry* f = FindFault(static_cast<std::int32_t>(row));
    return f ? f->code : std::string_view{};
}

std::string_view MatrixRowName(int row) {
    const FaultEntry* f = FindFault(static_cast<std::int32_t>(row));
    return f ? f->answerCaption : std::string_view{"No fault"};
}

FaultMatrix::FaultMatrix(std::span<const Situation> situations, std::span<const MatrixPoint> points)
    : situations_(situations), points_(points) {
    cells_.reserve(static_cast<std::size_t>(kMatrixRows) * situations.size() * points.size());
    for (int row = 0; row < kMatrixRows; ++row)
        for (const Situation& sit : situations) {
            const Settled settled = Settle(MatrixRowCode(row), sit.actions);
            for (const MatrixPoint& point : points) cells_.push_back(ReadOn(settled, point));
        }
}

const FaultMatrix& StandardFaultMatrix() {
    static const FaultMatrix matrix(MatrixSituations(), MatrixTestPoints());
    return matrix;
}

}  // namespace voltaris
