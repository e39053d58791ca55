#pragma once
// The running copy of the program called to the front by a start its lock
// refuses, as desktop programs come forward when started again. The running
// copy listens on a local socket in the user's runtime folder, named after
// its data folder as the lock's spare is; a call is a connection to it.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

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
    // the call within a second.
    static bool Call(const QString& name);

private:
    QLocalServer* server_;
    std::function<void()> answer_;
};

}  // namespace voltaris
