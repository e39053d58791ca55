// The fault matrix against the real program's windows, the matrix window
// behind the Test Master's password, its exports, and the schematic
// handouts.

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "app/frmMain.h"
#include "core/fault_catalogue.h"
#include "core/zone_map.h"
#include "instructor/fault_matrix.h"
#include "instructor/fault_search.h"
#include "instructor/frmFaultMatrix.h"
#include "instructor/handout.h"
#include "instructor/instructor_routines.h"
#include "instructor/matrix_csv.h"
#include "instruments/frmMM.h"
#include "instruments/instrument_routines.h"
#include "instruments/port_map.h"
#include "panel/circuit_routines.h"
#include "panel/panel_routines.h"
#include "panel/station.h"
#include "testmaster/frmPassword.h"
#include "testmaster/password_store.h"
#include "testmaster/testmaster_routines.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

// A point on the wire of `zone`, twips: the middle of a range of the zone
// tables that the lookup gives that zone.
QPointF PointOnZone(int zone) {
    // Bands are the rows of the zone tables: a band's own span is the y extent and each of its
    // ranges an x extent. The middle of each rectangle is tried in table order, and the first one
    // that ZoneAt maps back to `zone` is returned.
    for (const ZoneBand& b : ZoneBands())
        for (const ZoneRange& r : b.ranges) {
            // For a range 100..300 in a band 40..60, the point tried is (200, 50).
            const QPointF at((r.lo + r.hi) / 2.0, (b.lo + b.hi) / 2.0);
            if (ZoneAt(static_cast<float>(at.x()), static_cast<float>(at.y())) == zone) return at;
        }
    // Strips are the columns: the strip's own span is now x and its ranges are y, so the two
    // halves of the point swap sides compared with the bands.
    for (const ZoneBand& s : ZoneStrips())
        for (const ZoneRange& r : s.ranges) {
            const QPointF at((s.lo + s.hi) / 2.0, (r.lo + r.hi) / 2.0);
            if (ZoneAt(static_cast<float>(at.x()), static_cast<float>(at.y())) == zone) return at;
        }
    // Neither table yields the zone, so the test fails. It still goes on with the origin so that a
    // drag happens somewhere.
    ADD_FAILURE() << "no point found on zone " << zone;
    return {};
}

QPointF PointOnPort(std::string_view port) {
    for (const TestPort& t : TestPorts())
        if (t.port == port) return {(t.xLo + t.xHi) / 2.0, (t.yLo + t.yHi) / 2.0};
    ADD_FAILURE() << "no port " << port;
    return {};
}

// The position in MatrixSituations is the matrix's situation index, and it is also the index of
// the window's situation box. A name with no match fails the test and falls back to the first
// situation.
int SituationNamed(std::string_view name) {
    const auto all = MatrixSituations();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << "no situation " << name;
    return 0;
}

// A test point is matched on instrument, zone and port together. The index found is the point's
// column in the matrix, in the window's table and in the CSV.
int PointIndex(const MatrixPoint& t) {
    const auto all = MatrixTestPoints();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].instrument == t.instrument && all[i].zone == t.zone && all[i].port == t.port)
            return static_cast<int>(i);
    ADD_FAILURE() << "no test point " << TestPointName(t);
    return 0;
}

