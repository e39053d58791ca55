// The results viewer on the running program: the file chooser on real
// folders, the results window filled from real results files, and the
// printout read back from the PDF it becomes.

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/error_log.h"
#include "app/frmMain.h"
#include "testing/frmFile.h"
#include "testing/frmResults.h"
#include "testing/results_file.h"
#include "testing/results_viewer.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

// One answer row as this file writes it and expects it back: the problem's name, the result word
// ("Correct" or "Incorrect") and the elapsed time as "HH:MM:SS" text. WriteResults stores rows of
// this type, and ExpectRows and ExpectedLines build the expected window and page texts from the
// same rows.
struct Record {
    std::string name, result, time;
};

// The worked example: three problems, two solved, one answer modified.
const std::vector<Record> kWorkedExample = {
    {"FU2 Blown", "Correct", "00:01:35"},
    {"R1.2 Welded Shut", "Incorrect", "00:04:10"},
    {"Valve Spool Stuck", "Correct", "00:02:05"},
};
// The totals in the order the window shows them: given, completed, correct, percent, total time,
// average time, times modified. 1:35 + 4:10 + 2:05 = 7:50, and 470 s over the 2 completed is 235
// s, or 3:55. The test writes these values as they stand; it does not compute them from the rows.
const ResultsTotals kWorkedTotals{3, 2, 2, 66, "00:07:50", "00:03:55", 1};

// Every problem of the table once, the longest names among them.
const std::array<const char*, 26> kAllProblems = {
    "FU1 Blown",         "FU2 Blown",          "FU3 Blown",          "PB1 Welded Shut",
    "PB1 Poor Contacts", "PB2 Poor Contacts",  "PB3 Poor Contacts",  "PB2 Welded Shut",
    "PB3 Welded Shut",   "R1.1 Welded Shut",   "R1.1 Poor Contacts", "R1.2 Poor Contacts",
    "R1.3 Welded Shut",  "R1.3 Poor Contacts", "R2.1 Welded Shut",   "R2.1 Poor Contacts",
    "R2.2 Poor Contacts", "R2.3 Welded Shut",  "R2.3 Poor Contacts", "R1 Defective Coil",
    "R2 Defective Coil", "Sol A Defective Coil", "Sol B Defective Coil", "R1.2 Welded Shut",
    "R2.2 Welded Shut",  "Valve Spool Stuck",
};

// How long a test waits for the file system or the print queue, ms.
constexpr int kWait = 10000;

// Builds one row for each name in kAllProblems. Minutes are r / 3 and seconds are (r * 7) % 60, so
// r = 25 gives "00:08:55". Rows with r % 4 == 3 (r = 3, 7, 11, 15, 19, 23) are "Incorrect", which
// leaves the 20 correct that kTwentySixTotals states.
std::vector<Record> TwentySixRecords() {
    std::vector<Record> records;
    for (int r = 0; r < 26; ++r) {
        // "00:MM:SS" takes 8 characters and the terminator. Since r / 3 never passes 8, the buffer
        // of 16 is never filled.
        char time[16];
        std::snprintf(time, sizeof time, "00:%02d:%02d", r / 3, (r * 7) % 60);
        records.push_back({kAllProblems[static_cast<std::size_t>(r)], r % 4 == 3 ? "Incorrect" : "Correct", time});
    }
    return records;
}
// 26 given and all completed, 20 correct to match the six rows marked incorrect, and 76 for 20 /
// 26 = 76.9 with the fraction dropped, as 66 is for 2 / 3. The times are stored values; the test
// does not sum them from the rows.
const ResultsTotals kTwentySixTotals{26, 26, 20, 76, "01:02:03", "00:02:23", 4};

// The file of a test, written as the program writes it.
void WriteResults(const std::string& path, const std::vector<Record>& records,
                  const std::optional<ResultsTotals>& totals) {
    // A returned value means the write failed. A fatal assertion in this void helper leaves only
    // the helper; the calling test carries on with a partial file, with the failure recorded.
    ASSERT_FALSE(CreateBlankResults(path).has_value()) << path;
    // Record positions start at 1 and advance by kAnswerRecordSize, so each record is written
    // right after the one before, in the order given.
    std::int32_t pos = 1;
    for (const Record& r : records) {
        ASSERT_FALSE(WriteAnswerRecord(path, pos, r.name, r.result, r.time).has_value());
        pos += kAnswerRecordSize;
    }
    // With no totals the file stays as a test that was cut short leaves it. "Unfinished.vtr"
    // relies on this to be reported as corrupted.
    if (totals) {
        ASSERT_FALSE(WriteTotals(path, *totals).has_value());
    }
}

// Creates or truncates the file and writes the bytes. The default single byte keeps the file
// non-empty, and QFile closes it when it goes out of scope. An empty QByteArray gives a
// zero-length file, as "Empty.vtr" needs.
void Touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Collects the texts of a list's rows in row order, so the tests can compare whole lists at once.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// A stored field: the text and blanks up to its width.
QString Field(const std::string& text, int width) {
    // leftJustified pads to the width but does not cut longer text. "Correct" becomes "Correct
    // ", the 10-character form the time and result lists show.
    return QString::fromStdString(text).leftJustified(width, QLatin1Char(' '));
}

// The row under a point just inside the viewport's top-left corner, which is the first row in
// sight; -1 when no row is there.
int TopRow(const QListWidget* list) { return list->indexAt(QPoint(2, 2)).row(); }

