#ifndef RECORDEDREQUEST_H
#define RECORDEDREQUEST_H

#include "tools/simulatedclient/httpmessage.h"

class QJsonObject;

// One request the simulated client received, as tests look at it later.
// The Authorization header is left out: whether it carried the right
// credentials is all that is kept of it.
struct RecordedRequest
{
    HttpRequest request;
    bool authorised = false;
    int status = 0;     // of the answer
    QByteArray answer;  // its body, whole, also when a fault mode cuts it

    // One line of a record file: the body base64-encoded, so that it can be
    // compared byte for byte.
    QJsonObject toJson() const;
};

#endif
