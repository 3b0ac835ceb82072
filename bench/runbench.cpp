// Runs every benchmark of the program beside the tool a user would reach for
// and prints, per figure, "name: ours X, peer Y, ratio Z" (medians; both
// sides measured in this run, taking turns), then the growth lines, the
// queue list's figure, a lobby event's way to the window's lobby panel and
// the cost of following the client: one look for clients, and the
// program's CPU time while it idles with the client's event stream open.
//
//   vantorel-bench <work folder> [following|event-to-panel]
//
// The work folder holds the simulated clients' folders, curl's list of URLs,
// the growth bench's lockfiles and the record of the requests that reached
// the client followed; the caller removes it. The start-up is
// measured a second time on the X display named by DISPLAY, when there is
// one (./run-bench.sh starts an Xvfb for it).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "childprocess.h"
#include "clientfiles.h"
#include "idleprocesses.h"
#include "measure.h"

namespace {

const int requestCount = 500;
const int requestRuns = 5;
const int startupRuns = 11;
const int displayStartupRuns = 21;
const int discoveryCalls = 21;
const int discoveryRuns = 11;
const int idleProcessCount = 2000;
const int idleLifetimeS = 120;
const int growthRuns = 3;
const int queueListSize = 400;
const int queueRuns = 11;
const int lookTurns = 50;
// The machine of the look figure: its process table topped up to this.
const int followingProcesses = 500;
// Long enough for the look and the four idle runs.
const int followingLifetimeS = 420;
// Longer than the /proc source reads the names of new processes again.
const int crowdSettlingS = 6;
const int idleSeconds = 60;
const double idleGoalPercent = 0.1;
const double frameMs = 16;
const int lobbyEvents = 300;
// The window shows what changes in the client within half a second.
const double lobbyGoalMs = 500;
const QByteArray offscreen = "QT_QPA_PLATFORM=offscreen";
const QByteArray xcb = "QT_QPA_PLATFORM=xcb";
// The leanest window Qt's xcb platform shows: without its OpenGL
// integration, which maps Mesa and LLVM into every process at start.
const QByteArray noOpenGl = "QT_XCB_GL_INTEGRATION=none";
// Qt logs to the journal when no terminal is attached: the same stream
// (stderr, discarded) in a terminal and in CI.
const QByteArray logToStderr = "QT_FORCE_STDERR_LOGGING=1";

volatile pid_t clientPid = 0;

void onSignal(int signalNumber)
{
    if (const pid_t group = IdleProcesses::group())
        kill(-group, SIGKILL);
    if (const pid_t child = currentChild())
        kill(child, SIGTERM);
    if (clientPid)
        kill(clientPid, SIGTERM);
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(what));
    std::fflush(stdout);
    if (const pid_t group = IdleProcesses::group())
        kill(-group, SIGKILL);
    if (clientPid)
        kill(clientPid, SIGTERM);
    std::exit(1);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median of one member over a figure's runs.
template<typename Run>
double median(const std::vector<Run> &runs, double Run::*member)
{
    std::vector<double> values;
    for (const Run &run : runs)
        values.push_back(run.*member);
    return median(values);
}

double ms(std::int64_t ns)
{
    return double(ns) / 1e6;
}

// The words after "key " on the first line that starts with it.
QList<QByteArray> field(const QByteArray &output, const QByteArray &key)
{
    for (const QByteArray &line : output.split('\n')) {
        QList<QByteArray> words = line.split(' ');
        if (words.size() > 1 && words.first() == key) {
            words.removeFirst();
            return words;
        }
    }
    return {};
}

double number(const QByteArray &output, const QByteArray &key, int index = 0)
{
    const QList<QByteArray> words = field(output, key);
    if (index >= words.size())
        fail(QStringLiteral("no \"%1\" in: %2").arg(QString::fromLatin1(key), QString::fromUtf8(output)));
    return words.at(index).toDouble();
}

void printFigure(const char *name, double ours, double peer, const char *unit)
{
    std::printf("%s: ours %.2f %s, peer %.2f %s, ratio %.2f\n", name, ours, unit, peer, unit,
                peer > 0 ? ours / peer : 0.0);
    std::fflush(stdout);
}

void note(const char *text)
{
    std::printf("    %s\n", text);
}

// ---- the simulated game client, shared by the request and start-up figures

struct Client
{
    QString dir;
    QString port;
    QString password;
};

Client startClient(const QString &dir, const QList<QByteArray> &options = {})
{
    Client client{dir, {}, {}};
    const pid_t pid = startChild(QList<QByteArray>{SIMULATED_CLIENT, "--dir", QFile::encodeName(client.dir)} + options);
    if (pid == 0)
        fail(QStringLiteral("cannot start the simulated client"));
    clientPid = pid;
    if (!readClientLockfile(client.dir, &client.port, &client.password))
        fail(QStringLiteral("the simulated client wrote no whole lockfile"));
    return client;
}

void stopClient()
{
    if (!clientPid)
        return;
    kill(clientPid, SIGTERM);
    waitpid(clientPid, nullptr, 0);
    clientPid = 0;
}

// ---- 1. requests

// One curl invocation for all the URLs, so that it keeps its connection;
// the password goes into a file of the work folder, not on a command line.
QString writeCurlConfig(const QString &work, const Client &client)
{
    const QString path = work + QStringLiteral("/curl-urls.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(path));
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QByteArray credentials = "riot:" + client.password.toUtf8();
    credentials.replace('\\', "\\\\").replace('"', "\\\"");
    QByteArray config = "silent\ninsecure\nuser = \"" + credentials + "\"\n"
                        "write-out = \"%{http_code} %{time_total}\\n\"\n";
    const QByteArray url = "url = \"https://127.0.0.1:" + client.port.toUtf8()
        + "/lol-summoner/v1/current-summoner\"\noutput = \"/dev/null\"\n";
    for (int i = 0; i < requestCount; ++i)
        config += url;
    file.write(config);
    return path;
}

struct RequestRun
{
    double firstMs;
    double totalMs;
    double wallMs;
};

RequestRun runOurRequests(const Client &client, const QByteArray &option = {})
{
    QList<QByteArray> argv{BENCH_REQUESTS, QFile::encodeName(client.dir), QByteArray::number(requestCount)};
    if (!option.isEmpty())
        argv.append(option);
    const ChildRun run = runChild(argv);
    if (run.exitCode != 0 || number(run.output, "unread") != 0)
        fail(QStringLiteral("bench-requests failed: %1").arg(QString::fromUtf8(run.output)));
    return {number(run.output, "first") / 1e6, number(run.output, "total") / 1e6, ms(run.wallNs)};
}

RequestRun runCurl(const QString &config)
{
    const ChildRun run = runChild({"curl", "-K", QFile::encodeName(config)});
    const QList<QByteArray> lines = run.output.trimmed().split('\n');
    if (run.exitCode != 0 || lines.size() != requestCount)
        fail(QStringLiteral("curl failed (exit %1)").arg(run.exitCode));
    RequestRun result{0, 0, ms(run.wallNs)};
    for (const QByteArray &line : lines) {
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) != "200")
            fail(QStringLiteral("curl got status %1").arg(QString::fromUtf8(words.value(0))));
        const double seconds = words.value(1).toDouble();
        if (result.totalMs == 0)
            result.firstMs = seconds * 1000;
        result.totalMs += seconds * 1000;
    }
    return result;
}