// Empty when the tool is not on the search path; the PDF checks test for that and skip.
QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// The output of a poppler tool on a file; empty when it failed.
QString RunTool(const char* tool, const QStringList& args) {
    // A run that outlasts 60 seconds, ends abnormally or exits nonzero counts as failed; standard
    // error is never read.
    QProcess run;
    run.start(Tool(tool), args);
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Adds to the started program the steps that rebuild one matrix cell live: Choose the instrument,
// Operate the situation, PutOn the test point, then read Shown.
class MatrixProgramTest : public StartedProgramTest {
protected:
    // The situation worked on the station as a trainee works it, the motion
    // run to its end after each action, as the matrix settles it.
    void Operate(std::string_view situation) {
        for (const StationAction& a :
             MatrixSituations()[static_cast<std::size_t>(SituationNamed(situation))].actions) {
            // An action with no button stands for letting go of whatever is held.
            if (a.press == StationButton::None) {
                ReleaseButton(*program);
            } else {
                // The press lands in the middle of the button's region in kButtonRegions; a button
                // listed there more than once is pressed once per region.
                for (const ButtonRegion& r : kButtonRegions)
                    if (r.button == a.press)
                        PressButton(*program, (r.xLo + r.xHi) / 2.0, (r.yLo + r.yHi) / 2.0);
            }
            RunMotion();
        }
    }
    // Any instrument other than the amp probe and the transducer, None included, selects the
    // voltage probes.
    void Choose(Instrument i) {
        if (i == Instrument::AmpProbe)
            SelectAmpProbe(*program);
        else if (i == Instrument::Transducer)
            SelectPressureTransducer(*program);
        else
            SelectVoltageProbes(*program);
    }
    // The transducer goes on a hydraulic port found by name. The other instruments go on a wire
    // found by zone, and for voltage only the red probe is moved.
    void PutOn(const MatrixPoint& t) {
        if (t.instrument == Instrument::Transducer) {
            const QPointF at = PointOnPort(t.port);
            DragTransducer(at.x(), at.y());
        } else {
            const QPointF at = PointOnZone(t.zone);
            if (t.instrument == Instrument::AmpProbe)
                DragAmpProbe(at.x(), at.y());
            else
                DragRedProbe(at.x(), at.y());
        }
    }
    // Compared as text, so leading zeros and the number of decimals matter: "050" is not "50".
    QString Shown() const { return mm()->lblVolts()->text(); }
};

// --- The matrix against the windows -------------------------------------------------------

struct WindowRow {
    // The suffix of the test's name, so each row's name must differ from the others.
    const char* name;
    // A catalogue fault name, or empty for the no-fault row.
    const char* fault;
    // Looked up by SituationNamed; it must spell a situation exactly.
    const char* situation;
    // The zone is used for the voltage probes and the amp probe, the port only for the transducer.
    MatrixPoint point;
    // The meter's exact text: volts and pressure with two decimals, the amp probe as three digits.
    const char* shown;
};

// Short names keep each row of the table on one line.
constexpr Instrument kV = Instrument::VoltageProbes;
constexpr Instrument kI = Instrument::AmpProbe;
constexpr Instrument kP = Instrument::Transducer;

// No fault: the readings of the meter and instrument tests; then each kind
// of fault where it shows.
// clang-format off
const WindowRow kWindowRows[] = {
    {"Wire9AtRest",            "",            "At rest",                {kV, 24, ""},  "120.00"},
    {"Wire10AtRest",           "",            "At rest",                {kV, 25, ""},  "000.00"},
    {"Wire1AtRest",            "",            "At rest",                {kV, 40, ""},  "000.00"},
    {"Wire10SealedIn",         "",            "In released",            {kV, 25, ""},  "120.00"},
    {"Wire10Stopped",          "",            "In, then Stop released", {kV, 25, ""},  "000.00"},
    {"Wire5AInHeld",           "",            "In held",                {kI, 21, ""},  "050"},
    {"Wire6SealedIn",          "",            "In released",            {kI, 23, ""},  "100"},
    {"Wire4SealedIn",          "",            "In released",            {kI,  3, ""},  "300"},
    {"Wire8SealedIn",          "",            "In released",            {kI, 33, ""},  "000"},
    {"PortPAtRest",            "",            "At rest",                {kP,  0, "P"}, "200.00"},
    {"PortBSealedIn",          "",            "In released",            {kP,  0, "B"}, "200.00"},
    {"PortAOut",               "",            "Out released",           {kP,  0, "A"}, "200.00"},
    {"FuseWire9",              "FU2",         "At rest",                {kV, 24, ""},  "000.00"},
    {"FuseWire1",              "FU2",         "In released",            {kI, 40, ""},  "100"},
    {"WeldedButton5A",         "PB2.WS",      "Stop released",          {kI, 21, ""},  "050"},
    {"WeldedSealInWire6",      "R1.1.WS",     "At rest",                {kI, 23, ""},  "100"},
    {"WeldedStopWire4",        "PB1.WS",      "Stop held",              {kV,  3, ""},  "120.00"},
    {"WeldedR23Wire4",         "R2.3.WS",     "In released",            {kI,  3, ""},  "500"},
    {"PoorSealInPortB",        "R1.1.PC",     "In released",            {kP,  0, "B"}, "000.00"},
    {"PoorButtonWire5",        "PB2.PC",      "In held",                {kV, 22, ""},  "000.00"},
    {"RelayCoilWire6",         "R1.Coil",     "In held",                {kV, 23, ""},  "120.00"},
    {"RelayCoilWire1",         "R1.Coil",     "In released",            {kI, 40, ""},  "000"},
    {"SolenoidCoilWire10",     "SolA.Coil",   "In released",            {kI, 25, ""},  "000"},
    {"SpoolPortB",             "Valve.Spool", "In, then Stop released", {kP,  0, "B"}, "200.00"},
};
// clang-format on

class MatrixAgainstWindows : public MatrixProgramTest, public ::testing::WithParamInterface<WindowRow> {};

// The fault is put in before the situation is worked, so that it acts during the motion. The point
// is probed only after the motion, so the reading is the settled one.
TEST_P(MatrixAgainstWindows, ReadsWhatTheMeterShows) {
    const WindowRow& r = GetParam();
    Choose(r.point.instrument);
    if (*r.fault) CrippleDevice(*program, r.fault);
    Operate(r.situation);
    PutOn(r.point);
    // The live reading is checked against the table row first, and then against the matrix cell,
    // which ties the computed matrix to the running program.
    EXPECT_EQ(Shown(), r.shown);
    // Row 0 of the matrix is no fault; a faulty row is the fault's catalogue number.
    const int row = *r.fault ? FindFault(std::string_view(r.fault))->number : 0;
    EXPECT_EQ(StandardFaultMatrix().At(row, SituationNamed(r.situation), PointIndex(r.point)).text,
              Shown().toStdString());
}

// Each row's name becomes the test's name, e.g.
// Readings/MatrixAgainstWindows.ReadsWhatTheMeterShows/FuseWire9.
INSTANTIATE_TEST_SUITE_P(Readings, MatrixAgainstWindows, ::testing::ValuesIn(kWindowRows),
                         [](const auto& row) { return std::string(row.param.name); });

// One fault of each kind, every test point of one situation in turn.
struct WholeRow {
    // A catalogue fault name; its number is the matrix row that is checked.
    const char* fault;
    // A situation name; every test point of it is probed.
    const char* situation;
};
const WholeRow kWholeRows[] = {
    {"FU3", "Out released"},
    {"PB3.WS", "Stop released"},
    {"R2.2.PC", "In held"},
    {"R2.Coil", "Out released"},
    {"Valve.Spool", "Out, then Stop released"},
};

class WholeMatrixRow : public MatrixProgramTest, public ::testing::WithParamInterface<WholeRow> {};

// Every test point of one matrix row and situation is read live and compared with its cell, in
// matrix order.
TEST_P(WholeMatrixRow, EveryTestPointReadsAsTheMatrixSays) {
    const WholeRow& r = GetParam();
    const int row = FindFault(std::string_view(r.fault))->number;
    const int situation = SituationNamed(r.situation);
    CrippleDevice(*program, r.fault);
    Operate(r.situation);
    // None never matches a real instrument, so the first point always chooses one.
    Instrument chosen = Instrument::None;
    int differing = 0;
    const auto points = MatrixTestPoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(TestPointName(points[i]));
        // The instrument is switched only when it differs from the previous point's, so points
        // grouped by instrument cost one switch per group.
        if (points[i].instrument != chosen) {
            chosen = points[i].instrument;
            Choose(chosen);
        }
        PutOn(points[i]);
        EXPECT_EQ(Shown().toStdString(), StandardFaultMatrix().At(row, situation, static_cast<int>(i)).text);
        // Differs counts the cells where this fault reads unlike no fault in the same situation.
        if (StandardFaultMatrix().Differs(row, situation, static_cast<int>(i))) ++differing;
    }
    // Each pair in kWholeRows must reveal its fault at one point at least, or the row proves only
    // that nothing changed.
    EXPECT_GT(differing, 0) << "the situation shows the fault somewhere";
}

