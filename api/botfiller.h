#ifndef BOTFILLER_H
#define BOTFILLER_H

#include "api/botfill.h"
#include "api/clientreply.h"
#include "api/lobbymanager.h"

#include <QNetworkReply>
#include <QObject>

// What came of one fill.
struct BotFillResult
{
    enum class Outcome {
        Filled,        // every bot planned joined; seatsLeft tells of seats there were no bots for
        NoLobby,
        NotCustom,
        NotAllowed,    // the client does not allow bots in the lobby
        LobbyFull,
        NoneAvailable, // no active bot offers the difficulty, or all of them are seated
        Refused,       // the client refused a request: its status and error document are in `reply`
        NoAnswer,      // a request brought no whole answer: `reply.error` says why
        Unreadable,    // an answer with a success status that is not what was asked for
        Interrupted,   // the lobby was left, or another made, while bots were joining
    };
    // The request that the last answer answers.
    enum class Step { Lobby, BotsEnabled, AvailableBots, AddBot };

    RequestTag tag;
    Outcome outcome = Outcome::Filled;
    Step step = Step::Lobby;
    QString difficulty;
    // The difficulties on offer, when the fill read them; empty otherwise.
    QList<BotDifficulty> offered;
    QList<PlannedBot> added; // the bots that joined, in order
    int userTeam = 100;      // the team the user sits on, 100 when the lobby does not say
    int seatsLeft = 0;
    // The client's last answer: after bots joined, the lobby read once more,
    // so that it shows them (or, should that read fail, the last add's).
    ClientReply reply;

    int addedTo(int teamId) const;
    // What a refusal of the plan, or of the lobby alone, comes to.
    static Outcome outcomeOf(BotPlan::Refusal refusal);
};

// Fills the empty seats of the client's custom lobby with bots: it reads the
// lobby, asks whether bots are allowed and which are available, then adds
// the bots planned one at a time and stops at the first refusal. Requests
// go through `manager` with the credentials it holds when each is sent.
class BotFiller : public QObject
{
    Q_OBJECT

public:
    explicit BotFiller(LobbyManager *manager, QObject *parent = nullptr);

    // The answer comes back through filled(), with `tag`. One fill at a
    // time: the adds already sent cannot be recalled, so a fill started
    // while one is under way would plan around bots on their way in. Such
    // a call is refused: it returns false, and nothing is sent. Without a
    // difficulty, the easiest on offer is taken.
    bool fill(const QString &difficulty, RequestTag tag);
    // Only the bots on offer: their difficulties, for the choice, and
    // their champions' names. A read replaces one still in progress.
    void readBots(RequestTag tag);
    // The fill in progress sends nothing more and reports nothing: for when
    // the client it talks to is no longer the one chosen.
    void stop();
    // The fill in progress sends nothing more and reports what joined so
    // far as Interrupted: its lobby is gone, or another replaced it.
    void interrupt();
    bool isFilling() const { return filling; }

signals:
    void filled(const BotFillResult &result);
    // A fill began or ended, whichever way.
    void fillingChanged(bool filling);
    void botsRead(RequestTag tag, const QList<AvailableBot> &bots);
    void botsFailed(RequestTag tag, const ClientReply &reply);

private:
    using Step = BotFillResult::Step;
    using Outcome = BotFillResult::Outcome;

    void send(QNetworkReply *reply, Step step);
    void onAnswer(Step step, const ClientReply &answer);
    void onLobby(const ClientReply &answer);
    void onBotsEnabled(const ClientReply &answer);
    void onAvailableBots(const ClientReply &answer);
    void onBotAdded();
    void addNext();
    void readLobbyAgain();
    void finish(Outcome outcome);
    void onBots(RequestTag tag, const ClientReply &answer);

    LobbyManager *manager;
    bool filling = false;
    int fillRun = 0;       // replies of an earlier run are left aside
    int difficultyRun = 0;
    BotFillResult current;
    BotLobby lobby;
    QList<PlannedBot> pending;
};

#endif
