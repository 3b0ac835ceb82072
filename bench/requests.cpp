// Sequential current-summoner requests through the program's LobbyManager:
// each next request is sent when the previous one's result arrives. Prints
//   first <ns>    first send to its result (TCP, TLS, the 401 challenge)
//   total <ns>    first send to the last result
//   unread <n>    answers that did not decode into a summoner (should be 0)
//
//   bench-requests <client folder> <count>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

#include "api/lobbymanager.h"
#include "measure.h"

namespace {

// The simulated client's lockfile, "name:pid:port:password:protocol".
bool readCredentials(const QString &dir, QString *port, QString *password)
{
    QFile file(dir + QStringLiteral("/lockfile"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList fields = QString::fromUtf8(file.readAll()).split(QLatin1Char(':'));
    if (fields.size() != 5)
        return false;
    *port = fields.at(2);
    *password = fields.at(3);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int count = args.value(2).toInt();
    QString port;
    QString password;
    if (count < 1 || !readCredentials(args.value(1), &port, &password)) {
        std::fputs("usage: bench-requests <client folder with a lockfile> <count>\n", stderr);
        return 2;
    }

    LobbyManager manager;
    manager.setCredentials(port, password);
    int done = 0;
    int unread = 0;
    std::int64_t start = 0;
    QObject::connect(&manager, &LobbyManager::summonerInfo, [&](const SummonerInfo &info) {
        if (info.displayName.isEmpty() || info.summonerId == 0)
            ++unread;
    });
    QObject::connect(&manager, &LobbyManager::result, [&] {
        const std::int64_t now = Measure::nowNs();
        if (++done == 1)
            std::printf("first %lld\n", static_cast<long long>(now - start));
        if (done < count) {
            manager.requestSummonerInfo();
            return;
        }
        std::printf("total %lld\nunread %d\n", static_cast<long long>(now - start), unread);
        QCoreApplication::quit();
    });

    start = Measure::nowNs();
    manager.requestSummonerInfo();
    return app.exec();
}
