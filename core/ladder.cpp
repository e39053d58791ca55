#include "core/ladder.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/fault_catalogue.h"

namespace voltaris {
namespace {

using S = CircuitState;

constexpr std::int16_t kLive = 120;        // volts AC on a live wire
constexpr std::int16_t kRelayCoil = 100;   // milliamperes
constexpr std::int16_t kSolenoidCoil = 200;
constexpr std::int16_t kSharedFeed = 50;   // each of two closed parallel contacts
constexpr std::int16_t kThreeCoils = 500;  // a relay and both solenoids
constexpr std::int16_t kTwoSolenoids = 400;

// Shifter rod travel, left edge of piece 0 in twips.
constexpr std::int32_t kInnerLimit = 650;
constexpr std::int32_t kOuterLimit = 1920;

// Catalogue numbers of the faults the rules look for.
using Fault = std::int32_t;
constexpr Fault kNoFault = 0;
constexpr Fault kFU1 = CatalogueNumber("FU1");
constexpr Fault kPB1PC = CatalogueNumber("PB1.PC");
constexpr Fault kR11WS = CatalogueNumber("R1.1.WS");
constexpr Fault kR11PC = CatalogueNumber("R1.1.PC");
constexpr Fault kR12WS = CatalogueNumber("R1.2.WS");
constexpr Fault kR12PC = CatalogueNumber("R1.2.PC");
constexpr Fault kR13WS = CatalogueNumber("R1.3.WS");
constexpr Fault kR13PC = CatalogueNumber("R1.3.PC");
constexpr Fault kR21WS = CatalogueNumber("R2.1.WS");
constexpr Fault kR21PC = CatalogueNumber("R2.1.PC");
constexpr Fault kR22WS = CatalogueNumber("R2.2.WS");
constexpr Fault kR22PC = CatalogueNumber("R2.2.PC");
constexpr Fault kR23WS = CatalogueNumber("R2.3.WS");
constexpr Fault kR23PC = CatalogueNumber("R2.3.PC");

// A set of test zones, one bit per zone number.
class Zones {
public:
    constexpr Zones(std::initializer_list<int> zones) {
        for (int zone : zones) bits_ |= std::uint64_t{1} << zone;
    }
    constexpr bool Has(int zone) const { return (bits_ >> zone) & 1u; }

private:
    std::uint64_t bits_ = 0;
};
static_assert(kZoneCount <= 64);

// clang-format off
// Zone groups by test-zone number; wire numbers in the comments.
constexpr Zones kLiveBus         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 24, 34}; // 2, 3, 4, 4A-4F, 4A1, 4A2, 4C1, 4C2, 9, 11
constexpr Zones kAheadOfStop     {1, 2};                                  // 2, 3
constexpr Zones kAheadOfFU1      {1};                                     // 2
constexpr Zones kRung1Join       {20, 21, 22};                            // 5B, 5A, 5
constexpr Zones kRung2Join       {30, 31, 32};                            // 7B, 7A, 7
constexpr Zones kR1CoilPath      {1, 2, 3, 4, 22, 23, 40, 41};
constexpr Zones kR1Rung          {4, 10, 11, 20, 21, 22, 23, 41};
constexpr Zones kR2CoilPath      {6, 32, 33, 43};
constexpr Zones kR2Rung          {6, 12, 13, 30, 31, 32, 33, 43};
constexpr Zones kSolAPath        {1, 2, 3, 5, 7, 8, 24, 25, 40, 42, 44, 45};
constexpr Zones kSolAOwn         {8, 24, 25, 45};                         // 4E, 9, 10, 1E
constexpr Zones kSolBPath        {1, 2, 3, 5, 7, 9, 34, 35, 40, 42, 44, 46};
constexpr Zones kSolBOwn         {9, 34, 35, 46};                         // 4F, 11, 12, 1F
constexpr Zones kSharedSolenoid  {5, 7, 42, 44};                          // 4B, 4D, 1B, 1D
constexpr Zones kBelowRung2      {7, 44};                                 // 4D, 1D
constexpr Zones kInSupply        {1, 2, 3, 40};
constexpr Zones kOutSupply       {1, 2, 3, 5, 40, 42};

// The two parallel feeds of each relay rung.
constexpr Zones kR1ButtonBranch  {11, 21};                                // 4A1, 5A through PB2
constexpr Zones kR1SealInBranch  {10, 20};                                // 4A2, 5B through R1.1
constexpr Zones kR2ButtonBranch  {13, 31};                                // 4C1, 7A through PB3
constexpr Zones kR2SealInBranch  {12, 30};                                // 4C2, 7B through R2.1
// clang-format on

// A relay rung with the solenoid rung its relay feeds: rungs 1 and 3 for
// In, rungs 2 and 4 for Out. Each rule is written once for both sides.
struct Side {
    bool S::*relay;            // R1 / R2 energised
    bool S::*coilGood;
    bool S::*button;           // PB2 / PB3
    bool S::*sealIn;           // R1.1 / R2.1, across the button
    bool S::*interlock;        // the other relay's R2.2 / R1.2 in this rung
    bool S::*ownInterlock;     // this relay's R1.2 / R2.2 in the other rung
    bool S::*solenoidContact;  // R1.3 / R2.3
    bool S::*fuse;             // FU2 / FU3
    bool S::*solenoid;         // Sol A / Sol B energised
    bool S::*solenoidCoilGood;
    bool S::*otherSolenoid;
    bool S::*activity;         // ActivityIn / ActivityOut
    Fault sealInWelded, sealInPoor;
    Fault ownInterlockWelded, ownInterlockPoor;
    Fault solenoidContactWelded, solenoidContactPoor;
    int coilWire;              // zone of wire 6 / 8, between interlock and coil
    int fuseWire;              // zone of wire 9 / 11, between fuse and contact
    int solenoidWire;          // zone of wire 10 / 12, between contact and solenoid
    Zones join, coilPath, rung, buttonBranch, sealInBranch;
    Zones solenoidPath, solenoidOwn, supply;
};

constexpr Side kIn{
    &S::R1Energised, &S::R1CoilGood, &S::PB2Closed, &S::R11Closed, &S::R22Closed, &S::R12Closed,
    &S::R13Closed, &S::FU2Intact, &S::SolAEnergised, &S::SolACoilGood, &S::SolBEnergised, &S::ActivityIn,
    kR11WS, kR11PC, kR12WS, kR12PC, kR13WS, kR13PC,
    23, 24, 25,
    kRung1Join, kR1CoilPath, kR1Rung, kR1ButtonBranch, kR1SealInBranch,
    kSolAPath, kSolAOwn, kInSupply,
};

constexpr Side kOut{
    &S::R2Energised, &S::R2CoilGood, &S::PB3Closed, &S::R21Closed, &S::R12Closed, &S::R22Closed,
    &S::R23Closed, &S::FU3Intact, &S::SolBEnergised, &S::SolBCoilGood, &S::SolAEnergised, &S::ActivityOut,
    kR21WS, kR21PC, kR22WS, kR22PC, kR23WS, kR23PC,
    33, 34, 35,
    kRung2Join, kR2CoilPath, kR2Rung, kR2ButtonBranch, kR2SealInBranch,
    kSolBPath, kSolBOwn, kOutSupply,
};

// The rules of the relay and solenoid rungs, worked at the probed zone z.
class Rungs {
public:
    Rungs(CircuitState& s, int z, std::int32_t fault) : s_(s), z_(z), fault_(fault) {}

