// The class results window on a real results folder: reached only through
// the password, its roster and faults, the find box and sorting, a row
// opened in the results window, the watcher, the folder setting and the
// exports read back.

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <set>
#include <string>
#include <vector>

#include "testing/frmFile.h"
#include "testing/frmResults.h"
#include "testing/results_file.h"
#include "testing/results_folder.h"
#include "testing/results_viewer.h"
#include "testing/testing_routines.h"
#include "testmaster/class_view.h"
#include "testmaster/frmClass.h"
#include "testmaster/frmPassword.h"
#include "testmaster/password_store.h"
#include "testmaster/testmaster_routines.h"
#include "tests/model_support.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

// Modification time for the written files, so the view's date cells can be predicted with
// FileDateText.
constexpr std::int64_t kFileTime = 1'797'000'000;
// Built from UTF-8 so that it compares equal to the name the view decodes from the file. It holds
// a leading '=', quotes, a comma and non-ASCII letters.
const QString kHostile = QString::fromUtf8("=1+2 \"Zo\u00eb\", \u00c5ngstr\u00f6m");

// Starts the program, then points the shell's results folder at an empty room/ folder inside the
// test folder. Each test writes its files there before it opens the window.
class ClassViewTest : public StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        // room keeps its trailing slash. Tests compare ResultsFolder against it as is and chop the
        // slash off where the bare folder is needed.
        room = folder() + "room/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(room)));
        program->shell.ResultsFolder = room;
    }
    // The Test Master's way in: the menu item, the password, OK.
    frmClass* OpenWithPassword() {
        // Installs a credential made from kTestMasterPassword, so that typing that password passes
        // the check.
        program->tm.credential = ParseCredential(QuickHashedLine(kTestMasterPassword));
        Trigger("mnuTMClass");
        frmPassword* pw = program->windows.passwordIfOpen();
        EXPECT_NE(pw, nullptr);
        if (!pw) return nullptr;
        pw->txtPassword()->setText(QString::fromLatin1(kTestMasterPassword));
        QTest::mouseClick(pw->cmdPassword(), Qt::LeftButton);
        // The class window appears some time after the click, so this polls for up to 120000 ms,
        // two minutes, instead of checking once.
        EXPECT_TRUE(QTest::qWaitFor([this] { return program->windows.classIfOpen() != nullptr; }, 120000));
        return program->windows.classIfOpen();
    }
    // Opens the window and waits until its folder read has ended, so the caller sees the whole
    // roster. Returns null if the window never opened.
    frmClass* OpenAndRead() {
        frmClass* w = OpenWithPassword();
        if (w) {
            EXPECT_TRUE(QTest::qWaitFor([w] { return !w->Reading(); }, 60000));
        }
        return w;
    }
    // The roster's texts as the view shows them, row by row.
    static std::vector<QStringList> Shown(const QAbstractItemModel* model) {
        std::vector<QStringList> rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c) row << model->index(r, c).data().toString();
            rows.push_back(row);
        }
        return rows;
    }
    static QStringList Names(const QAbstractItemModel* model) {
        QStringList names;
        for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, 0).data().toString();
        return names;
    }
    // Position of the first row with that name in the view's current order, or -1 when no row has
    // it.
    int RowOf(frmClass* w, const QString& name) const {
        const QStringList names = Names(w->rosterView());
        return static_cast<int>(names.indexOf(name));
    }
    QString Path(const QString& name) const { return QString::fromStdString(folder()) + name; }

    std::string room;
};

