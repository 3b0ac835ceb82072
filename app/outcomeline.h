#ifndef OUTCOMELINE_H
#define OUTCOMELINE_H

#include <QString>

#include <optional>

struct ClientCredentials;
struct ClientReply;
class QueueCatalogue;
struct SummonerInfo;

// The one line that tells the user what came of a press, in the window's
// language, above the client's raw answer. Plain text: what the client says in it is never
// read as markup.
struct OutcomeLine
{
    enum class Tone {
        Neutral, // nothing yet, or waiting for the client
        Success,
        Failure,
    };
    Tone tone = Tone::Neutral;
    QString text;
};

// The longest text the line holds; the client's own message is cut to fit.
constexpr int outcomeLineLimit = 200;


// `refused`, and after it the member "message" of the client's error
// document when `body` is one.
QString withClientMessage(const QString &refused, const QByteArray &body);
// "客户端拒绝了请求（HTTP 403）：…", the client's message after the status.
QString clientRefusedText(int httpStatus, const QByteArray &body);

// Sent, and waiting for the client.
OutcomeLine readingSummonerLine();
OutcomeLine creatingLobbyLine();
// Nothing was sent: the box that said why, its first line.
OutcomeLine notSentLine(const QString &boxText);

// What the window is waiting for while it follows the client chosen.
OutcomeLine noClientLine();      // no client runs
OutcomeLine typedPathIdleLine(); // none runs at the path typed
OutcomeLine clientQuitLine();    // the client chosen quit
OutcomeLine clientStartingLine(); // it runs, its credentials are not in place yet
// Its lockfile is there but cannot be read: why, as the read found.
OutcomeLine lockfileUnreadableLine(const ClientCredentials &credentials);
OutcomeLine waitingForApiLine();  // its API refuses connections yet
OutcomeLine waitingForSignInLine(); // nobody has signed in yet
// Its window's command line is closed to this program: the box's text, whole.
OutcomeLine commandLineDeniedLine(const QString &boxText);

// What the client answered to a summoner read.
OutcomeLine summonerOutcome(const ClientReply &answer, int timeoutSeconds);
// The summoner the client names now, read or told of by the client.
OutcomeLine summonerReadLine(const SummonerInfo &info);
// What the client answered to a lobby creation. The lobby is named by what
// the client made; a refusal is explained by what the client's queue list
// says of the queue asked for, when the list was read, and otherwise by the
// client's own message. `askedQueue` is the queue the request's body named,
// if any; `catalogue` knows the names of queues.
OutcomeLine lobbyOutcome(const ClientReply &answer, std::optional<int> askedQueue, const QueueCatalogue &catalogue,
                         int timeoutSeconds);

#endif
