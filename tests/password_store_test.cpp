/*
 * Checks the Test Master password store from end to end. HashedPasswordLine must build four-field
 * lines of scheme, work factor, salt and hash that match lines made by outside tools.
 * ParseCredential must read only the hashed and scrambled forms and refuse all other text as empty
 * or damaged, keeping no salt, hash or password. VerifyPassword must accept only the exact
 * password, and LoadCredential must read Admin.txt from a folder and name why a file is unfit.
 * Expected bytes come from this file's own FromHex, so a shared hex mistake cannot pass unseen.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "testmaster/password_store.h"
#include "tests/model_support.h"

namespace voltaris {
namespace {

namespace fs = std::filesystem;
using Form = TestMasterCredential::Form;
using Bytes = std::vector<std::uint8_t>;

// Hex digits into bytes, independently of the code under test.
Bytes FromHex(std::string_view hex) {
    // Reads two digits at a time, drops a final odd digit, and lets std::stoi throw on a non-hex
    // pair, so it is fed only valid hex; "fe00" gives {0xfe, 0x00}.
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// --- The hash against known answers -----------------------------------------

// RFC 7914, section 11: PBKDF2-HMAC-SHA256, P "passwd", S "salt", c 1; the
// first 32 of its 64 bytes are the hash field.
TEST(PasswordHashTest, FirstBlockOfTheRfc7914VectorIsTheHashField) {
    // With the salt and work factor passed in, HashedPasswordLine uses them as given here, even a
    // four-byte salt and one iteration; the salt field is those bytes in hex.
    const std::uint8_t salt[] = {'s', 'a', 'l', 't'};
    EXPECT_EQ(HashedPasswordLine("passwd", salt, 1),
              "pbkdf2-sha256:1:73616c74:55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
}

// One row per outside reference: the password, its salt as hex, and the full line expected from
// it.
struct Reference {
    const char* name;
    std::string password;
    std::string salt;  // hex
    std::string line;
};
void PrintTo(const Reference& r, std::ostream* os) { *os << r.name; }

// Lines computed on this machine by the openssl command-line tool:
//   openssl kdf -keylen 32 -kdfopt digest:SHA256 -kdfopt pass:<password>
//     -kdfopt hexsalt:<salt> -kdfopt iter:100000 PBKDF2
// its output in lowercase, without the colons, after "pbkdf2-sha256:100000:<salt>:".
const Reference kAscii{"Ascii", "Stop-In-Out 42", "fee00307a60ac9f566d76a5651ba88a8",
                       "pbkdf2-sha256:100000:fee00307a60ac9f566d76a5651ba88a8:"
                       "5c04e8d2f080be5ee6d95960870224db9a6df218057d461791b7ecfec78e57e8"};
// "Grüße" as UTF-8, passed to openssl as those bytes.
const Reference kUtf8{"Utf8",
                      "Gr\xc3\xbc\xc3\x9f"
                      "e",
                      "ebd753e9a5fc0d1727362b6a1128adcf",
                      "pbkdf2-sha256:100000:ebd753e9a5fc0d1727362b6a1128adcf:"
                      "35727e9750ffa75cfe43c9dad4449f7b429070b67bec91fe5b1ed264219878cd"};

class ReferenceLineTest : public ::testing::TestWithParam<Reference> {};

TEST_P(ReferenceLineTest, HashedPasswordLineGivesTheReferenceAndTheLineReadsAsHashedAndVerifies) {
    const Reference& r = GetParam();
    // The builder must give the reference line, and the parser must read back the same work
    // factor, salt and hash, so building and parsing agree.
    EXPECT_EQ(HashedPasswordLine(r.password, FromHex(r.salt), 100000), r.line);

    const TestMasterCredential c = ParseCredential(r.line);
    ASSERT_EQ(c.form, Form::Hashed) << c.problem;
    EXPECT_EQ(c.workFactor, 100000u);
    EXPECT_EQ(c.salt, FromHex(r.salt));
    // The hash field is everything after the last colon.
    EXPECT_EQ(c.hash, FromHex(r.line.substr(r.line.rfind(':') + 1)));
    // The hashed form keeps no password text, only the salt and hash.
    EXPECT_TRUE(c.password.empty());
    EXPECT_TRUE(VerifyPassword(c, r.password));
}

INSTANTIATE_TEST_SUITE_P(OpensslTool, ReferenceLineTest, ::testing::Values(kAscii, kUtf8),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PasswordHashTest, HashedFormIsCaseSensitiveAndExact) {
    const TestMasterCredential c = ParseCredential(kAscii.line);
    ASSERT_EQ(c.form, Form::Hashed);
    // Each near miss differs in case, loses or gains one character, or is empty, and none may
    // verify.
    for (const char* wrong : {"stop-in-out 42", "STOP-IN-OUT 42", "Stop-In-Out 4", "Stop-In-Out 42 ", ""})
        EXPECT_FALSE(VerifyPassword(c, wrong)) << '"' << wrong << '"';
}

// Without an explicit salt and work factor, each call draws a new salt and uses
// kPasswordWorkFactor, so one password gives two different lines.
TEST(PasswordHashTest, FreshLinesUseTheStoredWorkFactorANewSaltEachTimeAndVerify) {
    const std::string first = HashedPasswordLine("kumquats");
    const std::string second = HashedPasswordLine("kumquats");
    ASSERT_FALSE(first.empty());
    // Fresh lines use lowercase hex and carry no line end; WritePasswordFile adds the line feed.
    EXPECT_EQ(first.find_first_of("ABCDEF\r\n"), std::string::npos) << first;

    const TestMasterCredential a = ParseCredential(first);
    const TestMasterCredential b = ParseCredential(second);
    ASSERT_EQ(a.form, Form::Hashed) << a.problem;
    ASSERT_EQ(b.form, Form::Hashed) << b.problem;
    EXPECT_EQ(a.workFactor, kPasswordWorkFactor);
    EXPECT_EQ(a.salt.size(), kSaltBytes);
    EXPECT_NE(a.salt, b.salt);
    EXPECT_NE(a.hash, b.hash);
    EXPECT_TRUE(VerifyPassword(a, "kumquats"));
    EXPECT_TRUE(VerifyPassword(b, "kumquats"));
    EXPECT_FALSE(VerifyPassword(a, "Kumquats"));
}

// A work factor of zero gives an empty string instead of a line, and the writer refuses an empty
// line.
TEST(PasswordHashTest, NoWorkFactorGivesNoLine) {
    const std::uint8_t salt[kSaltBytes] = {};
    EXPECT_EQ(HashedPasswordLine("kumquats", salt, 0), "");
}

// --- What the parser takes and refuses --------------------------------------

// The ASCII reference line with one field replaced (0 scheme, 1 work factor,
// 2 salt, 3 hash).
std::string Hash() { return kAscii.line.substr(kAscii.line.rfind(':') + 1); }
// field is an index from 0 to 3 and is not checked; the other three fields keep the ASCII
// reference values, so each row breaks just one thing.
std::string WithField(int field, const std::string& value) {
    std::vector<std::string> f{"pbkdf2-sha256", "100000", kAscii.salt, Hash()};
    f[static_cast<std::size_t>(field)] = value;
    return f[0] + ':' + f[1] + ':' + f[2] + ':' + f[3];
}

struct Accepted {
    const char* name;
    std::string content;
};
void PrintTo(const Accepted& a, std::ostream* os) { *os << a.name; }

class AcceptedLineTest : public ::testing::TestWithParam<Accepted> {};

// Each accepted variant must give the same work factor, salt and hash as the plain reference line.
TEST_P(AcceptedLineTest, ReadsAsTheSameCredential) {
    const TestMasterCredential base = ParseCredential(kAscii.line);
    const TestMasterCredential c = ParseCredential(GetParam().content);
    ASSERT_EQ(c.form, Form::Hashed) << c.problem;
    EXPECT_EQ(c.workFactor, base.workFactor);
    EXPECT_EQ(c.salt, base.salt);
    EXPECT_EQ(c.hash, base.hash);
}

// Raises only a to f, which is enough for hex digits.
std::string Upper(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

// A single line feed or a carriage return plus line feed may follow the line, and hex is read in
// any case, even mixed within one field.
INSTANTIATE_TEST_SUITE_P(
    Lines, AcceptedLineTest,
    ::testing::Values(
        Accepted{"LineFeed", kAscii.line + "\n"}, Accepted{"CrLf", kAscii.line + "\r\n"},
        Accepted{"CapitalHex", "pbkdf2-sha256:100000:" + Upper(kAscii.salt) + ":" + Upper(Hash())},
        Accepted{"MixedHex", WithField(2, Upper(kAscii.salt.substr(0, 16)) + kAscii.salt.substr(16))}),
    [](const auto& row) { return std::string(row.param.name); });

// Both ends of the work factor range are accepted.
TEST(PasswordFileTest, WorkFactorsFromTheLeastToTheMostAreRead) {
    for (const std::uint32_t work : {kMinWorkFactor, kPasswordWorkFactor, kMaxWorkFactor}) {
        const TestMasterCredential c = ParseCredential(WithField(1, std::to_string(work)));
        ASSERT_EQ(c.form, Form::Hashed) << work << ": " << c.problem;
        EXPECT_EQ(c.workFactor, work);
    }
}

struct Malformed {
    const char* name;
    std::string content;
    const char* problem;
};
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class MalformedLineTest : public ::testing::TestWithParam<Malformed> {};

// A refused line leaves nothing usable: no password, salt or hash, and neither the real password
// nor the empty one verifies.
TEST_P(MalformedLineTest, IsRefusedAndNothingVerifies) {
    const TestMasterCredential c = ParseCredential(GetParam().content);
    EXPECT_EQ(c.form, Form::None);
    EXPECT_EQ(c.problem, GetParam().problem);
    EXPECT_TRUE(c.password.empty());
    EXPECT_TRUE(c.salt.empty());
    EXPECT_TRUE(c.hash.empty());
    EXPECT_FALSE(VerifyPassword(c, kAscii.password));
    EXPECT_FALSE(VerifyPassword(c, ""));
}

using namespace std::string_literals;

// Only text made of blanks and line ends counts as empty, and any other unfit text is damaged. The
// work factor must be plain decimal digits with no sign, blank or leading zero, and it must lie
// within the range. Salt and hash must be hex of their exact lengths, the scheme must be
// lowercase, and at most one line end may follow. The last three rows are scrambled: an odd digit
// count, a line end that this form does not allow, and digits that unmask to a NUL byte.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedLineTest,
    ::testing::Values(
        Malformed{"Empty", "", "empty"}, Malformed{"Blanks", " \t\r\n \n", "empty"},
        Malformed{"LineEndOnly", "\n", "empty"},
        Malformed{"OtherScheme", WithField(0, "pbkdf2-sha1"), "damaged"},
        Malformed{"SchemeInCapitals", WithField(0, "PBKDF2-SHA256"), "damaged"},
        Malformed{"ThreeFields", "pbkdf2-sha256:100000:" + kAscii.salt, "damaged"},
        Malformed{"FiveFields", kAscii.line + ":00", "damaged"},
        Malformed{"EmptyScheme", WithField(0, ""), "damaged"},
        Malformed{"EmptyWorkFactor", WithField(1, ""), "damaged"},
        Malformed{"EmptySalt", WithField(2, ""), "damaged"},
        Malformed{"EmptyHash", WithField(3, ""), "damaged"},
        Malformed{"PlusSign", WithField(1, "+100000"), "damaged"},
        Malformed{"MinusSign", WithField(1, "-100000"), "damaged"},
        Malformed{"BlankInWorkFactor", WithField(1, " 100000"), "damaged"},
        Malformed{"HexWorkFactor", WithField(1, "0x186a0"), "damaged"},
        Malformed{"WorkFactorBelowTheLeast", WithField(1, "99999"), "damaged"},
        Malformed{"WorkFactorAboveTheMost", WithField(1, "1000001"), "damaged"},
        Malformed{"WorkFactorOfTheOldCeiling", WithField(1, "10000000"), "damaged"},
        Malformed{"WorkFactorWithALeadingZero", WithField(1, "0100000"), "damaged"},
        Malformed{"WorkFactorZero", WithField(1, "0"), "damaged"},
        Malformed{"WorkFactorBeyondAnyInteger", WithField(1, "99999999999999999999"), "damaged"},
        Malformed{"ShortSalt", WithField(2, kAscii.salt.substr(2)), "damaged"},
        Malformed{"LongSalt", WithField(2, kAscii.salt + "00"), "damaged"},
        Malformed{"SaltOddDigits", WithField(2, kAscii.salt + "0"), "damaged"},
        Malformed{"NonHexSalt", WithField(2, std::string("g").append(kAscii.salt, 1)), "damaged"},
        Malformed{"ShortHash", WithField(3, Hash().substr(2)), "damaged"},
        Malformed{"LongHash", WithField(3, Hash() + "00"), "damaged"},
        Malformed{"NonHexHash", WithField(3, Hash().substr(1) + "z"), "damaged"},
        Malformed{"NulInside", kAscii.line.substr(0, 30) + "\0"s + kAscii.line.substr(31), "damaged"},
        Malformed{"NulAfterTheLine", kAscii.line + "\0"s, "damaged"},
        Malformed{"TwoLineEnds", kAscii.line + "\n\n", "damaged"},
        Malformed{"CarriageReturnAlone", kAscii.line + "\r", "damaged"},
        Malformed{"TwoCarriageReturns", kAscii.line + "\r\r\n", "damaged"},
        Malformed{"TrailingBlank", kAscii.line + " ", "damaged"},
        Malformed{"SecondLine", kAscii.line + "\nx", "damaged"},
        Malformed{"LeadingBlank", " " + kAscii.line, "damaged"}, Malformed{"ColonsOnly", ":::", "damaged"},
        Malformed{"Binary", "\x80\xff\xfe:\x01", "damaged"},
        Malformed{"ScrambledOddDigits", "310b7", "damaged"},
        Malformed{"ScrambledWithALineEnd", "310b7b\n", "damaged"},
        Malformed{"ScrambledNul", "315a7b", "damaged"}),
    [](const auto& row) { return std::string(row.param.name); });

// --- The scrambled form -----------------------------------------------------

// "kQ!": 0x6B, 0x51, 0x21, each exclusive-or'ed with the mask 0x5A.
class ScrambledTest : public ::testing::TestWithParam<const char*> {};

// The hex digits are read in either case, but the password they unmask to is compared exactly.
TEST_P(ScrambledTest, SixDigitsAreThreeCharactersInEitherCase) {
    const TestMasterCredential c = ParseCredential(GetParam());
    ASSERT_EQ(c.form, Form::Scrambled) << c.problem;
    EXPECT_EQ(c.password, "kQ!");
    EXPECT_TRUE(VerifyPassword(c, "kQ!"));
    for (const char* wrong : {"kq!", "KQ!", "kQ", "kQ!!", ""})
        EXPECT_FALSE(VerifyPassword(c, wrong)) << wrong;
}

INSTANTIATE_TEST_SUITE_P(Digits, ScrambledTest, ::testing::Values("310b7b", "310B7B", "310b7B"),
                         [](const auto& row) { return std::string(row.param); });

TEST(ScrambledFormTest, EveryByteThatCanBeTypedRoundTripsAndAControlCharacterIsDamage) {
    std::string all;
    for (int b = 0x20; b < 256; ++b)
        if (b != 0x7F) all += static_cast<char>(b);
    // Worked example: 0x6B exclusive-or 0x5A is 0x31, 0x51 gives 0x0B and 0x21 gives 0x7B, so kQ!
    // is stored as 310b7b in lowercase.
    EXPECT_EQ(ScrambledPasswordText("kQ!"), "310b7b");
    // Every byte from 0x20 to 0xFF except 0x7F, 223 in all, must survive storing and reading back.
    const TestMasterCredential c = ParseCredential(ScrambledPasswordText(all));
    ASSERT_EQ(c.form, Form::Scrambled) << c.problem;
    EXPECT_EQ(c.password, all);
    // Hex digits that are garbage, not a password someone typed.
    for (const char control : {'\x01', '\t', '\n', '\x1F', '\x7F'}) {
        SCOPED_TRACE(static_cast<int>(control));
        // ScrambledPasswordText stores the control byte anyway, so the refusal comes from the
        // reader alone.
        const TestMasterCredential bad = ParseCredential(ScrambledPasswordText(std::string("ab") + control + "cd"));
        EXPECT_EQ(bad.form, Form::None);
        EXPECT_EQ(bad.problem, "damaged");
    }
}

// The stored password is single bytes while a keyboard gives UTF-8, and SingleByteText turns the
// typed text into those bytes before comparing; the rows show that bytes 0x80 to 0x9F also stand
// for printable characters. Cut-short or overlong sequences, encoded surrogates, lead bytes beyond
// Unicode and characters with no single byte give no text at all.
TEST(ScrambledFormTest, ANonAsciiPasswordIsTypedInUtf8AndComparedInItsSingleBytes) {
    // clang-format off
    const struct { const char* stored; const char* typed; } rows[] = {
        {"\xE9t\xE9",      "\xC3\xA9t\xC3\xA9"},          // été
        {"Stra\xDF" "e",   "Stra\xC3\x9F" "e"},           // Straße
        {"\x80" "5",       "\xE2\x82\xAC" "5"},           // €5
        {"\x9F\x8A",       "\xC5\xB8\xC5\xA0"},           // ŸŠ, from the block Latin-1 leaves to controls
        {"\xFF",           "\xC3\xBF"},                   // ÿ
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        const TestMasterCredential c = ParseCredential(ScrambledPasswordText(r.stored));
        ASSERT_EQ(c.form, Form::Scrambled) << c.problem;
        EXPECT_TRUE(VerifyPassword(c, r.typed));
        EXPECT_FALSE(VerifyPassword(c, r.stored)) << "the stored bytes are not what a keyboard types";
        EXPECT_EQ(SingleByteText(r.typed), std::string(r.stored));
    }
    // Text that is no UTF-8, or a character with no single byte, is no password of this form.
    for (const char* text : {"\xC3", "\xC0\xA9", "\xE2\x82", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xC4\x81",
                             "\xE2\x82\xAD"})
        EXPECT_EQ(SingleByteText(text), std::nullopt) << text;
    // Plain ASCII passes through unchanged, one byte per character.
    EXPECT_EQ(SingleByteText("kQ!"), std::string("kQ!"));
}

// --- Reading the file -------------------------------------------------------

class LoadCredentialTest : public ::testing::Test {
protected:
    // The folder string ends in a separator, as LoadCredential expects.
    std::string Folder() const { return temp.WithSeparator(); }
    fs::path File() const { return temp / "Admin.txt"; }
    void Put(const std::string& bytes) const { temp.Write("Admin.txt", bytes); }
    test_support::TempFolder temp{"voltaris-password"};
};

TEST_F(LoadCredentialTest, ReadsTheHashedLine) {
    Put(kAscii.line + "\n");
    const TestMasterCredential c = LoadCredential(Folder());
    ASSERT_EQ(c.form, Form::Hashed) << c.problem;
    EXPECT_EQ(c.salt, FromHex(kAscii.salt));
    EXPECT_EQ(c.hash, FromHex(Hash()));
}

// A file of 4096 bytes is read in full: 4096 digits of 3 give 2048 bytes of 0x33, each then
// exclusive-or'ed with kScrambleMask.
TEST_F(LoadCredentialTest, ReadsAFileOfExactlyTheCapAndRefusesOneByteMore) {
    Put(std::string(4096, '3'));
    const TestMasterCredential c = LoadCredential(Folder());
    ASSERT_EQ(c.form, Form::Scrambled) << c.problem;
    EXPECT_EQ(c.password, std::string(2048, static_cast<char>(0x33 ^ kScrambleMask)));

    // A longer file is refused as damaged rather than read in part.
    Put(std::string(4098, '3'));
    EXPECT_EQ(LoadCredential(Folder()).problem, "damaged");
}

// make turns the Admin.txt path into the unfit case before loading, and problem is the word
// LoadCredential must report.
struct Unfit {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* problem;
};
void PrintTo(const Unfit& u, std::ostream* os) { *os << u.name; }

class UnfitFileTest : public LoadCredentialTest, public ::testing::WithParamInterface<Unfit> {};

TEST_P(UnfitFileTest, GivesNoCredentialAndSaysWhy) {
    GetParam().make(File());
    const TestMasterCredential c = LoadCredential(Folder());
    EXPECT_EQ(c.form, Form::None);
    EXPECT_EQ(c.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnfitFileTest,
    ::testing::Values(
        Unfit{"Missing", [](const fs::path&) {}, "missing"},
        Unfit{"FolderMissing", [](const fs::path& f) { fs::remove_all(f.parent_path()); }, "missing"},
        Unfit{"Directory", [](const fs::path& f) { fs::create_directory(f); }, "unreadable"},
        // A reader that blocked on it would hang the start-up.
        Unfit{"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "unreadable"},
        Unfit{"Empty", [](const fs::path& f) { std::ofstream{f}; }, "empty"},
        Unfit{"OverLong",
              [](const fs::path& f) {
                  // The reference line followed by 5000 blanks passes the size cap and is damaged
                  // rather than trimmed.
                  std::ofstream(f, std::ios::binary) << kAscii.line << std::string(5000, ' ');
              },
              "damaged"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace voltaris
