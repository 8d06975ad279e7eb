#pragma once
// One running program per user: a lock file and a local socket in the user's
// runtime folder, both named by the instance name. A starting program that
// finds the lock held sends the query code 2; the running one answers with the
// reply code 1 and raises its window (activationRequested). The asking program
// then ends, also when no answer comes within its time limit.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;
class QLocalServer;
class QLocalSocket;

namespace platform {

// The first of the folders that can be trusted with the lock and the socket
// (made owner-only when missing; see isTrustedPrivateFolder), or empty.
QString chooseInstanceFolder(const QStringList& candidates);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 kQuery = 2;
    static constexpr qint32 kReply = 1;
    static constexpr int kAskTimeoutMs = 3000;

    // "{8975E785-F10D-4F3A-8303-BB27CDCB61D3}", or VELTRANO_INSTANCE_NAME when
    // set (tests, so that they never meet a real running program).
    static QString defaultName();

    explicit SingleInstance(const QString& name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock; true when this is the first instance, which from then
    // on answers queries. A lock left by a program that no longer runs is taken over.
    // With no folder of the user's own to hold the lock, true without a lock.
    bool claim();
    bool isPrimary() const { return m_server != nullptr; }

    // For a later instance: sends the query and waits for the reply at most
    // timeoutMs; true when the running instance replied.
    bool askRunningInstance(int timeoutMs = kAskTimeoutMs) const;

    QString lockPath() const;
    QString socketPath() const;

signals:
    // A later instance asked for the running window.
    void activationRequested();

private:
    void onConnection();
    void onRequest(QLocalSocket* socket);

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

}  // namespace platform
