/*
 * Finds which station button lies under a point of the picture and applies a press or a release to
 * the contacts in CircuitState. Several catalogue fault codes override the contacts, so the fault
 * put in can keep a contact from moving.
 */
#include "panel/station.h"

#include "core/fault_catalogue.h"
#include "core/ladder.h"

namespace voltaris {

const char* ButtonName(StationButton b) {
    switch (b) {
        case StationButton::In: return "In";
        case StationButton::Stop: return "Stop";
        case StationButton::Out: return "Out";
        case StationButton::None: break;
    }
    return "";
}

const ButtonRegion* RegionAt(double x, double y) {
    for (const ButtonRegion& r : kButtonRegions)
        if (x > r.xLo && x < r.xHi && y > r.yLo && y < r.yHi) return &r;
    return nullptr;
}

void PressContacts(CircuitState& s, StationButton b) {
    switch (b) {
        case StationButton::In:
            s.LastButton = "In";
            s.PB2Held = true;
            // A press while the spool is not free counts as stuck, unless the last motion was
            // already in that direction.
            if (!s.SpoolFree && s.LastMotion != "In") CountStuckPress(s);
            // Under PB2.PC the button is held but its contact stays open.
            if (s.FaultCode != CatalogueCode("PB2.PC")) s.PB2Closed = true;
            break;
        case StationButton::Stop:
            s.LastButton = "Stop";
            // Stop opens PB1, except under PB1.WS.
            if (s.FaultCode != CatalogueCode("PB1.WS")) s.PB1Closed = false;
            break;
        case StationButton::Out:
            s.LastButton = "Out";
            s.PB3Held = true;
            if (!s.SpoolFree && s.LastMotion != "Out") CountStuckPress(s);
            if (s.FaultCode != CatalogueCode("PB3.PC")) s.PB3Closed = true;
            break;
        case StationButton::None:
            break;
    }
}

void ReleaseContacts(CircuitState& s) {
    // At rest PB1 is closed and PB2 and PB3 are open, except where PB1.PC, PB2.WS or PB3.WS holds
    // a contact the other way.
    s.PB1Closed = s.FaultCode != CatalogueCode("PB1.PC");
    s.PB2Closed = s.FaultCode == CatalogueCode("PB2.WS");
    s.PB3Closed = s.FaultCode == CatalogueCode("PB3.WS");
}

void ReleaseStation(CircuitState& s, Ladder& ladder, bool esOpen) {
    ReleaseContacts(s);
    if (!esOpen) return;
    // The held flags are cleared only while the electrical schematic is open.
    s.PB2Held = s.PB3Held = false;
    // Without its seal-in the relay drops the moment the button lets go.
    if (s.FaultCode == CatalogueCode("R1.1.PC")) ladder.DeEnergiseR1();
    if (s.FaultCode == CatalogueCode("R2.1.PC")) ladder.DeEnergiseR2();
}

}  // namespace voltaris
