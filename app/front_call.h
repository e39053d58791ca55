#pragma once
// The running copy of the program called to the front by a start its lock
// refuses, as desktop programs come forward when started again. The running
// copy listens on a local socket in the user's runtime folder, named after
// its data folder as the lock's spare is; a call is a connection to it. A
// plain Unix socket on the event loop: the toolkit's network library, with
// the libraries it brings, would cost every start for this one call.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace voltaris {

class FrontCall : public QObject {
    Q_OBJECT

public:
    FrontCall();
    ~FrontCall() override;

    // "voltaris-<hash of the folder>.front" in `runtimeFolder`; empty
    // without one (no call is made then).
    static QString SocketName(const QString& dataFolder, const QString& runtimeFolder);

    // Listens at `name`, taking the place of a socket left by a copy that
    // ended (the caller holds the lock); each call runs `answer`. False when
    // it cannot listen there.
    bool Listen(const QString& name, std::function<void()> answer);

    // Calls the copy listening at `name` to the front; false when none took
    // the call.
    static bool Call(const QString& name);

private:
    void Close();

    int fd_ = -1;
    QByteArray path_;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> answer_;
};

}  // namespace voltaris
