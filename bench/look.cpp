// One look for clients as the window makes it every couple of seconds,
// timed on the thread that makes it, beside the least any listing of
// processes does. A ClientWatcher follows the client in the given folder,
// with a ClientSession for each run of it, as the window has them: once
// the session has read that client's summoner and queue list by itself,
// and opened its event stream and read the lobby and the game's phase, as
// after the window's start, looks (lookNow(), what the window's timer
// calls) and bare listings take turns, with the event loop running in
// between; each turn ends with a readdir of /proc that reads no process's
// file, the least a listing that reads only new processes would do. Prints
//   look <ns>               one per look
//   bare <ns> <processes>   one per bare listing, and the processes it saw
//   ids <ns>                one per readdir alone
//   requests <n>            requests the client's record gained from the
//                           first look to a while after the last: those
//                           that reached it, from this program or any other
//   sent <answers> <runs>   meanwhile, answers this program's client API got
//                           and the runs of the client it began to follow:
//                           what it sent, whatever other programs did
//   followed <0|1>          whether the client was still followed, read
//
//   bench-look <client folder> <its record file> <looks>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "app/clientsession.h"
#include "app/clientwatcher.h"
#include "clientfiles.h"
#include "measure.h"
#include "tests/support/livesession.h"

namespace {

// Between turns, as between the window's looks, the event loop runs: what a
// look started would be sent then.
const int pauseMs = 100;
// Long enough for an answer of the client on loopback.
const int settleMs = 500;
const int giveUpMs = 30000;

// The least any listing of processes does: every entry of /proc, and one
// read of each process's name. Returns the processes it saw.
int bareListing()
{
    DIR *proc = opendir("/proc");
    if (!proc)
        return -1;
    const int folder = dirfd(proc);
    int processes = 0;
    while (const dirent *entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        char path[sizeof entry->d_name + 8];
        std::snprintf(path, sizeof path, "%s/comm", entry->d_name);
        const int file = openat(folder, path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            continue;
        char name[32];
        if (read(file, name, sizeof name) > 0)
            ++processes;
        close(file);
    }
    closedir(proc);
    return processes;
}

// The process ids alone: the entries of /proc, no file of theirs read.
int processIds()
{
    DIR *proc = opendir("/proc");
    if (!proc)
        return -1;
    int processes = 0;
    while (const dirent *entry = readdir(proc)) {
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
            ++processes;
    }
    closedir(proc);
    return processes;
}

void timeLook(ClientWatcher &watcher)
{
    const std::int64_t start = Measure::nowNs();
    watcher.lookNow();
    std::printf("look %lld\n", static_cast<long long>(Measure::nowNs() - start));
}

void timeBareListing()
{
    const std::int64_t start = Measure::nowNs();
    const int processes = bareListing();
    std::printf("bare %lld %d\n", static_cast<long long>(Measure::nowNs() - start), processes);
}

void timeProcessIds()
{
    const std::int64_t start = Measure::nowNs();
    processIds();
    std::printf("ids %lld\n", static_cast<long long>(Measure::nowNs() - start));
}

[[noreturn]] void fail(const char *why)
{
    std::printf("error %s\n", why);
    std::fflush(stdout);
    std::_Exit(3);
}

} // namespace

// Longer than the /proc source reads the names of processes new to it.
const int settlingMs = 6000;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int looks = args.value(3).toInt();
    // The path the list shows the client by: its executable's real path.
    const QString folder = QFileInfo(args.value(1)).canonicalFilePath();
    QFile record(args.value(2));
    if (args.size() != 4 || looks < 1 || folder.isEmpty() || !record.open(QIODevice::ReadOnly)) {
        std::fputs("usage: bench-look <client folder> <its record file> <looks>\n", stderr);
        return 2;
    }
    const QString clientExe = folder + QStringLiteral("/LeagueClient.exe");

    // The window begins to follow at its first frame; this one stands for
    // the main window.
    QWidget window;
    ClientWatcher watcher;
    watcher.choose(clientExe, false);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { fail("the client was not read"); });
    giveUp.start(giveUpMs);

    qint64 recordAtStart = -1;
    int answers = 0;
    int runs = 0;
    int turn = 0;
    bool queuesRead = false;
    std::unique_ptr<ClientSession> session;
    std::function<void()> next = [&] {
        // Each side goes first every other turn: the one that walks /proc
        // second finds its entries warm.
        if (turn % 2 == 0) {
            timeLook(watcher);
            timeBareListing();
        } else {
            timeBareListing();
            timeLook(watcher);
        }
        timeProcessIds();
        if (++turn < looks) {
            QTimer::singleShot(pauseMs, next);
            return;
        }
        QTimer::singleShot(settleMs, [&] {
            record.seek(recordAtStart);
            std::printf("requests %d\n", requestCount(record.readAll().split('\n')));
            std::printf("sent %d %d\n", answers, runs);
            const bool followed = watcher.exePath() == clientExe && session
                && session->phase() == ClientSession::Phase::Ready;
            std::printf("followed %d\n", followed ? 1 : 0);
            QCoreApplication::quit();
        });
    };
    const auto follow = [&](const ClientCredentials &credentials) {
        session = std::make_unique<ClientSession>(credentials, ++runs);
        // Every request of the session ends in one of these.
        const auto countAnswer = [&answers] { ++answers; };
        QObject::connect(session.get(), &ClientSession::summonerAnswered, countAnswer);
        QObject::connect(session.get(), &ClientSession::lobbyAnswered, countAnswer);
        QObject::connect(session.get(), &ClientSession::queuesFailed, countAnswer);
        QObject::connect(session.get(), &ClientSession::queuesFailed, [] { fail("the queue list was not read"); });
        // The looks begin once the queue list is read and the event
        // stream is open, with the lobby and the game's phase read.
        const auto beginOnceRead = [&] {
            if (recordAtStart >= 0 || !queuesRead || !isLive(*session))
                return;
            // What the client was asked until now is that read.
            giveUp.stop();
            recordAtStart = record.size();
            answers = 0;
            runs = 0;
            // The looks are timed as the window makes them once it has run
            // a few seconds: the /proc source reads the names of processes
            // new to it on every look for their first seconds.
            QTimer::singleShot(settlingMs, next);
        };
        QObject::connect(session.get(), &ClientSession::queuesRead, [&, beginOnceRead] {
            ++answers;
            queuesRead = true;
            beginOnceRead();
        });
        QObject::connect(session.get(), &ClientSession::lobbyChanged, beginOnceRead);
        QObject::connect(session.get(), &ClientSession::gameflowPhaseChanged, beginOnceRead);
        session->start();
    };
    QObject::connect(&watcher, &ClientWatcher::runStarted, follow);
    QObject::connect(&watcher, &ClientWatcher::runEnded, [&] { session.reset(); });
    window.show();
    QTimer::singleShot(0, &watcher, &ClientWatcher::start);
    return app.exec();
}