void benchRequests(const QString &work, const Client &client)
{
    const QString config = writeCurlConfig(work, client);
    runOurRequests(client); // warm-up: page cache, the server's first answers
    runCurl(config);
    std::vector<RequestRun> ours, peer, bare;
    for (int i = 0; i < requestRuns; ++i) {
        ours.push_back(runOurRequests(client));
        peer.push_back(runCurl(config));
        bare.push_back(runOurRequests(client, "--bare-qnam"));
    }
    const double oursTotal = median(ours, &RequestRun::totalMs);
    printFigure("requests-500", oursTotal, median(peer, &RequestRun::totalMs), "ms");
    note("ours: LobbyManager in a process of its own, first send to last result;");
    note("peer: curl -k -u riot:<password> -s -o /dev/null, 500 URLs in one invocation,");
    note("      sum of its per-transfer time_total. Both keep one connection.");
    std::printf("    whole processes, start to exit: ours %.2f ms, curl %.2f ms\n",
                median(ours, &RequestRun::wallMs), median(peer, &RequestRun::wallMs));
    printFigure("requests-first", median(ours, &RequestRun::firstMs), median(peer, &RequestRun::firstMs), "ms");
    note("the first request of a fresh process: TCP, TLS handshake and, for ours, the 401");
    note("challenge; curl sends the credentials with its first request.");
    printFigure("requests-500-vs-bare-qnam", oursTotal, median(bare, &RequestRun::totalMs), "ms");
    note("the same 500 through a plain QNetworkAccessManager with the same TLS settings: what");
    note("Qt's HTTP machinery (a thread of its own, each request and reply handed across) costs.");
}

// ---- 2 and 3. start-up and memory

struct StartupRun
{
    double startupMs;
    double shownHwmMb;
    double readHwmMb;
    double anonMb; // at the first frame: the process's own memory
    double fileMb; // and the pages of libraries and fonts it maps
    QList<QByteArray> size; // the main window's width and height
    QByteArray openGl;      // the OpenGL libraries it had mapped, or "none"
};

StartupRun runStartup(const QList<QByteArray> &argv, QList<QByteArray> env, bool readSummoner)
{
    env.append(logToStderr);
    if (readSummoner)
        env.append("VANTOREL_BENCH_READ=1");
    const ChildRun run = runChild(argv, env);
    if (run.exitCode != 0 || !field(run.output, "error").isEmpty())
        fail(QStringLiteral("%1 failed: %2").arg(QString::fromUtf8(argv.first()), QString::fromUtf8(run.output)));
    const double shownNs = number(run.output, "shown");
    return {(shownNs - double(run.spawnedAtNs)) / 1e6, number(run.output, "shown", 1) / 1024,
            readSummoner ? number(run.output, "read", 1) / 1024 : 0,
            number(run.output, "shown", 3) / 1024, number(run.output, "shown", 4) / 1024,
            field(run.output, "size"), field(run.output, "opengl").join(' ')};
}

