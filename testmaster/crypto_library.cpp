/*
 * Loads the system's cryptography library at run time and derives PBKDF2-HMAC-SHA256 keys through
 * it, with nothing linked. Load opens the library and looks up three functions once, whichever
 * thread asks first. state_ is then stored with release order, so a caller that sees Loaded also
 * sees the pointers. Pbkdf2Sha256 and StopThread check the load first; Failure gives the message
 * of a failed one.
 */
#include "testmaster/crypto_library.h"

#include <dlfcn.h>

// The prototypes only: nothing of libcrypto is linked.
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>

namespace voltaris {

namespace {

using Pbkdf2Fn = decltype(&PKCS5_PBKDF2_HMAC);
using DigestFn = decltype(&EVP_sha256);
using ThreadStopFn = decltype(&OPENSSL_thread_stop);

// Casts a looked-up symbol back to the function type taken from the header's prototype.
template <typename Fn>
Fn As(void* symbol) {
    return reinterpret_cast<Fn>(symbol);
}

// dlerror gives the last loader error and clears it, or null when there was none.
std::string LoaderMessage() {
    const char* why = ::dlerror();
    return why != nullptr ? std::string(why) : std::string("no reason given");
}

}  // namespace

CryptoLibrary::CryptoLibrary(std::string fileName) : fileName_(std::move(fileName)) {}

bool CryptoLibrary::Load() {
    // call_once runs Open once even when threads race; later calls only read the state.
    std::call_once(once_, [this] { Open(); });
    return state_.load(std::memory_order_acquire) == State::Loaded;
}

void CryptoLibrary::Open() {
    const std::string consequence = ", so no Test Master password can be checked or stored.";
    // Local, so none of its symbols can stand in for another library's.
    void* handle = ::dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        failure_ = "The cryptography library " + fileName_ + " could not be loaded (" + LoaderMessage() + ")" +
                   consequence;
        state_.store(State::Failed, std::memory_order_release);
        return;
    }
    struct Wanted {
        const char* name;
        void** into;
    };
    for (const Wanted& w : {Wanted{"PKCS5_PBKDF2_HMAC", &pbkdf2_}, Wanted{"EVP_sha256", &sha256_},
                            Wanted{"OPENSSL_thread_stop", &threadStop_}}) {
        ::dlerror();
        *w.into = ::dlsym(handle, w.name);
        if (*w.into == nullptr) {
            failure_ = "The cryptography library " + fileName_ + " has no function " + w.name + " (" +
                       LoaderMessage() + ")" + consequence;
            // A partial load leaves no pointer set and closes the handle; on success the handle is
            // kept open.
            pbkdf2_ = sha256_ = threadStop_ = nullptr;
            ::dlclose(handle);
            state_.store(State::Failed, std::memory_order_release);
            return;
        }
    }
    state_.store(State::Loaded, std::memory_order_release);
}

std::string CryptoLibrary::Failure() const {
    return state_.load(std::memory_order_acquire) == State::Failed ? failure_ : std::string();
}

bool CryptoLibrary::Loaded() const { return state_.load(std::memory_order_acquire) == State::Loaded; }

bool CryptoLibrary::Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                                 std::uint32_t workFactor, std::span<std::uint8_t> out) {
    constexpr auto kIntMax = static_cast<std::size_t>(INT_MAX);
    // The library takes int lengths and counts, so anything above INT_MAX, or a work factor of 0,
    // is refused before the casts.
    if (workFactor < 1 || workFactor > kIntMax || password.size() > kIntMax || salt.size() > kIntMax ||
        out.size() > kIntMax)
        return false;
    if (!Load()) return false;
    const EVP_MD* digest = As<DigestFn>(sha256_)();
    if (digest == nullptr) return false;
    // This returns true only when the call returns 1.
    return As<Pbkdf2Fn>(pbkdf2_)(password.data(), static_cast<int>(password.size()), salt.data(),
                                 static_cast<int>(salt.size()), static_cast<int>(workFactor), digest,
                                 static_cast<int>(out.size()), out.data()) == 1;
}

void CryptoLibrary::StopThread() const {
    if (Loaded()) As<ThreadStopFn>(threadStop_)();
}

std::string_view SystemCryptoLibraryName() { return VOLTARIS_CRYPTO_SONAME; }

CryptoLibrary& SystemCryptoLibrary() {
    // A function-local static, built once; the library opens only on its first Load.
    static CryptoLibrary library{std::string(SystemCryptoLibraryName())};
    return library;
}

}  // namespace voltaris
