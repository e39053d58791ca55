#pragma once
// The instruments for a screen reader: names and descriptions on the
// probes, the transducer, both drawings, the meter and its dial, and on
// each refresh of a reading the place and the reading on the drawings.

class QString;

namespace voltaris {

class Program;
class frmES;
class frmHS;
class frmMM;

void NameElectricalSchematic(frmES& es);
void NameHydraulicSchematic(frmHS& hs);
void NameMultimeter(frmMM& mm);

// "Multimeter: 120.00 VAC", "Multimeter: off"; empty while it is closed.
QString MeterText(const Program& p);

// The meter's name and each open drawing's description from the present
// readings: the instrument in use, where it is, the lamp and the meter.
// Nothing is written while no assistive technology listens; once one
// starts, the program's readings are written at once.
void DescribeReadings(const Program& p);
void WatchAssistiveTechnology(Program& p);

// Descriptions asked for while one is held are not written; the holder
// writes them once when it is done.
class DescriptionsHold {
public:
    DescriptionsHold();
    ~DescriptionsHold();
    DescriptionsHold(const DescriptionsHold&) = delete;
    DescriptionsHold& operator=(const DescriptionsHold&) = delete;
};

}  // namespace voltaris
