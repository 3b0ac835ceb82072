#ifndef APIADDRESS_H
#define APIADDRESS_H

#include <QString>

// The rules the client's credentials meet before anything is sent with
// them, the same for its requests and its event stream.

// The port as a URL takes it: a whole number from 1 to 65535 in decimal,
// else -1.
int apiPortNumber(const QString &port);

// Whether Basic authorization carries the password as it stands: the
// network access manager sends it as Latin-1, which turns a character
// beyond it into '?', and a server may read the bytes beyond ASCII in
// another encoding. The client's own passwords are printable ASCII.
bool isSendablePassword(const QString &password);

#endif
