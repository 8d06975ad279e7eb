#include "platform/singleinstance.h"

#include "platform/privatefile.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {

QString chooseInstanceFolder(const QStringList& candidates) {
    for (const QString& dir : candidates) {
        if (dir.isEmpty())
            continue;
        makePrivateFolder(dir);
        if (isTrustedPrivateFolder(dir))
            return dir;
    }
    return {};
}

namespace {
// The user's runtime folder, else a folder of the user's own under the
// cache location; never the shared temporary folder, where another user
// could plant the lock and the socket.
QString runtimeFolder() {
    static const QString folder = chooseInstanceFolder(
        {QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
         QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/instance")});
    return folder;
}
}  // namespace

QString SingleInstance::defaultName() {
    const QString forced = qEnvironmentVariable("VELTRANO_INSTANCE_NAME");
    return forced.isEmpty() ? QStringLiteral("{8975E785-F10D-4F3A-8303-BB27CDCB61D3}") : forced;
}

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

QString SingleInstance::lockPath() const {
    return QDir(runtimeFolder()).filePath(m_name + QStringLiteral(".lock"));
}

QString SingleInstance::socketPath() const {
    return QDir(runtimeFolder()).filePath(m_name);
}

bool SingleInstance::claim() {
    if (m_server)
        return true;
    // Without a folder to trust the program still starts, only unguarded.
    if (runtimeFolder().isEmpty())
        return true;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // The running program holds the lock for its whole run: only a holder
    // that no longer exists makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    // We hold the lock, so a socket file still there is a crashed run's.
    QLocalServer::removeServer(socketPath());
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath())) {
        // Still the only instance; later ones just get no reply.
        delete server;
        server = nullptr;
    }
    m_server = server;
    if (m_server)
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onRequest(socket); });
        if (socket->bytesAvailable() > 0)
            onRequest(socket);
    }
}

void SingleInstance::onRequest(QLocalSocket* socket) {
    if (socket->bytesAvailable() < qint64(sizeof(qint32)))
        return;
    QDataStream in(socket);
    qint32 code = 0;
    in >> code;
    if (code != kQuery) {  // anything else is not ours to answer
        socket->disconnectFromServer();
        return;
    }
    QDataStream out(socket);
    out << kReply;
    socket->flush();
    emit activationRequested();
}

bool SingleInstance::askRunningInstance(int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    {
        QDataStream out(&socket);
        out << kQuery;
    }
    socket.flush();
    while (socket.bytesAvailable() < qint64(sizeof(qint32))) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            return false;
    }
    QDataStream in(&socket);
    qint32 code = 0;
    in >> code;
    return code == kReply;
}

}  // namespace platform
