#pragma once
// TmvRemoteService: a script's client of its project's own remote service.
// The project parameters name the service (module
// "PROJECT.DATA.REMOTESERVICE"); Connect logs in with the project's fixed
// token and keeps the session token the service answers; RemoteExec sends a
// command and its data, encrypted (and compressed) when the settings say so.

#include <QObject>
#include <QString>

namespace host {

class TmvRemoteService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString RemoteServiceName MEMBER RemoteServiceName)
    Q_PROPERTY(QString RemoteServiceParams MEMBER RemoteServiceParams)
    Q_PROPERTY(QString RemoteServiceAddr MEMBER RemoteServiceAddr)
    Q_PROPERTY(bool RemoteServiceIsRegistered MEMBER RemoteServiceIsRegistered)
    Q_PROPERTY(QString RemoteServiceRegisterDate MEMBER RemoteServiceRegisterDate)
    Q_PROPERTY(QString RemoteServiceSingleToken MEMBER RemoteServiceSingleToken)
    Q_PROPERTY(QString RemoteServiceActiveToken MEMBER RemoteServiceActiveToken)
    Q_PROPERTY(bool RemoteServiceUseCryption MEMBER RemoteServiceUseCryption)
    Q_PROPERTY(bool RemoteServiceUseZipCompress MEMBER RemoteServiceUseZipCompress)
    Q_PROPERTY(bool RemoteConnected MEMBER RemoteConnected)
    Q_PROPERTY(QString RemoteResult MEMBER RemoteResult)

public:
    Q_INVOKABLE explicit TmvRemoteService(QObject *owner = nullptr);

    // Reads the service's entry and settings, then logs in. Failures are
    // reported (header "RemoteService.Connect") and answered with false; a
    // failed login also leaves its message in RemoteResult and keeps
    // RemoteConnected as it was.
    Q_INVOKABLE bool Connect();
    // The service's answer, also kept in RemoteResult; the empty text while
    // not connected. Errors of the call reach the script.
    Q_INVOKABLE QString RemoteExec(const QString &mvCommand, const QString &mvData);

    QString RemoteServiceName;
    // "[{" + the entry's Value_Text + "}]"
    QString RemoteServiceParams;
    QString RemoteServiceAddr;
    bool RemoteServiceIsRegistered = false;
    QString RemoteServiceRegisterDate;
    QString RemoteServiceSingleToken;
    QString RemoteServiceActiveToken;
    bool RemoteServiceUseCryption = false;
    // Compression applies only to texts that are encrypted.
    bool RemoteServiceUseZipCompress = false;
    bool RemoteConnected = false;
    QString RemoteResult;

private:
    void readServiceEntry();
    void logIn();
    QString Encode(const QString &value, const QString &token) const;
    QString Decode(const QString &value, const QString &token) const;
};

} // namespace host
