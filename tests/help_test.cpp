// The help and reference windows on the running program: the circuit
// description in the main window's logic box.

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>

#include <optional>
#include <string>

#include "app/frmMain.h"
#include "help/circuit_description.h"
#include "tests/test_support.h"

namespace voltaris::testing {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// What a text box gives back for a text with CR LF line ends.
QString Shown(std::string_view s) { return Q(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

const std::string kAbbr = "Abreviation Definitions:\r\nPB = Push Button\r\n";
const std::string kIn = "Circuit Logic: Direction = IN\r\nPB2 pulls R1 in.\r\n";
const std::string kStop = "Circuit Logic: STOP\r\nPB1 drops R1 and R2.\r\n";
const std::string kOut = "Circuit Logic: Direction = OUT\r\nPB3 pulls R2 in.\r\nZ";
const std::string kIntro = "A Circuit\r\nSome words first.\r\n";
const std::string kWhole = kIntro + kAbbr + kIn + kStop + kOut;

// Station points, in twips of picPB.
constexpr double kButtonX = 240, kInY = 315, kStopY = 735, kOutY = 1155;

class DescriptionTest : public StartedProgramTest {
protected:
    QString DescriptionPath() const { return Q(folder()) + Q(kCircuitDescriptionName); }
    void Put(const std::string& bytes) const {
        QFile f(DescriptionPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }
    void Remove() const { ASSERT_TRUE(QFile::remove(DescriptionPath())); }
    void OldSections() {
        program->LogicInText = "old in";
        program->LogicStopText = "old stop";
        program->LogicOutText = "old out";
        m->txtLogic()->setPlainText(QStringLiteral("before"));
    }
    void Press(double y) {
        PressButton(*program, kButtonX, y);
        ReleaseButton(*program);
    }
    QString Logic() const { return m->txtLogic()->toPlainText(); }
};

TEST_F(DescriptionTest, StartUpShowsTheDeliveredDescriptionWhole) {
    QFile delivered(QCoreApplication::applicationDirPath() + u'/' + Q(kCircuitDescriptionName));
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    const std::string text = delivered.readAll().toStdString();
    EXPECT_EQ(Logic(), Shown(text));
    EXPECT_FALSE(m->txtLogic()->isHidden());
    const DescriptionSections cut = CutCircuitDescription(text);
    ASSERT_TRUE(cut.complete());
    EXPECT_EQ(program->LogicInText, *cut.in);
    EXPECT_EQ(program->LogicStopText, *cut.stop);
    EXPECT_EQ(program->LogicOutText, *cut.out);
}

TEST_F(DescriptionTest, EachButtonShowsExactlyItsSectionUntilTheWholeTextIsReadAgain) {
    Put(kWhole);
    Trigger("mnuOptReadDesc");
    EXPECT_EQ(Logic(), Shown(kWhole));
    Press(kInY);
    EXPECT_EQ(program->LogicInText, kIn);
    EXPECT_EQ(Logic(), Shown(kIn));
    Press(kStopY);
    EXPECT_EQ(Logic(), Shown(kStop));
    Press(kOutY);
    EXPECT_EQ(program->LogicOutText, kOut);
    EXPECT_EQ(Logic(), Shown(kOut));
    EXPECT_TRUE(Logic().endsWith(QStringLiteral("in.\nZ")));
    // A resize of the main window brings the whole text back.
    m->resize(m->width() + 20, m->height());
    EXPECT_EQ(Logic(), Shown(kWhole));
}

struct ReaderCase {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    bool fault;
    const char* box;                  // nullptr: none
    bool shownWhole;                  // else txtLogic keeps what it had
    const char* in;                   // the section texts afterwards
    const char* stop;
    const char* out;
};

const std::string kNoAbbr = kIntro + kIn + kStop + kOut;
const std::string kAbbrAfterIn = kIntro + kIn + kAbbr + kStop + kOut;
const std::string kNoOut = kIntro + kAbbr + kIn + kStop;
const std::string kAbbrInIntro = "Read the Abreviation Definitions: first.\r\n" + kAbbr + kIn + kStop + kOut;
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

TEST_P(ReaderTest, ReadEntireCircuitLogicShowsTheTextAndKeepsWhatWasCutBeforeAFailure) {
    const ReaderCase& c = GetParam();
    if (c.fault) Trigger("mnuOptCripFU2");
    OldSections();
    if (c.file)
        Put(*c.file);
    else
        Remove();
    if (c.box) prompter.Expect(c.box);
    Trigger("mnuOptReadDesc");
    EXPECT_EQ(Logic(), c.shownWhole ? Q(CodePageToUtf8(*c.file)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                    : QStringLiteral("before"));
    EXPECT_EQ(m->txtLogic()->isHidden(), c.fault);
    EXPECT_EQ(program->LogicInText, c.in);
    EXPECT_EQ(program->LogicStopText, c.stop);
    EXPECT_EQ(program->LogicOutText, c.out);
}

INSTANTIATE_TEST_SUITE_P(Description, ReaderTest, ::testing::ValuesIn(kReaderCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DescriptionTest, EveryResizeWithAFaultPresentSaysSoAgain) {
    Trigger("mnuOptCripR1Coil");
    const char* refusal = "Cannot display circuit description when a fault has been invoked.";
    prompter.Expect(refusal);
    m->resize(m->width() + 20, m->height());
    prompter.Expect(refusal);
    m->resize(m->width(), m->height() + 20);
    EXPECT_TRUE(m->txtLogic()->isHidden());
    Trigger("mnuOptClearFaults");
    m->resize(m->width() - 20, m->height());
    EXPECT_FALSE(m->txtLogic()->isHidden());
}

TEST_F(DescriptionTest, AButtonAfterAFailedFirstReadingShowsEmptySections) {
    program.reset();
    MakeProgram();
    Remove();
    prompter.Expect("Circuit Logic cannot be read.");
    ASSERT_TRUE(program->StartUp());
    m = program->mainWindow();
    EXPECT_EQ(Logic(), QString());
    Press(kInY);
    EXPECT_EQ(Logic(), QString());
    EXPECT_EQ(program->LogicInText, "");
}

}  // namespace
}  // namespace voltaris::testing