// Builds on StartedProgramTest, whose program, prompter, clock and folder() the tests use. It adds
// helpers that open the chooser, load files, click rows and convert pixels to twips.
class ResultsWindowTest : public StartedProgramTest {
protected:
    // Appends the name to folder() without adding a separator.
    std::string Path(const std::string& name) const { return folder() + name; }
    QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }

    // Opens the chooser the way the menu does and returns the window it registered. On a null
    // result the EXPECT records a failure without stopping, so callers still ASSERT_NE before
    // using it.
    frmFile* Chooser() {
        OpenResultsChooser(*program);
        frmFile* f = program->windows.fileIfOpen();
        EXPECT_NE(f, nullptr);
        return f;
    }
    frmResults* Results() const { return program->windows.resultsIfOpen(); }
    // Reads a file as "Open this File" does.
    frmResults* Load(const std::string& name) {
        // Returns whatever results window is open after the load. When the read fails, that is the
        // window shown before, or null; the second-read test depends on this.
        LoadTestResults(*program, folder(), name);
        return Results();
    }
    // The view's row of a folder in Dir1, once the model has listed it.
    static QModelIndex FolderRow(frmFile* f, const QString& path) {
        // Dir1 shows a sort/filter proxy over Dir1Model, so rows must be mapped through it. The
        // index is invalid until the file system model has listed the folder, and while the proxy
        // filters it out.
        auto* folders = static_cast<QSortFilterProxyModel*>(f->Dir1()->model());
        return folders->mapFromSource(f->Dir1Model()->index(path));
    }
    // A real click on a folder of Dir1, opening the folders above it first.
    static void ClickFolder(frmFile* f, const QString& path) {
        QTreeView* tree = f->Dir1();
        QStringList above;
        // cdUp walks from the folder to the root, and prepend puts the root first. Each level is
        // expanded top-down so the model fetches children one level at a time.
        for (QDir up(path); up.cdUp();) above.prepend(up.path());
        for (const QString& folder : above) {
            const QModelIndex row = FolderRow(f, folder);
            if (row.isValid()) tree->expand(row);
        }
        // The model lists folders in the background, so the loop waits until the row exists rather
        // than reading it once. A path that never appears fails here after kWait milliseconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return FolderRow(f, path).isValid(); }, kWait)) << path.toStdString();
        tree->scrollTo(FolderRow(f, path));
        // After scrollTo the layout may not be done yet; an empty visualRect would send the click
        // to the wrong place.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->visualRect(FolderRow(f, path)).isEmpty(); }, kWait));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(FolderRow(f, path)).center());
    }
    static void ClickFile(frmFile* f, const QString& name) {
        // The match must be exact and unique, so the click lands on the named file and no other.
        QListWidget* list = f->FileList1();
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }
    static void ClickRow(QListWidget* list, int row) {
        // Scrolling first keeps the item's rect inside the viewport; otherwise the click could
        // land outside the list.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // List 0 holds bare names, list 1 degrees, list 2 times and list 3 results. Times and results
    // are the padded 10-character fields, which is why they go through Field and names do not.
    void ExpectRows(const frmResults* w, const std::vector<Record>& records, const QStringList& degrees) {
        QStringList names, results, times;
        for (const Record& r : records) {
            names << QString::fromStdString(r.name);
            results << Field(r.result, 10);
            times << Field(r.time, 10);
        }
        EXPECT_EQ(Texts(w->lstAnswers(0)), names);
        EXPECT_EQ(Texts(w->lstAnswers(1)), degrees);
        EXPECT_EQ(Texts(w->lstAnswers(2)), times);
        EXPECT_EQ(Texts(w->lstAnswers(3)), results);
    }
    // Pixel sizes go through the program's own scale, so the twip places below hold whatever the
    // screen's resolution is.
    double TwX(int px) const { return program->scale().TwX(px); }
    double TwY(int px) const { return program->scale().TwY(px); }
};

// --- The chooser --------------------------------------------------------------

TEST_F(ResultsWindowTest, TheChooserOpensOnTheProgramFolderAndListsOnlyItsResultsFiles) {
    WriteResults(Path("Dee Ray.vtr"), kWorkedExample, kWorkedTotals);
    // An upper-case extension is listed too (see the expected list below): the match ignores case.
    Touch(QPath("ANN LEE.VTR"));
    Touch(QPath("notes.txt"));
    // Names that only contain ".vtr", or end in a longer extension, are left out. So are a folder
    // named like a results file and a file in a subfolder.
    Touch(QPath("Dee Ray.vtr.bak"));
    Touch(QPath("old.vtrx"));
    Touch(QPath(".hidden.vtr"));
    ASSERT_TRUE(QDir(QPath("")).mkdir(QStringLiteral("folder.vtr")));
    ASSERT_TRUE(QDir(QPath("")).mkdir(QStringLiteral("archive")));
    Touch(QPath("archive/Bob.vtr"));

    frmFile* f = Chooser();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QStringLiteral("frmFile"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Open Test Results"));
    EXPECT_EQ(f->mdiArea(), m->mdiArea());
    EXPECT_TRUE(f->isVisible());
    // 6390 x 4440 inside the frame, where the controls are laid out.
    EXPECT_NEAR(TwX(f->client()->width()), 6390, 15);
    EXPECT_NEAR(TwY(f->client()->height()), 4440, 15);
    // The window's own height includes its frame and title, so it exceeds the client's 4440.
    EXPECT_GT(f->HeightTw(), 4440);
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    EXPECT_EQ(f->TopTw(), 0);
    const int mainWidth = TwipScale::Round(TwX(m->width()));
    // Centred across the main window. For example, a main window 12000 twips wide and a chooser
    // 6510 wide give a left of 2745.
    EXPECT_NEAR(f->LeftTw(), (mainWidth - f->WidthTw()) / 2, 15);
    EXPECT_FALSE(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    struct Place {
        const char* name;
        // Labels have width 0 in this table, so only their corner and caption are checked; their
        // size follows the font.
        double left, top, width, height;  // width 0: sized to its text
        const char* caption;
    };
    const Place places[] = {
        {"lblFile(0)", 120, 60, 0, 0, "Drive Letter"},
        {"Drive1", 120, 360, 2655, 315, nullptr},
        {"lblFile(1)", 120, 780, 0, 0, "Directory"},
        {"Dir1", 120, 1020, 2655, 3240, nullptr},
        {"lblFile(2)", 2940, 780, 0, 0, "File Name"},
        {"FileList1", 2940, 1020, 3375, 2955, nullptr},
        {"cmdOpen", 2940, 4020, 1635, 255, "Open this File"},
        {"cmdCancel", 4680, 4020, 1635, 255, "Cancel"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        QWidget* w = Find(f->client(), QString::fromLatin1(p.name));
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(f->LeftTw(w), p.left, 15);
        EXPECT_NEAR(f->TopTw(w), p.top, 15);
        if (p.width > 0) {
            EXPECT_NEAR(f->WidthTw(w), p.width, 15);
            EXPECT_NEAR(TwY(w->height()), p.height, 15);
        }
        if (p.caption) {
            // Each caption is checked on whichever kind of control holds it, label or push button.
            if (auto* l = qobject_cast<QLabel*>(w)) {
                EXPECT_EQ(l->text(), QString::fromLatin1(p.caption));
            }
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                EXPECT_EQ(b->text(), QString::fromLatin1(p.caption));
            }
        }
    }

    // Every control lies inside the window's client area.
    for (QWidget* c : f->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The controls are direct children of the client, so their geometry shares the client's
        // coordinates and can be tested with rect().contains.
        EXPECT_TRUE(f->client()->rect().contains(c->geometry()))
            << c->objectName().toStdString();
    }

    // The program's drive among the mounted ones, the program's folder in Dir1.
    QStringList roots;
    for (int i = 0; i < f->Drive1()->count(); ++i) roots << f->Drive1()->itemText(i);
    // Every mounted volume that is ready must have its root path among Drive1's items. Volumes
    // that are not ready may be left out.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) {
            EXPECT_TRUE(roots.contains(v.rootPath())) << v.rootPath().toStdString();
        }
    EXPECT_EQ(f->Drive1()->currentText(), QStorageInfo(QPath("")).rootPath());
    // cleanPath removes a trailing separator, so the comparison matches the chooser's form of the
    // folder.
    EXPECT_EQ(f->Folder(), QDir::cleanPath(QPath("")));
    EXPECT_EQ(f->Dir1()->currentIndex(), FolderRow(f, QDir::cleanPath(QPath(""))));
    // An applicant may be named ".Al": his file is listed with the others.
    EXPECT_EQ(Texts(f->FileList1()), QStringList({".hidden.vtr", "ANN LEE.VTR", "Dee Ray.vtr"}));
    f->close();
}

TEST_F(ResultsWindowTest, TheFolderInDir1StaysInSightWhileTheFoldersAroundItAreRead) {
    // The last of 61 folders, far below the first rows once all are read.
    for (int i = 0; i < 60; ++i) {
        // Zero-padded names (a00 to a59) sort ahead of "z", so once all 61 folders are read and
        // sorted, z is row 60.
        ASSERT_TRUE(QDir(QPath("")).mkdir(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))));
    }
    ASSERT_TRUE(QDir(QPath("")).mkdir(QStringLiteral("z")));
    frmFile* f = Chooser();
    ASSERT_NE(f, nullptr);
    const QString z = QDir::cleanPath(QPath("z"));
    f->SetFolder(z);
    QTreeView* tree = f->Dir1();
    EXPECT_EQ(tree->currentIndex(), FolderRow(f, z));
    // Read and sorted: z is the last row of its folder, and in sight.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Both conditions are polled together: while the model reads, z can move down as rows
            // arrive, and it must still end up inside the viewport.
            return FolderRow(f, z).row() == 60 &&
                   tree->viewport()->rect().contains(tree->visualRect(FolderRow(f, z)));
        },
        kWait));
    f->close();
}

