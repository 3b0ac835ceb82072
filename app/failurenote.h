#ifndef FAILURENOTE_H
#define FAILURENOTE_H

#include <QNetworkReply>
#include <QString>

// What the result pane says when a request brought no answer of the client:
// what happened, what the user can do, and Qt's own description. A request
// is given up after `timeoutSeconds` without a byte moving.
QString requestFailureNote(QNetworkReply::NetworkError error, const QString &errorText, int timeoutSeconds);

#endif
