// The help and reference windows on the running program: the circuit
// description in the main window's logic box, the help topics, the read-me
// panel, the shortcut list and the About window.

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "app/picture_box.h"
#include "help/circuit_description.h"
#include "help/frmAbout.h"
#include "help/frmHelp.h"
#include "help/frmSC.h"
#include "help/frmTextHelp.h"
#include "help/help_pictures.h"
#include "help/help_topics.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "shell/program_shell.h"
#include "tests/test_support.h"

namespace voltaris::testing {
namespace {

// Drives the running program through its menus, station presses, resizes and window activations,
// and checks what its help and reference windows then show. The description tests write a
// circuit-description file into the program's folder and trigger the reading menu. Each station
// press is then expected to put into the logic box only the section cut out at that reading, and a
// resize brings the whole text back. The help-topic cases are tables of twip positions converted
// through the program's scale, and one parameterised test measures every widget against them. The
// shortcut, read-me and About tests check layout, which windows open or close which, and how the
// presence flag follows; a message box a step should raise is announced to the prompter with
// Expect before that step.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// What a text box gives back for a text with CR LF line ends.
QString Shown(std::string_view s) { return Q(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The abbreviations header ends the introduction: the rows below drop it or move it after the In
// heading, and expect the reading to fail.
const std::string kAbbr = "Abreviation Definitions:\r\nPB = Push Button\r\n";
// Each section starts at its own "Circuit Logic:" heading, and the button test shows it runs up to
// the next heading with its CR LF kept.
const std::string kIn = "Circuit Logic: Direction = IN\r\nPB2 pulls R1 in.\r\n";
const std::string kStop = "Circuit Logic: STOP\r\nPB1 drops R1 and R2.\r\n";
// No line end follows the final Z, so the Out section is expected to run to the very end of the
// text.
const std::string kOut = "Circuit Logic: Direction = OUT\r\nPB3 pulls R2 in.\r\nZ";
const std::string kIntro = "A Circuit\r\nSome words first.\r\n";
// Introduction, abbreviations, then In, Stop and Out: the order the reader accepts.
const std::string kWhole = kIntro + kAbbr + kIn + kStop + kOut;

// Station points, in twips of picPB.
constexpr double kButtonX = 240, kInY = 315, kStopY = 735, kOutY = 1155;

// Fixture on a started program whose helpers write or delete the description file, seed the
// section fields with values no reading yields, and press station buttons.
class DescriptionTest : public StartedProgramTest {
protected:
    // The file the reading menu reads: the program's folder joined directly with
    // kCircuitDescriptionName.
    QString DescriptionPath() const { return Q(folder()) + Q(kCircuitDescriptionName); }
    // Writes the bytes as given, with no line-end conversion. ASSERT_* inside a void helper
    // returns only from the helper, so a failed write is reported while the calling test carries
    // on.
    void Put(const std::string& bytes) const {
        QFile f(DescriptionPath());
        // Truncate, so a shorter text leaves no tail of a longer file written earlier.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Comparing the count written with the size makes a partial write fail as well.
        ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }
    // QFile::remove returns false when the file is already gone, so a second Remove in one test
    // fails.
    void Remove() const { ASSERT_TRUE(QFile::remove(DescriptionPath())); }
    // Marks the three sections and the box with values that no reading produces, so a case can
    // tell which ones a failed reading left untouched.
    void OldSections() {
        program->LogicInText = "old in";
        program->LogicStopText = "old stop";
        program->LogicOutText = "old out";
        m->txtLogic()->setPlainText(QStringLiteral("before"));
    }
    // A press and a release at the button column; y alone picks the button.
    void Press(double y) {
        PressButton(*program, kButtonX, y);
        ReleaseButton(*program);
    }
    // toPlainText gives LF line ends, which is why expectations pass through Shown.
    QString Logic() const { return m->txtLogic()->toPlainText(); }
};

// Compares the box with the description file placed next to the test executable. Cutting the same
// bytes with CutCircuitDescription must give the three fields set at start-up.
TEST_F(DescriptionTest, StartUpShowsTheDeliveredDescriptionWhole) {
    QFile delivered(QCoreApplication::applicationDirPath() + u'/' + Q(kCircuitDescriptionName));
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    // The raw bytes are kept; Shown reads them as UTF-8 before comparing.
    const std::string text = delivered.readAll().toStdString();
    EXPECT_EQ(Logic(), Shown(text));
    EXPECT_FALSE(m->txtLogic()->isHidden());
    const DescriptionSections cut = CutCircuitDescription(text);
    // complete() must hold before the three optionals are dereferenced below.
    ASSERT_TRUE(cut.complete());
    EXPECT_EQ(program->LogicInText, *cut.in);
    EXPECT_EQ(program->LogicStopText, *cut.stop);
    EXPECT_EQ(program->LogicOutText, *cut.out);
}

// A full reading shows the whole text. Each press then swaps in one section, and a main-window
// resize restores the whole text.
TEST_F(DescriptionTest, EachButtonShowsExactlyItsSectionUntilTheWholeTextIsReadAgain) {
    Put(kWhole);
    Trigger("mnuOptReadDesc");
    EXPECT_EQ(Logic(), Shown(kWhole));
    // At y 315 twips the press lands on the In button; the stored section keeps its CR LF while
    // the box shows LF.
    Press(kInY);
    EXPECT_EQ(program->LogicInText, kIn);
    EXPECT_EQ(Logic(), Shown(kIn));
    Press(kStopY);
    EXPECT_EQ(Logic(), Shown(kStop));
    Press(kOutY);
    EXPECT_EQ(program->LogicOutText, kOut);
    EXPECT_EQ(Logic(), Shown(kOut));
    // The trailing Z without a line end survives, and the CR LF before it has become a single LF.
    EXPECT_TRUE(Logic().endsWith(QStringLiteral("in.\nZ")));
    // A resize of the main window brings the whole text back.
    m->resize(m->width() + 20, m->height());
    EXPECT_EQ(Logic(), Shown(kWhole));
}

// One reading scenario: the bytes put in place, whether a fault is invoked first, the message box
// expected, and the three section values expected afterwards, which start as the OldSections
// values.
struct ReaderCase {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    // When true, a fault is invoked before the reading, which makes the program refuse and hide
    // the box.
    bool fault;
    const char* box;                  // nullptr: none
    bool shownWhole;                  // else txtLogic keeps what it had
    const char* in;                   // the section texts afterwards
    const char* stop;
    const char* out;
};

// No abbreviations header at all: the reading fails and none of the three sections changes.
const std::string kNoAbbr = kIntro + kIn + kStop + kOut;
// The abbreviations header stands after the In heading: the order is wrong, so nothing is cut.
const std::string kAbbrAfterIn = kIntro + kIn + kAbbr + kStop + kOut;
// No Out heading: the row expects the In section stored while Stop and Out keep their old values,
// even though the Stop heading is present.
const std::string kNoOut = kIntro + kAbbr + kIn + kStop;
// The header's words first appear inside an introduction sentence before the real header line; the
// row still expects a full cut.
const std::string kAbbrInIntro = "Read the Abreviation Definitions: first.\r\n" + kAbbr + kIn + kStop + kOut;
// kMarkerReach dots in front of the Out heading push it past where the search reaches. Unlike the
// missing Out heading, this row expects even In left at its old value.
const std::string kBeyondReach = kIntro + kAbbr + kIn + kStop + std::string(kMarkerReach, '.') + kOut;
const std::string kWestern = kIntro + kAbbr + "Circuit Logic: Direction = IN \x93" "caf\xE9\x94\r\n" + kStop + kOut;

// clang-format off
const ReaderCase kReaderCases[] = {
    {"MarkersInOrder",       kWhole,        false, nullptr, true,  kIn.c_str(), kStop.c_str(), kOut.c_str()},
    {"NoAbbreviationMarker", kNoAbbr,       false, "Circuit Logic cannot be read.", true, "old in", "old stop", "old out"},
    {"AbbreviationAfterIn",  kAbbrAfterIn,  false, "Circuit Logic cannot be read.", true, "old in", "old stop", "old out"},
    {"NoOutMarker",          kNoOut,        false, "Circuit Logic cannot be read.", true, kIn.c_str(), "old stop", "old out"},
    {"MarkerFirstInTheIntroduction", kAbbrInIntro, false, nullptr, true, kIn.c_str(), kStop.c_str(), kOut.c_str()},
    {"MarkerBeyondThe32767thCharacter", kBeyondReach, false, "Circuit Logic cannot be read.", true, "old in", "old stop", "old out"},
    {"WesternCodePage",      kWestern,      false, nullptr, true,  "Circuit Logic: Direction = IN \u201Ccaf\u00E9\u201D\r\n", kStop.c_str(), kOut.c_str()},
    {"NoFileAtAll",          std::nullopt,  false, "Circuit Logic cannot be read.", false, "old in", "old stop", "old out"},
    {"FaultPresent",         kWhole,        true,  "Cannot display circuit description when a fault has been invoked.", false, "old in", "old stop", "old out"},
};
// clang-format on

class ReaderTest : public DescriptionTest, public ::testing::WithParamInterface<ReaderCase> {};

// A fault is set before the seeding, and the file is written or removed, before the single
// reading.
TEST_P(ReaderTest, ReadEntireCircuitLogicShowsTheTextAndKeepsWhatWasCutBeforeAFailure) {
    const ReaderCase& c = GetParam();
    // Triggered before OldSections so the seeded values are the ones the refused reading must
    // leave.
    if (c.fault) Trigger("mnuOptCripFU2");
    OldSections();
    // The no-file row deletes the description file, which must still exist at this point for
    // Remove to pass.
    if (c.file)
        Put(*c.file);
    else
        Remove();
    // The expected box is announced before the trigger that raises it.
    if (c.box) prompter.Expect(c.box);
    Trigger("mnuOptReadDesc");
    // The box shows the whole file even when the cut fails, converted through CodePageToUtf8 so
    // the code-page row compares. *c.file is only read when shownWhole is true, which excludes the
    // no-file row.
    EXPECT_EQ(Logic(), c.shownWhole ? Q(CodePageToUtf8(*c.file)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                    : QStringLiteral("before"));
    // The box is hidden exactly when a fault is present.
    EXPECT_EQ(m->txtLogic()->isHidden(), c.fault);
    EXPECT_EQ(program->LogicInText, c.in);
    EXPECT_EQ(program->LogicStopText, c.stop);
    EXPECT_EQ(program->LogicOutText, c.out);
}

// Each row's name becomes the test name, so names keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Description, ReaderTest, ::testing::ValuesIn(kReaderCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Each resize while a fault is present raises the refusal again, so each resize needs its own
// Expect. After the faults are cleared, one resize shows the box again with no message.
TEST_F(DescriptionTest, EveryResizeWithAFaultPresentSaysSoAgain) {
    Trigger("mnuOptCripR1Coil");
    const char* refusal = "Cannot display circuit description when a fault has been invoked.";
    prompter.Expect(refusal);
    m->resize(m->width() + 20, m->height());
    prompter.Expect(refusal);
    m->resize(m->width(), m->height() + 20);
    EXPECT_TRUE(m->txtLogic()->isHidden());
    // No Expect follows: with no fault the next resize raises no box.
    Trigger("mnuOptClearFaults");
    m->resize(m->width() - 20, m->height());
    EXPECT_FALSE(m->txtLogic()->isHidden());
}

// When the first reading at start-up fails, the sections are empty strings, and a press shows an
// empty box.
TEST_F(DescriptionTest, AButtonAfterAFailedFirstReadingShowsEmptySections) {
    // A new program is made so that StartUp runs with the description file already removed.
    program.reset();
    MakeProgram();
    Remove();
    prompter.Expect("Circuit Logic cannot be read.");
    // The Expect comes first because the reading inside StartUp raises the box.
    ASSERT_TRUE(StartUp(*program));
    // m still points into the discarded program's main window, so it is fetched again.
    m = program->mainWindow();
    EXPECT_EQ(Logic(), QString());
    Press(kInY);
    EXPECT_EQ(Logic(), QString());
    EXPECT_EQ(program->LogicInText, "");
}

// --- The help topics ---------------------------------------------------------------

class HelpWindowTest : public StartedProgramTest {
protected:
    // Opens help through the menu; the ASSERT stops every help test when no help window appears.
    void SetUp() override {
        StartedProgramTest::SetUp();
        Trigger("mnuHelpContents");
        h = program->windows.helpIfOpen();
        ASSERT_NE(h, nullptr);
    }
    // Emits activated directly, as a user's pick would, without changing the combo's current
    // index.
    void Choose(int index) { emit h->cmbHelp()->activated(index); }
    // Twips to pixels along X; the tests use it for vertical positions too.
    int Px(double twips) const { return program->scale().PxX(twips); }
    // Within a pixel of where the twips put it: halves round either way.
    void ExpectAt(const QWidget* w, double left, double top) const {
        // The object name in the failure output tells which widget is misplaced.
        EXPECT_NEAR(w->x(), Px(left), 1) << w->objectName().toStdString();
        EXPECT_NEAR(w->y(), Px(top), 1) << w->objectName().toStdString();
    }
    // Width back in twips, used to find where a centred title should start.
    double WidthTw(const QWidget* w) const { return program->scale().TwX(w->width()); }
    // Object names of the visible topic images and of the three instrument labels. isVisible is
    // false when a widget or any parent is hidden.
    QSet<QString> ShownPictures() const {
        QSet<QString> shown;
        for (int i = 0; i < kHelpPictureCount; ++i)
            if (h->img(i)->isVisible()) shown << h->img(i)->objectName();
        for (int i = 0; i < 3; ++i)
            if (h->lbl(i)->isVisible()) shown << h->lbl(i)->objectName();
        return shown;
    }

    // Set in SetUp and owned by the program's window list, not by the fixture.
    frmHelp* h = nullptr;
};

// Before any topic is picked, only the logo, the prompt and the topic list are shown, in a fixed
// window of 9500 by 7500 twips.
TEST_F(HelpWindowTest, OpensWithTheLogoThePromptAndTheTopicListOnly) {
    EXPECT_EQ(h->windowTitle(), QStringLiteral("Voltaris Help Subjects"));
    EXPECT_TRUE(h->isWindow());
    // Neither minimise nor maximise button is offered.
    EXPECT_FALSE(h->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(h->size(), QSize(Px(9500), Px(7500)));
    // Equal minimum and maximum sizes mean the window cannot be resized by the user.
    EXPECT_EQ(h->minimumSize(), h->maximumSize());
    EXPECT_EQ(h->Label1()->text(), QStringLiteral("Select a Topic from the List Below"));
    ExpectAt(h->Label1(), 6120, 0);
    ExpectAt(h->cmbHelp(), 5760, 240);
    EXPECT_EQ(h->cmbHelp()->width(), Px(3255));
    EXPECT_EQ(h->cmbHelp()->currentText(), QStringLiteral("Select a Topic from the List below"));
    QStringList entries;
    for (int i = 0; i < h->cmbHelp()->count(); ++i) entries << h->cmbHelp()->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Introduction", "Getting Started", "The Testing Devices", "The Multi-Meter",
                                    "Interactive Schematics", "The Electrical Schematic", "The Hydraulic Schematic",
                                    "Simulating Fault Conditions", "Manually Selecting Faults",
                                    "Random Faults and The \"Test Master\"", "Clearing Faults",
                                    "The \"Service Wizard\""}));
    // The logo is placed in twips but sized in pixels, 259 by 37, the same size as the About
    // window's logo.
    EXPECT_EQ(h->Image1()->geometry(), QRect(Px(240), Px(120), 259, 37));
    EXPECT_FALSE(h->Image1()->picture().isNull());
    EXPECT_TRUE(h->lblHelp()->isHidden());
    EXPECT_TRUE(h->txtHelp()->isHidden());
    // No topic picture or label shows until a topic is chosen.
    EXPECT_TRUE(ShownPictures().isEmpty());
}

// Whether a picture shows a drawing rather than one flat colour.
int Colours(const QPixmap& picture) {
    // Every second pixel in each direction is sampled, so a 72 by 152 picture gives 36 by 76, or
    // 2736, samples.
    const QImage image = picture.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours << image.pixel(x, y);
    return static_cast<int>(colours.size());
}

// The sizes and tags are listed in img index order. The pixmap is scaled by the device pixel
// ratio, so at ratio 2 the 72 by 152 picture holds 144 by 304 pixels.
TEST_F(HelpWindowTest, EveryPictureIsOfItsTableSizeAndShowsADrawing) {
    const QSize sizes[kHelpPictureCount] = {{72, 152}, {267, 152}, {32, 32}, {28, 70},   {18, 32},
                                            {149, 299}, {274, 402}, {338, 247}, {317, 358}, {595, 119}};
    const char* tags[kHelpPictureCount] = {"PB", "HC", "RedProbe", "AP", "PT", "Meter", "ES", "HS", "Answer List", "SWA"};
    for (int i = 0; i < kHelpPictureCount; ++i) {
        SCOPED_TRACE(tags[i]);
        // Each image carries its tag as a dynamic "Tag" property.
        EXPECT_EQ(h->img(i)->property("Tag").toString(), QString::fromLatin1(tags[i]));
        EXPECT_EQ(h->img(i)->size(), sizes[i]);
        EXPECT_EQ(h->img(i)->picture().size(), sizes[i] * h->devicePixelRatioF());
        // More than 8 distinct colours is taken as a drawing rather than a flat fill.
        EXPECT_GT(Colours(h->img(i)->picture()), 8);
    }
    EXPECT_GT(Colours(h->Image1()->picture()), 8);
}

// Where one topic picture or label should stand, in twips.
struct Place {
    int picture;  // img(i), or 10 + i for lbl(i)
    double left, top;
};

// One topic's expected title, key sentences and text box, in twips, and the pictures it shows.
struct TopicCase {
    int index;
    const char* title;
    std::vector<const char*> sentences;  // exactly as the text holds them
    double textLeft, textTop, textWidth, textHeight;
    double titleLeft, titleTop;  // a left of -1: centred across the window
    std::vector<Place> places;
};

// Stands for the title left when the title is centred; the test computes the left from the label's
// width.
constexpr double kCentred = -1;

// The centred topics: the text as wide as the window less 1000, in its middle.
TopicCase Centred(int index, const char* title, std::vector<const char*> sentences, double height) {
    // For height 3000 the text top is (7500 - 3000) / 2 = 2250 and the title top is 500 twips
    // above it, at 1750.
    return {index, title, std::move(sentences), 500, (7500 - height) / 2, 8500, height, kCentred,
            (7500 - height) / 2 - 500, {}};
}

// clang-format off
const TopicCase kTopicCases[] = {
    Centred(0, "Introduction to Simulation Applications for Machine Service",
            {"This program was developed primarily to determine the troubleshooting ",
             " 1. Testing potential employees for necessary job skills and qualifications.",
             " 2. Testing current employees for job advancement.",
             " 3. Training individuals how to improve troubleshooting skills."}, 3000),
    {1, "The Basics... Circuit Operation",
     {" 1. Pressing and releasing the \"In\" button forces the shifter to go in.",
      " 2. Pressing and releasing the \"Out\" button forces the shifter out.",
      " 3. Pressing and releasing the \"Stop\" buttons stops the shifter motion.",
      "To change directions, under normal conditions, it is first necessary to press \"Stop\". ",
      "The shifter speed can be changed from the menu \"Options\"."},
     4320, 1080, 4750, 4800, 4680, 600, {{0, 1560, 1200}, {1, 120, 3600}}},
    {2, "The Testing Devices",
     {" 1. Voltage Probes to be used on the Electrical Schematic.",
      " 2. An Amp Probe also designed to be used on the Electrical Schematic.",
      " 3. A Pressure Transducer designed for use on the Hydraulic Schematic.",
      " 4. The Multi-Meter which is employed by each of the above probes.",
      "The \"Active\" part of the Voltage and Pressure Probes are the tips. ",
      "The \"Active\" part of the Current Probe is the red crosshairs in the center."},
     960, 2520, 7335, 3500, 3480, 720,
     {{2, 3360, 1920}, {3, 4560, 1320}, {4, 5760, 1920}, {10, 3120, 1680}, {11, 4380, 1080}, {12, 5280, 1680}}},
    {3, "The Multi-Meter",
     {"Only one type of testing device can be used at a time ",
      " 1. When using the Voltage Probes, the result is displayed as Volts AC.", "Ratio 1:1.",
      " 3. With the Pressure Transducer, results are displayed in millivolts DC. ", "1 mVDC = 1 PSI."},
     240, 2200, 6495, 4455, 2280, 1720, {{5, 6960, 2200}}},
    Centred(4, "Interactive Schematics", {"All guesswork is eliminated."}, 2500),
    {5, "The Electrical Schematic",
     {"\"Check Voltage\"", "\"Check Current\"", "The black probe is placed permanently on the \"Common\" ",
      "the small square at the bottom left ", "will light green when a test probe is within a valid ",
      "the meter reads 000.00."},
     120, 1320, 4935, 5535, 960, 840, {{6, 5160, 840}}},
    {6, "The Hydraulic Schematic", {"\"Check Pressure\"", "Pressure Transducer"},
     120, 1320, 3975, 3705, 480, 840, {{7, 4200, 1320}}},
    Centred(7, "Simulating Fault Conditions", {"\"The Basics\"", "\"Options\"", "\"Test Master\""}, 2500),
    Centred(8, "Manually Selecting Faults", {"\"Cripple a Device\"", "\"Options\""}, 2500),
    {9, "Random Faults & The \"Test Master\"",
     {"There are 26 randomly generated ", "\"Answer List\"",
      "To Generate Random Fault, select \"Generate Random Fault\" from the menu \"Test Master\" . ",
      "To Test Applicant, select \"Test Master Options\" and follow pursuant instructions. "},
     30, 1500, 4575, 5400, kCentred, 1100, {{8, 30 + 4575 + 30, 1500}}},
    Centred(10, "Clearing Faults", {"Any fault can be cleared at any time by selecting \"Clear Faults\" "}, 1500),
    {11, "The \"Service Wizard\"",
     {"Once a symptom has been selected, the \"Service Wizard Assistant\" appears at ",
      "From the menu \"Test Master\" select \"Enable Service Wizard\". From the menu ",
      "IMPORTANT: There is only one correct symptom for each fault and it is important ",
      "Reset the Shifter ", "and Repeat Fault", "\"Change Shifter Speed\""},
     (9500 - 8925) / 2.0, 5280 - 45 - 4200, 8925, 4200, kCentred, 5280 - 45 - 4200 - 350,
     {{9, (9500 - 8925) / 2.0, 5280}}},
};
// clang-format on

class TopicTest : public HelpWindowTest, public ::testing::WithParamInterface<TopicCase> {};

// Picks a topic and checks the title, the read-only text, the box geometry within a pixel, and
// that exactly the listed pictures show.
TEST_P(TopicTest, ShowsItsTitleTextAndPicturesWhereTheTopicPutsThem) {
    const TopicCase& c = GetParam();
    Choose(c.index);
    EXPECT_EQ(h->lblHelp()->text(), Q(c.title));
    EXPECT_TRUE(h->lblHelp()->isVisible());
    EXPECT_TRUE(h->txtHelp()->isVisible());
    EXPECT_TRUE(h->txtHelp()->isReadOnly());

    const QString text = h->txtHelp()->toPlainText();
    // The whole text must equal HelpTopicText for the index; the sentence checks below pin the
    // wording the cases care about.
    EXPECT_EQ(text, Shown(HelpTopicText(c.index)));
    // One to four paragraphs, a blank line between two.
    EXPECT_LE(text.count(QStringLiteral("\n\n")) + 1, 4);
    // No triple line end, so no more than one blank line ever separates paragraphs.
    EXPECT_FALSE(text.contains(QStringLiteral("\n\n\n")));
    // A sentence that starts with a space is a numbered point, so it must also follow a line end.
    for (const char* sentence : c.sentences) {
        EXPECT_TRUE(text.contains(Q(sentence))) << sentence;
        // A numbered point starts its line.
        if (sentence[0] == ' ') {
            EXPECT_TRUE(text.contains(u'\n' + Q(sentence))) << sentence;
        }
    }
    ExpectAt(h->txtHelp(), c.textLeft, c.textTop);
    EXPECT_NEAR(h->txtHelp()->width(), Px(c.textWidth), 1);
    EXPECT_NEAR(h->txtHelp()->height(), Px(c.textHeight), 1);
    // A centred title starts at half of what the label leaves of the window's 9500 twips; a
    // 4000-twip label gives (9500 - 4000) / 2 = 2750.
    const double titleLeft = c.titleLeft == kCentred ? (9500 - WidthTw(h->lblHelp())) / 2 : c.titleLeft;
    ExpectAt(h->lblHelp(), titleLeft, c.titleTop);

    QSet<QString> expected;
    for (const Place& at : c.places) {
        // Index 11 maps to lbl(1); indices under 10 are images.
        QWidget* w = at.picture < 10 ? static_cast<QWidget*>(h->img(at.picture)) : h->lbl(at.picture - 10);
        expected << w->objectName();
        ExpectAt(w, at.left, at.top);
    }
    // Set equality: any extra visible picture fails too.
    EXPECT_EQ(ShownPictures(), expected);
}

// Rows are named Topic0 to Topic11 after their index.
INSTANTIATE_TEST_SUITE_P(Help, TopicTest, ::testing::ValuesIn(kTopicCases),
                         [](const auto& row) { return "Topic" + std::to_string(row.param.index); });

// The title holds a literal ampersand: the label is plain text with no buddy, and its width must
// fit the text with the ampersand included.
TEST_F(HelpWindowTest, TheAmpersandOfTopicNineIsACharacter) {
    Choose(9);
    EXPECT_EQ(h->lblHelp()->textFormat(), Qt::PlainText);
    EXPECT_EQ(h->lblHelp()->buddy(), nullptr);
    // The label is as wide as the text with its "&" drawn.
    const QFontMetrics metrics(h->lblHelp()->font());
    EXPECT_GE(h->lblHelp()->width(), metrics.horizontalAdvance(QStringLiteral("Random Faults & The \"Test Master\"")));
    EXPECT_EQ(h->lblHelp()->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(h->lblHelp()->font().pointSizeF(), 15.75);
    EXPECT_TRUE(h->lblHelp()->font().bold());
}

// Picking another topic hides the previous topic's images and labels, and topic 0 shows none.
TEST_F(HelpWindowTest, TheMeterAfterTheTestingDevicesHidesTheInstrumentsAndTheirLabels) {
    Choose(2);
    EXPECT_EQ(ShownPictures(), (QSet<QString>{"img(2)", "img(3)", "img(4)", "lbl(0)", "lbl(1)", "lbl(2)"}));
    EXPECT_EQ(h->lbl(0)->text(), QStringLiteral("Voltage Probes"));
    EXPECT_EQ(h->lbl(1)->text(), QStringLiteral("Amp Probe"));
    EXPECT_EQ(h->lbl(2)->text(), QStringLiteral("Pressure Transducer"));
    Choose(3);
    EXPECT_EQ(ShownPictures(), (QSet<QString>{"img(5)"}));
    Choose(0);
    EXPECT_TRUE(ShownPictures().isEmpty());
}

// Typing and Delete leave the text as it was. The scroll check needs a text longer than its box,
// which the ASSERT demands first.
TEST_F(HelpWindowTest, TheTextCannotBeEditedAndScrollsWhenLongerThanItsBox) {
    Choose(9);
    QPlainTextEdit* box = h->txtHelp();
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QString before = box->toPlainText();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("typed"));
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->toPlainText(), before);
    ASSERT_GT(box->verticalScrollBar()->maximum(), 0) << "the text fits its box";
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    EXPECT_GT(box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(box->frameShape(), QFrame::NoFrame);
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 9.75);
}

// The help window's frame is centred on the main window's frame using integer halves; for example,
// a 600-wide frame on an 800-wide main frame at x 100 lands at x 200.
TEST_F(HelpWindowTest, AResizeCentresItOnTheMainWindowWhereverThatStands) {
    const auto expectCentred = [this] {
        const QRect main = m->frameGeometry();
        const QRect help = h->frameGeometry();
        EXPECT_EQ(help.x(), main.x() + (main.width() - help.width()) / 2);
        EXPECT_EQ(help.y(), main.y() + (main.height() - help.height()) / 2);
    };
    expectCentred();
    m->move(m->x() + 100, m->y() + 40);
    // The main window moves first, and then the fixed-size change acts as the resize that
    // re-centres the help window.
    h->setFixedSize(h->width() + 10, h->height() + 6);
    expectCentred();
}

// F1 on an open help window returns the same window and puts it last among the open windows. After
// a close, a new one starts with no topic text showing, and exit closes it.
TEST_F(HelpWindowTest, F1BringsTheOpenWindowForwardAndShutdownClosesIt) {
    EXPECT_EQ(Item("mnuHelpContents")->shortcut(), QKeySequence(Qt::Key_F1));
    Trigger("mnuHelpContents");
    EXPECT_EQ(program->windows.helpIfOpen(), h);
    EXPECT_EQ(program->windows.openWindows().back(), h);
    h->close();
    EXPECT_EQ(program->windows.helpIfOpen(), nullptr);
    Trigger("mnuHelpContents");
    ASSERT_NE(program->windows.helpIfOpen(), nullptr);
    EXPECT_TRUE(program->windows.helpIfOpen()->txtHelp()->isHidden());
    Trigger("mnuOpenExit");
    EXPECT_EQ(program->windows.helpIfOpen(), nullptr);
}

// --- The read-me panel -----------------------------------------------------------------

using ReadMeTest = StartedProgramTest;

// The panel's left edge is the shifter's width, plus the station's, plus 120 twips. 5175 twips to
// 345 pixels is 15 twips a pixel, so 2400 by 1460 twips gives 160 by 97 pixels, with 97.3 rounded
// down.
TEST_F(ReadMeTest, StartUpOpensItUnderTheMeterBesideTheMachineWindows) {
    frmTextHelp* readMe = program->windows.textHelpIfOpen();
    ASSERT_NE(readMe, nullptr);
    EXPECT_EQ(readMe->LeftTw(), hc()->WidthTw() + station()->WidthTw() + 120);
    EXPECT_EQ(readMe->geometry(), QRect(345, 310, 160, 97));  // 5175, 4650; 2400 x 1460 twips
    EXPECT_TRUE(readMe->windowFlags() & Qt::FramelessWindowHint);
    QStringList names;
    for (const auto& w : program->windows.openWindows()) names << w->objectName();
    // In the open-window order the panel comes right after the hydraulic schematic.
    EXPECT_EQ(names.indexOf(QStringLiteral("frmTextHelp")), names.indexOf(QStringLiteral("frmHS")) + 1);

    QPlainTextEdit* text = readMe->txtHelp();
    EXPECT_EQ(text->geometry(), QRect(0, 0, 161, 97));
    // Unlike the help topics, this text box is editable.
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(text->toPlainText(), Shown(kReadMeText));
    // The read-me text has five paragraphs, split at its blank lines.
    EXPECT_EQ(Shown(kReadMeText).split(QStringLiteral("\n\n")).size(), 5);
    EXPECT_TRUE(text->toPlainText().startsWith(
        QStringLiteral("Read Me...Use the Push Button Station to control the in and out motion of the Gear "
                       "Shifter. Use the mouse to move the voltage and current probes throughout the electrical "
                       "schematic to test the circuit.\n\nA pressure transducer")));
    EXPECT_TRUE(text->toPlainText().endsWith(
        QStringLiteral("\"Options\".\n\nRefer to the Help File for more information, if necessary.")));
}

// Opened with neither machine window present, TextHelp opens the shifter, then the station, then
// itself, at the end of the open list.
TEST_F(ReadMeTest, OpenedAloneItOpensTheShifterAndThenTheStationBeforeItself) {
    program->windows.textHelpIfOpen()->close();
    station()->close();
    hc()->close();
    ASSERT_EQ(program->windows.hcIfOpen(), nullptr);
    ASSERT_EQ(program->windows.pbIfOpen(), nullptr);
    program->windows.TextHelp();
    QStringList names;
    for (const auto& w : program->windows.openWindows()) names << w->objectName();
    EXPECT_EQ(names.mid(names.size() - 3),
              QStringList({QStringLiteral("frmHC"), QStringLiteral("frmPB"), QStringLiteral("frmTextHelp")}));
}

// --- The shortcut list -----------------------------------------------------------------

class ShortcutListTest : public StartedProgramTest {
protected:
    // Opens the list through its menu; the ASSERT ends each test here if no list appears.
    void SetUp() override {
        StartedProgramTest::SetUp();
        Trigger("mnuHelpShortCuts");
        sc = program->windows.scIfOpen();
        ASSERT_NE(sc, nullptr);
    }
    frmSC* sc = nullptr;
};

// Eleven caption labels, each 17 pixels tall on a 16-pixel pitch, so neighbours overlap by one
// pixel, with Exit below them.
TEST_F(ShortcutListTest, ListsTheElevenShortcutsAboveExit) {
    EXPECT_EQ(Item("mnuHelpShortCuts")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    EXPECT_TRUE(program->presence.ShortcutsShown);
    EXPECT_EQ(sc->windowTitle(), QStringLiteral("Menu Shortcuts"));
    EXPECT_EQ(program->windows.clientArea()->activeSubWindow(), sc);
    const char* captions[11] = {
        "CTRL + E : Show &Electrical Schematic",   "CTRL + G : &Generate Random Fault",
        "CTRL + H : &Hide Fault Indicator",        "CTRL + L : Show Answer &List",
        "CTRL + N : Shifter Speed = &Normal",      "CTRL + O : &Open Testee Results",
        "CTRL + R : Reset Shifter and &Repeat Fault", "CTRL + S : Disable &Service Wizard",
        "CTRL + T : Shifter Speed = &Turtle",      "CTRL + W : Show &Wire Numbers",
        "CTRL + Y : Show H&ydraulic Schematic",
    };
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(sc->lblSC(i)->text(), QString::fromLatin1(captions[i]));
        // Row i starts at y 16 * i; row 10 starts at 160 and ends at 177, above Exit at 180.
        EXPECT_EQ(sc->lblSC(i)->geometry(), QRect(0, 16 * i, 313, 17)) << i;
        EXPECT_EQ(sc->lblSC(i)->buddy(), nullptr) << "Alt and a letter belong to the menus";
    }
    EXPECT_EQ(sc->cmdExit()->text(), QStringLiteral("Exit"));
    EXPECT_EQ(sc->cmdExit()->pos(), QPoint(108, 180));
    // Exit lies inside the frame.
    EXPECT_TRUE(sc->client()->rect().contains(sc->cmdExit()->geometry()));
}

// One activation case: how to fetch the window to activate, and whether activating it should close
// the shortcut list.
struct ActivationCase {
    const char* name;
    // A plain function pointer, so the table rows can be lambdas without captures.
    ChildWindow* (*window)(Program&);
    bool closes;
};

// clang-format off
const ActivationCase kActivationCases[] = {
    {"Station",   [](Program& p) -> ChildWindow* { return p.windows.pbIfOpen(); }, true},
    {"Shifter",   [](Program& p) -> ChildWindow* { return p.windows.hcIfOpen(); }, true},
    {"ElectricalSchematic", [](Program& p) -> ChildWindow* { return p.windows.esIfOpen(); }, true},
    {"HydraulicSchematic",  [](Program& p) -> ChildWindow* { return p.windows.hsIfOpen(); }, false},
    {"Meter",     [](Program& p) -> ChildWindow* { return p.windows.mmIfOpen(); }, false},
    {"ReadMe",    [](Program& p) -> ChildWindow* { return p.windows.textHelpIfOpen(); }, false},
};
// clang-format on

class ActivationTest : public ShortcutListTest, public ::testing::WithParamInterface<ActivationCase> {};

// Activating the station, the shifter or the electrical schematic closes the list and clears the
// flag; the other windows leave both in place.
TEST_P(ActivationTest, TurningToTheMachineOrTheElectricalSchematicClosesTheList) {
    ChildWindow* w = GetParam().window(*program);
    ASSERT_NE(w, nullptr);
    program->windows.clientArea()->setActiveSubWindow(w);
    ASSERT_EQ(program->windows.clientArea()->activeSubWindow(), w);
    EXPECT_EQ(program->windows.scIfOpen() == nullptr, GetParam().closes);
    EXPECT_EQ(program->presence.ShortcutsShown, !GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, ActivationTest, ::testing::ValuesIn(kActivationCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The click only reaches the program while its main window is active, so the test waits up to 5000
// ms for that first.
TEST_F(ShortcutListTest, AClickIntoTheStationClosesTheList) {
    // A click reaches the program through its active main window.
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m->isActiveWindow(); }, 5000));
    ASSERT_EQ(program->windows.clientArea()->activeSubWindow(), sc);
    // A click two pixels into the station picture is enough to close the list.
    QTest::mouseClick(station()->picPB(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(program->windows.scIfOpen(), nullptr);
    EXPECT_FALSE(program->presence.ShortcutsShown);
}

// Exit and the close box each clear the flag and close the list. A later activation of a closing
// window leaves the flag false, as there is no list left to close.
TEST_F(ShortcutListTest, ExitAndTheCloseBoxLeaveTheFlagFalse) {
    QTest::mouseClick(sc->cmdExit(), Qt::LeftButton);
    EXPECT_FALSE(program->presence.ShortcutsShown);
    EXPECT_EQ(program->windows.scIfOpen(), nullptr);
    program->windows.clientArea()->setActiveSubWindow(hc());
    EXPECT_FALSE(program->presence.ShortcutsShown);

    Trigger("mnuHelpShortCuts");
    ASSERT_NE(program->windows.scIfOpen(), nullptr);
    EXPECT_TRUE(program->presence.ShortcutsShown);
    program->windows.scIfOpen()->close();
    EXPECT_FALSE(program->presence.ShortcutsShown);
    EXPECT_EQ(program->windows.scIfOpen(), nullptr);
    program->windows.clientArea()->setActiveSubWindow(es());
    EXPECT_FALSE(program->presence.ShortcutsShown);
}

// --- The About window ------------------------------------------------------------------

class AboutTest : public StartedProgramTest {
protected:
    // Opens About through its menu; every About test starts from this fresh window.
    void SetUp() override {
        StartedProgramTest::SetUp();
        Trigger("mnuHelpAbout");
        a = program->windows.aboutIfOpen();
        ASSERT_NE(a, nullptr);
    }
    frmAbout* a = nullptr;
};

// The version label holds three lines split by CR LF: a non-empty first line, the executable's
// base name, then the version.
TEST_F(AboutTest, ShowsTheLogoTheVersionAndTheLegalNotice) {
    EXPECT_EQ(a->windowTitle(), QStringLiteral("About Vezuzur Adozodovod"));
    EXPECT_TRUE(a->isWindow());
    EXPECT_EQ(a->size(), QSize(312, 213));
    EXPECT_EQ(a->imgLogo()->geometry(), QRect(8, 8, 259, 37));
    EXPECT_FALSE(a->imgLogo()->picture().isNull());
    const QStringList lines = a->lblVersion()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines[0].isEmpty());
    // completeBaseName drops only the last suffix, so this line must equal the test executable's
    // own name, as the next check expects.
    EXPECT_EQ(lines[1], QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_EQ(lines[1], QStringLiteral("window_tests"));
    EXPECT_EQ(lines[2], QStringLiteral("2.2"));
    EXPECT_EQ(a->lblVersion()->geometry(), QRect(44, 44, 233, 49));
    EXPECT_TRUE(a->lblVersion()->wordWrap());
    EXPECT_TRUE(a->lblCopyright()->isVisible());
    EXPECT_TRUE(a->lblCopyright()->text().contains(QStringLiteral("Copyright")));
    EXPECT_TRUE(a->lblAbout()->isHidden());
    // The maker's panel takes the notice's place and stays hidden until the button is pressed.
    EXPECT_EQ(a->lblAbout()->geometry(), a->lblCopyright()->geometry());
    EXPECT_EQ(a->lblAbout()->frameShape(), QFrame::Box);
    EXPECT_EQ(a->lblAbout()->text().split(QStringLiteral("\r\n")).size(), 4) << "name, address, telephone, web";
    EXPECT_EQ(a->cmdAbout()->text(), QStringLiteral("About Orvane"));
    EXPECT_EQ(a->cmdAbout()->geometry(), QRect(192, 192, 113, 17));
}

// The button swaps the maker's panel with the notice and relabels itself each time.
TEST_F(AboutTest, TheButtonTogglesBetweenTheMakerAndTheNotice) {
    QTest::mouseClick(a->cmdAbout(), Qt::LeftButton);
    EXPECT_EQ(a->cmdAbout()->text(), QStringLiteral("Back"));
    EXPECT_TRUE(a->lblAbout()->isVisible());
    EXPECT_TRUE(a->lblCopyright()->isHidden());
    QTest::mouseClick(a->cmdAbout(), Qt::LeftButton);
    EXPECT_EQ(a->cmdAbout()->text(), QStringLiteral("About Orvane"));
    EXPECT_TRUE(a->lblAbout()->isHidden());
    EXPECT_TRUE(a->lblCopyright()->isVisible());
    // Opened afresh it starts on the notice again.
    QTest::mouseClick(a->cmdAbout(), Qt::LeftButton);
    // Closed while the maker's panel is showing, yet the next opening starts on the notice.
    a->close();
    Trigger("mnuHelpAbout");
    ASSERT_NE(program->windows.aboutIfOpen(), nullptr);
    EXPECT_EQ(program->windows.aboutIfOpen()->cmdAbout()->text(), QStringLiteral("About Orvane"));
    EXPECT_TRUE(program->windows.aboutIfOpen()->lblCopyright()->isVisible());
}

// The beforeOpen hook throws for the About, help and shortcut windows. Each trigger then opens
// nothing and shows no message.
TEST_F(AboutTest, OpeningIgnoresAnError) {
    a->close();
    // The hook receives the window's qualified type name before the window opens.
    program->windows.beforeOpen = [](std::string_view window) {
        if (window == "voltaris::frmAbout" || window == "voltaris::frmHelp" || window == "voltaris::frmSC")
            throw std::runtime_error("no window");
    };
    Trigger("mnuHelpAbout");
    Trigger("mnuHelpContents");
    Trigger("mnuHelpShortCuts");
    EXPECT_EQ(program->windows.aboutIfOpen(), nullptr);
    EXPECT_EQ(program->windows.helpIfOpen(), nullptr);
    EXPECT_EQ(program->windows.scIfOpen(), nullptr);
    // An empty prompter history shows the error raised no message box.
    EXPECT_TRUE(prompter.shown().empty());
}

}  // namespace
}  // namespace voltaris::testing
