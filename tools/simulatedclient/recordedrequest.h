#ifndef RECORDEDREQUEST_H
#define RECORDEDREQUEST_H

#include "tools/simulatedclient/httpmessage.h"

#include <QString>

class QJsonObject;

// One request the simulated client received, as tests look at it later.
// The Authorization header is left out: whether it carried the right
// credentials is all that is kept of it.
struct RecordedRequest
{
    HttpRequest request;
    bool authorised = false;
    // It asked for the event stream ("Upgrade: websocket"), whatever came
    // of it: 101 when the stream opened.
    bool upgrade = false;
    int status = 0;     // of the answer
    QByteArray answer;  // its body, whole, also when a fault mode cuts it

    // One line of a record file: the body base64-encoded, so that it can be
    // compared byte for byte. An upgrade's line has one more member,
    // "upgrade": true; the lines of plain requests are as they always were.
    QJsonObject toJson() const;
};

// One message the program sent over an event stream, and what the
// simulated client made of it.
struct RecordedMessage
{
    enum class Kind {
        Subscribe,   // [5, topic]
        Unsubscribe, // [6, topic]
        Ignored,     // anything else: not JSON, another shape or opcode, a binary message
        Close,       // a close frame; its payload is the code and the reason
    };

    int stream = 0; // the streams opened since the start, counted from 1
    Kind kind = Kind::Ignored;
    QString topic;      // of a subscription or its end
    QByteArray message; // as it came, whole (a fragmented message joined)
    bool binary = false;

    // One line of a record file: {"stream":1,"frame":"text","wamp":"subscribe",
    // "topic":"OnJsonApiEvent_lol-lobby_v2_lobby","message":"<base64>"};
    // "frame" is "text", "binary" or "close"; "wamp" is "subscribe",
    // "unsubscribe" or "ignored" (none for a close); "topic" only for the
    // first two. No member "authorised": readers of requests pass it by.
    QJsonObject toJson() const;
};

#endif
