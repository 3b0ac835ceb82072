#include "tools/simulatedclient/tlsserver.h"

#include <QSslSocket>

TlsServer::TlsServer(QObject *parent)
    : QTcpServer(parent)
{
}

void TlsServer::setIdentity(const QSslCertificate &certificate, const QSslKey &key)
{
    this->certificate = certificate;
    this->key = key;
}

void TlsServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(certificate);
    socket->setPrivateKey(key);
    socket->setProtocol(protocol);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    addPendingConnection(socket);
    if (encrypted)
        socket->startServerEncryption();
}