struct StartupSides
{
    std::vector<StartupRun> ours;
    std::vector<StartupRun> peer;
};

// The program and the bare window, taking turns, each with its platform's
// environment; the bare window is given the size the program's window had
// in the warm-up run, and every run checks that the two still match.
StartupSides compareStartup(const QList<QByteArray> &oursEnv, const QList<QByteArray> &peerEnv,
                            int runs, bool readSummoner)
{
    // Warm-up: font cache, page cache.
    const StartupRun first = runStartup({BENCH_PROGRAM}, oursEnv, readSummoner);
    if (first.size.size() != 2)
        fail(QStringLiteral("the program did not report its window's size"));
    const QList<QByteArray> bareWindow{BARE_WINDOW, first.size.at(0), first.size.at(1)};
    runStartup(bareWindow, peerEnv, false);
    StartupSides sides;
    for (int i = 0; i < runs; ++i) {
        sides.ours.push_back(runStartup({BENCH_PROGRAM}, oursEnv, readSummoner));
        sides.peer.push_back(runStartup(bareWindow, peerEnv, false));
        if (sides.ours.back().size != first.size || sides.peer.back().size != first.size)
            fail(QStringLiteral("the windows' sizes differ: ours %1, peer %2, first %3")
                     .arg(QString::fromUtf8(sides.ours.back().size.join('x')),
                          QString::fromUtf8(sides.peer.back().size.join('x')),
                          QString::fromUtf8(first.size.join('x'))));
    }
    return sides;
}

void printResidentSplit(const StartupSides &sides)
{
    std::printf("    resident at the first frame: anonymous ours %.1f MB, peer %.1f MB; file-backed\n"
                "    (libraries, fonts; shared with other processes) ours %.1f MB, peer %.1f MB.\n",
                median(sides.ours, &StartupRun::anonMb), median(sides.peer, &StartupRun::anonMb),
                median(sides.ours, &StartupRun::fileMb), median(sides.peer, &StartupRun::fileMb));
}

void benchStartup()
{
    const StartupSides sides = compareStartup({offscreen}, {offscreen}, startupRuns, true);
    printFigure("startup", median(sides.ours, &StartupRun::startupMs),
                median(sides.peer, &StartupRun::startupMs), "ms");
    note("spawn (the runner's clock just before it) to the main window's first frame;");
    std::printf("    ours answers the about box at once; peer: empty QMainWindow, same style sheet and size\n"
                "    (%s x %s).\n", sides.ours.front().size.at(0).constData(), sides.ours.front().size.at(1).constData());
    const double peerHwm = median(sides.peer, &StartupRun::shownHwmMb);
    printFigure("memory-after-start", median(sides.ours, &StartupRun::shownHwmMb), peerHwm, "MB");
    printFigure("memory-after-read", median(sides.ours, &StartupRun::readHwmMb), peerHwm, "MB");
    note("peak resident memory (VmHWM); after-read: the summoner read through the window's button");
    note("against the simulated client; the peer's figure is the bare window's after start.");
    printResidentSplit(sides);
}

// Where users run it: a real display, through Qt's xcb platform.
void benchStartupOnDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        std::printf("startup-xcb, memory-after-start-xcb: skipped, no DISPLAY (./run-bench.sh starts an Xvfb)\n");
        return;
    }
    const StartupSides sides = compareStartup({xcb}, {xcb, noOpenGl}, displayStartupRuns, false);
    printFigure("startup-xcb", median(sides.ours, &StartupRun::startupMs),
                median(sides.peer, &StartupRun::startupMs), "ms");
    std::printf("    the same on the X display %s (./run-bench.sh: an Xvfb of its own, 1920x1080, 24 bit,\n"
                "    96 dpi) through Qt's xcb platform. Ours as a user starts it; peer: the bare window\n"
                "    (%s x %s) with Qt's OpenGL integration off (QT_XCB_GL_INTEGRATION=none).\n",
                display.constData(), sides.ours.front().size.at(0).constData(),
                sides.ours.front().size.at(1).constData());
    printFigure("memory-after-start-xcb", median(sides.ours, &StartupRun::shownHwmMb),
                median(sides.peer, &StartupRun::shownHwmMb), "MB");
    note("peak resident memory (VmHWM) at that first frame.");
    printResidentSplit(sides);
    std::printf("    OpenGL libraries mapped at the first frame: ours %s, peer %s.\n",
                sides.ours.front().openGl.constData(), sides.peer.front().openGl.constData());
}

int countProcesses()
{
    return int(QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs).size());
}

// ---- 4. discovery

// Whether the paths a discovery printed ("path <path>" lines) hold the
// client's; other programs on this machine may run clients of their own.
bool foundClient(const QByteArray &output, const Client &client)
{
    const QByteArray path = QFile::encodeName(QFileInfo(client.dir).canonicalFilePath()) + "/LeagueClient.exe";
    return output.split('\n').contains("path " + path);
}

