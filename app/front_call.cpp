#include "app/front_call.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "app/instance_lock.h"

namespace voltaris {
namespace {

constexpr int kCallTimeoutMs = 1000;

}  // namespace

FrontCall::FrontCall() : server_(new QLocalServer(this)) {
    // Only this user's own copies may call.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = server_->nextPendingConnection()) {
            caller->disconnectFromServer();
            caller->deleteLater();
            if (answer_) answer_();
        }
    });
}

FrontCall::~FrontCall() = default;

QString FrontCall::SocketName(const QString& dataFolder, const QString& runtimeFolder) {
    if (runtimeFolder.isEmpty()) return {};
    QString name = InstanceLock::RuntimeLockPath(dataFolder, runtimeFolder);
    name.chop(static_cast<qsizetype>(sizeof(".lock") - 1));
    return name + QStringLiteral(".front");
}

bool FrontCall::Listen(const QString& name, std::function<void()> answer) {
    if (name.isEmpty()) return false;
    answer_ = std::move(answer);
    server_->close();
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

bool FrontCall::Call(const QString& name) {
    if (name.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kCallTimeoutMs)) return false;
    socket.disconnectFromServer();
    return true;
}

}  // namespace voltaris