TEST_F(ResultsWindowTest, ChangingTheFolderListsThatFoldersResultsFiles) {
    Touch(QPath("Dee Ray.vtr"));
    ASSERT_TRUE(QDir(QPath("")).mkpath(QStringLiteral("archive/2026")));
    Touch(QPath("archive/Bob.vtr"));
    Touch(QPath("archive/Cy.vtr"));
    Touch(QPath("archive/list.txt"));
    frmFile* f = Chooser();
    ASSERT_NE(f, nullptr);

    struct Step {
        const char* folder;  // under the program's folder
        QStringList files;
    };
    const Step steps[] = {
        {"archive", {"Bob.vtr", "Cy.vtr"}},
        {"archive/2026", {}},
        {"", {"Dee Ray.vtr"}},  // back up
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.folder);
        const QString path = QDir::cleanPath(QPath(s.folder));
        ClickFolder(f, path);
        EXPECT_EQ(f->Folder(), path);
        EXPECT_EQ(Texts(f->FileList1()), s.files);
    }
    // A file that appears is there at the next click on its folder.
    Touch(QPath("Eve.vtr"));
    // Eve.vtr is made after the chooser opened. It must show up on the next click, so the list is
    // read again on each folder change.
    ClickFolder(f, QDir::cleanPath(QPath("")));
    EXPECT_EQ(Texts(f->FileList1()), QStringList({"Dee Ray.vtr", "Eve.vtr"}));
    f->close();
}