void benchDiscovery(const Client &client)
{
    // The idle crowd is killed by the destructor however this returns, and
    // by onSignal() on Ctrl-C.
    IdleProcesses crowd;
    if (!crowd.start(idleProcessCount, idleLifetimeS))
        fail(QStringLiteral("cannot start %1 idle processes").arg(idleProcessCount));
    const int processes = countProcesses();

    const ChildRun inProcess = runChild({BENCH_DISCOVERY, QByteArray::number(discoveryCalls)});
    if (inProcess.exitCode != 0 || !foundClient(inProcess.output, client))
        fail(QStringLiteral("bench-discovery did not find the simulated client"));
    const int clients = int(number(inProcess.output, "found"));
    std::vector<double> walks;
    for (const QByteArray &line : inProcess.output.split('\n')) {
        if (line.startsWith("walk "))
            walks.push_back(line.mid(5).toDouble() / 1e6);
    }
    walks.erase(walks.begin()); // the first walk warms the dentry cache

    std::vector<double> oursWhole, pgrepWhole, pgrepExec, pidofWhole;
    for (int i = 0; i < discoveryRuns; ++i) {
        const ChildRun ours = runChild({BENCH_DISCOVERY, "1"});
        const ChildRun pgrep = runChild({"pgrep", "-x", "LeagueClient.ex"});
        const ChildRun version = runChild({"pgrep", "-V"});
        const ChildRun pidof = runChild({"pidof", "LeagueClient.exe"});
        if (ours.exitCode != 0 || pgrep.exitCode != 0 || version.exitCode != 0 || pidof.exitCode != 0)
            fail(QStringLiteral("a discovery command failed"));
        if (!pgrep.output.split('\n').contains(QByteArray::number(clientPid)))
            fail(QStringLiteral("pgrep did not find the simulated client"));
        oursWhole.push_back(ms(ours.wallNs));
        pgrepWhole.push_back(ms(pgrep.wallNs));
        pgrepExec.push_back(ms(version.wallNs));
        pidofWhole.push_back(ms(pidof.wallNs));
    }
    crowd.stop();

    const double pgrepWalk = median(pgrepWhole) - median(pgrepExec);
    printFigure("discovery", median(walks), pgrepWalk, "ms");
    std::printf("    %d processes in /proc (%d of them idle, started for this figure), %d client%s running\n"
                "    (the simulated client, and those other programs on this machine run).\n",
                processes, idleProcessCount, clients, clients == 1 ? "" : "s");
    note("ours: findClientPaths() in-process, its calls within a program's first seconds, when every");
    note("      process is new to it: a walk of /proc and one readlink of /proc/N/exe each (no command");
    note("      line read). Later looks walk only when a process started or ended: see look-500;");
    note("peer: pgrep -x LeagueClient.ex, matching the kernel's 15-character name, its whole run");
    std::printf("      minus that of pgrep -V (%.2f ms, its exec cost). Whatever its arguments, pgrep\n"
                "      reads five files a process (stat, status, cmdline, cgroup, ctty).\n",
                median(pgrepExec));
    printFigure("discovery-whole-commands", median(oursWhole), median(pgrepWhole), "ms");
    note("spawn to exit: a program that calls findClientPaths once, beside pgrep -x LeagueClient.ex.");
    printFigure("discovery-vs-pidof", median(oursWhole), median(pidofWhole), "ms");
    note("the same program beside pidof LeagueClient.exe, a leaner peer (stat and the exe link).");
}

// ---- 5. growth

struct Growth
{
    const char *what;
    const char *shape;
    std::vector<std::pair<int, const char *>> sizes;
};

void benchGrowth(const QString &work)
{
    const QList<Growth> cases{
        {"lockfile", "padded", {{100, "100 B"}, {1 << 20, "1 MB"}, {64 << 20, "64 MB"}}},
        {"lockfile", "colons", {{100, "100 B"}, {1 << 20, "1 MB"}, {64 << 20, "64 MB"}}},
        {"summoner", "members", {{1 << 10, "1 KB"}, {1 << 20, "1 MB"}, {64 << 20, "64 MB"}}},
        {"summoner", "string", {{1 << 10, "1 KB"}, {1 << 20, "1 MB"}, {64 << 20, "64 MB"}}},
    };
    const QByteArray dir = QFile::encodeName(work);
    for (const Growth &growth : cases) {
        std::vector<double> perByte;
        for (const auto &[bytes, label] : growth.sizes) {
            std::vector<double> times, peaks;
            for (int i = 0; i < growthRuns; ++i) {
                const ChildRun run = runChild({BENCH_GROWTH, growth.what, growth.shape,
                                               QByteArray::number(bytes), dir},
                                              {offscreen, logToStderr});
                if (run.exitCode != 0 || number(run.output, "ok") != 1)
                    fail(QStringLiteral("bench-growth %1 %2 %3 failed").arg(growth.what, growth.shape).arg(bytes));
                times.push_back(number(run.output, "time") / 1e6);
                peaks.push_back((number(run.output, "peak") - number(run.output, "base")) / 1024);
            }
            perByte.push_back(median(times) * 1e6 / bytes);
            std::printf("growth %s %s %s: time %.3f ms (%.1f ns/B), peak +%.1f MB",
                        growth.what, growth.shape, label, median(times), perByte.back(), median(peaks));
            // Below a megabyte the peak is the call's fixed cost, not the input's.
            if (bytes >= 1 << 20)
                std::printf(" (%.1f x input)", median(peaks) * 1048576 / bytes);
            std::printf("\n");
            std::fflush(stdout);
        }
        // Time ~ size^k between 1 MB and 64 MB: k = 1 is linear. Other
        // helpers share the machine's cores, so k wobbles by a few tenths.
        const double exponent = 1 + std::log(perByte.back() / perByte[1]) / std::log(64.0);
        std::printf("    1 MB to 64 MB: time grows as size^%.2f (%s)\n", exponent,
                    exponent < 1.2 ? "linear" : "faster than linear");
    }
    note("peak: highest resident memory during the one call over the process just before it.");
}

