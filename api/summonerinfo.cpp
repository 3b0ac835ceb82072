#include "api/summonerinfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QVariant>

#include <limits>

namespace {

// Summoner ids can be longer than 32 bits: they saturate at the nearest
// bound, so that a non-zero id never turns into 0 (which reads as "no
// summoner") nor into a negative number.
qint32 toInt32(double number)
{
    constexpr qint32 lowest = std::numeric_limits<qint32>::min();
    constexpr qint32 highest = std::numeric_limits<qint32>::max();
    if (number >= double(highest))
        return highest;
    if (number <= double(lowest))
        return lowest;
    return QVariant(number).toInt(); // rounds to the nearest integer
}

void readNumber(const QJsonObject &object, const QString &key, qint32 *field)
{
    const QJsonValue value = object.value(key);
    if (value.type() == QJsonValue::Double)
        *field = toInt32(value.toDouble());
}

QString stringValue(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// Since the move to Riot IDs, "displayName" is often empty or missing and
// the name lives in "gameName" and "tagLine" instead.
QString readDisplayName(const QJsonObject &object)
{
    const QString displayName = stringValue(object, QStringLiteral("displayName"));
    if (!displayName.isEmpty())
        return displayName;

    const QString gameName = stringValue(object, QStringLiteral("gameName"));
    if (gameName.isEmpty())
        return QString();
    const QString tagLine = stringValue(object, QStringLiteral("tagLine"));
    return tagLine.isEmpty() ? gameName : gameName + QLatin1Char('#') + tagLine;
}

} // namespace

SummonerInfo SummonerInfo::fromJson(const QByteArray &body)
{
    SummonerInfo info;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return info;

    return fromJsonObject(document.object());
}

SummonerInfo SummonerInfo::fromJsonObject(const QJsonObject &object)
{
    SummonerInfo info;
    info.displayName = readDisplayName(object);
    readNumber(object, QStringLiteral("summonerId"), &info.summonerId);
    readNumber(object, QStringLiteral("summonerLevel"), &info.summonerLevel);
    readNumber(object, QStringLiteral("xpSinceLastLevel"), &info.xpSinceLastLevel);
    readNumber(object, QStringLiteral("xpUntilNextLevel"), &info.xpUntilNextLevel);
    return info;
}

QString riotIdOf(const QJsonObject &summoner)
{
    const QString gameName = stringValue(summoner, QStringLiteral("gameName"));
    if (gameName.isEmpty())
        return stringValue(summoner, QStringLiteral("displayName"));
    const QString tagLine = stringValue(summoner, QStringLiteral("tagLine"));
    return tagLine.isEmpty() ? gameName : gameName + QLatin1Char('#') + tagLine;
}
