// The circuit description on real files: the cut into the In, Stop and Out
// sections, and the file delivered beside the program.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "help/circuit_description.h"
#include "tests/model_support.h"

namespace voltaris {
namespace {

namespace fs = std::filesystem;

// Each section begins with its marker line, and lines end in CRLF, as in the delivered file.
const std::string kAbbr = "Abreviation Definitions:\r\nPB = Push Button\r\n";
const std::string kIn = "Circuit Logic: Direction = IN\r\nPB2 pulls R1 in.\r\n";
const std::string kStop = "Circuit Logic: STOP\r\nPB1 drops the relays.\r\n";
// The Out section ends without a line break, so the last section runs to the end of the text.
const std::string kOut = "Circuit Logic: Direction = OUT\r\nPB3 pulls R2 in.\r\nEnd.";
const std::string kIntro = "The Circuit\r\nAn introduction.\r\n";

// The expected sections: nullopt means the cutter must not produce that section.
struct CutCase {
    std::string name;
    std::string text;
    std::optional<std::string> in, stop, out;  // none: not cut
};

// The rows show the rules: the abbreviation marker must come before In, Stop and Out, in that
// order. A missing Out still yields In running to the end. Out before Stop keeps only In, which
// then holds the Out text. An early mention of the abbreviation marker is harmless, an early In or
// Stop mention breaks the whole cut, and an early Out mention keeps only In.
std::vector<CutCase> CutCases() {
    const std::string whole = kIntro + kAbbr + kIn + kStop + kOut;
    // Filler that makes the Out marker begin at the 32767th character.
    const std::string head = kIntro + kAbbr + kIn + kStop;
    // head plus fill is kMarkerReach - 1 characters long, so the Out marker starts at zero-based
    // index kMarkerReach - 1, the last place the cutter still looks. The filler then ends up
    // inside the Stop section, as the row expects.
    const std::string fill(kMarkerReach - 1 - head.size(), '.');
    // An Out section far longer than the reach: the limit applies to where markers start, not to
    // how long a section runs.
    const std::string longOut = kOut + std::string(40000, '-') + "!";
    return {
        {"MarkersInOrder", whole, kIn, kStop, kOut},
        {"NoIntroduction", kAbbr + kIn + kStop + kOut, kIn, kStop, kOut},
        {"NoAbbreviationMarker", kIntro + kIn + kStop + kOut, {}, {}, {}},
        {"NoInMarker", kIntro + kAbbr + kStop + kOut, {}, {}, {}},
        {"NoStopMarker", kIntro + kAbbr + kIn + kOut, {}, {}, {}},
        {"NoOutMarker", kIntro + kAbbr + kIn + kStop, kIn, {}, {}},
        {"AbbreviationAfterIn", kIntro + kIn + kAbbr + kStop + kOut, {}, {}, {}},
        {"StopBeforeIn", kIntro + kAbbr + kStop + kIn + kOut, {}, {}, {}},
        {"OutBeforeStop", kIntro + kAbbr + kIn + kOut + kStop, kIn + kOut, {}, {}},
        {"AbbreviationFirstInTheIntroduction",
         "See Abreviation Definitions: below.\r\n" + kAbbr + kIn + kStop + kOut, kIn, kStop, kOut},
        {"InFirstInTheIntroduction",
         "Read Circuit Logic: Direction = IN first.\r\n" + kAbbr + kIn + kStop + kOut, {}, {}, {}},
        {"StopFirstInTheIntroduction", "Circuit Logic: STOP is short.\r\n" + kAbbr + kIn + kStop + kOut,
         {}, {}, {}},
        {"OutFirstInTheIntroduction",
         kIntro + "Circuit Logic: Direction = OUT mirrors In.\r\n" + kAbbr + kIn + kStop + kOut, kIn, {}, {}},
        {"OutBeginsAtThe32767thCharacter", head + fill + kOut, kIn, kStop + fill, kOut},
        {"OutBeginsAtThe32768thCharacter", head + fill + "." + kOut, {}, {}, {}},
        {"AbbreviationBeginsAtThe32768thCharacter",
         std::string(kMarkerReach, ' ') + kAbbr + kIn + kStop + kOut, {}, {}, {}},
        {"OutSectionLongerThanTheReach", kIntro + kAbbr + kIn + kStop + longOut, kIn, kStop, longOut},
        {"EmptyFile", "", {}, {}, {}},
    };
}

// Each test gets its own temporary folder. Put writes the given bytes under the description file
// name there, replacing any earlier content, and returns the path.
class DescriptionFileTest : public ::testing::Test {
protected:
    std::string Put(const std::string& text) const {
        const std::string path = (folder / std::string(kCircuitDescriptionName)).string();
        // Binary mode keeps CR and LF bytes exactly as given.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << text;
        return path;
    }

