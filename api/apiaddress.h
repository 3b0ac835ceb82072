#ifndef APIADDRESS_H
#define APIADDRESS_H

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>

// The client's address and credentials as its requests and its event stream
// both use them: the rules they meet before anything is sent with them, the
// TLS the connection speaks, and the authorization header.

// The port as a URL takes it: a whole number from 1 to 65535 in decimal,
// else -1.
int apiPortNumber(const QString &port);

// Whether Basic authorization carries the password as it stands: the
// network access manager sends it as Latin-1, which turns a character
// beyond it into '?', and a server may read the bytes beyond ASCII in
// another encoding. The client's own passwords are printable ASCII.
bool isSendablePassword(const QString &password);

// The client's certificate comes from the game's private CA (and has been
// seen expired), so it cannot be verified; the peer is the loopback address
// named, with its password, by the client's own lockfile.
QSslConfiguration clientTlsConfiguration();

// "Basic …" for the user "riot" and the password, for an Authorization
// header; never for a URL or a log.
QByteArray basicAuthorization(const QString &password);

#endif
