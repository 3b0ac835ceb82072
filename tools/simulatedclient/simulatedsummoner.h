#ifndef SIMULATEDSUMMONER_H
#define SIMULATEDSUMMONER_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The signed-in summoner of the simulated game client, and what its
// current-summoner endpoint answers. By default the answer is a complete,
// schema-valid document in today's shape: an empty "displayName" and the
// name in "gameName" and "tagLine". The other replies are fault modes.
class SimulatedSummoner
{
public:
    enum class Reply {
        Document,    // the summoner document
        EmptyBody,   // 200 with no body
        EmptyArray,  // "[]"
        InvalidJson, // a body cut short in the middle of the document
        NoName,      // the document with an empty "displayName" and no "gameName"
        InvalidUtf8, // the document with a byte 0xFF at the start of the "gameName" text
        NulByte,     // the document with a NUL byte at the start of the "gameName" text
        DeepNesting, // the document with one more member: arrays nested nestingDepth deep
    };

    static constexpr int nestingDepth = 100000;

    void setReply(Reply reply) { this->reply = reply; }
    void setSummonerId(qint64 id) { this->id = id; }
    qint64 summonerId() const { return id; }
    void setDisplayName(const QString &name) { displayName = name; }
    void setGameName(const QString &name) { gameName = name; }
    void setPuuid(const QString &id) { playerUuid = id; }
    // "name#tag": the name, and the tag after the last '#' (none: empty).
    void setRiotId(const QString &riotId);
    QString riotId() const { return gameName + QLatin1Char('#') + tagLine; }
    QString puuid() const { return playerUuid; }
    // A body answered as it stands, whatever the reply mode; a null array
    // goes back to the mode.
    void setRawBody(const QByteArray &body) { rawBody = body; }
    // Nobody signed in: the endpoint answers 404, as the client does then.
    // The event stream hears of it only through SimulatedClient::signIn()
    // and signOut().
    void setSignedIn(bool signedIn) { this->signedIn = signedIn; }
    bool isSignedIn() const { return signedIn; }

    QJsonObject document() const;
    QByteArray body() const;

private:
    QByteArray documentBytes() const;

    Reply reply = Reply::Document;
    qint64 id = 1965283017;
    QString displayName;
    QString gameName = QStringLiteral("云顶小白");
    QString tagLine = QStringLiteral("48213");
    QString playerUuid = QStringLiteral("6f1c2a8e-93b4-5d07-a2e1-4b8c0d9f7e35");
    QByteArray rawBody;
    bool signedIn = true;
};

#endif