    // temp is declared before folder, so it is built first and folder can take its path; swapping
    // the two members would read an unbuilt object.
    test_support::TempFolder temp{"voltaris-description"};
    const fs::path folder = temp.path();
};

class CutTest : public DescriptionFileTest, public ::testing::WithParamInterface<CutCase> {};

// The text is first read back through ReadWholeFile and checked to be byte-identical, so the cut
// works on what the program would really read.
TEST_P(CutTest, FileIsCutIntoItsSections) {
    const CutCase& c = GetParam();
    const std::optional<std::string> text = ReadWholeFile(Put(c.text));
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(*text, c.text);
    const DescriptionSections cut = CutCircuitDescription(*text);
    EXPECT_EQ(cut.in, c.in);
    EXPECT_EQ(cut.stop, c.stop);
    EXPECT_EQ(cut.out, c.out);
    // complete() must be true exactly when all three sections are present.
    EXPECT_EQ(cut.complete(), c.in && c.stop && c.out);
}

INSTANTIATE_TEST_SUITE_P(Description, CutTest, ::testing::ValuesIn(CutCases()),
                         [](const auto& row) { return row.param.name; });

// A missing path and a directory under the file's name both give nullopt, rather than an empty
// string.
TEST_F(DescriptionFileTest, NoFileAtAllAndAFolderOfThatNameAreNotRead) {
    EXPECT_EQ(ReadWholeFile((folder / std::string(kCircuitDescriptionName)).string()), std::nullopt);
    fs::create_directory(folder / std::string(kCircuitDescriptionName));
    EXPECT_EQ(ReadWholeFile((folder / std::string(kCircuitDescriptionName)).string()), std::nullopt);
}

// Read at every resize of the main window, the first during start-up: a
// FIFO without a writer would hang it there, a device need never end.
TEST_F(DescriptionFileTest, AFifoOrADeviceInItsPlaceIsNotRead) {
    const fs::path file = folder / std::string(kCircuitDescriptionName);
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"Fifo", [&] { return ::mkfifo(file.c_str(), 0600) == 0; }},
        {"LinkToADevice", [&] {
             std::error_code error;
             // The error_code overload reports failure instead of throwing, so the assertion below
             // stops the case.
             fs::create_symlink("/dev/null", file, error);
             return !error;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its entry behind, and fs::remove does not fail when nothing is
        // there.
        fs::remove(file);
        ASSERT_TRUE(c.make());
        EXPECT_EQ(ReadWholeFile(file.string()), std::nullopt);
    }
}

// A file of 50 MB would take a second of every resize and a gigabyte.
TEST_F(DescriptionFileTest, AFileBeyondOneMegabyteIsNotReadAndSaysSo) {
    const fs::path file = folder / std::string(kCircuitDescriptionName);
    // The limit itself is accepted, one byte more is refused, and 50 MiB shows a large file is
    // refused too.
    for (const std::uintmax_t size : {std::uintmax_t{kMaxDescriptionBytes}, std::uintmax_t{kMaxDescriptionBytes} + 1,
                                      std::uintmax_t{50} << 20}) {
        SCOPED_TRACE(size);
        { std::ofstream(file, std::ios::binary | std::ios::trunc); }
        fs::resize_file(file, size);  // sparse: no disk is spent on it
        // Preset to true, so the check sees ReadWholeFile actually clear the flag.
        bool tooLarge = true;
        const std::optional<std::string> text = ReadWholeFile(file.string(), &tooLarge);
        if (size <= kMaxDescriptionBytes) {
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(text->size(), size);
            EXPECT_FALSE(tooLarge);
        } else {
            EXPECT_EQ(text, std::nullopt);
            EXPECT_TRUE(tooLarge);
        }
    }
    // A missing file is unreadable, not too large.
    fs::remove(file);
    bool tooLarge = true;
    EXPECT_EQ(ReadWholeFile(file.string(), &tooLarge), std::nullopt);
    EXPECT_FALSE(tooLarge);
}

TEST_F(DescriptionFileTest, EveryByteComesBackAsItIs) {
    // All 256 byte values twice, then CRLF: zero bytes and line ends must come back untranslated.
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    bytes += bytes + "\r\n";
    EXPECT_EQ(ReadWholeFile(Put(bytes)), bytes);
}

TEST(CodePageTest, WesternSingleByteTextBecomesUtf8) {
    EXPECT_EQ(CodePageToUtf8("Plain \r\n text"), "Plain \r\n text");
    // The hex escape is closed and "F" starts a new literal, so F is not read as another hex
    // digit. The expectations show bytes 0x80 to 0x9F mapped to typographic characters such as
    // curly quotes, the en dash and the euro sign, while 0xB0 and 0xE9 keep their code points.
    EXPECT_EQ(CodePageToUtf8("\x93Stop\x94 \x96 caf\xE9 \xB0" "F \x80"), "\u201CStop\u201D \u2013 caf\u00E9 \u00B0F \u20AC");
    // 0x81 and 0xFF map to the code points of the same value.
    EXPECT_EQ(CodePageToUtf8("\x81\xFF"), "\u0081\u00FF");
}

// --- The file delivered beside the program ----------------------------------------

std::string Delivered() {
    // This path is specific to Linux; the file is looked for next to the test binary.
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    std::ifstream f(exe.parent_path() / std::string(kCircuitDescriptionName), std::ios::binary);
    // A missing file gives an empty string, which the callers treat as absent.
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(DeliveredDescriptionTest, IsCutWholeAndItsLinesEndInCrLf) {
    const std::string text = Delivered();
    ASSERT_FALSE(text.empty()) << "no " << kCircuitDescriptionName << " beside the tests";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Every byte must be plain ASCII.
        ASSERT_LT(byte, 0x80) << "at " << i;
        if (text[i] == '\n') {
            // Together with the check on CR below, every line break must be a CR LF pair.
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare line feed at " << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a bare return at " << i;
        }
    }
    // The file must end with a line break.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (const std::string_view marker : {kAbbreviationMarker, kInMarker, kStopMarker, kOutMarker})
        EXPECT_EQ(text.find(marker), text.rfind(marker)) << marker << " stands more than once";
    // The abbreviation marker must sit past byte 200, leaving room for an introduction.
    EXPECT_GT(text.find(kAbbreviationMarker), 200u) << "an introduction comes first";

    const DescriptionSections cut = CutCircuitDescription(text);
    ASSERT_TRUE(cut.complete());
    // The three sections joined must reproduce the file from the In marker to its end, so the cut
    // drops no bytes between or after the sections.
    EXPECT_EQ(text.substr(text.find(kInMarker)), *cut.in + *cut.stop + *cut.out);
}

TEST(DeliveredDescriptionTest, SectionsDescribeInStopAndOut) {
    const DescriptionSections cut = CutCircuitDescription(Delivered());
    ASSERT_TRUE(cut.complete());
    for (const char* word : {"PB2", "R1", "R2.2", "R1.1", "R1.2", "R1.3", "FU2", "Sol A", "IN"})
        EXPECT_NE(cut.in->find(word), std::string::npos) << word;
    for (const char* word : {"PB1", "R1.1", "R2.1", "Sol A", "Sol B", "spool", "stops"})
        EXPECT_NE(cut.stop->find(word), std::string::npos) << word;
    for (const char* word : {"PB3", "R2", "R1.2", "R2.1", "R2.2", "R2.3", "FU3", "Sol B", "OUT"})
        EXPECT_NE(cut.out->find(word), std::string::npos) << word;
    // Each direction's section names only its own solenoid.
    EXPECT_EQ(cut.in->find("Sol B"), std::string::npos);
    EXPECT_EQ(cut.out->find("Sol A"), std::string::npos);
}

}  // namespace
}  // namespace voltaris