// A wrong password gives the access-denied prompt and opens no class window. The password window
// is then closed and reached again through the ordinary logged-in options, and it still must not
// open the class results.
TEST_F(ClassViewTest, OnlyTheRightPasswordOpensTheClassResults) {
    program->tm.credential = ParseCredential(QuickHashedLine(kTestMasterPassword));
    Trigger("mnuTMClass");
    frmPassword* pw = program->windows.passwordIfOpen();
    ASSERT_NE(pw, nullptr);
    // The options panel stays hidden while the password for the class results is asked for.
    EXPECT_FALSE(pw->picOptions()->isVisible());
    pw->txtPassword()->setText(QStringLiteral("guess"));
    prompter.Expect("Password Incorrect. Access Denied.");
    QTest::keyClick(pw->txtPassword(), Qt::Key_Return);
    ASSERT_TRUE(CheckAnswered(pw));
    EXPECT_EQ(program->windows.classIfOpen(), nullptr);
    // Closed without the password, the window forgets where it was going.
    pw->close();
    // Reopening the password window the ordinary way must not carry over the class results as its
    // destination.
    LoggedInOptions(false);
    EXPECT_EQ(program->windows.classIfOpen(), nullptr);
    program->windows.passwordIfOpen()->close();

    frmClass* w = OpenWithPassword();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // Accepting the password closes the password window.
    EXPECT_EQ(program->windows.passwordIfOpen(), nullptr);
    w->close();
}

// The view shows the same cells as the model for each file, files in subfolders included, sorted
// by name when it opens. After reading, the status line counts the files by state and the progress
// bar is hidden.
TEST_F(ClassViewTest, TheRosterAndTheFaultsShowEveryFileOfTheFolderAndItsSubfolders) {
    WriteClassFolder(room, kFileTime);
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    const QString date = QString::fromStdString(FileDateText(kFileTime));
    // clang-format off
    const std::vector<QStringList> expected = {
        {kHostile, "", date, "1", "1", "0", "0", "F", "00:02:00", "00:02:00", "0", "1", "Complete", ""},
        {"Ann", "", date, "3", "3", "2", "66", "D+", "00:06:00", "00:02:00", "1", "3", "Complete", ""},
        {"Bo", "", date, "", "", "", "", "", "", "", "", "2", "Interrupted", ""},
        {"Fay", "course-2", date, "1", "1", "0", "0", "F", "00:02:00", "00:02:00", "0", "1", "Complete", ""},
        {"garbage", "", date, "", "", "", "", "", "", "", "", "", "Unreadable", "not a results file: it holds bytes that are no text"},
        {"long", "", date, "", "", "", "", "", "", "", "", "", "Unreadable", "too long: 1200 bytes, not 1110"},
        {"short", "", date, "", "", "", "", "", "", "", "", "", "Unreadable", "short: 100 of 1110 bytes"},
    };
    // clang-format on
    // Sorted by name (by character), as it opens; the name shown as it is.
    EXPECT_EQ(Shown(w->rosterView()), expected);
    EXPECT_EQ(w->lblStatus()->text(), QStringLiteral("7 results files: 3 complete, 1 interrupted, 3 unreadable."));
    EXPECT_FALSE(w->barRead()->isVisible());

    const QAbstractItemModel* faults = w->tblFaults()->model();
    ASSERT_EQ(faults->rowCount(), 26);
    EXPECT_EQ(Shown(faults)[0], (QStringList{"FU1 Blown", "Elementary", "4", "2", "2", "50%", "00:01:30"}));
    // Only the cells from the third on are compared, skipping the last fault's name and degree:
    // zero counts with a blank percentage and time.
    EXPECT_EQ(Shown(faults)[25].mid(2), (QStringList{"0", "0", "0", "", ""}));
    // The charts expose their figures as accessible descriptions, and that is how the test reads
    // them: grade counts in kGradeOrder, and each fault's percentage with right over attempts.
    EXPECT_TRUE(w->chtGrades()->accessibleDescription().contains(QStringLiteral("F: 2; D-: 0; D: 0; D+: 1")));
    EXPECT_TRUE(w->chtFaults()->accessibleDescription().contains(QStringLiteral("FU1 Blown: 50% (2 of 4)")));
    w->close();
}

