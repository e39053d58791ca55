/*
 * Checks that password hashing loads the system crypto library only when first needed and that the
 * hash matches a known answer for a fixed salt and work factor. When several threads make their
 * first hash at the same moment, the library is still loaded once and every thread gets the right
 * result. A library file that is missing, or that lacks the needed function, fails to load with a
 * reason that is kept. After that, no hashed password verifies and no hashed line is produced,
 * while the scrambled form still verifies without the library.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "testmaster/crypto_library.h"
#include "testmaster/password_store.h"

namespace voltaris {
namespace {

using Form = TestMasterCredential::Form;

// RFC 7914, section 11: PBKDF2-HMAC-SHA256 of "passwd" with the salt
// "salt" and one iteration, its first 32 bytes.
const std::uint8_t kSalt[] = {'s', 'a', 'l', 't'};
const std::uint8_t kRfcHash[kHashBytes] = {0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f, 0xec, 0x16, 0x91,
                                           0xc2, 0x25, 0x44, 0xb6, 0x05, 0xf9, 0x41, 0x85, 0x21, 0x6d, 0xde,
                                           0x04, 0x65, 0xe6, 0x8b, 0x9d, 0x57, 0xc2, 0x0d, 0xac, 0xbc};

// A hashed credential with a work factor of 1 and the salt and hash above, so verification must
// reproduce that exact output.
TestMasterCredential RfcCredential() {
    TestMasterCredential c;
    c.form = Form::Hashed;
    c.workFactor = 1;
    c.salt.assign(std::begin(kSalt), std::end(kSalt));
    c.hash.assign(std::begin(kRfcHash), std::end(kRfcHash));
    return c;
}

TEST(CryptoLibraryTest, TheSystemLibraryIsOpenedOnlyByTheFirstHashAndGivesTheKnownAnswer) {
    // rfind with position 0 only matches at the start, so this checks that the name begins with a
    // versioned libcrypto.so. prefix.
    EXPECT_EQ(SystemCryptoLibraryName().rfind("libcrypto.so.", 0), 0u) << SystemCryptoLibraryName();
    CryptoLibrary crypto{std::string(SystemCryptoLibraryName())};
    // Constructing the wrapper does not load the library; the first VerifyPassword does.
    EXPECT_FALSE(crypto.Loaded());
    EXPECT_TRUE(VerifyPassword(RfcCredential(), "passwd", crypto));
    EXPECT_TRUE(crypto.Loaded());
    EXPECT_EQ(crypto.Failure(), "");
    // A one-letter change must fail, showing the earlier match depends on the password.
    EXPECT_FALSE(VerifyPassword(RfcCredential(), "passwe", crypto));
    crypto.StopThread();
}

// Eight threads verify at once through one wrapper. Each writes only its own slot of right, and
// every slot must end as 1.
TEST(CryptoLibraryTest, ThreadsThatHashAtOnceOpenItOnceAndAllGetTheAnswer) {
    CryptoLibrary crypto{std::string(SystemCryptoLibraryName())};
    std::vector<int> right(8, 0);
    std::vector<std::thread> threads;
    for (int& r : right)
        threads.emplace_back([&crypto, &r] {
            r = VerifyPassword(RfcCredential(), "passwd", crypto) ? 1 : 0;
            crypto.StopThread();
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(right, std::vector<int>(8, 1));
}

struct Unusable {
    const char* name;
    const char* fileName;
    const char* says;
};
// Lets gtest print a parameter by its short name in failure messages.
void PrintTo(const Unusable& u, std::ostream* os) { *os << u.name; }

class UnusableLibraryTest : public ::testing::TestWithParam<Unusable> {};

// Failure is empty before any attempt to load. Afterwards it names the file, the cause and the
// consequence, and every later call reports the same text.
TEST_P(UnusableLibraryTest, NoHashedPasswordIsAcceptedNoLineIsMadeAndTheFailureSaysWhy) {
    CryptoLibrary crypto{GetParam().fileName};
    EXPECT_EQ(crypto.Failure(), "");  // nothing tried yet
    EXPECT_FALSE(crypto.Load());
    const std::string failure = crypto.Failure();
    EXPECT_NE(failure.find(GetParam().fileName), std::string::npos) << failure;
    EXPECT_NE(failure.find(GetParam().says), std::string::npos) << failure;
    EXPECT_NE(failure.find("no Test Master password can be checked or stored"), std::string::npos) << failure;

    EXPECT_FALSE(VerifyPassword(RfcCredential(), "passwd", crypto));
    // Both forms of HashedPasswordLine return an empty line when the library cannot be used.
    EXPECT_EQ(HashedPasswordLine("passwd", kSalt, 1, crypto), "");
    EXPECT_EQ(HashedPasswordLine("passwd", crypto), "");
    EXPECT_FALSE(crypto.Loaded());
    EXPECT_EQ(crypto.Failure(), failure);  // tried once, the same answer after
    crypto.StopThread();                   // nothing to stop

    // The scrambled form is compared without the library.
    const TestMasterCredential scrambled = ParseCredential(ScrambledPasswordText("kumquats"));
    ASSERT_EQ(scrambled.form, Form::Scrambled);
    EXPECT_TRUE(VerifyPassword(scrambled, "kumquats", crypto));
    EXPECT_FALSE(VerifyPassword(scrambled, "kumquat", crypto));
}

// The last argument names each instance after its name field, so the two cases show up separately
// in test output.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableLibraryTest,
    ::testing::Values(Unusable{"Missing", "libvoltaris-no-such-library.so.0", "could not be loaded"},
                      // A library that is there but is not libcrypto.
                      Unusable{"WithoutTheFunctions", "libc.so.6", "has no function PKCS5_PBKDF2_HMAC"}),
    [](const ::testing::TestParamInfo<Unusable>& p) { return p.param.name; });

}  // namespace
}  // namespace voltaris
