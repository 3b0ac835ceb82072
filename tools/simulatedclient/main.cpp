// The simulated game client as a program of its own: it runs as
// <dir>/LeagueClient.exe, so that process discovery finds it, keeps its
// lockfile in <dir> while it runs and removes it when it stops (also on
// SIGINT and SIGTERM). As the Chinese servers' client, it keeps no lockfile
// and runs <dir>/LeagueClientUx.exe with the credentials on its command line.

#include "tools/simulatedclient/clientcommands.h"
#include "tools/simulatedclient/clientlockfile.h"
#include "tools/simulatedclient/simulatedclient.h"
#include "tools/simulatedclient/unixsignalwatcher.h"
#include "tools/simulatedclient/uxcompanion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTextStream>
#include <QTimer>

#include <limits>

#include <unistd.h>

namespace {

const QString executableName = QStringLiteral("LeagueClient.exe");

struct Options
{
    QCommandLineOption dir{QStringLiteral("dir"), QStringLiteral("Folder to run in (as LeagueClient.exe) and to keep the lockfile in."), QStringLiteral("folder")};
    QCommandLineOption port{QStringLiteral("port"), QStringLiteral("Port to listen on; by default one the system picks."), QStringLiteral("port"), QStringLiteral("0")};
    QCommandLineOption record{QStringLiteral("record"), QStringLiteral("Append every request received to this file, one JSON line each (body in base64)."), QStringLiteral("file")};
    QCommandLineOption summoner{QStringLiteral("summoner"), QStringLiteral("Current-summoner reply: document, empty, array, invalid, noname, bad-utf8 (a byte 0xFF in gameName), nul (a NUL byte in gameName) or deep (arrays nested 100000 deep in one more member)."), QStringLiteral("reply"), QStringLiteral("document")};
    QCommandLineOption summonerId{QStringLiteral("summoner-id"), QStringLiteral("summonerId of the summoner document."), QStringLiteral("id")};
    QCommandLineOption displayName{QStringLiteral("display-name"), QStringLiteral("displayName of the summoner document (empty by default, as today's client sends it)."), QStringLiteral("name")};
    QCommandLineOption gameName{QStringLiteral("game-name"), QStringLiteral("gameName of the summoner document."), QStringLiteral("name")};
    QCommandLineOption delay{QStringLiteral("delay"), QStringLiteral("Hold every summoner, lobby and bot answer back this long."), QStringLiteral("ms")};
    QCommandLineOption cut{QStringLiteral("cut"), QStringLiteral("Close the connection halfway through every summoner, lobby and bot answer.")};
    QCommandLineOption drip{QStringLiteral("drip"), QStringLiteral("Write the body of every summoner, lobby and bot answer one byte at a time, this far apart."), QStringLiteral("ms")};
    QCommandLineOption size{QStringLiteral("size"), QStringLiteral("Grow every summoner, lobby and bot answer that is a JSON object to this many bytes (a suffix K or M counts KiB or MiB) with a member \"padding\" that no client reads."), QStringLiteral("bytes")};
    QCommandLineOption status{QStringLiteral("status"), QStringLiteral("Answer every summoner, lobby and bot request with the client's error document and this status, 500 say."), QStringLiteral("code")};
    QCommandLineOption textBody{QStringLiteral("text-body"), QStringLiteral("Replace the body of every summoner, lobby and bot answer with this text, which is no JSON (with --status: an error page)."), QStringLiteral("text")};
    QCommandLineOption rejectCredentials{QStringLiteral("reject-credentials"), QStringLiteral("Answer 401 with a Basic challenge to every request, also to the right password.")};
    QCommandLineOption queues{QStringLiteral("queues"), QStringLiteral("Answer the queue list (GET /lol-game-queues/v1/queues) with this file, as it stands; lobbies can then be made for the queues it offers. By default: a Chinese client's list of today."), QStringLiteral("file")};
    QCommandLineOption queuesReply{QStringLiteral("queues-reply"), QStringLiteral("Queue-list answer: list, missing (404, as a client without the endpoint) or garbage (the first half of the list)."), QStringLiteral("reply"), QStringLiteral("list")};
    QCommandLineOption queuesDelay{QStringLiteral("queues-delay"), QStringLiteral("Hold every queue-list answer back this long."), QStringLiteral("ms")};
    QCommandLineOption noLockfile{QStringLiteral("no-lockfile"), QStringLiteral("Keep no lockfile, as the Chinese servers' client: run <dir>/LeagueClientUx.exe with the port and password on its command line instead.")};
    QCommandLineOption uxOnly{QStringLiteral("ux-only"), QStringLiteral("As --no-lockfile, and serve from this program where it lies, not as <dir>/LeagueClient.exe: of the client only LeagueClientUx.exe runs.")};
    QCommandLineOption apiDelay{QStringLiteral("api-delay"), QStringLiteral("Put the lockfile (or the window) in place at once, but refuse connections for this many seconds, as the client's API comes up after its process."), QStringLiteral("seconds")};
    QCommandLineOption signInDelay{QStringLiteral("sign-in-delay"), QStringLiteral("Answer the summoner read with 404 \"You are not logged in.\" for this many seconds after the start, as before the user signs in."), QStringLiteral("seconds")};
    QCommandLineOption bots{QStringLiteral("bots"), QStringLiteral("Bots offered in custom lobbies (GET /lol-lobby/v2/lobby/custom/bots-enabled and .../available-bots, POST /lol-lobby/v1/lobby/custom/bots): default (today's live servers: RSINTRO, RSBEGINNER, RSINTERMEDIATE), tencent (EASY alone) or disabled (bots-enabled false, none listed, every add refused)."), QStringLiteral("offer"), QStringLiteral("default")};
    QCommandLineOption botsLimit{QStringLiteral("bots-limit"), QStringLiteral("Refuse every bot added after the first N with the client's error document (status 500)."), QStringLiteral("N")};
    QCommandLineOption noStream{QStringLiteral("no-stream"), QStringLiteral("Refuse the event stream: the WebSocket upgrade of GET / is answered 404 with the client's error document, as by a client without one, whose API has no endpoint at /.")};
    QCommandLineOption friendJoins{QStringLiteral("friend-joins"), QStringLiteral("A friend (好友小明#0451) joins each lobby made, this many seconds after it was made."), QStringLiteral("seconds")};
    QCommandLineOption friendLeaves{QStringLiteral("friend-leaves"), QStringLiteral("With --friend-joins: the friend leaves again this many seconds after joining."), QStringLiteral("seconds")};
    QCommandLineOption handshake{QStringLiteral("handshake"), QStringLiteral("TLS handshake: tls12 (the client's), tls13 (TLS 1.3 alone), garbage (the ClientHello answered in plain text) or silent (never an answer)."), QStringLiteral("kind"), QStringLiteral("tls12")};