    bool Is(Fault fault) const { return fault_ == fault; }

    // Button or seal-in closed: the rung is fed up to its interlock.
    bool Fed(const Side& r) const { return s_.*r.button || s_.*r.sealIn; }

    void FeedJoin(const Side& r) {
        if (r.join.Has(z_)) Volts() = kLive;
        if (s_.*r.interlock) s_.ZoneVolts[r.coilWire] = kLive;
    }

    void Evaluate(const Side& own, const Side& other) {
        if (!s_.PB1Closed) return;
        if (s_.*own.interlock && s_.*own.coilGood && (s_.*own.sealIn || s_.*own.button)) {
            s_.*own.relay = true;
            Energise(own);
            s_.*other.relay = false;
            DeEnergise(other);
        } else {
            s_.*own.relay = false;
            DeEnergise(own);
        }
        if (Fed(own)) FeedJoin(own);
        if (s_.*own.fuse) {
            s_.ZoneVolts[own.fuseWire] = kLive;
            if (s_.*own.solenoidContact) {
                s_.ZoneVolts[own.solenoidWire] = kLive;
                if (s_.*own.solenoidCoilGood) {
                    s_.*own.solenoid = true;
                    if (own.solenoidPath.Has(z_)) Amps() = kSolenoidCoil;
                }
            }
        }
        // Supply wires carry this side's coils while the other relay is out.
        if (!(s_.*other.relay) && own.supply.Has(z_)) {
            Amps() = static_cast<std::int16_t>((s_.*own.relay ? kRelayCoil : 0) +
                                               (s_.*own.solenoid ? kSolenoidCoil : 0));
        }
    }