// ---- 6. the queue list

struct QueueRun
{
    double ms;
    int rows;
    int bytes;
};

QueueRun runQueues(const QList<QByteArray> &argv)
{
    const ChildRun run = runChild(argv, {offscreen, logToStderr});
    if (run.exitCode != 0)
        fail(QStringLiteral("bench-queues failed: %1").arg(QString::fromUtf8(run.output)));
    return {number(run.output, "time") / 1e6, int(number(run.output, "rows")), int(number(run.output, "bytes"))};
}

void benchQueues()
{
    const QByteArray size = QByteArray::number(queueListSize);
    const QueueRun first = runQueues({BENCH_QUEUES, "ours", size}); // warm-up; gives the rows the peer adds
    const QByteArray rows = QByteArray::number(first.rows);
    runQueues({BENCH_QUEUES, "peer", size, rows});
    std::vector<double> ours, peer;
    for (int i = 0; i < queueRuns; ++i) {
        ours.push_back(runQueues({BENCH_QUEUES, "ours", size}).ms);
        peer.push_back(runQueues({BENCH_QUEUES, "peer", size, rows}).ms);
    }
    printFigure("queues-400", median(ours), median(peer), "ms");
    std::printf("    a list of %d queues in today's client's shape (%d KB), %d of them shown as rows\n"
                "    of the third group (the most the panel shows), in the window's form, shown and\n"
                "    painted once before; medians of %d runs, each in a process of its own.\n",
                queueListSize, first.bytes / 1024, first.rows, queueRuns);
    note("ours: decodeQueues, then the queue panel marks its 32 fixed rows and adds the third group");
    note("with its names cut to the column; laid out and painted.");
    note("peer: QJsonDocument::fromJson of the same list, then as many rows of two plain QLabels");
    note("added to a grid of 34 plain rows; laid out and painted.");
}

// ---- 7. following the client

// What the simulated client's record holds from byte `from` to byte `to`
// (its end when -1): the HTTP requests, those past its credentials check by
// what they asked, and the event stream's upgrades and messages.
struct Recorded
{
    int requests = 0; // HTTP requests, checked or not, upgrades among them
    int summonerReads = 0;
    int queueReads = 0;
    int lobbyReads = 0;
    int phaseReads = 0;
    int streamsOpened = 0; // upgrades answered 101
    int subscriptions = 0;
    int streamMessages = 0; // anything the program sent over a stream, a close frame among them
};

Recorded recorded(const QString &path, qint64 from, qint64 to = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        fail(QStringLiteral("cannot read the client's record %1").arg(path));
    Recorded recorded;
    const QByteArray lines = to < 0 ? file.readAll() : file.read(to - from);
    for (const QByteArray &line : lines.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (!isRequest(entry)) {
            ++recorded.streamMessages;
            if (entry.value(QStringLiteral("wamp")).toString() == QStringLiteral("subscribe"))
                ++recorded.subscriptions;
            continue;
        }
        ++recorded.requests;
        if (entry.value(QStringLiteral("upgrade")).toBool() && entry.value(QStringLiteral("status")).toInt() == 101)
            ++recorded.streamsOpened;
        if (entry.value(QStringLiteral("method")).toString() != QStringLiteral("GET")
            || !entry.value(QStringLiteral("authorised")).toBool())
            continue;
        const QString target = entry.value(QStringLiteral("target")).toString();
        if (target == QStringLiteral("/lol-summoner/v1/current-summoner"))
            ++recorded.summonerReads;
        else if (target == QStringLiteral("/lol-game-queues/v1/queues"))
            ++recorded.queueReads;
        else if (target == QStringLiteral("/lol-lobby/v2/lobby"))
            ++recorded.lobbyReads;
        else if (target == QStringLiteral("/lol-gameflow/v1/gameflow-phase"))
            ++recorded.phaseReads;
    }
    return recorded;
}