    QList<QCommandLineOption> all() const
    {
        return {dir, port, record, summoner, summonerId, displayName, gameName, delay, cut, drip, size, status, textBody,
                queues, queuesReply, queuesDelay, bots, botsLimit, rejectCredentials, noLockfile, uxOnly, apiDelay,
                signInDelay, noStream, friendJoins, friendLeaves, handshake};
    }
};

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Process discovery looks for an executable file named LeagueClient.exe
// (/proc/<pid>/exe resolves links, hence a copy).
bool relaunchAs(const QString &target, char *argv[])
{
    const QString self = QCoreApplication::applicationFilePath();
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(self).canonicalFilePath())
        return true;
    QFile::remove(target);
    if (!QFile::copy(self, target)) {
        err() << "cannot copy the program to " << target << Qt::endl;
        return false;
    }
    const QByteArray path = QFile::encodeName(target);
    argv[0] = const_cast<char *>(path.constData());
    out().flush();
    ::execv(path.constData(), argv);
    err() << "cannot start " << target << Qt::endl;
    return false;
}

// A count of bytes, with an optional suffix K or M; -1 when it is none.
int byteCount(QString text)
{
    int unit = 1;
    if (text.endsWith(QLatin1Char('K'), Qt::CaseInsensitive))
        unit = 1 << 10;
    else if (text.endsWith(QLatin1Char('M'), Qt::CaseInsensitive))
        unit = 1 << 20;
    if (unit > 1)
        text.chop(1);
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok || count < 0 || count > std::numeric_limits<int>::max() / unit)
        return -1;
    return count * unit;
}