INSTANTIATE_TEST_SUITE_P(Kinds, WholeMatrixRow, ::testing::ValuesIn(kWholeRows), [](const auto& row) {
    std::string name = row.param.fault;
    // Dots are not allowed in a test's name: "PB3.WS" becomes "PB3WS".
    std::erase(name, '.');
    return name;
});

// --- The window behind the password ----------------------------------------------------------

class FaultMatrixWindowTest : public StartedProgramTest {
protected:
    // Sets the stored credential to the test password, enters that password and returns the matrix
    // window. It returns null, after a failed expectation, when no password window opened.
    frmFaultMatrix* LoggedInMatrix() {
        // The stored credential is replaced first, so the typed password is the one that matches.
        program->tm.credential = ParseCredential(QuickHashedLine(kTestMasterPassword));
        Trigger("mnuTMFaultMatrix");
        frmPassword* pw = program->windows.passwordIfOpen();
        EXPECT_NE(pw, nullptr);
        if (!pw) return nullptr;
        pw->txtPassword()->setText(QString::fromLatin1(kTestMasterPassword));
        PasswordEntered(*program);
        EXPECT_TRUE(CheckAnswered(pw));
        return program->windows.matrixIfOpen();
    }
    // `name` is appended to folder() as it stands.
    std::string Path(const char* name) const { return folder() + name; }
};

