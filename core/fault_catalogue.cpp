/*
 * Looks up the fault catalogue and the test-zone table, and puts a fault into, or clears it from,
 * the shared circuit record. PutFaultIn finds the entry for FaultCode and writes its value through
 * the entry's member pointer, so one path serves all 26 faults. ClearFaultRecord empties the code
 * and restores the defaults, so a PutFaultIn after it records that there is no fault.
 */
#include "core/fault_catalogue.h"

#include <algorithm>

namespace voltaris {
namespace {

// clang-format off
constexpr std::array<TestZone, 32> kZones{{
    { 1, "2",   " Wire # 2 ",  "the wire between the supply's left rail and FU1"},
    { 2, "3",   " Wire # 3 ",  "the wire between FU1 and PB1"},
    { 3, "4",   " Wire # 4 ",  "the wire between PB1 and the left bus"},
    { 4, "4A",  " Wire # 4A ", "the wire between the left bus and the rung 1 split"},
    { 5, "4B",  " Wire # 4B ", "the left bus, between rung 1 and rung 2"},
    { 6, "4C",  " Wire # 4C ", "the wire between the left bus and the rung 2 split"},
    { 7, "4D",  " Wire # 4D ", "the left bus, between rung 2 and rung 3"},
    { 8, "4E",  " Wire # 4E ", "the wire between the left bus and FU2"},
    { 9, "4F",  " Wire # 4F ", "the wire between the left bus and FU3"},
    {10, "4A2", " Wire # 4A2 ", "the wire between the rung 1 split and R1.1"},
    {11, "4A1", " Wire # 4A1 ", "the wire between the rung 1 split and PB2"},
    {12, "4C2", " Wire # 4C2 ", "the wire between the rung 2 split and R2.1"},
    {13, "4C1", " Wire # 4C1 ", "the wire between the rung 2 split and PB3"},
    {20, "5B",  " Wire # 5B ", "the wire between R1.1 and the join before R2.2"},
    {21, "5A",  " Wire # 5A ", "the wire between PB2 and the join before R2.2"},
    {22, "5",   " Wire # 5 ",  "the wire from the join of PB2 and R1.1 to R2.2"},
    {23, "6",   " Wire # 6 ",  "the wire between R2.2 and the R1 coil"},
    {24, "9",   " Wire # 9 ",  "the wire between FU2 and R1.3"},
    {25, "10",  " Wire # 10 ", "the wire between R1.3 and Sol A"},
    {30, "7B",  " Wire # 7B ", "the wire between R2.1 and the join before R1.2"},
    {31, "7A",  " Wire # 7A ", "the wire between PB3 and the join before R1.2"},
    {32, "7",   " Wire # 7 ",  "the wire from the join of PB3 and R2.1 to R1.2"},
    {33, "8",   " Wire # 8 ",  "the wire between R1.2 and the R2 coil"},
    {34, "11",  " Wire # 11 ", "the wire between FU3 and R2.3"},
    {35, "12",  " Wire # 12 ", "the wire between R2.3 and Sol B"},
    {40, "1",   " Wire # 1 ",  "the common rail's top segment, to the supply"},
    {41, "1A",  " Wire # 1A ", "the wire between the R1 coil and the common rail"},
    {42, "1B",  " Wire # 1B ", "the common rail, between rung 1 and rung 2"},
    {43, "1C",  " Wire # 1C ", "the wire between the R2 coil and the common rail"},
    {44, "1D",  " Wire # 1D ", "the common rail, between rung 2 and rung 3"},
    {45, "1E",  " Wire # 1E ", "the wire between Sol A and the common rail"},
    {46, "1F",  " Wire # 1F ", "the wire between Sol B and the common rail"},
}};
// clang-format on

}  // namespace

std::span<const FaultEntry> FaultCatalogue() { return kFaultCatalogue; }

const FaultEntry* FindFault(std::string_view code) {
    // A linear search over 26 entries; every code in the table is distinct and none is empty, so
    // an empty FaultCode finds nothing.
    auto it = std::find_if(kFaultCatalogue.begin(), kFaultCatalogue.end(),
                           [&](const FaultEntry& f) { return f.code == code; });
    return it == kFaultCatalogue.end() ? nullptr : &*it;
}

const FaultEntry* FindFault(std::int32_t number) {
    // Indexing by number - 1 relies on entry i carrying number i + 1, which the header's
    // static_assert enforces: 26 gives index 25, while 0 and 27 give nullptr.
    if (number < 1 || number > static_cast<std::int32_t>(kFaultCatalogue.size())) return nullptr;
    return &kFaultCatalogue[static_cast<std::size_t>(number - 1)];
}

FaultPut PutFaultIn(CircuitState& s) {
    // For PB1.WS this sets PB1Closed to true. No other device is reset here, so a device held by
    // an earlier fault stays held unless the defaults were set first.
    if (const FaultEntry* f = FindFault(s.FaultCode)) {
        s.*(f->field) = f->value;
        s.FaultText = std::string(f->faultText);
        s.FaultNumber = f->number;
        return FaultPut::Fault;
    }
    // An unknown non-empty code changes no device and leaves FaultText and FaultNumber as they
    // were.
    if (!s.FaultCode.empty()) return FaultPut::UnknownCode;
    s.FaultText = std::string(kNoFaultText);
    s.FaultNumber = 0;
    return FaultPut::NoFault;
}

// The stuck-spool fields are cleared here because SetCircuitDefaults leaves them alone. FaultText
// and FaultNumber keep their old values until PutFaultIn runs again.
void ClearFaultRecord(CircuitState& s) {
    s.LastMotion.clear();
    s.StuckPressCount = 0;
    s.SpoolRunOn = false;
    s.RunOnStarted = false;
    s.FaultCode.clear();
    SetCircuitDefaults(s);
}

std::span<const TestZone> TestZones() { return kZones; }

// A linear search; 0, 14 to 19, 26 to 29, 36 to 39 and anything outside 1 to 46 give nullptr.
const TestZone* FindZone(int zone) {
    auto it = std::find_if(kZones.begin(), kZones.end(),
                           [&](const TestZone& z) { return z.zone == zone; });
    return it == kZones.end() ? nullptr : &*it;
}

}  // namespace voltaris
