/*
 * Holds the twelve help topics: the list entry and title of each in a fixed table, and the text of
 * each built on demand from its lines. HelpTopicText picks the builder by index, and that order
 * must match the table, so index 5 gives both the entry "The Electrical Schematic" and
 * ElectricalText. Each builder passes its lines to Join, which puts CR LF between them. Adjacent
 * string literals join into one, so each paragraph is a single line with no break inside. Every
 * call builds a fresh string.
 */
#include "help/help_topics.h"

#include <initializer_list>

namespace voltaris {
namespace {

// clang-format off
constexpr std::array<HelpTopic, kHelpTopicCount> kTopics{{
    {"Introduction",                          "Introduction to Simulation Applications for Machine Service"},
    {"Getting Started",                       "The Basics... Circuit Operation"},
    {"The Testing Devices",                   "The Testing Devices"},
    {"The Multi-Meter",                       "The Multi-Meter"},
    {"Interactive Schematics",                "Interactive Schematics"},
    {"The Electrical Schematic",              "The Electrical Schematic"},
    {"The Hydraulic Schematic",               "The Hydraulic Schematic"},
    {"Simulating Fault Conditions",           "Simulating Fault Conditions"},
    {"Manually Selecting Faults",             "Manually Selecting Faults"},
    {"Random Faults and The \"Test Master\"", "Random Faults & The \"Test Master\""},
    {"Clearing Faults",                       "Clearing Faults"},
    {"The \"Service Wizard\"",                "The \"Service Wizard\""},
}};
// clang-format on

using Lines = std::initializer_list<const char*>;

// One line each; an empty line stands between two paragraphs.
std::string Join(Lines lines) {
    // The text is built up line by line; a line of no characters adds only its separator.
    std::string text;
    for (const char* line : lines) {
        // CR LF goes before every line but the first, so the text never ends in one. For {"a", "",
        // "b"} the result is "a\r\n\r\nb", one blank line between two paragraphs. Because the test
        // is on the text so far, empty lines at the very start add nothing.
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

// Topic 0 has three paragraphs; the three numbered purposes follow the first paragraph's line
// directly, each on its own line with a leading space.
std::string IntroText() {
    return Join({
        "This program was developed primarily to determine the troubleshooting ability of industrial "
        "electricians on a real machine control circuit, without the cost of a machine and without any "
        "risk to people or equipment. It serves three purposes:",
        " 1. Testing potential employees for necessary job skills and qualifications.",
        " 2. Testing current employees for job advancement.",
        " 3. Training individuals how to improve troubleshooting skills.",
        "",
        "The circuit on the screen behaves as the real one would. Every button press, relay contact and "
        "solenoid can be watched on interactive schematics and measured with the instruments an "
        "electrician carries: voltage probes, an amp probe, a pressure transducer and a multi-meter.",
        "",
        "Faults can be put into the circuit one at a time, by hand for practice or at random for a test. "
        "The person at the keyboard then has to find the failed device by operating the machine and "
        "measuring, just as on the shop floor.",
    });
}

// Topic 1 has four paragraphs; the three numbered steps sit under "When no fault is present" with
// no blank line between.
std::string BasicText() {
    return Join({
        "The circuit of this program controls a hydraulic gear shifter. A double-acting cylinder slides a "
        "gear in and out; the cylinder is moved by a 4-way solenoid valve, and the valve is controlled "
        "from a push-button station with three buttons: In, Stop and Out.",
        "",
        "When no fault is present the circuit works like this:",
        " 1. Pressing and releasing the \"In\" button forces the shifter to go in.",
        " 2. Pressing and releasing the \"Out\" button forces the shifter out.",
        " 3. Pressing and releasing the \"Stop\" buttons stops the shifter motion.",
        "",
        "To change directions, under normal conditions, it is first necessary to press \"Stop\". The In "
        "and Out relays lock each other out, so pressing the other direction while the shifter moves "
        "does nothing.",
        "",
        "The shifter speed can be changed from the menu \"Options\". A slower shifter leaves more time "
        "to take readings while it moves.",
    });
}

// Topic 2 opens with the four testing devices as numbered lines, then gives one paragraph each to
// the active part of the voltage and pressure probes and to the current probe.
std::string TestingDevicesText() {
    return Join({
        "What happens when a button is pressed can be followed on the interactive schematics and "
        "measured with four testing devices:",
        " 1. Voltage Probes to be used on the Electrical Schematic.",
        " 2. An Amp Probe also designed to be used on the Electrical Schematic.",
        " 3. A Pressure Transducer designed for use on the Hydraulic Schematic.",
        " 4. The Multi-Meter which is employed by each of the above probes.",
        "",
        "The \"Active\" part of the Voltage and Pressure Probes are the tips. Put the tip on a wire or "
        "a test port to take a reading.",
        "",
        "The \"Active\" part of the Current Probe is the red crosshairs in the center. Put the "
        "crosshairs over a wire to read the current flowing in it.",
    });
}

// Topic 3 has three paragraphs; the middle one lists the three ways a reading is displayed, one
// numbered line per device.
std::string MeterText() {
    return Join({
        "The Multi-Meter opens by itself as soon as a testing device is chosen, and its dial turns to "
        "the function that suits the device. Choosing another device switches the meter to the new "
        "function. Only one type of testing device can be used at a time on this meter.",
        "",
        "The reading is displayed as follows:",
        " 1. When using the Voltage Probes, the result is displayed as Volts AC.",
        " 2. With the Amp Probe, the result is displayed in millivolts AC: every milliampere flowing in "
        "the wire shows as one millivolt. Ratio 1:1.",
        " 3. With the Pressure Transducer, results are displayed in millivolts DC. The transducer puts "
        "out one millivolt for each pound per square inch: 1 mVDC = 1 PSI.",
        "",
        "The buttons of the meter itself are not used in this program; the dial is always set for you.",
    });
}

// Topic 4 is two paragraphs with no list.
std::string InteractiveText() {
    return Join({
        "An interactive schematic looks just like the schematic printed for a real machine, but it "
        "reacts to the circuit as it works. When a button is pressed or a relay picks up, the schematic "
        "shows it at once: the contacts that change, the path the current takes and the state of the "
        "valve.",
        "",
        "Because every wire and test port can be measured with the testing devices, the effect of a "
        "button press, a relay contact or a fault can be seen and tested the moment it happens. All "
        "guesswork is eliminated.",
    });
}

// Topic 5 is four paragraphs with no list: choosing the device, the two voltage probes, dragging a
// probe, and the green or red square.
std::string ElectricalText() {
    return Join({
        "The testing device of the Electrical Schematic is chosen with the buttons \"Check Voltage\" "
        "and \"Check Current\" at the top of its window.",
        "",
        "With \"Check Voltage\" both voltage probes appear, but only the red one can be moved. The "
        "black probe is placed permanently on the \"Common\" terminal, so every reading is taken "
        "between the red probe and Common. With \"Check Current\" the amp probe appears instead.",
        "",
        "When the mouse pointer passes over the red probe or the amp probe it becomes a hand. Hold the "
        "left mouse button down and drag the probe to any wire or test point of the schematic. The "
        "Multi-Meter opens by itself and shows the reading.",
        "",
        "On each schematic the small square at the bottom left of the window will light green when a "
        "test probe is within a valid test point. Off a test point it stays red, and the meter reads "
        "000.00.",
    });
}

// Topic 6 is three paragraphs with no list.
std::string HydraulicText() {
    return Join({
        "The Hydraulic Schematic is used little during a test, but it is a good way to learn the "
        "principles of the hydraulic circuit: the pump, the 4-way valve, the cylinder, and the way the "
        "spool sends the pressure to one end of the cylinder or the other.",
        "",
        "Its only testing device is the Pressure Transducer, which appears when \"Check Pressure\" is "
        "clicked. Drag it to the test ports P, A and B to read the pressure at each.",
        "",
        "Choosing the transducer makes any electrical probe on the open Electrical Schematic vanish "
        "until it is chosen again, because only one testing device can work at a time.",
    });
}

// Topic 7 has three paragraphs; the two numbered ways to put a fault in follow "in two ways"
// directly.
std::string SimulatedFaultText() {
    return Join({
        "When the program starts, all devices are working normally and the circuit behaves as "
        "described in \"The Basics\".",
        "",
        "A fault can be put into the circuit in two ways:",
        " 1. From the menu \"Options\", where any one device can be \"crippled\" by hand.",
        " 2. From the menu \"Test Master\", where random faults are generated for others to solve.",
        "",
        "Only one fault is in the circuit at a time. While it is there the circuit acts as a real "
        "machine would with that failure, and the device has to be found by operating the machine and "
        "measuring.",
    });
}

// Topic 8 is two paragraphs with no list.
std::string ManualFaultText() {
    return Join({
        "Selecting a fault by hand is an instructional aid for technicians with little diagnostic "
        "experience. The fault chosen is shown at the top of the main window, so the effect of a known "
        "failure can be studied at leisure.",
        "",
        "To select a fault, choose \"Cripple a Device\" in the menu \"Options\" and pick the device to "
        "fault out. Then open the interactive schematic and test the circuit to see how the failure "
        "shows itself.",
    });
}

// Topic 9 is four paragraphs with no list.
std::string RandomFaultText() {
    return Join({
        "The Test Master uses this part of the program to test the troubleshooting skills of another "
        "person, and decides whether the fault is shown on the screen or kept hidden from the person "
        "being tested.",
        "",
        "There are 26 randomly generated faults, and each one has exactly one correct answer. The "
        "person being tested picks the failed device from the \"Answer List\" and clicks OK. The Test "
        "Master can also disable the menu features that would make the search easier, such as the wire "
        "numbers or the Service Wizard.",
        "",
        "To Generate Random Fault, select \"Generate Random Fault\" from the menu \"Test Master\" . A "
        "new fault is then put into the circuit. To Test Applicant, select \"Test Master Options\" and "
        "follow pursuant instructions. The results of each test are kept in a file named after the "
        "applicant.",
        "",
        "Before a test, make sure the person being tested knows that each fault has only one correct "
        "answer, and that the fault can be repeated at any time from the menu \"Options\".",
    });
}

// Topic 10 is a single line, so Join adds no separator and the text holds no CR LF at all.
std::string ClearFaultText() {
    return Join({
        "Any fault can be cleared at any time by selecting \"Clear Faults\" from the menu \"Options\". "
        "All devices then work normally again, the shifter returns to its center position and the "
        "circuit is ready.",
    });
}

// Topic 11 is four paragraphs; the last begins with "IMPORTANT:" and names two commands of the
// menu "Options".
std::string ServiceWizardText() {
    return Join({
        "The Service Wizard shows what troubleshooting software of this kind can do for a technician "
        "in the field. It does not know which fault is present: it follows the symptom the user reports "
        "and the readings the user takes.",
        "",
        "After a fault has been put into the circuit, operate the machine and decide what it does "
        "wrong, then select the matching symptom. Once a symptom has been selected, the \"Service "
        "Wizard Assistant\" appears at the bottom of the window. It tells you which testing device to "
        "use, where to place it and which button to press, and asks for the value the meter showed. "
        "Step by step it leads you on until the wizard displays the faulty component.",
        "",
        "If the wizard has been switched off, switch it on first. From the menu \"Test Master\" select "
        "\"Enable Service Wizard\". From the menu \"Service Wizard\" the user then selects the "
        "symptom.",
        "",
        "IMPORTANT: There is only one correct symptom for each fault and it is important to choose "
        "carefully. If needed, the fault can be repeated with \"Reset the Shifter and Repeat Fault\" "
        "and the shifter slowed down with \"Change Shifter Speed\", both in the menu \"Options\".",
    });
}

}  // namespace

// The reference is to a constexpr table with static storage, so it stays valid for the whole run.
const std::array<HelpTopic, kHelpTopicCount>& HelpTopics() { return kTopics; }

std::string HelpTopicText(int index) {
    // Each case index is the topic's place in kTopics. A negative index or one of 12 or more gives
    // an empty string rather than an error.
    switch (index) {
        case 0: return IntroText();
        case 1: return BasicText();
        case 2: return TestingDevicesText();
        case 3: return MeterText();
        case 4: return InteractiveText();
        case 5: return ElectricalText();
        case 6: return HydraulicText();
        case 7: return SimulatedFaultText();
        case 8: return ManualFaultText();
        case 9: return RandomFaultText();
        case 10: return ClearFaultText();
        case 11: return ServiceWizardText();
        default: return {};
    }
}

}  // namespace voltaris
