#include "core/fault_catalogue.h"

#include <algorithm>

namespace voltaris {
namespace {

// clang-format off
constexpr std::array<TestZone, 32> kZones{{
    { 1, "2",   " Wire # 2 "},   { 2, "3",   " Wire # 3 "},   { 3, "4",   " Wire # 4 "},
    { 4, "4A",  " Wire # 4A "},  { 5, "4B",  " Wire # 4B "},  { 6, "4C",  " Wire # 4C "},
    { 7, "4D",  " Wire # 4D "},  { 8, "4E",  " Wire # 4E "},  { 9, "4F",  " Wire # 4F "},
    {10, "4A2", " Wire # 4A2 "}, {11, "4A1", " Wire # 4A1 "}, {12, "4C2", " Wire # 4C2 "},
    {13, "4C1", " Wire # 4C1 "}, {20, "5B",  " Wire # 5B "},  {21, "5A",  " Wire # 5A "},
    {22, "5",   " Wire # 5 "},   {23, "6",   " Wire # 6 "},   {24, "9",   " Wire # 9 "},
    {25, "10",  " Wire # 10 "},  {30, "7B",  " Wire # 7B "},  {31, "7A",  " Wire # 7A "},
    {32, "7",   " Wire # 7 "},   {33, "8",   " Wire # 8 "},   {34, "11",  " Wire # 11 "},
    {35, "12",  " Wire # 12 "},  {40, "1",   " Wire # 1 "},   {41, "1A",  " Wire # 1A "},
    {42, "1B",  " Wire # 1B "},  {43, "1C",  " Wire # 1C "},  {44, "1D",  " Wire # 1D "},
    {45, "1E",  " Wire # 1E "},  {46, "1F",  " Wire # 1F "},
}};
// clang-format on

}  // namespace

std::span<const FaultEntry> FaultCatalogue() { return kFaultCatalogue; }

const FaultEntry* FindFault(std::string_view code) {
    auto it = std::find_if(kFaultCatalogue.begin(), kFaultCatalogue.end(),
                           [&](const FaultEntry& f) { return f.code == code; });
    return it == kFaultCatalogue.end() ? nullptr : &*it;
}

const FaultEntry* FindFault(std::int32_t number) {
    if (number < 1 || number > static_cast<std::int32_t>(kFaultCatalogue.size())) return nullptr;
    return &kFaultCatalogue[static_cast<std::size_t>(number - 1)];
}

FaultPut PutFaultIn(CircuitState& s) {
    if (const FaultEntry* f = FindFault(s.FaultCode)) {
        s.*(f->field) = f->value;
        s.FaultText = std::string(f->faultText);
        s.FaultNumber = f->number;
        return FaultPut::Fault;
    }
    if (!s.FaultCode.empty()) return FaultPut::UnknownCode;
    s.FaultText = std::string(kNoFaultText);
    s.FaultNumber = 0;
    return FaultPut::NoFault;
}

void ClearFaultRecord(CircuitState& s) {
    s.LastMotion.clear();
    s.StuckPressCount = 0;
    s.SpoolRunOn = false;
    s.RunOnStarted = false;
    s.FaultCode.clear();
    SetCircuitDefaults(s);
}

std::span<const TestZone> TestZones() { return kZones; }

const TestZone* FindZone(int zone) {
    auto it = std::find_if(kZones.begin(), kZones.end(),
                           [&](const TestZone& z) { return z.zone == zone; });
    return it == kZones.end() ? nullptr : &*it;
}

}  // namespace voltaris