TEST_F(ResultsWindowTest, ChangingTheDriveListsThatDrivesFolderAndComingBackFindsTheFolderAgain) {
    frmFile* f = Chooser();
    ASSERT_NE(f, nullptr);
    // A second drive in the list that holds a folder a test may write in.
    const QString own = QStorageInfo(QPath("")).rootPath();
    QString other;
    std::unique_ptr<QTemporaryDir> there;
    for (const QString& base : {QDir::tempPath(), QDir::homePath()}) {
        const QStorageInfo volume(base);
        // Only a volume other than the program's qualifies, and it must be writable and in Drive1.
        // findData returning -1 means no drive item carries that root path as its data.
        if (volume.rootPath() == own || volume.isReadOnly() || f->Drive1()->findData(volume.rootPath()) < 0) continue;
        // A QTemporaryDir under the second volume, removed when `there` is destroyed at the end of
        // the test.
        there = std::make_unique<QTemporaryDir>(base + QStringLiteral("/voltaris-XXXXXX"));
        if (there->isValid()) {
            other = volume.rootPath();
            break;
        }
    }
    if (other.isEmpty()) {
        // GTEST_SKIP returns from the test body, so the chooser is closed first and not left open
        // for TearDown.
        f->close();
        GTEST_SKIP() << "no second drive holding the temporary or home folder; the drive change is not checked";
    }
    Touch(there->filePath(QStringLiteral("Far.vtr")));
    ASSERT_TRUE(QDir(QPath("")).mkdir(QStringLiteral("archive")));
    Touch(QPath("archive/Bob.vtr"));
    ClickFolder(f, QDir::cleanPath(QPath("archive")));
    ASSERT_EQ(Texts(f->FileList1()), QStringList({"Bob.vtr"}));

    const int ownIndex = f->Drive1()->currentIndex();
    f->Drive1()->setCurrentIndex(f->Drive1()->findData(other));
    EXPECT_EQ(f->Folder(), other);
    // The expected list is the drive root's "*.vtr" files sorted by name, ignoring case, read
    // straight from disk.
    EXPECT_EQ(Texts(f->FileList1()),
              QDir(other).entryList({QStringLiteral("*.vtr")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    ClickFolder(f, there->path());
    EXPECT_EQ(Texts(f->FileList1()), QStringList({"Far.vtr"}));

    f->Drive1()->setCurrentIndex(ownIndex);
    // Returning to the first drive brings back the folder last chosen on it, "archive", not that
    // drive's root.
    EXPECT_EQ(f->Folder(), QDir::cleanPath(QPath("archive")));
    EXPECT_EQ(Texts(f->FileList1()), QStringList({"Bob.vtr"}));
    f->close();
}

TEST_F(ResultsWindowTest, CancelClosesTheChooser) {
    frmFile* f = Chooser();
    ASSERT_NE(f, nullptr);
    // The QPointer becomes null only once the widget is really destroyed. The registry entry, by
    // contrast, is gone at once.
    QPointer<frmFile> alive(f);
    QTest::mouseClick(f->cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(program->windows.fileIfOpen(), nullptr);
    // qWaitFor runs the event loop, which lets a deferred deletion of the chooser happen before
    // the pointer is checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, kWait));
    EXPECT_EQ(Results(), nullptr);
    for (const auto& w : program->windows.openWindows()) EXPECT_NE(w->objectName(), QStringLiteral("frmFile"));
}

TEST_F(ResultsWindowTest, OpenWithNothingSelectedTellsSoAndClosesTheChooser) {
    Touch(QPath("Dee Ray.vtr"));
    frmFile* f = Chooser();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->FileList1()->count(), 1);
    ExpectedBox box{std::string(kNoTestFileSelected), Answer::Ok, Buttons::Ok, Icon::None, "Voltaris", {}};
    // The chooser is still up while the message is.
    box.whileShown = [this] { EXPECT_NE(program->windows.fileIfOpen(), nullptr); };
    prompter.Expect(std::move(box));
    QTest::mouseClick(f->cmdOpen(), Qt::LeftButton);
    EXPECT_TRUE(prompter.AllAnswered());
    EXPECT_EQ(program->windows.fileIfOpen(), nullptr);
    EXPECT_EQ(Results(), nullptr);
}

TEST_F(ResultsWindowTest, AFileThatIsNotAFinishedResultsFileIsCorruptedAndShowsNothing) {
    // A test that never wrote its totals, a count of 0, text that is no number, an empty file.
    WriteResults(Path("Unfinished.vtr"), kWorkedExample, std::nullopt);
    // A finished file with a given-count of 0, and a file of 'x' bytes of the full 1110-byte size
    // but with no numbers in it.
    WriteResults(Path("Zero.vtr"), kWorkedExample, ResultsTotals{0, 0, 0, 0, "00:00:00", "00:00:00", 0});
    Touch(QPath("Letter.vtr"), QByteArray(1110, 'x'));
    Touch(QPath("Empty.vtr"), QByteArray());
    for (const char* name : {"Unfinished.vtr", "Zero.vtr", "Letter.vtr", "Empty.vtr"}) {
        SCOPED_TRACE(name);
        // A fresh chooser each round, because a failed open closes the one before (checked two
        // lines down).
        frmFile* f = Chooser();
        ASSERT_NE(f, nullptr);
        ClickFile(f, QString::fromLatin1(name));
        prompter.Expect(std::string(kFileCorrupted));
        QTest::mouseClick(f->cmdOpen(), Qt::LeftButton);
        EXPECT_TRUE(prompter.AllAnswered());
        EXPECT_EQ(program->windows.fileIfOpen(), nullptr);
        EXPECT_EQ(Results(), nullptr);
    }
}

// --- The results window -------------------------------------------------------

TEST_F(ResultsWindowTest, ATenDigitCountStaysInItsRoomAndANameWithALineBreakShowsWhole) {
    // Written by hand or by an older program: the name check refuses such names today.
    const QString name = QStringLiteral("Ann\nLee");
    ResultsTotals totals = kWorkedTotals;
    totals.problemsGiven = 1234567890;
    totals.answerModified = 1234567890;
    WriteResults(Path(name.toStdString() + ".vtr"), kWorkedExample, totals);
    frmFile* f = Chooser();
    ASSERT_NE(f, nullptr);
    ClickFile(f, name + QStringLiteral(".vtr"));
    QTest::mouseClick(f->cmdOpen(), Qt::LeftButton);
    frmResults* w = Results();
    ASSERT_NE(w, nullptr);
    // Fields 0 and 6 are the given count and the modified count. Each shows all ten digits, with
    // the full value also in its tooltip.
    for (const int j : {0, 6}) {
        SCOPED_TRACE(j);
        EXPECT_EQ(w->lblResults(j)->text(), QStringLiteral("1234567890"));
        EXPECT_EQ(w->lblResults(j)->toolTip(), QStringLiteral("1234567890"));
    }
    // Left column: before the captions of the right one; right column: inside the window.
    for (const int j : {0, 1, 2, 3})
        EXPECT_LT(w->lblResults(j)->geometry().right(), w->findChild<QLabel*>(QStringLiteral("lbl(4)"))->x()) << j;
    for (const int j : {4, 5, 6, 7}) EXPECT_LE(w->lblResults(j)->geometry().right(), w->centralWidget()->width()) << j;
    // The tooltip appears only for values that may not fit; the percent, 66, gets none.
    EXPECT_TRUE(w->lblResults(3)->toolTip().isEmpty()) << "a value that fits is drawn as it is";
    // The title is the name in upper case, with a visible character put in place of the line break
    // so that the one-line title shows the whole name.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Showing Test Results for ANN") + QChar(0x240A) + QStringLiteral("LEE"));
    EXPECT_EQ(w->lblTop()->text(), w->windowTitle());
    // The name kept by the program is the file's, with its case and the raw line break.
    EXPECT_EQ(program->results.ResultsApplicantName, "Ann\nLee");
}

TEST_F(ResultsWindowTest, OpeningTheWorkedExampleShowsItsRowsTotalsAndGradeOnTop) {
    WriteResults(Path("Dee Ray.vtr"), kWorkedExample, kWorkedTotals);
    frmFile* f = Chooser();
    ASSERT_NE(f, nullptr);
    ClickFile(f, QStringLiteral("Dee Ray.vtr"));
    QTest::mouseClick(f->cmdOpen(), Qt::LeftButton);
    EXPECT_EQ(program->windows.fileIfOpen(), nullptr);
    frmResults* w = Results();
    ASSERT_NE(w, nullptr);

    // The degrees come from the names: "FU2 Blown" is Elementary, the other two Difficult. The
    // list of times and results comes padded from the rows.
    ExpectRows(w, kWorkedExample, {"Elementary", "Difficult", "Difficult"});
    const QStringList values = {"3", "2", "2", "66", "00:07:50", "00:03:55", "1", "D+"};
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(w->lblResults(j)->text(), values[j]) << j;
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Showing Test Results for DEE RAY"));
    EXPECT_EQ(w->lblTop()->text(), QStringLiteral("Showing Test Results for DEE RAY"));
    EXPECT_EQ(program->results.ResultsApplicantName, "Dee Ray");

    // A window of its own, on top, shown without taking the focus.
    EXPECT_EQ(w->objectName(), QStringLiteral("frmResults"));
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
    // Kept above other windows but shown without taking keyboard focus, as the next line checks.
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // An exact fixed size in twips, with equal minimum and maximum so it cannot be resized.
    EXPECT_EQ(w->WidthTw(), 7260);
    EXPECT_EQ(w->HeightTw(), 5880);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // In the middle of the screen, where the load put it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's centre lies within one pixel of the screen's available centre, measured as the
    // sum of the x and y offsets.
    EXPECT_LE((w->geometry().center() - screen.center()).manhattanLength(), 1);
    EXPECT_EQ(program->windows.openWindows().back(), w);
}

TEST_F(ResultsWindowTest, TheResultsWindowHasItsMenuControlsAndPlacesAndHidesThemUntilARead) {
    // Results() makes a results window if none exists. Before any read it stays hidden, with all
    // its lists and labels hidden too.
    frmResults* fresh = program->windows.Results();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isVisible());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(fresh->lstAnswers(i)->isHidden()) << i;
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(fresh->lbl(i)->isHidden()) << i;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(fresh->lblResults(i)->isHidden()) << i;
    }
    // Closing the fresh window takes it out of the registry, so the load below makes and fills a
    // new one.
    fresh->close();
    ASSERT_EQ(Results(), nullptr);

    WriteResults(Path("Dee Ray.vtr"), kWorkedExample, kWorkedTotals);
    frmResults* w = Load("Dee Ray.vtr");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mnuFile()->objectName(), QStringLiteral("mnuFile"));
    EXPECT_EQ(w->mnuFile()->title(), QStringLiteral("&File"));
    EXPECT_EQ(w->menuBar()->actions(), QList<QAction*>({w->mnuFile()->menuAction()}));
    EXPECT_EQ(w->mnuFile()->actions(), QList<QAction*>({w->mnuFilePrint(), w->mnuFileSavePdf()}));
    EXPECT_EQ(w->mnuFilePrint()->objectName(), QStringLiteral("mnuFilePrint"));
    EXPECT_EQ(w->mnuFilePrint()->text(), QStringLiteral("&Print"));
    EXPECT_EQ(w->mnuFilePrint()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(w->mnuFileSavePdf()->objectName(), QStringLiteral("mnuFileSavePdf"));
    EXPECT_EQ(w->mnuFileSavePdf()->text(), QStringLiteral("Save as PDF..."));
    EXPECT_EQ(w->cmdExit()->text(), QStringLiteral("Exit"));
    // The Exit button keeps a fixed grey face whatever the style's palette is.
    EXPECT_EQ(w->cmdExit()->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xC0));

    struct Place {
        QWidget* control;
        double left, top, width, height;  // width 0: sized to its text
        const char* caption;
    };
    std::vector<Place> places = {
        {w->lblTop(), 60, 60, 3375, 255, nullptr},
        {w->cmdExit(), 6060, 0, 1095, 255, nullptr},
        {w->lbl(8), 120, 480, 0, 0, "Problem to Solve for..."},
        {w->lbl(9), 2340, 480, 0, 0, "Degree of Difficulty"},
        {w->lbl(10), 4320, 480, 0, 0, "Elapsed Time"},
        {w->lbl(11), 5760, 480, 0, 0, "Results"},
        {w->lstAnswers(0), 60, 720, 2175, 2985, nullptr},
        {w->lstAnswers(1), 2340, 720, 1875, 2985, nullptr},
        {w->lstAnswers(2), 4320, 720, 1335, 2985, nullptr},
        {w->lstAnswers(3), 5760, 720, 1335, 2985, nullptr},
    };
    const char* totals[8] = {"Number of Problems Given",     "Number of Problems Completed",
                             "Number of Correct Answers",    "Correct Percentage",
                             "Total Elapsed Time",           "Average Time per Answer",
                             "Number of Times Answer Modified", "Troubleshooting Grade"};
    for (int j = 0; j < 8; ++j) {
        // Captions 0 to 3 sit in a left column at 120 with values at 2760; captions 4 to 7 sit at
        // 3360 with values at 6300. Row j % 4 is 300 twips apart, so j = 5 is at 3840 + 300 =
        // 4140.
        const double left = j < 4 ? 120 : 3360, valueLeft = j < 4 ? 2760 : 6300;
        const double top = 3840 + 300 * (j % 4);
        places.push_back({w->lbl(j), left, top, 0, 0, totals[j]});
        places.push_back({w->lblResults(j), valueLeft, top, 0, 0, nullptr});
    }
    for (const Place& p : places) {
        SCOPED_TRACE(p.control->objectName().toStdString());
        EXPECT_TRUE(p.control->isVisible());
        EXPECT_EQ(p.control->parentWidget(), w->centralWidget());
        EXPECT_NEAR(TwX(p.control->x()), p.left, 15);
        EXPECT_NEAR(TwY(p.control->y()), p.top, 15);
        if (p.width > 0) {
            EXPECT_NEAR(TwX(p.control->width()), p.width, 15);
            EXPECT_NEAR(TwY(p.control->height()), p.height, 15);
        }
        if (auto* l = qobject_cast<QLabel*>(p.control)) {
            if (p.caption) {
                EXPECT_EQ(l->text(), QString::fromLatin1(p.caption));
            }
            // Labels fit their text.
            if (p.width == 0) {
                // A text-sized label is at least as wide as its text's advance, so no caption is
                // clipped.
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
            }
        }
    }
    // Every control lies inside the window's client area.
    for (QWidget* c : w->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(w->centralWidget()->rect().contains(c->geometry())) << c->objectName().toStdString();
    }
    // Exit hides the window and removes it from the registry, so resultsIfOpen returns null
    // afterwards.
    QTest::mouseClick(w->cmdExit(), Qt::LeftButton);
    EXPECT_EQ(Results(), nullptr);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ResultsWindowTest, AClickOnARowSelectsThatRowInAllFourLists) {
    WriteResults(Path("Dee Ray.vtr"), kWorkedExample, kWorkedTotals);
    frmResults* w = Load("Dee Ray.vtr");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Each list in turn: the row clicked is the row of all four.
    const int clicks[][2] = {{2, 2}, {0, 0}, {3, 1}, {1, 2}, {2, 0}};
    for (const auto& click : clicks) {
        const int list = click[0], row = click[1];
        SCOPED_TRACE(::testing::Message() << "list " << list << " row " << row);
        ClickRow(w->lstAnswers(list), row);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w->lstAnswers(i)->currentRow(), row) << i;
            ASSERT_EQ(w->lstAnswers(i)->selectedItems().size(), 1) << i;
            EXPECT_EQ(w->lstAnswers(i)->row(w->lstAnswers(i)->selectedItems().front()), row) << i;
        }
    }
    w->close();
}

