/*
 * Runs password verification off the window's thread. Start copies the credential and typed text
 * into a thread-pool task, shows a busy cursor, disables the locked widgets and remembers the
 * focus. The task fills a shared QPromise whose future watcher_ follows, and the watcher's
 * finished signal calls Arrived on this object's thread. Arrived restores widgets, cursor and
 * focus before calling the stored callback. The running_ flag, cleared by Drop, turns a late
 * verdict into nothing.
 */
#include "testmaster/password_check.h"

#include <QApplication>
#include <QPromise>
#include <QThreadPool>

#include <memory>

#include "testmaster/password_store.h"

namespace voltaris {

PasswordVerdict JudgePassword(const TestMasterCredential& credential, const std::string& typed,
                              const std::optional<std::string>& hashWhenAccepted, CryptoLibrary& crypto) {
    PasswordVerdict v;
    // Uses the given library, so a test can pass its own in place of the system one.
    v.accepted = VerifyPassword(credential, typed, crypto);
    // newLine stays empty when the check failed or no new password was asked for.
    if (v.accepted && hashWhenAccepted) v.newLine = HashedPasswordLine(*hashWhenAccepted, crypto);
    // Set only once the library was needed and could not be had.
    v.failure = crypto.Failure();
    return v;
}

// problem is compared too, so two refusals for different causes differ.
bool SameCredential(const TestMasterCredential& a, const TestMasterCredential& b) {
    return a.form == b.form && a.password == b.password && a.workFactor == b.workFactor && a.salt == b.salt &&
           a.hash == b.hash && a.problem == b.problem;
}

PasswordCheck::PasswordCheck(QWidget* window, std::vector<QWidget*> locked) : QObject(window), window_(window) {
    // Held as QPointer, so a widget deleted meanwhile is skipped rather than touched.
    for (QWidget* w : locked) locked_.emplace_back(w);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &PasswordCheck::Arrived);
}

// Balances the override cursor if the object goes while a check runs.
PasswordCheck::~PasswordCheck() { EndBusy(); }

void PasswordCheck::Start(TestMasterCredential credential, std::string typed,
                          std::optional<std::string> hashWhenAccepted, Answered answered) {
    // A second Start while one runs is ignored, and its callback never runs.
    if (running_) return;
    running_ = true;
    judged_ = credential;
    answered_ = std::move(answered);
    QWidget* focus = QApplication::focusWidget();
    // Focus outside this window is not remembered, so it is never pulled back.
    focus_ = focus && (focus == window_ || window_->isAncestorOf(focus)) ? focus : nullptr;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    busyCursor_ = true;
    for (const QPointer<QWidget>& w : locked_)
        if (w) w->setEnabled(false);

    // The task owns its copies; the promise is shared only with the future.
    auto promise = std::make_shared<QPromise<PasswordVerdict>>();
    watcher_.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, credential = std::move(credential), typed = std::move(typed),
         hash = std::move(hashWhenAccepted)] {
            // Runs on a pool thread with the default SystemCryptoLibrary().
            promise->addResult(JudgePassword(credential, typed, hash));
            promise->finish();
            // The pool's thread may live on past the program's end: the
            // library's state for this thread goes now, not with it.
            SystemCryptoLibrary().StopThread();
        });
}

void PasswordCheck::Drop() {
    // The controls stay disabled; only the cursor is restored.
    running_ = false;
    answered_ = nullptr;
    EndBusy();
}

void PasswordCheck::EndBusy() {
    // At most one restore for each setOverrideCursor, however often this is called.
    if (!busyCursor_) return;
    busyCursor_ = false;
    QApplication::restoreOverrideCursor();
}

void PasswordCheck::Arrived() {
    // A dropped check ends here with no change to the controls.
    if (!running_) return;
    // With no result the verdict defaults to not accepted.
    const PasswordVerdict verdict =
        watcher_.future().resultCount() > 0 ? watcher_.future().result() : PasswordVerdict{};
    running_ = false;
    EndBusy();
    for (const QPointer<QWidget>& w : locked_)
        if (w) w->setEnabled(true);
    // The focus goes back where it was, unless the user has gone elsewhere meanwhile.
    QWidget* now = QApplication::focusWidget();
    if (focus_ && focus_->isEnabled() && (!now || now == window_ || window_->isAncestorOf(now))) focus_->setFocus();
    focus_ = nullptr;
    // Both are moved out before the call, so the callback may start a new check safely.
    const Answered answered = std::move(answered_);
    answered_ = nullptr;
    const TestMasterCredential judged = std::move(judged_);
    if (answered) answered(verdict, judged);
}

}  // namespace voltaris
