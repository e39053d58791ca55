#pragma once
// A password check that leaves the window answering: the hashing runs on
// the thread pool over copies of the credential and of what was typed, and
// the verdict comes back to the window's thread, where everything else is
// done.

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/testmaster_values.h"
#include "testmaster/crypto_library.h"

namespace voltaris {

struct PasswordVerdict {
    bool accepted = false;
    // When accepted and a password to hash was given: its hashed line;
    // empty when no random salt could be drawn.
    std::string newLine;
    // Why the cryptography library could not be had, when the verdict
    // needed it: the check is then refused, or no new line made.
    std::string failure;
};

// Whether `typed` is the password of `credential`, and the hashed line of
// `hashWhenAccepted` when it is. Touches nothing but its arguments.
PasswordVerdict JudgePassword(const TestMasterCredential& credential, const std::string& typed,
                              const std::optional<std::string>& hashWhenAccepted,
                              CryptoLibrary& crypto = SystemCryptoLibrary());

bool SameCredential(const TestMasterCredential& a, const TestMasterCredential& b);

// One check at a time for one window. While it runs the pointer is busy and
// the controls given are disabled; they, and the focus they had, come back
// before the answer is handed on.
class PasswordCheck : public QObject {
public:
    using Answered = std::function<void(const PasswordVerdict&, const TestMasterCredential& judged)>;

    PasswordCheck(QWidget* window, std::vector<QWidget*> locked);
    ~PasswordCheck() override;

    bool Running() const { return running_; }
    // `answered` runs on this thread with the verdict and the credential it
    // was judged against, unless the check is dropped first.
    void Start(TestMasterCredential credential, std::string typed, std::optional<std::string> hashWhenAccepted,
               Answered answered);
    // The window is closing: the controls stay as they are and the answer,
    // when it comes, goes nowhere.
    void Drop();

private:
    void Arrived();
    void EndBusy();

    QWidget* window_;
    std::vector<QPointer<QWidget>> locked_;
    QPointer<QWidget> focus_;
    QFutureWatcher<PasswordVerdict> watcher_;
    TestMasterCredential judged_;
    Answered answered_;
    bool running_ = false;
    bool busyCursor_ = false;
};

}  // namespace voltaris
