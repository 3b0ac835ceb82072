#ifndef FAILURENOTE_H
#define FAILURENOTE_H

#include <QNetworkReply>
#include <QString>

struct ClientReply;

// What the result pane says when a request brought no answer of the client:
// what happened, what the user can do, and Qt's own description. A request
// is given up after `timeoutSeconds` without a byte moving.
QString requestFailureNote(QNetworkReply::NetworkError error, const QString &errorText, int timeoutSeconds);

// What happened, alone, in one line: the note's first.
QString requestFailureSummary(QNetworkReply::NetworkError error, int timeoutSeconds);

// Why the client's queue list could not be read, in a line or two: the
// tool tip of the queue panel's failure line.
QString queueListFailureNote(const ClientReply &failure, int timeoutSeconds);

#endif