TEST_F(FaultMatrixWindowTest, OpensOnlyOnceThePasswordIsAccepted) {
    QAction* item = Item("mnuTMFaultMatrix");
    EXPECT_EQ(item->text(), "Fault &Matrix...");
    EXPECT_TRUE(item->isVisible() && item->isEnabled());

    program->tm.credential = ParseCredential(QuickHashedLine(kTestMasterPassword));
    Trigger("mnuTMFaultMatrix");
    // The menu item alone opens only the password window, not the matrix.
    EXPECT_EQ(program->windows.matrixIfOpen(), nullptr);
    frmPassword* pw = program->windows.passwordIfOpen();
    ASSERT_NE(pw, nullptr);
    // The refusal is expected before the wrong password goes in, since PasswordEntered shows it.
    prompter.Expect("Password Incorrect. Access Denied.");
    pw->txtPassword()->setText(QStringLiteral("wrong"));
    PasswordEntered(*program);
    ASSERT_TRUE(CheckAnswered(pw));
    // The same password window stays open and takes the second try below.
    EXPECT_EQ(program->windows.matrixIfOpen(), nullptr);

    pw->txtPassword()->setText(QString::fromLatin1(kTestMasterPassword));
    PasswordEntered(*program);
    ASSERT_TRUE(CheckAnswered(pw));
    frmFaultMatrix* w = program->windows.matrixIfOpen();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Fault Matrix");
    EXPECT_EQ(program->windows.passwordIfOpen(), nullptr) << "the password window closes as it opens";
    EXPECT_TRUE(prompter.AllAnswered());
}