// The Percentage head sorts by numeric value with blank cells first. Ascending, the four blank
// rows come first, then the two rows with 0, then the only row with 66, which ends last; a second
// click reverses this. The find box matches part of a name regardless of case, and takes '.' and
// '[' as plain characters.
TEST_F(ClassViewTest, TheHeadsSortByValueAndTheFindBoxTakesAPlainPartOfAName) {
    WriteClassFolder(room, kFileTime);
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    QHeaderView* head = w->tblRoster()->horizontalHeader();
    // Clicks 4 pixels inside the left edge of the section, halfway down the header, so the click
    // lands on that section even when columns are narrow.
    const auto clickHead = [head](int section) {
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(section) + 4, head->height() / 2));
    };
    clickHead(6);  // Percentage: by value, the blank ones first
    QStringList names = Names(w->rosterView());
    ASSERT_EQ(names.size(), 7);
    EXPECT_EQ(names.last(), QStringLiteral("Ann"));
    clickHead(6);
    EXPECT_EQ(Names(w->rosterView()).first(), QStringLiteral("Ann"));

    struct Case {
        QString find;
        int rows;
    };
    const Case cases[] = {{QStringLiteral("AN"), 1}, {QString::fromUtf8("zo\u00eb"), 1}, {QStringLiteral("."), 0},
                          {QStringLiteral("["), 0},  {QString(), 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find.toStdString());
        w->txtFind()->setText(c.find);
        EXPECT_EQ(w->rosterView()->rowCount(), c.rows);
        // Cleared after each case, so every case starts from the full roster.
        w->txtFind()->clear();
    }
    // Typing drives the box as a user would. Four names contain 'o', and the status line ends by
    // counting the rows shown.
    QTest::keyClicks(w->txtFind(), QStringLiteral("o"));
    EXPECT_TRUE(w->lblStatus()->text().endsWith(QStringLiteral(" 4 shown.")));
    w->close();
}

// Opening a complete row shows its file in the results window, titled with the applicant's name in
// upper case. An interrupted row has no totals, so the usual corrupted-file prompt appears and no
// results window opens.
TEST_F(ClassViewTest, ADoubleClickOrEnterOpensTheRowInTheResultsWindow) {
    WriteClassFolder(room, kFileTime);
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    QTableView* table = w->tblRoster();
    const int fay = RowOf(w, QStringLiteral("Fay"));
    ASSERT_GE(fay, 0);
    const QRect cell = table->visualRect(table->model()->index(fay, 0));
    // The single click makes the row current before the double click opens it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    frmResults* results = program->windows.resultsIfOpen();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->windowTitle(), QStringLiteral("Showing Test Results for FAY"));
    results->close();

    // The keyboard's way: the row made current, Enter.
    table->setFocus();
    // The row is looked up in the view's current order, since its position depends on the sorting.
    table->setCurrentIndex(table->model()->index(RowOf(w, QStringLiteral("Ann")), 0));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_NE(program->windows.resultsIfOpen(), nullptr);
    EXPECT_EQ(program->windows.resultsIfOpen()->windowTitle(), QStringLiteral("Showing Test Results for ANN"));
    program->windows.resultsIfOpen()->close();

    // A stopped test has no totals for the results window: it says so, as for any such file.
    prompter.Expect(std::string(kFileCorrupted));
    // OpenRow takes a row index in the view, found here by name.
    w->OpenRow(RowOf(w, QStringLiteral("Bo")));
    EXPECT_EQ(program->windows.resultsIfOpen(), nullptr);
    w->close();
}

// The window watches its folder. A file written after the window opened is read without a refresh,
// first as interrupted because it has an answer but no totals. Once WriteTotals fills the totals
// into the same file, it is read again as complete.
TEST_F(ClassViewTest, AFileThatComesOrChangesIsReadAgain) {
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblStatus()->text(), QStringLiteral("No results files in this folder yet."));
    WriteTest(room + "Gil.vtr", {{"FU3 Blown", "Correct", "00:00:40"}}, nullptr);
    // Reading runs beside the window, so the test polls for both the new row and the end of
    // reading.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->roster()->rowCount() == 1 && !w->Reading(); }, 30000));
    EXPECT_EQ(w->roster()->roster()[0].state, SeatState::Interrupted);
    // The seat writes the totals in place: the same file, now complete.
    const ResultsTotals totals{1, 1, 1, 100, "00:00:40", "00:00:40", 0};
    ASSERT_FALSE(WriteTotals(room + "Gil.vtr", totals));
    ASSERT_TRUE(QTest::qWaitFor(
        [w] { return !w->Reading() && w->roster()->roster()[0].state == SeatState::Complete; }, 30000));
    EXPECT_EQ(w->roster()->roster()[0].grade, "A+");
    w->close();
}