TEST_F(ResultsWindowTest, ScrollingAnyListGivesAllFourItsTopRow) {
    WriteResults(Path("Dee Ray.vtr"), TwentySixRecords(), kTwentySixTotals);
    frmResults* w = Load("Dee Ray.vtr");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QScrollBar* bar1 = w->lstAnswers(1)->verticalScrollBar();
    // The test takes a bar value of 5 to put row 5 at the top, as per-item scrolling does, so the
    // bar must reach beyond 5.
    ASSERT_GT(bar1->maximum(), 5) << "26 rows should not fit the list";

    auto expectShared = [w](int top) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(TopRow(w->lstAnswers(i)), top) << "list " << i;
        }
    };
    // The scroll bar of one list.
    bar1->setValue(5);
    expectShared(5);
    // The wheel over another.
    QListWidget* list3 = w->lstAnswers(3);
    const QPoint at = list3->viewport()->rect().center();
    // An angle delta of -120 is one wheel notch down. It is sent to list 3's viewport so the wheel
    // acts on a list other than the one whose bar moved.
    QWheelEvent wheel(at, list3->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list3->viewport(), &wheel);
    const int afterWheel = TopRow(list3);
    EXPECT_GT(afterWheel, 5);
    expectShared(afterWheel);
    // The keyboard down to the last row of the first list.
    w->lstAnswers(0)->setFocus();
    w->lstAnswers(0)->setCurrentRow(0);
    // End moves list 0 to its last row, 25. The other lists must follow both in current row and in
    // top row.
    QTest::keyClick(w->lstAnswers(0), Qt::Key_End);
    EXPECT_EQ(w->lstAnswers(2)->currentRow(), 25);
    expectShared(TopRow(w->lstAnswers(0)));
    EXPECT_GT(TopRow(w->lstAnswers(0)), 10);
    w->close();
}

