/*
 * Turns lines of text from a file descriptor into calls on the client, and emits one answer for
 * each line that is not blank. readFrom() sets up the notifier, readLines() gathers bytes until a
 * newline ends a line, and run() splits off the command word and checks the arguments before the
 * client is touched. What is left of an unfinished or overlong line is carried from one read to
 * the next in pending and skipping. run() needs no descriptor and can be called by itself.
 */
#include "tools/simulatedclient/clientcommands.h"

#include "tools/simulatedclient/simulatedclient.h"

#include <QSocketNotifier>

#include <unistd.h>

namespace {

const QString ok = QStringLiteral("ok ");
const QString error = QStringLiteral("error ");

// A Riot ID at the start of the text ("name#tag": the name may have
// blanks, the tag has none), and what follows it; false when there is
// none.
bool takeRiotId(const QString &text, QString *riotId, QString *rest)
{
    // "Ann Lee#EUW 200" has its hash at 7 and the tag ends at 11, which gives "Ann Lee#EUW" and
    // "200". A hash at 0 means there is no name.
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash <= 0)
        return false;
    int end = hash + 1;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    // The tag is empty, as in "Ann# 200". Up to here neither output has been written.
    if (end == hash + 1)
        return false;
    *riotId = text.left(end).trimmed();
    *rest = text.mid(end).trimmed();
    return !riotId->isEmpty();
}

} // namespace

// The client is held by reference, as a QObject cannot be copied, so it must outlive this object.
ClientCommands::ClientCommands(SimulatedClient &client, QObject *parent)
    : QObject(parent)
    , client(client)
{
}

QString ClientCommands::help()
{
    return QStringLiteral(
        "Commands on standard input, one a line, each answered with one line on standard output,\n"
        "\"ok …\" or \"error …\"; every change goes out on the event streams:\n"
        "  join NAME#TAG [100|200]   a person joins the lobby (in a custom lobby: that team, or the first with a seat)\n"
        "  leave NAME#TAG            that person leaves\n"
        "  leave-lobby               the lobby is left, as DELETE /lol-lobby/v2/lobby\n"
        "  phase TEXT                the game-flow phase moves to TEXT\n"
        "  sign-out                  the summoner signs out (leaving the lobby)\n"
        "  sign-in                   the summoner signs in again\n"
        "  switch NAME#TAG [ID]      another account signs in in its place (summoner id ID)\n"
        "  close-streams [CODE]      every open event stream is closed (code 1001 by default)\n"
        "  help                      this list");
}

QString ClientCommands::run(const QString &line)
{
    const QString trimmed = line.trimmed();
    // Only a space ends the command word: "join<tab>Ann#EUW" is taken whole as the command and is
    // unknown.
    const int space = trimmed.indexOf(QLatin1Char(' '));
    const QString command = space < 0 ? trimmed : trimmed.left(space);
    const QString arguments = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();

    if (command == QLatin1String("join"))
        return join(arguments);
    if (command == QLatin1String("leave"))
        return leave(arguments);
    if (command == QLatin1String("switch"))
        return switchSummoner(arguments);
    if (command == QLatin1String("close-streams"))
        return closeStreams(arguments);
    if (command == QLatin1String("phase")) {
        if (arguments.isEmpty())
            return error + QStringLiteral("phase: give the phase");
        // The phase is not checked against a list; the whole rest of the line is passed on, blanks
        // included. A false result is reported as the phase being set already.
        return client.setGameflowPhase(arguments) ? ok + QStringLiteral("phase ") + arguments
                                                  : error + QStringLiteral("phase: already ") + arguments;
    }
    // The commands without arguments are checked together, the name first: "signin now" is an
    // unknown command, while "sign-in now" is told that it takes nothing more.
    const QStringList bare{QStringLiteral("leave-lobby"), QStringLiteral("sign-out"), QStringLiteral("sign-in"),
                           QStringLiteral("help")};
    if (!bare.contains(command))
        return error + QStringLiteral("unknown command: ") + command;
    if (!arguments.isEmpty())
        return error + command + QStringLiteral(": takes nothing more");
    if (command == QLatin1String("leave-lobby"))
        return client.leaveLobby() ? ok + QStringLiteral("left the lobby") : error + QStringLiteral("leave-lobby: no lobby");
    if (command == QLatin1String("sign-out"))
        return client.signOut() ? ok + QStringLiteral("signed out") : error + QStringLiteral("sign-out: nobody signed in");
    if (command == QLatin1String("sign-in"))
        return client.signIn() ? ok + QStringLiteral("signed in ") + client.summoner().riotId()
                               : error + QStringLiteral("sign-in: already signed in");
    // Only "help" is left by now. It answers with the bare names and not with help(), whose text
    // has many lines, since a command is answered with a single line.
    return ok + QStringLiteral("commands: join, leave, leave-lobby, phase, sign-out, sign-in, switch, close-streams, help");
}