// With the folder renamed away, a refresh reports that it cannot be read and empties the roster.
// After renaming it back, Refresh pressed from the keyboard reads all seven files again.
TEST_F(ClassViewTest, AFolderThatGoesAwaySaysSoAndRefreshFindsItBack) {
    WriteClassFolder(room, kFileTime);
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    // Drops the trailing slash, since renaming needs the bare folder path.
    const QString path = QString::fromStdString(room).chopped(1);
    ASSERT_TRUE(QDir().rename(path, path + QStringLiteral(".away")));
    QTest::mouseClick(w->cmdRefresh(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->Reading(); }, 30000));
    EXPECT_TRUE(w->lblStatus()->text().startsWith(QStringLiteral("The folder cannot be read (")))
        << w->lblStatus()->text().toStdString();
    EXPECT_EQ(w->roster()->rowCount(), 0);
    ASSERT_TRUE(QDir().rename(path + QStringLiteral(".away"), path));
    // The keyboard's way to the same button.
    w->cmdRefresh()->setFocus();
    QTest::keyClick(w->cmdRefresh(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->Reading() && w->roster()->rowCount() == 7; }, 30000));
    w->close();
}

// Three hundred files keep the read going long enough to show two things: the window is already up
// while reading goes on, and the progress bar reaches a value above zero before reading ends.
TEST_F(ClassViewTest, ALargeFolderIsReadOffTheWindowsThreadWithProgress) {
    for (int i = 0; i < 300; ++i) {
        // i % 4 right answers of 3, so i = 5 gives 1 right and the percentage CorrectPercent makes
        // of 1 of 3.
        const ResultsTotals t{3, 3, i % 4, CorrectPercent(i % 4, 3), "00:03:00", "00:01:00", 0};
        WriteTest(room + "Applicant " + std::to_string(1000 + i) + ".vtr",
                  {{"FU1 Blown", "Correct", "00:01:00"}, {"FU2 Blown", "Incorrect", "00:01:00"},
                   {"FU3 Blown", "Correct", "00:01:00"}},
                  &t);
    }
    frmClass* w = OpenWithPassword();
    ASSERT_NE(w, nullptr);
    // The window is up and the read goes on beside it.
    EXPECT_TRUE(w->Reading());
    EXPECT_TRUE(w->barRead()->isVisible());
    int most = 0;
    // Records the highest progress value seen while waiting. w is the context object, so the
    // connection ends when the window is destroyed.
    QObject::connect(w->barRead(), &QProgressBar::valueChanged, w, [&most](int v) { most = std::max(most, v); });
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->Reading(); }, 60000));
    EXPECT_EQ(w->roster()->rowCount(), 300);
    EXPECT_GT(most, 0);
    EXPECT_EQ(w->lblStatus()->text(), QStringLiteral("300 results files: 300 complete, 0 interrupted, 0 unreadable."));
    w->close();
}