TEST_F(ResultsWindowTest, ASecondReadReplacesTheRowsAndTheName) {
    WriteResults(Path("Dee Ray.vtr"), kWorkedExample, kWorkedTotals);
    WriteResults(Path("al smith.vtr"), TwentySixRecords(), kTwentySixTotals);
    frmResults* first = Load("Dee Ray.vtr");
    ASSERT_NE(first, nullptr);
    // The last degree read carries on to a name outside the table.
    frmResults* w = Load("al smith.vtr");
    ASSERT_NE(w, nullptr);
    QStringList degrees;
    // One degree string is reused over all the rows. Each row expects what DifficultyOf leaves in
    // it, the same carry-over the window uses for names outside the table.
    std::string degree;
    for (const Record& r : TwentySixRecords()) {
        DifficultyOf(r.name, degree);
        degrees << QString::fromStdString(degree);
    }
    ExpectRows(w, TwentySixRecords(), degrees);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Showing Test Results for AL SMITH"));
    EXPECT_EQ(w->lblResults(7)->text(), QStringLiteral("C"));
    EXPECT_EQ(w->lblResults(0)->text(), QStringLiteral("26"));
    // And back: three rows again, nothing of the 26 left.
    w = Load("Dee Ray.vtr");
    ASSERT_NE(w, nullptr);
    ExpectRows(w, kWorkedExample, {"Elementary", "Difficult", "Difficult"});
    EXPECT_EQ(w->lblResults(7)->text(), QStringLiteral("D+"));
    // A file that cannot be read leaves the shown one as it was.
    Touch(QPath("Empty.vtr"), QByteArray());
    // The empty file is reported as corrupted. The window, its three rows and the kept name stay
    // as they were before the attempt.
    prompter.Expect(std::string(kFileCorrupted));
    LoadTestResults(*program, folder(), "Empty.vtr");
    ASSERT_EQ(Results(), w);
    EXPECT_EQ(w->lstAnswers(0)->count(), 3);
    EXPECT_EQ(program->results.ResultsApplicantName, "Dee Ray");
    w->close();
}

TEST_F(ResultsWindowTest, ARowWithoutANameShowsTheDegreeBefore) {
    // Ten problems given, two answered before the applicant left.
    WriteResults(Path("Short.vtr"), {kWorkedExample[0], kWorkedExample[1]},
                 ResultsTotals{10, 2, 1, 10, "00:05:45", "00:02:53", 0});
    frmResults* w = Load("Short.vtr");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lstAnswers(0)->count(), 10);
    for (int r = 2; r < 10; ++r) {
        EXPECT_EQ(w->lstAnswers(0)->item(r)->text(), QString()) << r;
        EXPECT_EQ(w->lstAnswers(1)->item(r)->text(), QStringLiteral("Difficult")) << r;
        EXPECT_EQ(w->lstAnswers(2)->item(r)->text(), QString(10, QLatin1Char(' '))) << r;
    }
    EXPECT_EQ(w->lblResults(7)->text(), QStringLiteral("F"));
    w->close();
}

TEST_F(ResultsWindowTest, TheShutdownClosesTheResultsWindowWithTheOthers) {
    WriteResults(Path("Dee Ray.vtr"), kWorkedExample, kWorkedTotals);
    QPointer<frmResults> w = Load("Dee Ray.vtr");
    ASSERT_FALSE(w.isNull());
    // The main menu's exit calls the quit hook once and closes every registered window, the
    // results window included.
    Item("mnuOpenExit")->trigger();
    EXPECT_EQ(quitCalls, 1);
    EXPECT_EQ(Results(), nullptr);
    // Runs the deferred deletions so the QPointer shows whether the window object itself was
    // destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(program->windows.openWindows().empty());
}

TEST_F(ResultsWindowTest, AResultsWindowLeftOpenGoesWithTheProgram) {
    WriteResults(Path("Dee Ray.vtr"), kWorkedExample, kWorkedTotals);
    QPointer<frmResults> w = Load("Dee Ray.vtr");
    ASSERT_FALSE(w.isNull());
    // Destroying the program destroys the open results window with it; the QPointer becoming null
    // shows it was deleted.
    program.reset();
    EXPECT_TRUE(w.isNull());
}

TEST_F(ResultsWindowTest, ShowOnTopKeepsTheWindowInItsPlaceAndShowsItOnTop) {
    // Checked both for a window never shown and for one already on screen. The geometry must not
    // move in either case, nor on a second call.
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore ? "shown before" : "not shown before");
        QWidget w;
        w.setGeometry(130, 110, 300, 200);
        if (shownBefore) {
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        }
        const QRect place = w.geometry();
        ShowOnTop(&w);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(w.geometry(), place);
        // Again changes nothing.
        ShowOnTop(&w);
        EXPECT_EQ(w.geometry(), place);
    }
    // A null widget must be accepted without a crash.
    ShowOnTop(nullptr);
}

// --- The printout ---------------------------------------------------------------

// A word of `pdftotext -bbox`, its box in points.
struct Word {
    // Points, with y measured down from the page top, as the -bbox output gives them.
    double xMin, yMin, xMax, yMax;
    QString text;
};

struct PdfText {
    // Counts every page; the size is taken from the first page only.
    int pages = 0;
    double width = 0, height = 0;  // of the first page, points
    std::vector<Word> words;
};

// Returns an empty string when the tool is not on PATH; tests use that to skip.
QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

std::optional<PdfText> ReadPdf(const QString& pdf) {
    QProcess run;
    // "-" sends the HTML-like -bbox output to standard output instead of a file.
    run.start(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A timeout, a crash or a non-zero exit all give nullopt, so the printer test's polling loop
    // treats a half-written PDF as not read yet.
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return std::nullopt;
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    PdfText text;
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    for (auto it = page.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The post-increment makes only the first page match set the size, while every match is
        // counted.
        if (text.pages++ == 0) {
            text.width = m.captured(1).toDouble();
            text.height = m.captured(2).toDouble();
        }
    }
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(5);
        // Word texts come with HTML entities; they are turned back into characters so they can
        // match the expected lines.
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        text.words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                              m.captured(4).toDouble(), t});
    }
    return text;
}