void benchLook(const Client &client, const QString &record, int idle)
{
    const ChildRun run = runChild({BENCH_LOOK, QFile::encodeName(client.dir), QFile::encodeName(record),
                                   QByteArray::number(lookTurns)},
                                  {offscreen, logToStderr});
    if (run.exitCode != 0 || number(run.output, "followed") != 1)
        fail(QStringLiteral("bench-look did not follow the simulated client: %1").arg(QString::fromUtf8(run.output)));
    std::vector<double> looks, bare, ids;
    int fewest = 0;
    int most = 0;
    for (const QByteArray &line : run.output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.first() == "look") {
            looks.push_back(words.value(1).toDouble() / 1e6);
        } else if (words.first() == "bare") {
            bare.push_back(words.value(1).toDouble() / 1e6);
            const int processes = words.value(2).toInt();
            fewest = fewest ? std::min(fewest, processes) : processes;
            most = std::max(most, processes);
        } else if (words.first() == "ids") {
            ids.push_back(words.value(1).toDouble() / 1e6);
        }
    }
    if (int(looks.size()) != lookTurns || int(bare.size()) != lookTurns)
        fail(QStringLiteral("bench-look timed %1 looks").arg(looks.size()));
    const double worst = *std::max_element(looks.begin(), looks.end());
    printFigure("look-500", median(looks), median(bare), "ms");
    std::printf("    worst of %d: ours %.2f ms, peer %.2f ms. The GUI thread blocks for a look at most\n"
                "    %.2f ms: %s a frame (%.0f ms).\n",
                lookTurns, worst, *std::max_element(bare.begin(), bare.end()), worst,
                worst < frameMs ? "within" : "LONGER THAN", frameMs);
    std::printf("    %d to %d processes in /proc during the looks (%d of them idle, started for this figure).\n",
                fewest, most, idle);
    note("ours: ClientWatcher::lookNow() on the GUI thread, as its timer calls it every 2 s, following");
    note("      the simulated client once its summoner and queue list are read and its event stream is");
    note("      open: findClientPaths() and the lockfile's stamp; /proc is walked only when a process");
    note("      started or ended since the last look (/proc/loadavg), names read only of new processes.");
    note("      Looks and listings take turns, 100 ms of event loop between turns, once the looking");
    note("      program has run 6 s.");
    note("peer: readdir of /proc and one read of each process's comm, the least any listing does.");
    std::printf("    readdir of /proc alone, no process's file read (the least a look that reads only new\n"
                "    processes would do): median %.2f ms.\n", median(ids));
    const int requests = int(number(run.output, "requests"));
    const int answers = int(number(run.output, "sent"));
    const int runs = int(number(run.output, "sent", 1));
    std::printf("    requests that reached the client from the first look to 0.5 s after the last: %d (its\n"
                "    --record file); answers the looking program got meanwhile: %d, reads it began: %d.\n",
                requests, answers, runs);
    if (answers == 0 && runs == 0)
        note(requests == 0 ? "No polling of the API."
                           : "None from the looks: another program on this machine that follows clients read it.");
    std::fflush(stdout);
    if (answers != 0 || runs != 0)
        fail(QStringLiteral("the looks sent the client requests while nothing changed"));
}

struct IdleRun
{
    double cpuMs;
    double wallMs;
    QList<QByteArray> size;
    QList<QByteArray> result; // whether the window showed an answer, its changes
    int logged;               // lines the program logged meanwhile

    double percentOfCore() const { return cpuMs / wallMs * 100; }
};

IdleRun runIdle(const QList<QByteArray> &argv, QList<QByteArray> env,
               const std::function<void(const QByteArray &line)> &onLine = {})
{
    env.append(logToStderr);
    env.append("VANTOREL_BENCH_IDLE=" + QByteArray::number(idleSeconds));
    const ChildRun run = runChild(argv, env, onLine);
    if (run.exitCode != 0 || !field(run.output, "error").isEmpty())
        fail(QStringLiteral("%1 failed: %2").arg(QString::fromUtf8(argv.first()), QString::fromUtf8(run.output)));
    return {number(run.output, "idle") / 1e6, number(run.output, "idle", 1) / 1e6, field(run.output, "size"),
            field(run.output, "result"), int(number(run.output, "logged"))};
}