// A folder that does not exist is refused with a warning, and the setting keeps its old value. An
// existing folder typed as path/. is stored with a trailing slash and written to the settings
// file. It is read at once, and the file chooser then opens on it without the slash.
TEST_F(ClassViewTest, AFolderChosenIsCheckedRememberedAndUsedByTheNextTestAndTheChooser) {
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    // Points the settings file into the test folder, so StoredResultsFolder can read back what the
    // window saved there.
    program->shell.SettingsFile = folder() + "Voltaris.conf";
    const QString missing = Path(QStringLiteral("no share"));
    prompter.Expect({"The folder \"" + missing.toStdString() + "\" cannot be the results folder: it does not exist.",
                     Answer::Ok, Buttons::Ok, Icon::Warning, "Results Folder", {}});
    w->txtFolder()->setText(missing);
    QTest::mouseClick(w->cmdUseFolder(), Qt::LeftButton);
    EXPECT_EQ(program->shell.ResultsFolder, room);

    const QString other = Path(QStringLiteral("course room"));
    ASSERT_TRUE(QDir().mkpath(other));
    WriteTest(other.toStdString() + "/Hal.vtr", {}, nullptr);
    w->txtFolder()->setText(other + QStringLiteral("/."));
    // Return in the folder box applies it, as the Use button does.
    QTest::keyClick(w->txtFolder(), Qt::Key_Return);
    EXPECT_EQ(program->shell.ResultsFolder, other.toStdString() + "/");
    EXPECT_EQ(w->txtFolder()->text(), other + QStringLiteral("/"));
    EXPECT_EQ(StoredResultsFolder(QString::fromStdString(program->shell.SettingsFile)), other + QStringLiteral("/"));
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->Reading() && w->roster()->rowCount() == 1; }, 30000));
    w->close();

    OpenResultsChooser(*program);
    ASSERT_NE(program->windows.fileIfOpen(), nullptr);
    EXPECT_EQ(program->windows.fileIfOpen()->Folder(), other);
}

// Starting a test from the logged-in options closes the class window. The new results file already
// exists at its full 1110 bytes.
TEST_F(ClassViewTest, StartingATestClosesTheClassResults) {
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    frmPassword* pw = LoggedInOptions();
    pw->txtApplicant()->setText(QStringLiteral("Ivy"));
    random.Script({FixedRandom::For(1)});
    Timer1Tick(*program);
    prompter.ExpectStartingWith({"A random fault has been generated", Answer::Ok, Buttons::Ok, Icon::None, kProgramTitle, {}});
    QTest::mouseClick(pw->cmdApplicant(), Qt::LeftButton);
    EXPECT_TRUE(program->test.TestRunning);
    EXPECT_EQ(program->windows.classIfOpen(), nullptr);
    EXPECT_EQ(QFile(QString::fromStdString(room + "Ivy.vtr")).size(), 1110);
    // Cleared so the running flag does not outlast this test.
    program->test.TestRunning = false;
}

// Collects every widget shown, enabled, taking Tab focus and having no focus proxy. It then
// presses Tab twice the number of such stops plus four times, enough to go round the whole chain
// from the folder box. Each stop must have been focused and must have an accessible name.
TEST_F(ClassViewTest, EveryControlIsNamedAndReachedByTab) {
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    // Keyboard focus and Tab only move within the active window, so the test waits for activation
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    std::set<QWidget*> stops;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisibleTo(w) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy() &&
            c->isVisible())
            stops.insert(c);
    w->txtFolder()->setFocus();
    std::set<QWidget*> reached;
    for (std::size_t i = 0; i < stops.size() * 2 + 4; ++i) {
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        reached.insert(now);
        QTest::keyClick(now, Qt::Key_Tab);
    }
    for (QWidget* c : stops) {
        SCOPED_TRACE(c->objectName().toStdString() + " " + c->metaObject()->className());
        EXPECT_TRUE(reached.count(c)) << "not reached by Tab";
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << "no name for a screen reader";
    }
    w->close();
}

// --- Exports -------------------------------------------------------------------

