// Fuzz target: the password file.
//
// The input's bytes are the content of Admin.txt. A content the parser
// takes is the one form the program writes: written out again it gives
// the same bytes (less one line end; hex digits of either case), and the
// file read from a folder gives what the content gave. A password is
// checked against every credential; the check agrees with the writer.
// Then the writer's own lines, with a password and salt from the input,
// read back to the same credential.
//
// PBKDF2 runs here with a work factor of 1 to 3 instead of the one in the
// line, so a run makes tens of thousands of checks where the program's
// own would make a few; the parser's limits are still those of the line.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "help/circuit_description.h"
#include "testmaster/password_store.h"

namespace voltaris {
namespace {

// What nobody types into the password box.
bool IsControl(char ch) {
    const auto b = static_cast<unsigned char>(ch);
    return b < 0x20 || b == 0x7F;
}

using fuzz::Quoted;
using Form = TestMasterCredential::Form;

constexpr std::size_t kMaxFileBytes = 4096;  // what LoadCredential reads at most

std::uint32_t FewRounds(std::uint32_t workFactor) { return 1 + workFactor % 3; }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The hashed-form line of a credential, as HashedPasswordLine writes one.
std::string LineOf(const TestMasterCredential& c) {
    return std::string(kPasswordScheme) + ":" + std::to_string(c.workFactor) + ":" + Hex(c.salt) + ":" + Hex(c.hash);
}

// The hash field of a line HashedPasswordLine wrote.
std::string HashField(const std::string& line) { return line.substr(line.rfind(':') + 1); }

std::string Describe(const TestMasterCredential& c) {
    switch (c.form) {
        case Form::None: return "none (" + c.problem + ")";
        case Form::Scrambled: return "scrambled " + Quoted(c.password);
        case Form::Hashed: return "hashed " + LineOf(c);
    }
    return "?";
}

bool Same(const TestMasterCredential& a, const TestMasterCredential& b) {
    return a.form == b.form && a.password == b.password && a.workFactor == b.workFactor && a.salt == b.salt &&
           a.hash == b.hash && a.problem == b.problem;
}

// `password` against a hashed credential, with few rounds, against what
// the writer makes of the same password, salt and rounds.
void CheckHashedVerify(const TestMasterCredential& c, std::string_view password) {
    TestMasterCredential quick = c;
    quick.workFactor = FewRounds(c.workFactor);
    const std::string line = HashedPasswordLine(password, c.salt, quick.workFactor);
    FUZZ_CHECK(!line.empty(), "no hashed line for " + Quoted(password));
    const bool matches = HashField(line) == Hex(c.hash);
    FUZZ_CHECK(VerifyPassword(quick, password) == matches,
               "the check of " + Quoted(password) + " against " + LineOf(quick) + " says " +
                   (matches ? "no" : "yes") + ", the writer's hash " + HashField(line));
}

// A content of Admin.txt, parsed.
void CheckParse(std::string_view content, std::string_view typed) {
    const TestMasterCredential c = ParseCredential(content);
    switch (c.form) {
        case Form::None:
            FUZZ_CHECK(c.problem == (IsBlank(content) ? "empty" : "damaged"),
                       Quoted(content) + " refused as " + Quoted(c.problem));
            FUZZ_CHECK(!VerifyPassword(c, typed), "a password passed with no credential");
            break;
        case Form::Scrambled: {
            // The scrambled form is the hex digits alone, with nothing around them.
            FUZZ_CHECK(Lower(content) == ScrambledPasswordText(c.password),
                       Quoted(content) + " read as " + Describe(c) + ", which is written " +
                           Quoted(ScrambledPasswordText(c.password)));
            FUZZ_CHECK(std::none_of(c.password.begin(), c.password.end(), IsControl),
                       "a scrambled password holds a control character");
            // The password as typed: its single-byte characters in UTF-8.
            const std::string asTyped = CodePageToUtf8(c.password);
            FUZZ_CHECK(VerifyPassword(c, asTyped), Describe(c) + " refuses itself, typed " + Quoted(asTyped));
            FUZZ_CHECK(!VerifyPassword(c, asTyped + "x"), Describe(c) + " takes a longer password");
            const std::optional<std::string> single = SingleByteText(typed);
            FUZZ_CHECK(VerifyPassword(c, typed) == (single && *single == c.password),
                       Describe(c) + " and typed " + Quoted(typed));
            break;
        }
        case Form::Hashed: {
            std::string_view line = content;
            if (line.ends_with("\r\n"))
                line.remove_suffix(2);
            else if (line.ends_with('\n'))
                line.remove_suffix(1);
            const std::string again = LineOf(c);
            // Scheme and work factor exactly as written; the hex fields in either case.
            const std::size_t hexFrom = again.find(':', again.find(':') + 1);
            FUZZ_CHECK(line.size() == again.size() && line.substr(0, hexFrom) == again.substr(0, hexFrom) &&
                           Lower(line.substr(hexFrom)) == again.substr(hexFrom),
                       Quoted(content) + " read as " + Describe(c));
            FUZZ_CHECK(c.workFactor >= kMinWorkFactor && c.workFactor <= kMaxWorkFactor,
                       "work factor " + std::to_string(c.workFactor) + " taken");
            CheckHashedVerify(c, typed);
            break;
        }
    }
}

// The same content as a file in a folder.
void CheckLoad(std::string_view content) {
    const std::string& folder = fuzz::TempFolder();
    fuzz::WriteFile(folder + std::string(kPasswordFileName), content);
    const TestMasterCredential loaded = LoadCredential(folder);
    if (content.size() > kMaxFileBytes) {
        FUZZ_CHECK(loaded.form == Form::None && loaded.problem == "damaged",
                   "a file of " + std::to_string(content.size()) + " bytes read as " + Describe(loaded));
    } else {
        const TestMasterCredential parsed = ParseCredential(content);
        FUZZ_CHECK(Same(loaded, parsed), "the file read as " + Describe(loaded) + ", its content as " + Describe(parsed));
    }
}

// Single-byte text and UTF-8: each is the other's inverse where defined.
void CheckCodePage(std::string_view bytes) {
    const std::string utf8 = CodePageToUtf8(bytes);
    const std::optional<std::string> back = SingleByteText(utf8);
    FUZZ_CHECK(back && *back == bytes, Quoted(bytes) + " to UTF-8 " + Quoted(utf8) + " and back " +
                                           (back ? Quoted(*back) : std::string("refused")));
    if (const std::optional<std::string> single = SingleByteText(bytes))
        FUZZ_CHECK(CodePageToUtf8(*single) == bytes, Quoted(bytes) + " as single bytes " + Quoted(*single) +
                                                         " gives UTF-8 " + Quoted(CodePageToUtf8(*single)));
}

// The writer's lines read back to what was written.
void CheckWrittenLines(FuzzedDataProvider& in) {
    const std::string password = in.ConsumeRandomLengthString(40);
    std::vector<std::uint8_t> salt = in.ConsumeBytes<std::uint8_t>(kSaltBytes);
    salt.resize(kSaltBytes, 0x5A);
    const std::uint32_t workFactor = in.ConsumeIntegralInRange(kMinWorkFactor, kMaxWorkFactor);
    const std::uint32_t rounds = FewRounds(workFactor);
    const std::string quickLine = HashedPasswordLine(password, salt, rounds);
    FUZZ_CHECK(!quickLine.empty(), "no line for " + Quoted(password));
    // Below the floor the parser refuses the line the writer made.
    FUZZ_CHECK(ParseCredential(quickLine).form == Form::None, quickLine + " taken");
    // The same line as if hashed with the program's work factor.
    const std::string hashText = HashField(quickLine);
    const std::string line = std::string(kPasswordScheme) + ":" + std::to_string(workFactor) + ":" +
                             Hex(salt) + ":" + hashText;
    static constexpr const char* kEnds[] = {"", "\n", "\r\n"};
    const std::string content = line + kEnds[in.ConsumeIntegralInRange(0, 2)];
    TestMasterCredential c = ParseCredential(content);
    FUZZ_CHECK(c.form == Form::Hashed && c.workFactor == workFactor && c.salt == salt && Hex(c.hash) == hashText,
               Quoted(content) + " read as " + Describe(c));
    FUZZ_CHECK(LineOf(c) == line, line + " written again as " + LineOf(c));
    // A leading zero is no work factor the program writes.
    FUZZ_CHECK(ParseCredential(std::string(kPasswordScheme) + ":0" + line.substr(kPasswordScheme.size() + 1)).form ==
                   Form::None,
               "a work factor with a leading zero taken");
    c.workFactor = rounds;
    FUZZ_CHECK(VerifyPassword(c, password), "the password written refused: " + Quoted(password));
    FUZZ_CHECK(!VerifyPassword(c, password + "\x01"), "a longer password taken for " + Quoted(password));

    // The scrambled form of the same password: with a control character,
    // which nobody types, it is damage; without, it reads back.
    const TestMasterCredential damaged = ParseCredential(ScrambledPasswordText(password));
    if (std::any_of(password.begin(), password.end(), IsControl))
        FUZZ_CHECK(damaged.form == Form::None && damaged.problem == "damaged",
                   Quoted(password) + " scrambled read as " + Describe(damaged));
    std::string plain = password;
    plain.erase(std::remove_if(plain.begin(), plain.end(), IsControl), plain.end());
    const TestMasterCredential scrambled = ParseCredential(ScrambledPasswordText(plain));
    if (plain.empty()) {
        FUZZ_CHECK(scrambled.form == Form::None && scrambled.problem == "empty", "an empty password read");
    } else {
        FUZZ_CHECK(scrambled.form == Form::Scrambled && scrambled.password == plain,
                   Quoted(plain) + " scrambled read as " + Describe(scrambled));
        FUZZ_CHECK(VerifyPassword(scrambled, CodePageToUtf8(plain)), Quoted(plain) + " scrambled refuses itself");
    }
}

}  // namespace
}  // namespace voltaris

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace voltaris;
    const std::string_view content = fuzz::AsText(data, size);
    // The password typed against it: the content's last line, or at most 64 bytes of its end.
    const std::size_t lineStart = content.find_last_of('\n');
    std::string_view typed = lineStart == std::string_view::npos ? content : content.substr(lineStart + 1);
    if (typed.size() > 64) typed = typed.substr(typed.size() - 64);
    CheckParse(content, typed);
    CheckLoad(content);
    CheckCodePage(content);
    FuzzedDataProvider in(data, size);
    CheckWrittenLines(in);
    return 0;
}