// A line of the page: its text, and its top left corner in page units
// (x < 0: centred across the page).
struct Line {
    // x and y are the line's corner in page units, the same units the printout draws in.
    QString text;
    int x, y;
};

std::vector<Line> ExpectedLines(const QString& date, const QString& name, const std::vector<Record>& records,
                                const ResultsTotals& totals, const std::string& grade) {
    // Title, date and name are centred at 1080, 1740 and 2040. The column headings sit at 2640,
    // and rows start at 3240, 300 apart.
    std::vector<Line> lines = {
        {QStringLiteral("Voltaris - Electrical Troubleshooting Skills Test"), -1, 1080},
        {QStringLiteral("Tested on: ") + date, -1, 1740},
        {QStringLiteral("Test Results for: ") + name, -1, 2040},
        {QStringLiteral("Problem to Solve for..."), 1080, 2640},
        {QStringLiteral("Degree of Difficulty"), 4320, 2640},
        {QStringLiteral("Elapsed Time"), 7500, 2640},
        {QStringLiteral("Results"), 10000, 2640},
    };
    std::string degree;
    int y = 3240;
    for (const Record& r : records) {
        DifficultyOf(r.name, degree);
        lines.push_back({QString::fromStdString(r.name), 1080, y});
        lines.push_back({QString::fromStdString(degree), 4320, y});
        lines.push_back({QString::fromStdString(r.time), 7500, y});
        lines.push_back({QString::fromStdString(r.result), 10000, y});
        y += 300;
    }
    // One blank row before the totals. With 26 records the rows end at 3240 + 25 * 300 = 10740,
    // and the totals run from 11340 to 13440.
    y += 300;
    const char* captions[8] = {"Number of Problems Given",     "Number of Problems Completed",
                               "Number of Correct Answers",    "Correct Percentage",
                               "Total Elapsed Time",           "Average Time per Answer",
                               "Number of Times Answer Modified", "Troubleshooting Grade"};
    // Counts are printed as plain decimals; the two times and the grade are printed as given.
    const std::string values[8] = {std::to_string(totals.problemsGiven), std::to_string(totals.completed),
                                   std::to_string(totals.correct),       std::to_string(totals.percent),
                                   totals.totalElapsed,                  totals.averageTime,
                                   std::to_string(totals.answerModified), grade};
    for (int j = 0; j < 8; ++j) {
        lines.push_back({QString::fromLatin1(captions[j]), 1080, y});
        lines.push_back({QString::fromStdString(values[j]), 7500, y});
        y += 300;
    }
    return lines;
}

// Qt's own PDF puts each text's box where it was drawn; after the print
// queue's conversions the boxes of the same fonts stand about 0.18 em
// lower (36 page units at 10 points, 44 at 12), the places being the same.
constexpr double kPdfTolerance = 20;
// Wide enough for the 36 to 44 unit drop after the print queue, noted above, while still placing
// each word in its own row 300 units from the next.
constexpr double kPrinterTolerance = 60;

// Where the page units land on the paper, in points.
struct Mapping {
    // 20 page units to the point (1/20 point each): one unit per twip, with the page's corner at
    // the paper's corner. A letter page of 612 points is then 12240 units wide.
    double left = 0, top = 0, scaleX = 1.0 / 20, scaleY = 1.0 / 20;  // points per page unit
};

// Each line on the page, its words in order on one baseline, its corner
// within `tolerance` page units; and no word that is not on a line.
void ExpectLines(const PdfText& pdf, const std::vector<Line>& lines, const Mapping& map, double tolerance) {
    EXPECT_EQ(pdf.pages, 1);
    // Claimed words are marked, so repeated texts such as "Correct" on many rows each need a word
    // of their own.
    std::vector<bool> used(pdf.words.size(), false);
    std::size_t expectedWords = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text.toStdString());
        // Splitting on spaces, with empty parts skipped, turns padded text into its bare words,
        // the way pdftotext reports them.
        const QStringList tokens = line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        expectedWords += static_cast<std::size_t>(tokens.size());
        bool found = false;
        for (std::size_t i = 0; i + tokens.size() <= pdf.words.size() && !found; ++i) {
            const Word& first = pdf.words[i];
            // The first word's top in page units. With the default mapping, a yMin of 54 points is
            // 1080, the title's row.
            const double y = (first.yMin - map.top) / map.scaleY;
            if (used[i] || first.text != tokens[0] || std::abs(y - line.y) > tolerance) continue;
            bool same = true;
            for (qsizetype k = 1; k < tokens.size() && same; ++k) {
                const Word& w = pdf.words[i + static_cast<std::size_t>(k)];
                // The following words must come next in the output, be unused, match in text, and
                // share the first word's top to within half a point.
                same = !used[i + static_cast<std::size_t>(k)] && w.text == tokens[k] &&
                       std::abs(w.yMin - first.yMin) < 0.5;
            }
            if (!same) continue;
            const Word& last = pdf.words[i + static_cast<std::size_t>(tokens.size()) - 1];
            // For a centred line, the midpoint of the first word's left edge and the last word's
            // right edge is compared with half of kPageWidth.
            const double x = line.x >= 0 ? (first.xMin - map.left) / map.scaleX
                                         : ((first.xMin + last.xMax) / 2 - map.left) / map.scaleX;
            const double wantX = line.x >= 0 ? line.x : kPageWidth / 2.0;
            // A wrong place is not a failure yet; the scan goes on, since the same words may
            // appear again further down the page.
            if (std::abs(x - wantX) > tolerance) continue;
            found = true;
            for (qsizetype k = 0; k < tokens.size(); ++k) used[i + static_cast<std::size_t>(k)] = true;
        }
        EXPECT_TRUE(found) << "not at (" << line.x << ", " << line.y << ")";
    }
    // Words drawn outside every expected line would make this count larger. Missing or misplaced
    // lines fail on the EXPECT inside the loop.
    EXPECT_EQ(pdf.words.size(), expectedWords) << "words on the page that belong to no line";
}

class ResultsPrintoutTest : public ResultsWindowTest {
protected:
    void SetUp() override {
        // Each printout test starts with the 26-row file loaded into the results window.
        ResultsWindowTest::SetUp();
        WriteResults(Path("Dee Ray.vtr"), TwentySixRecords(), kTwentySixTotals);
        ASSERT_NE(Load("Dee Ray.vtr"), nullptr);
        // The day of printing, not of the test.
        clock.date = "04/01/2027";
    }
    void TearDown() override {
        // Closes the window before the base TearDown, so no results window outlives a test.
        if (frmResults* w = Results()) w->close();
        ResultsWindowTest::TearDown();
    }
    std::vector<Line> Expected() const {
        return ExpectedLines(QStringLiteral("04/01/2027"), QStringLiteral("Dee Ray"), TwentySixRecords(),
                             kTwentySixTotals, "C");
    }
    std::string LogText() const {
        // The error log in the program's folder; an empty string when it does not exist yet.
        QFile log(QPath(std::string(kErrorLogName)));
        return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
    }
};