    void Energise(const Side& r) {
        s_.*r.activity = true;
        if (!Is(r.sealInPoor)) {
            s_.*r.sealIn = true;
            FeedJoin(r);
        }
        if (!Is(r.ownInterlockWelded)) s_.*r.ownInterlock = false;
        if (!Is(r.solenoidContactPoor)) s_.*r.solenoidContact = true;
        if (r.coilPath.Has(z_)) Amps() = kRelayCoil;
        SplitFeed(r);
    }

    void DeEnergise(const Side& r) {
        s_.*r.activity = false;
        if (!Is(r.sealInWelded)) {
            s_.*r.sealIn = false;
            if (s_.*r.button) {
                if (r.join.Has(z_)) Volts() = kLive;
            } else if (r.join.Has(z_) || z_ == r.coilWire) {
                Volts() = 0;
            }
        }
        if (r.rung.Has(z_)) Amps() = 0;
        if (!Is(r.ownInterlockPoor)) s_.*r.ownInterlock = true;
        if (!Is(r.solenoidContactWelded)) {
            s_.*r.solenoidContact = false;
            s_.*r.solenoid = false;
            s_.ZoneVolts[r.solenoidWire] = 0;
            if (r.solenoidOwn.Has(z_) || (kSharedSolenoid.Has(z_) && !(s_.*r.otherSolenoid))) Amps() = 0;
        }
    }

    // The relay coil's current through the button and the seal-in.
    void SplitFeed(const Side& r) {
        const bool button = s_.*r.button;
        const bool sealIn = s_.*r.sealIn;
        if (!button && !sealIn) return;
        const std::int16_t each = button && sealIn ? kSharedFeed : kRelayCoil;
        if (r.buttonBranch.Has(z_)) Amps() = button ? each : 0;
        if (r.sealInBranch.Has(z_)) Amps() = sealIn ? each : 0;
    }

    // A welded R1.3 or R2.3 lets both solenoids draw beside the relay in.
    void CombinedCurrents(const Side& own, const Side& other, Zones bothSolenoids) {
        if (!(s_.*own.relay && s_.*own.solenoid && s_.*other.solenoidContact)) return;
        if (own.supply.Has(z_)) Amps() = kThreeCoils;
        else if (bothSolenoids.Has(z_)) Amps() = kTwoSolenoids;
        else if (other.solenoidOwn.Has(z_)) Amps() = kSolenoidCoil;
    }

