#include "tools/simulatedclient/websocketframes.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {

// RFC 6455, section 1.3.
const QByteArray handshakeGuid = QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");

bool isControl(quint8 opcode)
{
    return (opcode & 0x8) != 0;
}

bool isKnownOpcode(quint8 opcode)
{
    using namespace WebSocketFrames;
    return opcode == Continuation || opcode == Text || opcode == Binary || opcode == Close || opcode == Ping
        || opcode == Pong;
}

} // namespace

QByteArray WebSocketFrames::acceptKey(const QByteArray &key)
{
    return QCryptographicHash::hash(key.trimmed() + handshakeGuid, QCryptographicHash::Sha1).toBase64();
}

bool WebSocketFrames::isValidKey(const QByteArray &key)
{
    const QByteArray trimmed = key.trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == 16 && trimmed.size() == 24;
}

QByteArray WebSocketFrames::encode(quint8 opcode, const QByteArray &payload, bool final)
{
    QByteArray frame;
    frame.reserve(payload.size() + 10);
    frame.append(char((final ? 0x80 : 0x00) | (opcode & 0x0F)));
    const quint64 length = quint64(payload.size());
    if (length < 126) {
        frame.append(char(length));
    } else if (length <= 0xFFFF) {
        frame.append(char(126));
        uchar bytes[2];
        qToBigEndian(quint16(length), bytes);
        frame.append(reinterpret_cast<const char *>(bytes), 2);
    } else {
        frame.append(char(127));
        uchar bytes[8];
        qToBigEndian(length, bytes);
        frame.append(reinterpret_cast<const char *>(bytes), 8);
    }
    return frame + payload;
}

QByteArray WebSocketFrames::closePayload(quint16 code, const QByteArray &reason)
{
    uchar bytes[2];
    qToBigEndian(code, bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes), 2) + reason;
}

WebSocketFrameReader::Status WebSocketFrameReader::take(QByteArray *buffer, WebSocketFrame *frame)
{
    if (buffer->size() < 2)
        return Status::Incomplete;
    const auto *bytes = reinterpret_cast<const uchar *>(buffer->constData());
    const bool final = bytes[0] & 0x80;
    const quint8 opcode = bytes[0] & 0x0F;
    const bool masked = bytes[1] & 0x80;
    quint64 length = bytes[1] & 0x7F;

    if (bytes[0] & 0x70)
        return fail(WebSocketFrames::ProtocolError, "reserved bits set");
    if (!isKnownOpcode(opcode))
        return fail(WebSocketFrames::ProtocolError, "reserved opcode");
    if (!masked)
        return fail(WebSocketFrames::ProtocolError, "a client's frame must be masked");
    if (isControl(opcode) && (!final || length > 125))
        return fail(WebSocketFrames::ProtocolError, "control frames are short and whole");

    int headerSize = 2;
    if (length == 126) {
        if (buffer->size() < 4)
            return Status::Incomplete;
        length = qFromBigEndian<quint16>(bytes + 2);
        headerSize = 4;
    } else if (length == 127) {
        if (buffer->size() < 10)
            return Status::Incomplete;
        length = qFromBigEndian<quint64>(bytes + 2);
        headerSize = 10;
    }
    // Refused before the payload comes: nothing of it is kept.
    if (length > quint64(maxPayload))
        return fail(WebSocketFrames::MessageTooBig, "frame too large");

    const qint64 total = headerSize + 4 + qint64(length);
    if (buffer->size() < total)
        return Status::Incomplete;
    const uchar *mask = bytes + headerSize;
    QByteArray payload = buffer->mid(headerSize + 4, int(length));
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(payload.at(i) ^ mask[i % 4]);
    buffer->remove(0, int(total));

    frame->opcode = opcode;
    frame->final = final;
    frame->payload = payload;
    return Status::Frame;
}

WebSocketFrameReader::Status WebSocketFrameReader::fail(quint16 closeCode, const QByteArray &why)
{
    code = closeCode;
    reason = why;
    return Status::Failed;
}
