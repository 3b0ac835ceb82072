#ifndef SUMMONERINFO_H
#define SUMMONERINFO_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QJsonObject;

// The signed-in summoner as the client reports it. A record whose
// displayName is empty is the only mark of a reply that could not be read.
struct SummonerInfo
{
    QString displayName;
    qint32 summonerId = 0;
    qint32 summonerLevel = 0;
    qint32 xpSinceLastLevel = 0;
    qint32 xpUntilNextLevel = 0;

    // Decodes a current-summoner reply body; a body that is not a JSON
    // object gives the default record.
    static SummonerInfo fromJson(const QByteArray &body);
    // The same, from the summoner as an event of the client carries it.
    static SummonerInfo fromJsonObject(const QJsonObject &summoner);

    bool operator==(const SummonerInfo &other) const
    {
        return displayName == other.displayName && summonerId == other.summonerId
            && summonerLevel == other.summonerLevel && xpSinceLastLevel == other.xpSinceLastLevel
            && xpUntilNextLevel == other.xpUntilNextLevel;
    }
    bool operator!=(const SummonerInfo &other) const { return !(*this == other); }
};

// A player's Riot ID, "gameName#tagLine", from a summoner document of the
// client (the current summoner, or any player's read by puuid); the
// display name of an older client; empty when it names none.
QString riotIdOf(const QJsonObject &summoner);

#endif