// The program idling beside the client it follows, its event stream open,
// then the bare window of its size idling as long; one run each.
void benchIdle(const char *name, const Client &client, const QString &record, QList<QByteArray> oursEnv,
               const QList<QByteArray> &peerEnv)
{
    // Chosen in the window's list before it follows any: other clients may
    // run on this machine, and be listed first.
    oursEnv.append("VANTOREL_BENCH_CLIENT="
                   + QFile::encodeName(QFileInfo(client.dir).canonicalFilePath() + QStringLiteral("/LeagueClient.exe")));
    const int processes = countProcesses();
    const qint64 start = QFileInfo(record).size();
    qint64 settled = -1;
    qint64 ended = -1;
    // The probe says when the minute begins and when it is over; the
    // window, and its stream with it, closes a moment after the second.
    const IdleRun ours = runIdle({BENCH_PROGRAM}, oursEnv, [&](const QByteArray &line) {
        if (line.startsWith("settled "))
            settled = QFileInfo(record).size();
        else if (line.startsWith("idle "))
            ended = QFileInfo(record).size();
    });
    if (ours.size.size() != 2 || ours.result.size() != 2 || settled < 0 || ended < settled)
        fail(QStringLiteral("the program did not report its window's size and what it showed"));
    // Whatever another program on this machine asks the client, the window
    // shows an answer only to its own reads.
    if (ours.result.at(0) != "1")
        fail(QStringLiteral("the program had not read the client by itself 5 s after its first frame"));
    if (ours.result.at(1) != "0")
        fail(QStringLiteral("the program read the client again while nothing changed"));
    const Recorded before = recorded(record, start, settled);
    const Recorded during = recorded(record, settled, ended);
    // The minute is measured with the stream open: the program opened it
    // and subscribed before, and neither closed nor opened one during it.
    if (before.streamsOpened < 1 || before.subscriptions < 3)
        fail(QStringLiteral("the program had not opened the client's event stream 5 s after its first frame "
                            "(upgrades answered 101: %1, subscriptions: %2)")
                 .arg(before.streamsOpened)
                 .arg(before.subscriptions));
    const IdleRun peer = runIdle({BARE_WINDOW, ours.size.at(0), ours.size.at(1)}, peerEnv);
    printFigure(name, ours.cpuMs, peer.cpuMs, "ms");
    std::printf("    as a share of one core: ours %.3f %%, peer %.3f %%. Ours %s the goal of %.1f %%.\n",
                ours.percentOfCore(), peer.percentOfCore(),
                ours.percentOfCore() <= idleGoalPercent ? "is within" : "MISSES", idleGoalPercent);
    std::printf("    CPU time (user + system, all threads; getrusage in the process) over %d s of idling\n"
                "    from 5 s after the first frame, the client's event stream open; one run each, %d\n"
                "    processes in /proc (as for look-500).\n",
                idleSeconds, processes);
    std::printf("    the client's record (its --record file) before those seconds: %d requests, past the\n"
                "    credentials check summoner %d, queue list %d, lobby %d, phase %d; the stream's upgrade\n"
                "    answered 101 and %d subscriptions. During them: %d requests, %d messages over streams.\n"
                "    Ours showed its read's answer as they began, and no new one in them; it logged %d lines\n"
                "    in them (it logs every answer of the client, every event and change of the stream).\n",
                before.requests, before.summonerReads, before.queueReads, before.lobbyReads,
                before.phaseReads, before.subscriptions, during.requests, during.streamMessages, ours.logged);
    if ((during.requests > 0 || during.streamMessages > 0) && ours.logged == 0)
        note("Those came from another program on this machine that follows clients: ours logged nothing.");
    std::fflush(stdout);
}

void benchFollowing(const Client &client, const QString &record)
{
    // The crowd is killed by the destructor however this returns, and by
    // onSignal() on Ctrl-C. One process more comes: the one measured.
    IdleProcesses crowd;
    const int idle = std::max(0, followingProcesses - countProcesses() - 1);
    if (idle > 0 && !crowd.start(idle, followingLifetimeS))
        fail(QStringLiteral("cannot start %1 idle processes").arg(idle));
    // A desktop's processes have run a while: the looks are timed once no
    // process is new any more.
    sleep(crowdSettlingS);
    benchLook(client, record, idle);
    benchIdle("idle-cpu-60s", client, record, {offscreen}, {offscreen});
    note("ours: the program beside the simulated client, chosen in its list as it is shown, which it read");
    note("      by itself, its event stream open, then looks for clients every 2 s; peer: the bare window of");
    note("      the same size.");
    std::fflush(stdout);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("idle-cpu-60s-xcb: skipped, no DISPLAY (./run-bench.sh starts an Xvfb)\n");
        return;
    }
    benchIdle("idle-cpu-60s-xcb", client, record, {xcb}, {xcb, noOpenGl});
    note("the same on the X display through Qt's xcb platform: ours as a user starts it, peer with");
    note("Qt's OpenGL integration off, as for startup-xcb.");
    std::fflush(stdout);
}

// ---- 8. a lobby event, from the client to the window's lobby panel

struct EventRun
{
    std::vector<double> seenMs;
    std::vector<double> paintedMs;
    int requests = 0;
    int untimed = 0;
    int pauseMs = 0;
};

EventRun runEvents(const QList<QByteArray> &argv)
{
    const ChildRun run = runChild(argv, {offscreen, logToStderr});
    if (run.exitCode != 0 || !field(run.output, "error").isEmpty())
        fail(QStringLiteral("bench-event-to-panel failed: %1").arg(QString::fromUtf8(run.output)));
    EventRun events;
    for (const QByteArray &line : run.output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.first() == "event")
            events.seenMs.push_back(words.value(1).toDouble() / 1e6);
        else if (words.first() == "painted")
            events.paintedMs.push_back(words.value(1).toDouble() / 1e6);
    }
    if (int(events.seenMs.size()) != lobbyEvents)
        fail(QStringLiteral("bench-event-to-panel timed %1 events").arg(events.seenMs.size()));
    events.requests = int(number(run.output, "requests"));
    events.untimed = int(number(run.output, "untimed"));
    events.pauseMs = int(number(run.output, "untimed", 1));
    return events;
}

double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The value that `share` of them do not exceed (0.99: the 99th percentile).
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(std::ceil(share * double(values.size()))) - 1)];
}

