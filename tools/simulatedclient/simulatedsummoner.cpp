/*
 * Builds the summoner's JSON document from the fields that were set and some fixed values, then
 * turns it into the bytes of the answer. A raw body takes precedence over the reply mode, and most
 * fault modes damage the finished bytes, since a JSON writer would not produce such faults.
 * Whether someone is signed in is not considered here; the caller has to ask isSignedIn().
 */
#include "tools/simulatedclient/simulatedsummoner.h"

#include <QJsonDocument>

namespace {

constexpr int xpSinceLastLevel = 1320;
constexpr int xpUntilNextLevel = 2976;
// Matches the compact form, with no space after the colon, and ends just inside the opening quote
// of the name. The byte faults depend on this.
const QByteArray gameNameStart = QByteArrayLiteral("\"gameName\":\"");

QJsonObject rerollPoints()
{
    return QJsonObject{
        {QStringLiteral("currentPoints"), 250},
        {QStringLiteral("maxRolls"), 2},
        {QStringLiteral("numberOfRolls"), 0},
        {QStringLiteral("pointsCostToRoll"), 250},
        {QStringLiteral("pointsToReroll"), 0},
    };
}

} // namespace

void SimulatedSummoner::setRiotId(const QString &riotId)
{
    // Splitting at the last '#' lets the name contain one: "a#b#c" gives the name "a#b" and the
    // tag "c". Without any '#', the old tag is cleared.
    const int hash = riotId.lastIndexOf(QLatin1Char('#'));
    gameName = hash < 0 ? riotId : riotId.left(hash);
    tagLine = hash < 0 ? QString() : riotId.mid(hash + 1);
}

QJsonObject SimulatedSummoner::document() const
{
    // The percentage is an integer division, multiplied first so that it does not come to 0:
    // 132000 / 2976 gives 44.
    QJsonObject document{
        {QStringLiteral("accountId"), qint64(2380482637917888)},
        {QStringLiteral("displayName"), displayName},
        {QStringLiteral("gameName"), gameName},
        {QStringLiteral("internalName"), QString()},
        {QStringLiteral("nameChangeFlag"), false},
        {QStringLiteral("percentCompleteForNextLevel"), 100 * xpSinceLastLevel / xpUntilNextLevel},
        {QStringLiteral("privacy"), QStringLiteral("PUBLIC")},
        {QStringLiteral("profileIconId"), 4568},
        {QStringLiteral("puuid"), playerUuid},
        {QStringLiteral("rerollPoints"), rerollPoints()},
        {QStringLiteral("summonerId"), id},
        {QStringLiteral("summonerLevel"), 147},
        {QStringLiteral("tagLine"), tagLine},
        {QStringLiteral("unnamed"), false},
        {QStringLiteral("xpSinceLastLevel"), xpSinceLastLevel},
        {QStringLiteral("xpUntilNextLevel"), xpUntilNextLevel},
    };
    // Done here rather than in body(), so callers of document() see the missing name too.
    if (reply == Reply::NoName) {
        document.insert(QStringLiteral("displayName"), QString());
        document.remove(QStringLiteral("gameName"));
    }
    return document;
}

QByteArray SimulatedSummoner::body() const
{
    // The test is for null, not for empty: an empty array that is not null is served as an empty
    // body.
    if (!rawBody.isNull())
        return rawBody;
    switch (reply) {
    case Reply::EmptyBody:
        return QByteArray();
    case Reply::EmptyArray:
        return QByteArrayLiteral("[]");
    case Reply::InvalidJson: {
        const QByteArray whole = documentBytes();
        // The cut loses the closing brace, so the rest cannot parse.
        return whole.left(whole.size() / 2);
    }
    case Reply::InvalidUtf8:
        // The byte 0xFF does not occur in valid UTF-8, while the JSON around it stays whole.
        return documentBytes().replace(gameNameStart, gameNameStart + '\xff');
    case Reply::NulByte:
        // Adding a char appends the NUL as one byte; a string literal would end at it and add
        // nothing.
        return documentBytes().replace(gameNameStart, gameNameStart + '\0');
    case Reply::DeepNesting: {
        QByteArray whole = documentBytes();
        // Removes the closing brace, so that one more member can follow; the next line puts it
        // back. The brackets are balanced, so only the depth is unusual.
        whole.chop(1);
        return whole + ",\"nested\":" + QByteArray(nestingDepth, '[') + QByteArray(nestingDepth, ']') + '}';
    }
    case Reply::Document:
    case Reply::NoName:
        break;
    }
    return documentBytes();
}

QByteArray SimulatedSummoner::documentBytes() const
{
    return QJsonDocument(document()).toJson(QJsonDocument::Compact);
}
