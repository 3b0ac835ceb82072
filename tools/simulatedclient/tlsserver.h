#ifndef TLSSERVER_H
#define TLSSERVER_H

#include <QSsl>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// A TCP server whose pending connections are QSslSockets that have begun
// the server side of a TLS handshake with the given identity, TLS 1.2 only
// unless told otherwise.
class TlsServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit TlsServer(QObject *parent = nullptr);

    void setIdentity(const QSslCertificate &certificate, const QSslKey &key);
    void setProtocol(QSsl::SslProtocol protocol) { this->protocol = protocol; }
    // False: the sockets stay plain TCP, no handshake is begun.
    void setEncrypted(bool encrypted) { this->encrypted = encrypted; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QSslCertificate certificate;
    QSslKey key;
    // The game client speaks TLS 1.2 and nothing else.
    QSsl::SslProtocol protocol = QSsl::TlsV1_2;
    bool encrypted = true;
};

#endif
