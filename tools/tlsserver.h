#ifndef TLSSERVER_H
#define TLSSERVER_H

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// A TCP server whose pending connections are QSslSockets that have begun
// the server side of a TLS 1.2 handshake with the given identity.
class TlsServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit TlsServer(QObject *parent = nullptr);

    void setIdentity(const QSslCertificate &certificate, const QSslKey &key);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QSslCertificate certificate;
    QSslKey key;
};

#endif
