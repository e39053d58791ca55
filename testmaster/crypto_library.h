#pragma once
// The system's libcrypto, opened when a password is first hashed rather
// than mapped by the loader at every start: only the Test Master's
// password needs it. Plain C++, no windows.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace voltaris {

class CryptoLibrary {
public:
    // `fileName` is what dlopen is given: the library's SONAME.
    explicit CryptoLibrary(std::string fileName);
    CryptoLibrary(const CryptoLibrary&) = delete;
    CryptoLibrary& operator=(const CryptoLibrary&) = delete;
    // The library stays mapped: a thread of the pool may still hold its
    // per-thread state, and unloading it would buy nothing.
    ~CryptoLibrary() = default;

    // Opens the library and resolves its functions on the first call, on
    // whichever thread makes it; every later call gives the same answer.
    bool Load();
    // Why Load failed, in words for the error log; empty when it has not
    // failed (yet).
    std::string Failure() const;
    // True once Load has succeeded; never opens the library itself.
    bool Loaded() const;

    // PBKDF2-HMAC-SHA256 of `password` into all of `out`; false when the
    // library is not there or refuses (a work factor or length beyond its
    // int arguments included).
    bool Pbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt, std::uint32_t workFactor,
                      std::span<std::uint8_t> out);

    // Frees the library's state for the calling thread, when it was ever
    // loaded; does nothing otherwise.
    void StopThread() const;

private:
    enum class State { Untried, Loaded, Failed };

    void Open();

    const std::string fileName_;
    std::once_flag once_;
    std::string failure_;
    // The resolved functions, cast to their prototypes where they are called.
    void* pbkdf2_ = nullptr;
    void* sha256_ = nullptr;
    void* threadStop_ = nullptr;
    // Stored with release order once everything above is in place, so the
    // const members may look without the once flag.
    std::atomic<State> state_{State::Untried};
};

// The SONAME of the libcrypto the program was built against.
std::string_view SystemCryptoLibraryName();
// The one instance for that library the program's passwords go through.
CryptoLibrary& SystemCryptoLibrary();

}  // namespace voltaris