    void CommandDirection() {
        if (!s_.SolAEnergised) s_.MovingIn = false;
        if (!s_.SolBEnergised) s_.MovingOut = false;
        // A stuck spool keeps driving the way the cylinder last moved.
        if (s_.SpoolRunOn) {
            if (s_.LastMotion == "Out") {
                s_.MovingIn = false;
                s_.MovingOut = true;
            } else if (s_.LastMotion == "In") {
                s_.MovingIn = true;
                s_.MovingOut = false;
            }
        }
        // With both solenoids pulling the spool stays where it is.
        if (s_.SolAEnergised && !s_.SolBEnergised) {
            s_.MovingIn = true;
            s_.MovingOut = false;
            // No seal-in: the cylinder moves only while In is held.
            if (Is(kR11PC) && !s_.PB2Closed) s_.MovingIn = false;
        } else if (s_.SolBEnergised && !s_.SolAEnergised) {
            s_.MovingOut = true;
            s_.MovingIn = false;
            if (Is(kR21PC) && !s_.PB3Closed) s_.MovingOut = false;
        }
    }

    std::int16_t& Volts() { return s_.ZoneVolts[static_cast<std::size_t>(z_)]; }
    std::int16_t& Amps() { return s_.ZoneMilliamps[static_cast<std::size_t>(z_)]; }

private:
    CircuitState& s_;
    int z_;
    std::int32_t fault_;
};

}  // namespace

void Ladder::ReadFault() {
    const std::string_view code{s_.FaultCode};
    if (code.empty()) {
        fault_ = kNoFault;
        return;
    }
    if (lastFault_ == nullptr || lastFault_->code != code) lastFault_ = FindFault(code);
    fault_ = lastFault_ != nullptr ? lastFault_->number : kNoFault;
}

void Ladder::EvaluateCircuit() {
    ReadFault();
    Rungs rungs(s_, z(), fault_);

    // A blown FU1 or a Stop button that never makes: nothing past it is
    // live, and no relay can change.
    if (rungs.Is(kFU1) || rungs.Is(kPB1PC)) {
        zVolts() = (rungs.Is(kFU1) ? kAheadOfFU1 : kAheadOfStop).Has(z()) ? kLive : 0;
        zAmps() = 0;
        host_.RefreshTestReadings();
        return;
    }

    if (s_.PB1Closed) {
        zVolts() = kLiveBus.Has(z()) ? kLive : 0;
    } else {
        // Stop open: both relays drop out and both solenoids lose their feed.
        s_.R1Energised = false;
        DeEnergiseR1();
        s_.R2Energised = false;
        DeEnergiseR2();
        s_.SolAEnergised = s_.SolBEnergised = false;
        zVolts() = kAheadOfStop.Has(z()) ? kLive : 0;
    }
    zAmps() = 0;

    if (s_.PB1Closed && rungs.Fed(kIn)) rungs.FeedJoin(kIn);
    if (s_.PB1Closed && rungs.Fed(kOut)) rungs.FeedJoin(kOut);
    if (!s_.FU2Intact) volts(kIn.fuseWire) = 0;
    if (!s_.FU3Intact) volts(kOut.fuseWire) = 0;

    if (!s_.PB1Closed) {
        s_.ActivityStopped = true;
        // A spool stuck after two reversals lets the cylinder run on past Stop.
        if (s_.StuckPressCount >= 2) {
            s_.MotionHalted = false;
            s_.SpoolRunOn = true;
        } else {
            s_.MotionHalted = true;
            s_.MovingIn = s_.MovingOut = false;
        }
        s_.ActivityIn = s_.ActivityOut = false;
    }
    if (!s_.ActivityOut && rungs.Fed(kIn)) {
        s_.ActivityIn = true;
        s_.ActivityStopped = false;
        s_.MotionHalted = false;
    }
    if (!s_.ActivityIn && rungs.Fed(kOut)) {
        s_.ActivityOut = true;
        s_.ActivityStopped = false;
        s_.MotionHalted = false;
    }

    // A welded R2.3 or R1.3 feeds its solenoid whatever the relay does.
    if (rungs.Is(kOut.solenoidContactWelded)) EvaluateOutRung();
    if (rungs.Is(kIn.solenoidContactWelded)) EvaluateInRung();

    // Each relay pulls in through its button or seal-in, past the other
    // relay's interlock.
    if (rungs.Fed(kIn) && s_.R22Closed && s_.R1CoilGood) EvaluateInRung();
    if (rungs.Fed(kOut) && s_.R12Closed && s_.R2CoilGood) EvaluateOutRung();

    rungs.CommandDirection();

    if (!s_.RunOnStarted && (s_.MovingIn || s_.MovingOut)) StartMotion();
    if (host_.HSOpen()) host_.LocateTransducerPort();
    AddCombinedCurrents();
    host_.RefreshTestReadings();
}