// The program's window and a bare socket, each beside a simulated client
// of its own: in the same process, then the client's program in another.
void benchEventToPanel(const QString &work)
{
    const QByteArray count = QByteArray::number(lobbyEvents);
    for (const bool separate : {false, true}) {
        QList<QByteArray> client;
        const auto nextClient = [&](const char *side) {
            if (separate)
                client = {SIMULATED_CLIENT, QFile::encodeName(work + QStringLiteral("/events-%1").arg(QLatin1String(side)))};
            return client;
        };
        const EventRun ours = runEvents(QList<QByteArray>{BENCH_EVENT_TO_PANEL, "window", count} + nextClient("window"));
        const EventRun peer = runEvents(QList<QByteArray>{BENCH_EVENT_TO_PANEL, "socket", count} + nextClient("socket"));
        const char *name = separate ? "event-to-panel-300-separate" : "event-to-panel-300";
        printFigure(name, median(ours.seenMs), median(peer.seenMs), "ms");
        std::printf("    worst of %d: ours %.2f ms, peer %.2f ms; 99th percentile: ours %.2f ms, peer %.2f ms.\n",
                    lobbyEvents, worst(ours.seenMs), worst(peer.seenMs), percentile(ours.seenMs, 0.99),
                    percentile(peer.seenMs, 0.99));
        std::printf("    to the end of the paint that put the change into the window: median %.2f ms, worst\n"
                    "    %.2f ms. The goal, the panel within %.0f ms of the client's change: %s.\n",
                    median(ours.paintedMs), worst(ours.paintedMs), lobbyGoalMs,
                    worst(ours.paintedMs) <= lobbyGoalMs ? "met by every event" : "MISSED");
        std::printf("    requests that reached the client meanwhile: ours %d, peer %d.\n", ours.requests,
                    peer.requests);
        if (separate) {
            note("the same with the simulated client's program in a process of its own, told by a command on");
            note("its standard input (\"join NAME#TAG\", \"leave NAME#TAG\"): each event timed from just before");
            note("the command is written, its reading and the client's wake-up included on both sides.");
        } else {
            std::printf("    a person joins a practice-tool lobby and leaves it, in turn: %d events timed after %d\n"
                        "    not timed, %d ms of event loop between one seen and the next; one process a side,\n"
                        "    the simulated client in it, each event timed from just before letJoin() or letLeave(),\n"
                        "    which write it to the stream.\n",
                        lobbyEvents, ours.untimed, ours.pauseMs);
            note("ours: the program's MainWindow following the client at a typed path, its event stream open;");
            note("      timed to ClientSession::lobbyChanged, connected after the window's own: the lobby panel's");
            note("      row shows the person, or an empty seat once they left (decoded, checked, texts set).");
            note("peer: a QWebSocket with the same TLS settings and authorization, subscribed to the lobby's");
            note("      topic alone; timed to its textMessageReceived.");
        }
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // A second argument runs only some figures: "following", those of the
    // window's following (look-500, idle-cpu-60s); "event-to-panel", those
    // of a lobby event on its way to the window's lobby panel.
    const QByteArray part = argc == 3 ? QByteArray(argv[2]) : QByteArray();
    if ((argc != 2 && argc != 3) || (argc == 3 && part != "following" && part != "event-to-panel")) {
        std::fputs("usage: vantorel-bench <work folder> [following|event-to-panel]\n", stderr);
        return 2;
    }
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signalNumber, onSignal);
    const QString work = QFile::decodeName(argv[1]);

    // The program is measured as a user starts it: it decides itself what
    // Qt's xcb platform loads; the peer is given its setting explicitly.
    // Both at the display's own scale, whatever this shell asks of Qt.
    for (const char *variable : {"QT_XCB_GL_INTEGRATION", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_FONT_DPI", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING"})
        unsetenv(variable);

    std::printf("Vantorel benchmarks: QT_QPA_PLATFORM=offscreen unless a figure says xcb, %d cores.\n"
                "Medians of: requests %d runs, start-up and memory %d (xcb: %d), discovery %d commands\n"
                "(in-process: %d calls), growth %d, queues %d, look %d, lobby events %d; the two sides\n"
                "of a figure take turns; requests and start-up after one warm-up run each; idle: one run\n"
                "of %d s each.\n\n",
                int(sysconf(_SC_NPROCESSORS_ONLN)), requestRuns, startupRuns, displayStartupRuns,
                discoveryRuns, discoveryCalls - 1, growthRuns, queueRuns, lookTurns, lobbyEvents, idleSeconds);
    if (part == "event-to-panel") {
        benchEventToPanel(work);
        return 0;
    }
    if (part.isEmpty()) {
        const Client client = startClient(work + QStringLiteral("/client"));
        benchRequests(work, client);
        benchStartup();
        benchStartupOnDisplay();
        benchDiscovery(client);
        stopClient();
        benchGrowth(work);
        benchQueues();
        benchEventToPanel(work);
    }
    // A client of its own, which records every request that reaches it.
    const QString record = work + QStringLiteral("/following-record.jsonl");
    const Client following = startClient(work + QStringLiteral("/following"), {"--record", QFile::encodeName(record)});
    benchFollowing(following, record);
    stopClient();
    return 0;
}
