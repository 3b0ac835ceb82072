#ifndef SIMULATEDBOTS_H
#define SIMULATEDBOTS_H

#include "tools/simulatedclient/httpmessage.h"

#include <QJsonArray>
#include <QJsonObject>

// The bots the simulated game client offers in custom lobbies: what GET
// /lol-lobby/v2/lobby/custom/bots-enabled and .../available-bots answer, and
// whether a bot may join with a difficulty. The list is the client's
// LolLobbyLobbyBotChampion array; names are in the client's language,
// Chinese here.
class SimulatedBots
{
public:
    enum class Offer {
        Default,  // today's live servers: some thirty champions, a few inactive, the reworked RS… difficulties
        Tencent,  // as Tencent's servers were reported to answer: EASY alone
        Disabled, // no bots: bots-enabled is false, the list empty, every add refused
    };

    SimulatedBots();

    // Also puts back that offer's own list.
    void setOffer(Offer offer);
    Offer offer() const { return currentOffer; }
    // Answers this list instead, as it stands, entries the client would
    // never send included.
    void setList(const QJsonArray &list) { bots = list; }
    QJsonArray list() const { return bots; }

    // A fault: after `count` bots have joined, every further add is refused
    // with the client's error document. -1: no limit.
    void setAddLimit(int count) { addLimit = count; }
    // Counts a bot that joined; false, counting nothing, once the limit is
    // reached.
    bool takeAdd();

    bool enabled() const { return currentOffer != Offer::Disabled; }
    HttpResponse enabledAnswer() const;
    HttpResponse listAnswer() const;

    // The entry listed for the champion; an empty object when none is.
    QJsonObject bot(int championId) const;

private:
    QJsonArray bots;
    Offer currentOffer = Offer::Default;
    int addLimit = -1;
    int added = 0;
};

#endif