// Closing the password window must drop the pending request, so a later login by another route
// does not open the matrix.
TEST_F(FaultMatrixWindowTest, APasswordWindowClosedWithoutTheLoginForgetsTheMatrix) {
    Trigger("mnuTMFaultMatrix");
    ASSERT_NE(program->windows.passwordIfOpen(), nullptr);
    program->windows.passwordIfOpen()->close();
    // The options' own login opens the options, not the matrix.
    Trigger("mnuTMOptLogin");
    // LogInTestMaster completes the password window that the options item opened.
    ASSERT_NE(LogInTestMaster(*program), nullptr);
    EXPECT_EQ(program->windows.matrixIfOpen(), nullptr);
    // Logged in that window, the matrix opens at once.
    Trigger("mnuTMFaultMatrix");
    EXPECT_NE(program->windows.matrixIfOpen(), nullptr);
}

TEST_F(FaultMatrixWindowTest, MarksTheReadingsThatDifferInTextAsWellAsColour) {
    frmFaultMatrix* w = LoggedInMatrix();
    ASSERT_NE(w, nullptr);
    // The keyboard chooses the situation through the same routine.
    w->cboSituation()->setFocus();
    // From the first situation, Down moves the box to index 1 through the same path as a mouse
    // choice; ShowSituation then sets it in code.
    QTest::keyClick(w->cboSituation(), Qt::Key_Down);
    EXPECT_EQ(w->ChosenSituation(), 1);
    w->ShowSituation(SituationNamed("In released"));
    EXPECT_EQ(w->cboSituation()->currentText(), "In released");
    const int situation = w->ChosenSituation();
    const FaultMatrix& matrix = StandardFaultMatrix();
    // The fault's number is also its row in the table, as with item(fu2, wire9) below.
    const int fu2 = FindFault(std::string_view("FU2"))->number;
    // Zone 24 is wire 9 and zone 1 is wire 2, as the header and accessible texts below show.
    const int wire9 = PointIndex({kV, 24, ""});
    const int wire2 = PointIndex({kV, 1, ""});
    // These are asserted first, so that the checks below test the marking and not the matrix data.
    ASSERT_TRUE(matrix.Differs(fu2, situation, wire9));
    ASSERT_FALSE(matrix.Differs(fu2, situation, wire2));
    const QTableWidgetItem* differs = w->tblMatrix()->item(fu2, wire9);
    const QTableWidgetItem* same = w->tblMatrix()->item(fu2, wire2);
    // A differing cell carries " *" and a bold font, so it does not rest on colour alone, and its
    // accessible text says so in words.
    EXPECT_EQ(differs->text(), "000.00 *");
    EXPECT_TRUE(differs->font().bold());
    EXPECT_EQ(differs->data(Qt::AccessibleTextRole).toString(),
              "FU2 Blown, Voltage on wire 9: 000.00, differs from no fault");
    EXPECT_EQ(same->text(), "120.00");
    EXPECT_EQ(same->data(Qt::AccessibleTextRole).toString(), "FU2 Blown, Voltage on wire 2: 120.00");
    EXPECT_EQ(w->tblMatrix()->horizontalHeaderItem(wire9)->text(), "V 9");
}