template<typename T>
bool choose(const QHash<QString, T> &choices, const QString &what, const QString &value, T *chosen)
{
    if (!choices.contains(value)) {
        err() << "unknown " << what << ": " << value << Qt::endl;
        return false;
    }
    *chosen = choices.value(value);
    return true;
}

bool configureSummoner(SimulatedSummoner *summoner, const QCommandLineParser &parser, const Options &options)
{
    static const QHash<QString, SimulatedSummoner::Reply> replies{
        {QStringLiteral("document"), SimulatedSummoner::Reply::Document},
        {QStringLiteral("empty"), SimulatedSummoner::Reply::EmptyBody},
        {QStringLiteral("array"), SimulatedSummoner::Reply::EmptyArray},
        {QStringLiteral("invalid"), SimulatedSummoner::Reply::InvalidJson},
        {QStringLiteral("noname"), SimulatedSummoner::Reply::NoName},
        {QStringLiteral("bad-utf8"), SimulatedSummoner::Reply::InvalidUtf8},
        {QStringLiteral("nul"), SimulatedSummoner::Reply::NulByte},
        {QStringLiteral("deep"), SimulatedSummoner::Reply::DeepNesting},
    };
    SimulatedSummoner::Reply reply;
    if (!choose(replies, QStringLiteral("summoner reply"), parser.value(options.summoner), &reply))
        return false;
    summoner->setReply(reply);
    if (parser.isSet(options.summonerId))
        summoner->setSummonerId(parser.value(options.summonerId).toLongLong());
    if (parser.isSet(options.displayName))
        summoner->setDisplayName(parser.value(options.displayName));
    if (parser.isSet(options.gameName))
        summoner->setGameName(parser.value(options.gameName));
    return true;
}

bool configureQueues(SimulatedClient *client, const QCommandLineParser &parser, const Options &options)
{
    static const QHash<QString, SimulatedQueues::Reply> replies{
        {QStringLiteral("list"), SimulatedQueues::Reply::List},
        {QStringLiteral("missing"), SimulatedQueues::Reply::Missing},
        {QStringLiteral("garbage"), SimulatedQueues::Reply::Garbage},
    };
    SimulatedQueues::Reply reply;
    if (!choose(replies, QStringLiteral("queue-list reply"), parser.value(options.queuesReply), &reply))
        return false;
    client->queues().setReply(reply);
    if (parser.isSet(options.queues)) {
        QFile file(parser.value(options.queues));
        if (!file.open(QIODevice::ReadOnly)) {
            err() << "cannot read " << file.fileName() << Qt::endl;
            return false;
        }
        client->queues().setList(file.readAll());
    }
    client->setReplyDelay(SimulatedClient::queuesPath, parser.value(options.queuesDelay).toInt());
    return true;
}

bool configureBots(SimulatedBots *bots, const QCommandLineParser &parser, const Options &options)
{
    static const QHash<QString, SimulatedBots::Offer> offers{
        {QStringLiteral("default"), SimulatedBots::Offer::Default},
        {QStringLiteral("tencent"), SimulatedBots::Offer::Tencent},
        {QStringLiteral("disabled"), SimulatedBots::Offer::Disabled},
    };
    SimulatedBots::Offer offer;
    if (!choose(offers, QStringLiteral("bot offer"), parser.value(options.bots), &offer))
        return false;
    bots->setOffer(offer);
    if (parser.isSet(options.botsLimit)) {
        bool ok = false;
        const int limit = parser.value(options.botsLimit).toInt(&ok);
        if (!ok || limit < 0) {
            err() << "not a number of bots: " << parser.value(options.botsLimit) << Qt::endl;
            return false;
        }
        bots->setAddLimit(limit);
    }
    return true;
}