QString ClientCommands::join(const QString &arguments)
{
    QString riotId;
    QString team;
    if (!takeRiotId(arguments, &riotId, &team))
        return error + QStringLiteral("join: give NAME#TAG");
    if (!team.isEmpty() && team != QLatin1String("100") && team != QLatin1String("200"))
        return error + QStringLiteral("join: a team is 100 or 200");
    // With no team given, toInt() turns the empty text into 0, so letJoin() receives 0, 100 or 200
    // and nothing else.
    const QString puuid = client.letJoin(riotId, team.toInt());
    if (puuid.isNull())
        return error + QStringLiteral("join: %1 cannot join (no lobby, no seat, or there already)").arg(riotId);
    // Both values go into one arg() call, so a "%2" inside the Riot ID is not taken for the place
    // of the puuid.
    return ok + QStringLiteral("joined %1 puuid %2").arg(riotId, puuid);
}

QString ClientCommands::leave(const QString &arguments)
{
    QString riotId;
    QString rest;
    // Unlike join, nothing may follow the tag: "leave Ann#EUW 200" is refused.
    if (!takeRiotId(arguments, &riotId, &rest) || !rest.isEmpty())
        return error + QStringLiteral("leave: give NAME#TAG");
    return client.letLeave(riotId) ? ok + QStringLiteral("left ") + riotId
                                   : error + QStringLiteral("leave: %1 is not in the lobby").arg(riotId);
}

QString ClientCommands::switchSummoner(const QString &arguments)
{
    QString riotId;
    QString idText;
    if (!takeRiotId(arguments, &riotId, &idText))
        return error + QStringLiteral("switch: give NAME#TAG");
    // Starts as true because toLongLong() sets it only when an id was typed. Without one the id is
    // derived from the Riot ID.
    bool isNumber = true;
    const qint64 id = idText.isEmpty() ? SimulatedLobby::summonerIdOf(riotId) : idText.toLongLong(&isNumber);
    // Text that is no number or does not fit 64 bits clears isNumber; 0 and negative ids are
    // caught by the second test.
    if (!isNumber || id <= 0)
        return error + QStringLiteral("switch: a summoner id is a positive number");
    if (!client.switchSummoner(riotId, id))
        return error + QStringLiteral("switch: %1 is signed in already").arg(riotId);
    return ok + QStringLiteral("switched to %1 summoner id %2").arg(riotId).arg(id);
}

QString ClientCommands::closeStreams(const QString &arguments)
{
    bool isNumber = true;
    const uint code = arguments.isEmpty() ? 1001 : arguments.toUInt(&isNumber);
    // The codes an endpoint may send (RFC 6455, section 7.4), those a
    // client of the RFC's own list takes.
    const bool known = (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
    // Codes such as 1005 and 1006 fall in the gap between the ranges: they are reserved for
    // reporting a close and are never sent in a close frame.
    if (!isNumber || !known)
        return error + QStringLiteral("close-streams: not a close code: ") + arguments;
    // The cast loses nothing, as the ranges end at 4999. Without that check 66537 would wrap
    // around to 1001.
    return ok + QStringLiteral("closed %1 streams").arg(client.closeStreams(quint16(code)));
}

QString ClientCommands::tooLong()
{
    return error + QStringLiteral("line longer than %1 bytes").arg(maxLineBytes);
}

// Meant for one descriptor, as input and notifier hold a single one. Reading happens from the
// event loop, so nothing is read until that runs.
void ClientCommands::readFrom(int fd)
{
    input = fd;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ClientCommands::readLines);
}

void ClientCommands::readLines()
{
    char chunk[4096];
    // One read for each activation: it takes what has arrived, where a second read could block the
    // event loop on an empty descriptor.
    const ssize_t count = ::read(input, chunk, sizeof chunk);
    if (count <= 0) {
        // A descriptor at its end stays readable, so the notifier would fire without pause if left
        // on. Text still in pending without a newline is not run.
        notifier->setEnabled(false);
        return;
    }
    pending.append(chunk, int(count));
    int end;
    // A chunk may hold several lines, or only part of one; the part stays in pending for the next
    // read.
    while ((end = pending.indexOf('\n')) >= 0) {
        const QByteArray line = pending.left(end);
        pending.remove(0, end + 1);
        // This newline ends a line that was already answered as too long, so its tail is dropped
        // without a second answer and the next line is read as usual.
        if (skipping)
            skipping = false;
        else if (line.size() > maxLineBytes)
            emit answered(tooLong());
        else if (!line.trimmed().isEmpty())
            emit answered(run(QString::fromUtf8(line)));
    }
    // The rest of a line too long is let go as it comes.
    if (pending.size() > maxLineBytes) {
        // Emptying pending here bounds the memory that a line without an end can take. Were the
        // limit 1000 bytes, a line of 9000 with its newline, read as 4096, 4096 and 808, would be
        // answered at the first chunk, dropped in silence at the second, and ended by the newline
        // in the third.
        pending.clear();
        if (!skipping)
            emit answered(tooLong());
        skipping = true;
    }
}
