#pragma once
// What the meter reads at every test point, for no fault and each fault of
// the catalogue, in each of a few station situations. Worked out by driving
// the circuit record, the station and the ladder the way a trainee's
// actions drive them, never by rules of its own.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/circuit_state.h"
#include "core/instrument_values.h"

namespace voltaris {

// A button pressed, or (None) the button held let go.
struct StationAction {
    StationButton press;
};

inline constexpr StationAction kPressIn{StationButton::In};
inline constexpr StationAction kPressStop{StationButton::Stop};
inline constexpr StationAction kPressOut{StationButton::Out};
inline constexpr StationAction kLetGo{StationButton::None};

// A situation of the station: actions from rest, each followed by the
// shifter's motion run to its end through the ladder's own motion step.
struct Situation {
    std::string_view name;
    std::span<const StationAction> actions;
};

// At rest, Stop held, In held, Out held, In released (sealed in), Out
// released, Stop released, Stop released after In and after Out, and Out
// held after In released (In after Out) without Stop between.
std::span<const Situation> MatrixSituations();

// A wire with the voltage probes or the amp probe, or a port with the
// transducer.
struct MatrixPoint {
    Instrument instrument;
    std::int16_t zone;      // a test zone; 0 for a port
    std::string_view port;  // "A", "B", "P"; empty for a wire
};

// Every wire with the voltage probes, every wire with the amp probe (both
// in zone order), then the ports A, B and P.
std::span<const MatrixPoint> MatrixTestPoints();

// "V 4A", "I 4A", "P A": short, for a table's head and a CSV column.
std::string TestPointShortName(const MatrixPoint& t);
// "Voltage on wire 4A", "Current on wire 4A", "Pressure at port A".
std::string TestPointName(const MatrixPoint& t);

struct PointReading {
    std::int16_t value;  // volts, milliamperes or PSI
    std::string text;    // as the meter's display shows it
};

// The reading at `point` with `faultCode` (a catalogue code; empty for no
// fault) put in, after `situation`. The instrument is put on the test point
// once the situation has settled, as a trainee would move it there.
PointReading ReadAt(std::string_view faultCode, std::span<const StationAction> situation,
                    const MatrixPoint& point);

// Row 0 is no fault, row i the catalogue's fault number i.
inline constexpr int kMatrixRows = 27;

// The fault code of a row; empty for row 0.
std::string_view MatrixRowCode(int row);
// "No fault" for row 0, else the fault's answer caption ("FU1 Blown").
std::string_view MatrixRowName(int row);

class FaultMatrix {
public:
    FaultMatrix(std::span<const Situation> situations, std::span<const MatrixPoint> points);

    std::span<const Situation> situations() const { return situations_; }
    std::span<const MatrixPoint> points() const { return points_; }
    const PointReading& At(int row, int situation, int point) const {
        return cells_[(static_cast<std::size_t>(row) * situations_.size() +
                       static_cast<std::size_t>(situation)) *
                          points_.size() +
                      static_cast<std::size_t>(point)];
    }
    // Whether the reading differs from no fault's.
    bool Differs(int row, int situation, int point) const {
        return At(row, situation, point).value != At(0, situation, point).value;
    }

private:
    std::span<const Situation> situations_;
    std::span<const MatrixPoint> points_;
    std::vector<PointReading> cells_;
};

// The matrix over MatrixSituations() and MatrixTestPoints(); worked out
// once and kept.
const FaultMatrix& StandardFaultMatrix();

}  // namespace voltaris
