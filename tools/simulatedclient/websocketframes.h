#ifndef WEBSOCKETFRAMES_H
#define WEBSOCKETFRAMES_H

#include <QByteArray>
#include <QtGlobal>

// The server's side of RFC 6455 framing, as the simulated game client
// speaks it on its event stream: what it writes goes out as given, so that
// a test can also write frames no server should.
namespace WebSocketFrames {

enum Opcode : quint8 {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA,
};

// Close codes of RFC 6455, section 7.4.1.
enum CloseCode : quint16 {
    NormalClosure = 1000,
    GoingAway = 1001,
    ProtocolError = 1002,
    InvalidPayload = 1007,
    MessageTooBig = 1009,
};

// The Sec-WebSocket-Accept value that answers a Sec-WebSocket-Key.
QByteArray acceptKey(const QByteArray &key);
// Whether a Sec-WebSocket-Key is what RFC 6455 asks: 16 bytes in base64.
bool isValidKey(const QByteArray &key);

// One frame as a server writes it, unmasked; any opcode, any length.
QByteArray encode(quint8 opcode, const QByteArray &payload, bool final = true);
// The payload of a close frame: the code, then the reason.
QByteArray closePayload(quint16 code, const QByteArray &reason = QByteArray());

} // namespace WebSocketFrames

struct WebSocketFrame
{
    quint8 opcode = WebSocketFrames::Text;
    bool final = true;
    QByteArray payload; // unmasked
};

// Takes the frames a client sent off the front of a buffer. A client's
// frames must be masked, carry no reserved bits or opcodes, and control
// frames are short and whole; a payload longer than the reader's limit is
// refused from its header, before any of it is kept.
class WebSocketFrameReader
{
public:
    enum class Status {
        Frame,      // one frame taken
        Incomplete, // wait for more bytes
        Failed,     // the connection must close: failCode() and failReason()
    };

    explicit WebSocketFrameReader(qint64 maxPayload)
        : maxPayload(maxPayload)
    {
    }

    Status take(QByteArray *buffer, WebSocketFrame *frame);

    quint16 failCode() const { return code; }
    QByteArray failReason() const { return reason; }

private:
    Status fail(quint16 closeCode, const QByteArray &why);

    qint64 maxPayload;
    quint16 code = 0;
    QByteArray reason;
};

#endif