TEST_F(FaultMatrixWindowTest, TheChosenFaultShowsItsShortestSearchWhicheverWayItIsChosen) {
    frmFaultMatrix* w = LoggedInMatrix();
    ASSERT_NE(w, nullptr);
    const FaultMatrix& matrix = StandardFaultMatrix();
    // A row of the table, with the keys.
    w->tblMatrix()->setFocus();
    // From row 0, Down moves the table to row 1, and the fault box follows.
    w->tblMatrix()->setCurrentCell(0, 0);
    QTest::keyClick(w->tblMatrix(), Qt::Key_Down);
    EXPECT_EQ(w->ChosenFault(), 1);
    EXPECT_EQ(w->cboFault()->currentIndex(), 1);
    // The box.
    const int row = FindFault(std::string_view("R1.1.PC"))->number;
    // Choosing in the box moves the table's current row as well.
    w->cboFault()->setCurrentIndex(row);
    EXPECT_EQ(w->ChosenFault(), row);
    EXPECT_EQ(w->tblMatrix()->currentRow(), row);
    const std::vector<SearchStep> search = ShortestSearch(matrix, row);
    ASSERT_FALSE(search.empty());
    EXPECT_EQ(w->lblSearch()->text().toStdString(), SearchSummary(matrix, row, search));
    // Each step hangs under this fault's reading of the one before; the last
    // reading leaves the fault alone.
    QTreeWidgetItem* step = w->treeSearch()->topLevelItem(0);
    for (std::size_t i = 0; i < search.size(); ++i) {
        ASSERT_NE(step, nullptr) << i;
        EXPECT_EQ(step->text(0).toStdString(), StepText(matrix, search[i], static_cast<int>(i) + 1));
        // One child per branch, i.e. one per distinct reading of that step.
        ASSERT_EQ(step->childCount(), static_cast<int>(search[i].branches.size()));
        QTreeWidgetItem* own = step->child(0);
        EXPECT_TRUE(own->text(0).contains(QStringLiteral("(this fault)")));
        // Only the final step lacks a next step, so `step` is left null after it.
        step = i + 1 < search.size() ? own->child(0) : nullptr;
        if (i + 1 == search.size()) {
            EXPECT_EQ(own->childCount(), 0);
            // The last branch holds the faults that no step tells apart from this one.
            EXPECT_EQ(search[i].branches.front().rows, LookAlikes(matrix, row));
        }
    }
}

