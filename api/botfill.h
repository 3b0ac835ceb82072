#ifndef BOTFILL_H
#define BOTFILL_H

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include "api/lobby.h"

// Filling the empty seats of a custom lobby with bots, as plain logic: the
// client's answers decoded, and the bots to add worked out from them.

// The lobby as the client describes it (GET /lol-lobby/v2/lobby), as far
// as bots are concerned.
struct BotLobby
{
    bool exists = false; // the client answered 404: no lobby
    bool isCustom = false;
    int maxTeamSize = 0;
    int taken100 = 0; // seats of customTeam100 taken, by people or bots
    int taken200 = 0;
    // The team the local member sits on: 100 or 200; 0 when on neither (a
    // spectator, or a lobby that does not say).
    int localTeam = 0;
    QSet<int> champions; // of the bots seated

    int emptySeats(int teamId) const;
    // The team filled first: the local member's, 100 when it sits on neither.
    int userTeam() const { return localTeam == 200 ? 200 : 100; }
};

// The lobby the client describes, as far as bots are concerned. Each entry
// of a team takes a seat, whatever it holds.
BotLobby botLobby(const ClientLobby &lobby);

// Decodes the answer to a lobby read that the client gave with a success
// status, as ClientLobby::fromBody() does. Nothing when it is not a lobby.
std::optional<BotLobby> decodeBotLobby(const QByteArray &body);

// GET /lol-lobby/v2/lobby/custom/bots-enabled: a bare JSON boolean.
std::optional<bool> decodeBotsEnabled(const QByteArray &body);

// One entry of GET /lol-lobby/v2/lobby/custom/available-bots.
struct AvailableBot
{
    int championId = 0;
    QString name; // in the client's language; may be empty
    bool active = false;
    QStringList difficulties; // the client's names, as listed
};

// Decodes the list of bots: a JSON array. Nothing when the body is not one.
// An entry that is not an object, whose "id" is not a whole 32-bit number
// or whose "active" is not true or false is skipped; so are difficulties
// that are not text. A missing name is empty.
std::optional<QList<AvailableBot>> decodeAvailableBots(const QByteArray &body);

// A difficulty as the choice offers it: the client's name, and what the
// user reads.
struct BotDifficulty
{
    QString code;
    QString label;

    bool operator==(const BotDifficulty &other) const { return code == other.code && label == other.label; }
};

// The name of a difficulty the client names `code`, in the window's
// language; the client's own name for one this program does not know.
QString difficultyName(const QString &code);

// The difficulties the active bots offer, easiest first; those this
// program does not know after the others, in the client's order. "NONE"
// is no difficulty. Two that would read alike (EASY and RSBEGINNER are
// both "新手") carry the client's name after them.
QList<BotDifficulty> offeredDifficulties(const QList<AvailableBot> &bots);

// One bot to add.
struct PlannedBot
{
    int championId = 0;
    QString name;
    QString difficulty;
    int teamId = 100;

    bool operator==(const PlannedBot &other) const
    {
        return championId == other.championId && name == other.name && difficulty == other.difficulty
            && teamId == other.teamId;
    }
};

// The bots to add for one difficulty, or why none can be.
struct BotPlan
{
    enum class Refusal {
        None,
        NoLobby,
        NotCustom,
        NotAllowed,    // the client does not allow bots here
        LobbyFull,
        NoneAvailable, // no active bot offers the difficulty, or all of them are seated
    };
    Refusal refusal = Refusal::None;
    QList<PlannedBot> bots; // the user's team first, then the other
    int seatsLeft = 0;      // empty seats for which there are not enough bots
};

// Why no bot can join the lobby, whatever the client offers; None when
// some may.
BotPlan::Refusal lobbyRefusal(const BotLobby &lobby);

// The user's team up to its size, then the other team up to its size,
// with active bots that offer `difficulty`, in the client's order, each
// champion once in the lobby (not one already seated either).
BotPlan planBots(const BotLobby &lobby, bool botsEnabled, const QList<AvailableBot> &bots, const QString &difficulty);

// The body of POST /lol-lobby/v1/lobby/custom/bots for the bot. The client's
// schema since 2024 also has "position" and "botUuid" (empty: a new bot);
// older clients ignore them.
QByteArray botRequestBody(const PlannedBot &bot);

#endif