bool configure(SimulatedClient *client, const QCommandLineParser &parser, const Options &options)
{
    static const QHash<QString, SimulatedClient::Handshake> handshakes{
        {QStringLiteral("tls12"), SimulatedClient::Handshake::Tls12},
        {QStringLiteral("tls13"), SimulatedClient::Handshake::Tls13Only},
        {QStringLiteral("garbage"), SimulatedClient::Handshake::Garbage},
        {QStringLiteral("silent"), SimulatedClient::Handshake::Silent},
    };
    SimulatedClient::Handshake handshake;
    if (!configureSummoner(&client->summoner(), parser, options) || !configureQueues(client, parser, options)
        || !configureBots(&client->bots(), parser, options)
        || !choose(handshakes, QStringLiteral("handshake"), parser.value(options.handshake), &handshake))
        return false;
    client->setHandshake(handshake);
    client->setRejectingCredentials(parser.isSet(options.rejectCredentials));

    const int size = parser.isSet(options.size) ? byteCount(parser.value(options.size)) : 0;
    if (size < 0) {
        err() << "not a size: " << parser.value(options.size) << Qt::endl;
        return false;
    }
    for (const QByteArray &path : {SimulatedClient::summonerPath, SimulatedClient::lobbyPath, SimulatedClient::botsEnabledPath,
                                   SimulatedClient::availableBotsPath, SimulatedClient::addBotPath}) {
        client->setReplyDelay(path, parser.value(options.delay).toInt());
        client->setCutReply(path, parser.isSet(options.cut));
        client->setReplyDrip(path, parser.value(options.drip).toInt());
        client->setReplySize(path, size);
        client->setReplyStatus(path, parser.value(options.status).toInt());
        if (parser.isSet(options.textBody))
            client->setReplyText(path, parser.value(options.textBody).toUtf8());
    }
    return true;
}

// A port on 127.0.0.1 where nothing listens now, for an API that comes up
// later; 0 when none could be found.
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// Seconds of an option, when it is set, as milliseconds in *ms (left as it
// is when not); false when it is no whole number of seconds from 0 to a day.
bool readDelay(const QCommandLineParser &parser, const QCommandLineOption &option, int *ms)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int seconds = parser.value(option).toInt(&ok);
    if (!ok || seconds < 0 || seconds > 86400)
        return false;
    *ms = seconds * 1000;
    return true;
}

bool openRecord(QFile *file, SimulatedClient *client)
{
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        err() << "cannot open " << file->fileName() << Qt::endl;
        return false;
    }
    const auto writeLine = [file](const QJsonObject &line) {
        file->write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        file->flush();
    };
    QObject::connect(client, &SimulatedClient::requestRecorded, file,
                     [writeLine](const RecordedRequest &entry) { writeLine(entry.toJson()); });
    QObject::connect(client, &SimulatedClient::streamMessageRecorded, file,
                     [writeLine](const RecordedMessage &entry) { writeLine(entry.toJson()); });
    return true;
}