TEST_F(FaultMatrixWindowTest, EveryControlIsNamedAndReachedByTab) {
    frmFaultMatrix* w = LoggedInMatrix();
    ASSERT_NE(w, nullptr);
    const std::vector<QWidget*> controls = {w->cboSituation(), w->cboFault(), w->tblMatrix(), w->treeSearch(),
                                            w->cmdCsv(),       w->cmdPdf(),   w->cmdClose()};
    for (QWidget* c : controls) {
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
        EXPECT_TRUE(c->focusPolicy() & Qt::TabFocus) << c->objectName().toStdString();
    }
    QWidget* at = w->cboSituation();
    // Follows the focus chain from the situation box, skipping widgets without tab focus, and
    // expects the controls in the listed order.
    for (std::size_t i = 1; i < controls.size(); ++i) {
        at = at->nextInFocusChain();
        while (at && !(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
        EXPECT_EQ(at, controls[i]) << i;
    }
    w->cmdClose()->click();
    // Lets the pending events run so the close takes effect before the check.
    QTest::qWait(0);
    EXPECT_EQ(program->windows.matrixIfOpen(), nullptr);
}

TEST_F(FaultMatrixWindowTest, CsvHoldsEverySituationAndFaultAsUtf8WithCrLf) {
    frmFaultMatrix* w = LoggedInMatrix();
    ASSERT_NE(w, nullptr);
    const std::string path = Path("matrix.csv");
    ASSERT_TRUE(w->SaveCsv(QString::fromStdString(path)));
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.toStdString(), FaultMatrixCsv(StandardFaultMatrix()));
    const QList<QByteArray> lines = bytes.split('\n');
    // One heading line, then kMatrixRows lines for each of the 11 situations, then the empty piece
    // after the final line end.
    ASSERT_EQ(lines.size(), 1 + 11 * kMatrixRows + 1);  // the last line end leaves an empty piece
    EXPECT_TRUE(lines.back().isEmpty());
    // Every line but that empty piece ends in CR before its LF.
    for (int i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_TRUE(lines[0].startsWith("Situation,Fault,V 2,V 3,"));
    EXPECT_TRUE(lines[1].startsWith("At rest,No fault,120.00,"));
    // 1 + kMatrixRows × situation index is that situation's no-fault line; the name holds a comma,
    // so it is quoted.
    EXPECT_TRUE(lines[1 + kMatrixRows * SituationNamed("In, then Stop released")].startsWith(
        "\"In, then Stop released\",No fault,"));
    // The columns are situation, fault and then one for each test point.
    EXPECT_EQ(lines[0].count(',') + 1, 2 + static_cast<int>(MatrixTestPoints().size()));

    // A folder that is not there: told, nothing written.
    const std::string nowhere = Path("no such folder/matrix.csv");
    // Only the start of the message is fixed; the rest is the system's reason for the failure.
    prompter.ExpectStartingWith({"The file \"" + nowhere + "\" could not be written: ",
                                 Answer::Ok,
                                 Buttons::Ok,
                                 Icon::Warning,
                                 kProgramTitle,
                                 {}});
    EXPECT_FALSE(w->SaveCsv(QString::fromStdString(nowhere)));
    EXPECT_TRUE(prompter.AllAnswered());
}

TEST(MatrixCsv, QuotesOnlyTheFieldsThatNeedIt) {
    // A plain field is left as it stands.
    EXPECT_EQ(CsvField("FU1 Blown"), "FU1 Blown");
    EXPECT_EQ(CsvField("In, then Stop"), "\"In, then Stop\"");
    // Inner quotes are doubled inside the surrounding quotes.
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
    // A leading blank is enough to quote the field.
    EXPECT_EQ(CsvField(" edge"), "\" edge\"");
    // An empty field stays empty, unquoted.
    EXPECT_EQ(CsvField(""), "");
}

TEST_F(FaultMatrixWindowTest, PdfIsLandscapePagedAndReadsBack) {
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    frmFaultMatrix* w = LoggedInMatrix();
    ASSERT_NE(w, nullptr);
    w->ShowSituation(SituationNamed("In held"));
    w->ShowFault(FindFault(std::string_view("R1.Coil"))->number);
    const QString pdf = QString::fromStdString(Path("matrix.pdf"));
    ASSERT_TRUE(w->SavePdf(pdf));
    const QString info = RunTool("pdfinfo", {pdf});
    ASSERT_FALSE(info.isEmpty());
    // 792 × 612 points is an 11 × 8.5 inch page at 72 points an inch, i.e. letter turned
    // landscape.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(R"(Page size:\s+792 x 612 pts)"))))
        << info.toStdString();
    const auto pages = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(info);
    ASSERT_TRUE(pages.hasMatch());
    // The full table spread over at least three pages.
    EXPECT_GE(pages.captured(1).toInt(), 3) << "the table does not fit one page";
    // -layout keeps the table's columns apart, and "-" sends the text to standard output for
    // RunTool to read.
    const QString text = RunTool("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Fault Matrix: In held")));
    EXPECT_TRUE(text.contains(QStringLiteral("Finding R1 Defective Coil")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of ")));
    // Every test point's head is on some page (the narrow blank inside "V 2"
    // is not always read back as one).
    QString flat = text;
    // Blanks are removed on both sides of the comparison, in the page text here and in each
    // heading below.
    flat.remove(QLatin1Char(' '));
    for (const MatrixPoint& t : MatrixTestPoints()) {
        QString head = QString::fromStdString(TestPointShortName(t));
        EXPECT_TRUE(flat.contains(head.remove(QLatin1Char(' ')))) << TestPointShortName(t);
    }
}

// --- Handouts ---------------------------------------------------------------------------

class HandoutTest : public MatrixProgramTest {
protected:
    std::string Path(const char* name) const { return folder() + name; }
};

TEST_F(HandoutTest, WindowMenuOffersBothSchematics) {
    // The plain handout item and both schematic items must exist and be usable.
    for (const char* name : {"mnuWindowHandout", "mnuWindowHandoutES", "mnuWindowHandoutHS"}) {
        QAction* a = m->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isVisible() && a->isEnabled()) << name;
    }
    EXPECT_EQ(m->findChild<QAction*>(QStringLiteral("mnuWindowHandoutES"))->text(),
              "&Electrical Schematic...");
}

TEST_F(HandoutTest, ElectricalSchematicGoesToPngSvgAndPdfAtPrintResolution) {
    // Wire numbers are turned on so "Wire # 9" is drawn and can be read back from the PDF.
    ToggleWireNumbers(*program);
    // Zone 24 is wire 9, which reads 120.00 at rest.
    const QPointF wire9 = PointOnZone(24);
    DragRedProbe(wire9.x(), wire9.y());
    ASSERT_EQ(Shown(), "120.00");
    const QSize sheet = HandoutSize(*program, Handout::Electrical);
    ASSERT_FALSE(sheet.isEmpty());

    const QString png = QString::fromStdString(Path("es.png"));
    ASSERT_TRUE(ExportHandout(*program, Handout::Electrical, png));
    QImageReader reader(png);
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    // The sheet's size is at 96 dots an inch and the PNG at 300, e.g. a sheet 960 wide gives 3000
    // pixels.
    EXPECT_EQ(image.size(), QSize(qRound(sheet.width() * 300 / 96.0), qRound(sheet.height() * 300 / 96.0)));
    // Dots per metre × 0.0254 gives dots per inch.
    EXPECT_EQ(qRound(image.dotsPerMeterX() * 0.0254), 300);
    // Drawn, not blank: more than one colour.
    EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), image.pixel(0, 0));

    const QString svg = QString::fromStdString(Path("es.svg"));
    ASSERT_TRUE(ExportHandout(*program, Handout::Electrical, svg));
    QSvgRenderer drawing(svg);
    ASSERT_TRUE(drawing.isValid());
    // The SVG keeps the sheet's own size, unscaled.
    EXPECT_EQ(drawing.viewBox().size(), sheet);

    // Only the PDF part is skipped without poppler; the PNG and SVG checks above have already run.
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    const QString pdf = QString::fromStdString(Path("es.pdf"));
    ASSERT_TRUE(ExportHandout(*program, Handout::Electrical, pdf));
    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(R"(Pages:\s+1\b)"))));
    const auto size =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // 0.75 is 72 / 96 points per sheet unit, e.g. a sheet 1056 wide gives 792 points; the 1-point
    // margin allows for rounding.
    EXPECT_NEAR(size.captured(1).toDouble(), sheet.width() * 0.75, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), sheet.height() * 0.75, 1.0);
    // The meter's reading and the wire's number, as text on the page.
    const QString text = RunTool("pdftotext", {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("120.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Wire # 9"))) << text.toStdString();
}