TEST_F(ClassViewTest, TheRosterAndFaultCsvReadBackAsTheTablesShowThem) {
    // Both CSV files are parsed back and must equal the model's headings and display cells, with
    // only the formula-like name prefixed by an apostrophe. Saving into a folder that does not
    // exist shows a warning naming the path and returns false.
    WriteClassFolder(room, kFileTime);
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->SaveRosterCsv(Path(QStringLiteral("roster.csv"))));
    ASSERT_TRUE(w->SaveFaultCsv(Path(QStringLiteral("faults.csv"))));
    // The underlying models are compared, not the sorted view, so rows follow the model's order.
    for (const auto& [file, model] :
         {std::pair{QStringLiteral("roster.csv"), static_cast<const QAbstractItemModel*>(w->roster())},
          std::pair{QStringLiteral("faults.csv"), static_cast<const QAbstractItemModel*>(w->faults())}}) {
        SCOPED_TRACE(file.toStdString());
        QFile f(Path(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto rows = ParseCsv(f.readAll().toStdString());
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(model->rowCount() + 1));
        for (int c = 0; c < model->columnCount(); ++c)
            EXPECT_EQ(QString::fromStdString(rows[0][static_cast<std::size_t>(c)]),
                      model->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList shown;
            for (int c = 0; c < model->columnCount(); ++c) shown << model->index(r, c).data().toString();
            if (shown[0] == kHostile) shown[0] = QLatin1Char('\'') + kHostile;  // never run as a formula
            QStringList read;
            for (const std::string& field : rows[static_cast<std::size_t>(r + 1)]) read << QString::fromStdString(field);
            EXPECT_EQ(read, shown);
        }
    }
    prompter.ExpectStartingWith({"The file \"" + Path(QStringLiteral("no folder/roster.csv")).toStdString() +
                                     "\" could not be written (",
                                 Answer::Ok, Buttons::Ok, Icon::Warning, "Class Results", {}});
    EXPECT_FALSE(w->SaveRosterCsv(Path(QStringLiteral("no folder/roster.csv"))));
    w->close();
}

// Runs pdftotext with -layout, so each table row stays on one line, and sends the text to standard
// output. Returns an empty string if it fails or takes longer than a minute.
QString PdfText(const QString& pdf) {
    QProcess run;
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
              {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Ninety extra files plus the seven from WriteClassFolder make 97 roster rows. Each row must be
// printed exactly once, and the folder and date lines must appear on every page.
TEST_F(ClassViewTest, TheClassReportHasOneRowPerApplicantOverItsPagesWithTheFolderAndTheDate) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    WriteClassFolder(room, kFileTime);
    for (int i = 0; i < 90; ++i) {
        const ResultsTotals t{1, 1, 1, 100, "00:01:00", "00:01:00", 0};
        WriteTest(room + "Trainee " + std::to_string(100 + i) + ".vtr", {{"FU3 Blown", "Correct", "00:01:00"}}, &t);
    }
    frmClass* w = OpenAndRead();
    ASSERT_NE(w, nullptr);
    const QString pdf = Path(QStringLiteral("class.pdf"));
    ASSERT_TRUE(w->SavePdf(pdf));
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read " << pdf.toStdString();
    // pdftotext separates pages with form feeds; empty pieces, such as one after the last page,
    // are dropped.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // The roster over three pages, then the faults, then the charts.
    EXPECT_EQ(pages.size(), 5);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto linesWith = [&lines](const QString& word) {
        return std::count_if(lines.begin(), lines.end(), [&word](const QString& l) { return l.contains(word); });
    };
    // Exactly one matching line per name shows that no row is repeated or split across pages.
    for (int i = 0; i < 90; ++i) EXPECT_EQ(linesWith(QStringLiteral("Trainee %1").arg(100 + i)), 1) << i;
    // The trailing space keeps a short name from matching inside a longer word.
    for (const char* name : {"Ann ", "Bo ", "Fay ", "garbage ", "long ", "short "})
        EXPECT_EQ(linesWith(QString::fromLatin1(name)), 1) << name;
    EXPECT_EQ(linesWith(kHostile), 1);
    // The report shows the folder without its trailing slash.
    std::string shown = room;
    shown.pop_back();
    EXPECT_EQ(linesWith(QStringLiteral("Results folder: ") + QString::fromStdString(shown)), pages.size());
    EXPECT_EQ(linesWith(QStringLiteral("Report date: 12/15/2026")), pages.size());
    EXPECT_EQ(linesWith(QStringLiteral("Unreadable: short: 100 of 1110 bytes")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("Interrupted, 2 answers")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("FU3 Blown")), 2) << "its row, and its bar";
    EXPECT_EQ(linesWith(QStringLiteral("Grade distribution")), 1);
    w->close();
}

}  // namespace
}  // namespace voltaris::test_support