std::string_view Ladder::MotionText() const {
    if (inMotion_ && s_.MovingIn) return "moving in";
    if (inMotion_ && s_.MovingOut) return "moving out";
    if (s_.ShifterLeft[0] <= kInnerLimit) return "stopped at the In end";
    if (s_.ShifterLeft[0] >= kOuterLimit) return "stopped at the Out end";
    if (s_.ShifterLeft == kShifterCentre) return "stopped at the centre";
    return "stopped part way";
}

void Ladder::EvaluateInRung() { Rungs(s_, z(), fault_).Evaluate(kIn, kOut); }
void Ladder::EvaluateOutRung() { Rungs(s_, z(), fault_).Evaluate(kOut, kIn); }

// Also called by the push-button station, outside an evaluation.
void Ladder::DeEnergiseR1() {
    ReadFault();
    Rungs(s_, z(), fault_).DeEnergise(kIn);
}
void Ladder::DeEnergiseR2() {
    ReadFault();
    Rungs(s_, z(), fault_).DeEnergise(kOut);
}

void Ladder::AddCombinedCurrents() {
    Rungs rungs(s_, z(), fault_);
    rungs.CombinedCurrents(kIn, kOut, kSharedSolenoid);
    rungs.CombinedCurrents(kOut, kIn, kBelowRung2);
}

void Ladder::StartMotion() {
    if (inMotion_) return;
    inMotion_ = true;
    host_.StartMotionTimer();
    GuardedMotionStep();
}

void Ladder::MotionTimerTick() {
    if (inMotion_) GuardedMotionStep();
}

void Ladder::GuardedMotionStep() {
    try {
        MotionStep();
    } catch (...) {
        // The state keeps what the step had set so far.
        EndMotion();
        host_.MotionFailed();
    }
}

void Ladder::EndMotion() {
    if (!inMotion_) return;
    inMotion_ = false;
    host_.StopMotionTimer();
}

void Ladder::MotionStep() {
    if (host_.ESOpen()) host_.RefreshTestReadings();
    if (host_.HSOpen()) host_.LocateTransducerPort();
    if (s_.MotionHalted) return EndMotion();
    if (s_.SpoolRunOn) s_.RunOnStarted = true;

    // A step of no length would never reach a limit.
    if (s_.ShifterStep <= 0 || !(s_.MovingIn || s_.MovingOut)) return EndMotion();
    // The limits are checked before the step, so the rod may overshoot by
    // less than one step.
    std::string_view direction;
    if (s_.MovingIn) {
        if (s_.ShifterLeft[0] <= kInnerLimit) return EndMotion();
        for (std::int32_t& left : s_.ShifterLeft) left -= s_.ShifterStep;
        direction = "In";
    } else {
        if (s_.ShifterLeft[0] >= kOuterLimit) return EndMotion();
        for (std::int32_t& left : s_.ShifterLeft) left += s_.ShifterStep;
        direction = "Out";
    }
    host_.MoveShifterPieces();
    if (!s_.SpoolFree) s_.LastMotion = direction;
}

}  // namespace voltaris
