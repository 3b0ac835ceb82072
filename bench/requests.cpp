// Sequential current-summoner requests through the program's LobbyManager:
// each next request is sent when the previous one's result arrives. Prints
//   first <ns>    first send to its result (TCP, TLS, the 401 challenge)
//   total <ns>    first send to the last result
//   unread <n>    answers that did not decode into a summoner (should be 0)
//
//   bench-requests <client folder> <count> [--bare-qnam]
//
// With --bare-qnam the same requests go through a plain
// QNetworkAccessManager, with the program's TLS settings and nothing else:
// what Qt's HTTP machinery costs by itself.

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QStringList>
#include <functional>
#include <optional>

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
        std::fputs("usage: bench-requests <client folder with a lockfile> <count> [--bare-qnam]\n", stderr);
        return 2;
    }

    int done = 0;
    int unread = 0;
    std::int64_t start = 0;
    std::function<void()> send;
    // Called on every result: the next request goes out from here.
    auto onResult = [&] {
        const std::int64_t now = Measure::nowNs();
        if (++done == 1)
            std::printf("first %lld\n", static_cast<long long>(now - start));
        if (done < count) {
            send();
            return;
        }
        std::printf("total %lld\nunread %d\n", static_cast<long long>(now - start), unread);
        QCoreApplication::quit();
    };

    // Only the one that is measured is built.
    std::optional<LobbyManager> manager;
    std::optional<QNetworkAccessManager> bare;
    if (args.contains(QStringLiteral("--bare-qnam"))) {
        bare.emplace();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls.setProtocol(QSsl::TlsV1_2);
        QNetworkRequest request(QUrl(QStringLiteral("https://riot:%1@127.0.0.1:%2%3")
                                         .arg(password, port, currentSummonerPath)));
        request.setSslConfiguration(tls);
        send = [&bare, request] { bare->get(request); };
        QObject::connect(&*bare, &QNetworkAccessManager::finished, [&](QNetworkReply *reply) {
            if (SummonerInfo::fromJson(reply->readAll()).summonerId == 0)
                ++unread;
            reply->deleteLater();
            onResult();
        });
    } else {
        manager.emplace();
        manager->setCredentials(port, password);
        send = [&manager] { manager->requestSummonerInfo(); };
        QObject::connect(&*manager, &LobbyManager::summonerInfo, [&](const SummonerInfo &info) {
            if (info.displayName.isEmpty() || info.summonerId == 0)
                ++unread;
        });
        QObject::connect(&*manager, &LobbyManager::result, onResult);
    }

    start = Measure::nowNs();
    send();
    return app.exec();
}
