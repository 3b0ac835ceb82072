#ifndef LOBBY_H
#define LOBBY_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QJsonValue;

// One participant of a lobby as the client describes it
// (LolLobbyLobbyParticipantDto): a person, or in a custom lobby a bot.
struct LobbyParticipant
{
    // An entry of a team or of the members that is no object, or one with a
    // member of the wrong type, is not read: it still takes its seat, and
    // nothing else is known of it.
    bool readable = true;
    QString puuid; // empty for a bot
    // Often empty since the Riot ID change: the Riot ID comes from the
    // summoner read by puuid.
    QString summonerName;
    quint64 summonerId = 0;
    bool isLeader = false;
    bool isBot = false;
    int botChampionId = 0;
    QString botDifficulty; // the client's name, "NONE" for a person
    int teamId = 0;

    bool operator==(const LobbyParticipant &other) const;
    bool operator!=(const LobbyParticipant &other) const { return !(*this == other); }
};

// The lobby as the client describes it: the answer to GET /lol-lobby/v2/lobby
// and the data of that resource's events (LolLobbyLobbyDto, and of its
// gameConfig what a view of the lobby needs).
struct ClientLobby
{
    // The most seats a team may have. The client's lobbies seat at most
    // five a side (eight in a lobby of eight); a team size beyond this is
    // no lobby, so that an answer cannot ask for millions of seats.
    static constexpr int teamSizeLimit = 32;

    // The lobby's own id: a lobby made anew has another.
    QString partyId;
    bool isCustom = false;
    int queueId = 0; // -1 for a custom lobby
    QString gameMode;
    QString customLobbyName;
    int maxTeamSize = 0;
    QList<LobbyParticipant> members; // the people, bots never
    // A custom lobby's two teams, seat by seat: each entry takes a seat,
    // read or not. Empty in a queue lobby.
    QList<LobbyParticipant> team100;
    QList<LobbyParticipant> team200;
    bool hasLocalMember = false;
    LobbyParticipant localMember; // the user

    // Decodes the data of a lobby event, or a lobby answer as a document.
    // Nothing when it is not a lobby: no object, no "gameConfig" object,
    // an "isCustom" that is not true or false, or a member of the lobby or
    // its gameConfig with a type other than the client's; for a custom
    // lobby also a "maxTeamSize" that is not a whole number from 1 to
    // teamSizeLimit, or teams that are not arrays. Optional members may be
    // missing or null: a queue lobby of an older client has no teams.
    static std::optional<ClientLobby> fromJson(const QJsonValue &data);
    // The same, from the body of an answer the client gave with a success
    // status.
    static std::optional<ClientLobby> fromBody(const QByteArray &body);

    // The entries of team 100 or 200; none of any other.
    const QList<LobbyParticipant> &team(int teamId) const;
    // Whether the participant is the user: the same puuid, or for an older
    // client without puuids the same summoner id.
    bool isLocal(const LobbyParticipant &participant) const;
    // Whether `other` is this lobby as it is now: the same party id, which
    // both have.
    bool isSameLobby(const ClientLobby &other) const;
    // The team the user sits on: 100 or 200; 0 when on neither (a
    // spectator, a queue lobby, or a lobby that does not say).
    int localTeam() const;

    bool operator==(const ClientLobby &other) const;
    bool operator!=(const ClientLobby &other) const { return !(*this == other); }
};

#endif