TEST_F(ResultsPrintoutTest, SaveAsPdfPutsEveryLineOfTheResultsAtItsPlaceOnOnePage) {
    if (Tool("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = QPath("Dee Ray.pdf");
    // Saves through the same drawing the printer gets, then reads the text back from the file.
    ASSERT_TRUE(SavePdf(*program, pdf));
    const std::optional<PdfText> text = ReadPdf(pdf);
    ASSERT_TRUE(text.has_value()) << "pdftotext could not read " << pdf.toStdString();
    // A letter page, the page units one to the twip.
    EXPECT_NEAR(text->width, 612, 0.5);
    EXPECT_NEAR(text->height, 792, 0.5);
    ExpectLines(*text, Expected(), Mapping{}, kPdfTolerance);
    // 26 rows and the eight totals: the last line at 13440.
    EXPECT_EQ(Expected().back().y, 13440);
    // Saving leaves the results window open.
    EXPECT_NE(Results(), nullptr);
}

TEST_F(ResultsPrintoutTest, APdfThatCannotBeWrittenIsTold) {
    const std::string path = Path("no such folder/Dee Ray.pdf");
    // A folder that does not exist makes the write fail. The warning names the full path, returns
    // false, leaves no file and writes nothing to the error log.
    prompter.Expect(ExpectedBox{"The file \"" + path + "\" could not be written.", Answer::Ok, Buttons::Ok,
                                Icon::Warning, "Voltaris", {}});
    EXPECT_FALSE(SavePdf(*program, QString::fromStdString(path)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_TRUE(LogText().empty());
}

TEST_F(ResultsPrintoutTest, WithoutAPrinterTheErrorIsLoggedAndTheWindowStaysOpen) {
    const std::string entry = ErrorLogEntry("PrintTestResults", 0, "There is no default printer.");
    prompter.ExpectProgramError(entry);
    // A null printer and a printer name that does not exist both end in the same logged entry, so
    // the log holds it twice.
    PrintTestResultsOn(*program, QPrinterInfo());
    prompter.ExpectProgramError(entry);
    PrintTestResultsOn(*program, QPrinterInfo::printerInfo(QStringLiteral("Voltaris No Such Printer")));
    EXPECT_EQ(LogText(), entry + entry);
    ASSERT_NE(Results(), nullptr);
    EXPECT_TRUE(Results()->isVisible());
}

TEST_F(ResultsPrintoutTest, TheMenuItemPrintsGuardedAndAFailureLeavesTheWindowOpen) {
    // The fixture's default printer, which the menu item prints on, is set to none.
    defaultPrinter = QPrinterInfo();  // a seat with no printer
    const std::string entry = ErrorLogEntry("PrintTestResults", 0, "There is no default printer.");
    prompter.ExpectProgramError(entry);
    Results()->mnuFilePrint()->trigger();
    EXPECT_EQ(LogText(), entry);
    ASSERT_NE(Results(), nullptr);
    EXPECT_TRUE(Results()->isVisible());
}

// The folders cups-pdf may write into for this user.
QStringList PdfQueueFolders() {
    // The usual cups-pdf output folders, under the home folder and for anonymous jobs.
    const QString home = QDir::homePath();
    QStringList folders = {home + QStringLiteral("/PDF"), QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(conf.readAll()).split(QLatin1Char('\n'))) {
            if (!line.startsWith(QStringLiteral("Out "))) continue;
            QString out = line.mid(4).trimmed();
            out.replace(QStringLiteral("${HOME}"), home).replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER"));
            // Each "Out" folder from the configuration, with ${HOME} and ${USER} filled in, goes
            // ahead of the guesses; removeDuplicates keeps the first copy of each.
            folders.prepend(out);
        }
    }
    folders.removeDuplicates();
    return folders;
}

// The PDF files in `folders` and when each was last written.
std::map<QString, QDateTime> Pdfs(const QStringList& folders) {
    // Keyed by absolute path with the last write time, so a file written again under the same name
    // counts as new.
    std::map<QString, QDateTime> found;
    for (const QString& folder : folders)
        for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            found[f.absoluteFilePath()] = f.lastModified();
    return found;
}

TEST_F(ResultsPrintoutTest, TheDefaultPrinterGetsTheSamePage) {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        // The real path without a printer is the error, and the window stays.
        prompter.ExpectProgramError(ErrorLogEntry("PrintTestResults", 0, "There is no default printer."));
        PrintTestResults(*program);
        EXPECT_NE(Results(), nullptr);
        GTEST_SKIP() << "no default printer: the page on paper is not checked (scripts/test.sh sets up "
                        "the CUPS PDF queue)";
    }
    if (Tool("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QStringList folders = PdfQueueFolders();
    // A snapshot before printing, so only files that are new or rewritten afterwards are taken as
    // this job.
    const std::map<QString, QDateTime> before = Pdfs(folders);
    PrintTestResults(*program);
    EXPECT_TRUE(prompter.shown().empty()) << "printing showed a box";

    // The queue writes the job as a PDF file a moment later.
    std::optional<PdfText> text;
    QString written;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!text && std::chrono::steady_clock::now() < deadline) {
        QTest::qWait(200);
        for (const auto& [pdf, time] : Pdfs(folders)) {
            // Files present before with the same time are skipped.
            if (const auto old = before.find(pdf); old != before.end() && old->second == time) continue;
            // Still being written, or already whole.
            if (auto read = ReadPdf(pdf); read && !read->words.empty()) {
                text = read;
                written = pdf;
            }
        }
    }
    ASSERT_TRUE(text.has_value()) << "no PDF from printer " << printer.printerName().toStdString() << " in "
                                  << folders.join(QStringLiteral(", ")).toStdString();
    EXPECT_NEAR(text->width, 612, 1) << "not a letter page";
    EXPECT_NEAR(text->height, 792, 1) << "not a letter page";
    // The page units spread over the printable area of a letter page.
    QPrinter device(printer, QPrinter::HighResolution);
    device.setPageSize(QPageSize(QPageSize::Letter));
    // The printable area in points. Its corner and size spread the page's kPageWidth by
    // kPageHeight units over the paper, giving the offset and points per unit for each axis.
    const QRectF area = device.pageLayout().paintRectPoints();
    const Mapping map{area.left(), area.top(), area.width() / kPageWidth, area.height() / kPageHeight};
    ExpectLines(*text, Expected(), map, kPrinterTolerance);
    // Removes the queue's PDF so the next run's snapshot does not list it.
    QFile::remove(written);
    EXPECT_NE(Results(), nullptr);
}

}  // namespace
}  // namespace voltaris::test_support