TEST_F(HandoutTest, HydraulicSchematicWithTheTransducerAndAFailureIsTold) {
    SelectPressureTransducer(*program);
    const QPointF p = PointOnPort("P");
    DragTransducer(p.x(), p.y());
    ASSERT_EQ(Shown(), "200.00");
    const QString png = QString::fromStdString(Path("hs.png"));
    ASSERT_TRUE(ExportHandout(*program, Handout::Hydraulic, png));
    const QSize sheet = HandoutSize(*program, Handout::Hydraulic);
    // The same 96-to-300 scaling as the electrical sheet.
    EXPECT_EQ(QImage(png).size(),
              QSize(qRound(sheet.width() * 300 / 96.0), qRound(sheet.height() * 300 / 96.0)));

    const std::string nowhere = Path("no such folder/hs.svg");
    prompter.ExpectStartingWith({"The handout \"" + nowhere + "\" could not be written: ",
                                 Answer::Ok,
                                 Buttons::Ok,
                                 Icon::Warning,
                                 kProgramTitle,
                                 {}});
    EXPECT_FALSE(ExportHandout(*program, Handout::Hydraulic, QString::fromStdString(nowhere)));
    // A failed export leaves no file behind, only the warning.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(nowhere)));
    EXPECT_TRUE(prompter.AllAnswered());
}

}  // namespace
}  // namespace voltaris::test_support