QString clientDir(const QCommandLineParser &parser, const Options &options)
{
    if (parser.isSet(options.dir))
        return QDir(parser.value(options.dir)).absolutePath();
    const QFileInfo self(QCoreApplication::applicationFilePath());
    return self.fileName() == executableName ? self.absolutePath() : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    if (isUxCompanion(argv[0]))
        return runAsCompanion(argc, argv);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("simulated-client"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A stand-in for the game client's local HTTPS API, and its event stream on the same port:\n"
                       "wss://127.0.0.1:PORT/ with the same Basic authorization, WAMP 1.0 (subscribe [5, topic],\n"
                       "unsubscribe [6, topic]; events [8, topic, {data, eventType, uri}]) for the current summoner,\n"
                       "the lobby and the game-flow phase.\n\n")
        + ClientCommands::help());
    parser.addHelpOption();
    const Options options;
    parser.addOptions(options.all());
    parser.process(app);

    const QString dir = clientDir(parser, options);
    if (dir.isEmpty()) {
        err() << "give the client's folder with --dir" << Qt::endl;
        return 2;
    }
    const bool uxOnly = parser.isSet(options.uxOnly);
    const bool keepsLockfile = !uxOnly && !parser.isSet(options.noLockfile);
    const QString clientExe = dir + QLatin1Char('/') + executableName;
    if (!QDir().mkpath(dir) || (!uxOnly && !relaunchAs(clientExe, argv)))
        return 1;
    // The client's program is in its folder all the same, as it is installed.
    if (uxOnly && !QFileInfo::exists(clientExe))
        QFile::copy(QCoreApplication::applicationFilePath(), clientExe);

    // Installed before the lockfile exists, so that no stop leaves it behind.
    UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &UnixSignalWatcher::received, &app, &QCoreApplication::quit);

    SimulatedClient client;
    QFile record(parser.value(options.record));
    if (!configure(&client, parser, options) || (parser.isSet(options.record) && !openRecord(&record, &client)))
        return 2;
    int apiDelayMs = 0;
    int signInDelayMs = 0;
    int friendJoinMs = -1; // no visits
    int friendLeaveMs = -1; // stays
    if (!readDelay(parser, options.apiDelay, &apiDelayMs) || !readDelay(parser, options.signInDelay, &signInDelayMs)
        || !readDelay(parser, options.friendJoins, &friendJoinMs) || !readDelay(parser, options.friendLeaves, &friendLeaveMs)) {
        err() << "a delay is a whole number of seconds" << Qt::endl;
        return 2;
    }
    if (parser.isSet(options.friendLeaves) && !parser.isSet(options.friendJoins)) {
        err() << "--friend-leaves goes with --friend-joins" << Qt::endl;
        return 2;
    }
    client.setStreamRefused(parser.isSet(options.noStream));
    client.setFriendVisits(friendJoinMs, friendLeaveMs);
    QObject::connect(&client, &SimulatedClient::friendCame, &client,
                     [](const QString &riotId) { out() << "joined the lobby: " << riotId << Qt::endl; });
    QObject::connect(&client, &SimulatedClient::friendWent, &client,
                     [](const QString &riotId) { out() << "left the lobby: " << riotId << Qt::endl; });
    if (signInDelayMs > 0) {
        client.summoner().setSignedIn(false);
        QTimer::singleShot(signInDelayMs, &client, [&client] {
            client.signIn();
            out() << "signed in" << Qt::endl;
        });
    }
    ClientCommands commands(client);
    QObject::connect(&commands, &ClientCommands::answered, &commands,
                     [](const QString &answer) { out() << answer << Qt::endl; });
    commands.readFrom(STDIN_FILENO);
    // An API that comes up later is given its port now: the lockfile and
    // the window's command line name it from the start.
    quint16 port = quint16(parser.value(options.port).toUInt());
    if (apiDelayMs > 0 && port == 0)
        port = freePort();
    if (!client.prepare() || (apiDelayMs == 0 && !client.listen(port))) {
        err() << "cannot listen: " << client.errorString() << Qt::endl;
        return 1;
    }
    if (apiDelayMs > 0) {
        QTimer::singleShot(apiDelayMs, &client, [&client, port] {
            if (!client.listen(port)) {
                err() << "cannot listen: " << client.errorString() << Qt::endl;
                QCoreApplication::exit(1);
                return;
            }
            out() << "listening" << Qt::endl;
        });
    } else {
        port = client.port();
    }
    const QString url = QStringLiteral("https://127.0.0.1:%1").arg(port);
    out() << "simulated game client: " << url << " (user riot)\n";
    ClientLockFile lockFile(dir);
    UxCompanion companion;
    if (keepsLockfile) {
        if (!lockFile.write(QCoreApplication::applicationPid(), port, client.password())) {
            err() << "cannot write " << lockFile.path() << Qt::endl;
            return 1;
        }
        out() << "lockfile: " << lockFile.path() << '\n'
              << "try: curl -k -u \"riot:$(cut -d: -f4 '" << lockFile.path() << "')\" " << url
              << QString::fromLatin1(SimulatedClient::summonerPath) << '\n';
    } else {
        if (!companion.start(dir, port, client.password())) {
            err() << companion.errorString() << Qt::endl;
            return 1;
        }
        const QString cmdline = QStringLiteral("/proc/%1/cmdline").arg(companion.pid());
        out() << "no lockfile; " << UxCompanion::executableName << ": " << companion.path() << " (pid "
              << companion.pid() << ")\n"
              << "try: curl -k -u \"riot:$(tr '\\0' '\\n' <" << cmdline
              << " | sed -n 's/^--remoting-auth-token=//p')\" " << url
              << QString::fromLatin1(SimulatedClient::summonerPath) << '\n';
    }
    if (parser.isSet(options.noStream))
        out() << "no event stream: an upgrade is answered 404\n";
    else
        out() << "event stream: wss://127.0.0.1:" << port << "/ (WAMP 1.0, the same authorization)\n";
    out() << "commands on standard input: see --help\n";
    out() << "ready" << Qt::endl;
    return app.exec();
}
