#include <QtTest>

#include <optional>

#include "api/lobbymanager.h"
#include "app/botfilloutcome.h"
#include "app/outcomeline.h"
#include "discovery/clientdiscovery.h"
#include "ui/queuecatalogue.h"

// The line that says what came of a press, worded from the client's
// answer alone: each answer the client may give, and none, as a row with
// the exact text the user reads. The window's tests show the same line on
// screen, against a client that answers for real.
class TestOutcomeLine : public QObject
{
    Q_OBJECT

private slots:
    void wording_data();
    void wording();
    void notSent_data();
    void notSent();
    void longTextIsCut_data();
    void longTextIsCut();
    void practiceLobbyKeepsItsNote();
};

namespace {

using Tone = OutcomeLine::Tone;

// What the window's queue panel knows when the answer comes.
enum class Catalogue {
    FixedRows,  // no list read from the client
    ClientList, // clientQueues() read
};

const int timeout = HttpManager::requestTimeoutMs / 1000;

ClientQueue queue(int id, const QString &name, ClientQueue::Availability availability, bool isEnabled = true)
{
    ClientQueue queue;
    queue.id = id;
    queue.name = name;
    queue.availability = availability;
    queue.isEnabled = isEnabled;
    return queue;
}

// A client's list: its own names, some queues closed, 1010 and 4242 not
// in it.
QList<ClientQueue> clientQueues()
{
    using Availability = ClientQueue::Availability;
    return {queue(420, QStringLiteral("排位赛 单排/双排"), Availability::Available),
            queue(450, QStringLiteral("嚎哭深渊大乱斗"), Availability::Available),
            queue(900, QStringLiteral("无限乱斗"), Availability::PlatformDisabled),
            queue(1090, QStringLiteral("云顶之弈（匹配）"), Availability::Available, false),
            queue(1100, QStringLiteral("云顶之弈（排位）"), Availability::DoesntMeetRequirements),
            queue(2300, QStringLiteral("神木之门"), Availability::Available)};
}

QueueCatalogue catalogue(Catalogue kind)
{
    QueueCatalogue catalogue;
    if (kind == Catalogue::ClientList)
        catalogue.setClientQueues(clientQueues());
    return catalogue;
}

// A reply of the client to a summoner read or a lobby creation, with the
// queue the creation asked for.
struct Answer
{
    enum class Request { Summoner, Lobby };
    Request request = Request::Summoner;
    ClientReply reply;
    std::optional<int> askedQueue;
};

Answer answered(Answer::Request request, int status, const QByteArray &body, std::optional<int> queueId = std::nullopt)
{
    Answer answer;
    answer.request = request;
    answer.reply.httpStatus = status;
    answer.reply.body = body;
    answer.askedQueue = queueId;
    return answer;
}

Answer summoner(int status, const QByteArray &body)
{
    return answered(Answer::Request::Summoner, status, body);
}

Answer lobby(int status, const QByteArray &body, std::optional<int> queueId = std::nullopt)
{
    return answered(Answer::Request::Lobby, status, body, queueId);
}

Answer noAnswer(Answer::Request request, QNetworkReply::NetworkError error)
{
    Answer answer = answered(request, 0, QByteArray());
    answer.reply.error = error;
    return answer;
}

// The body of a lobby as the client returns it.
QByteArray queueLobby(int queueId)
{
    return QStringLiteral("{\"gameConfig\":{\"isCustom\":false,\"queueId\":%1,\"gameMode\":\"CLASSIC\"},"
                          "\"members\":[]}")
        .arg(queueId)
        .toUtf8();
}

QByteArray customLobby(const QString &name, const QString &gameMode)
{
    return QStringLiteral("{\"gameConfig\":{\"isCustom\":true,\"customLobbyName\":\"%1\",\"gameMode\":\"%2\","
                          "\"queueId\":-1}}")
        .arg(name, gameMode)
        .toUtf8();
}

// The client's error document.
QByteArray clientError(const QString &message)
{
    return QStringLiteral("{\"errorCode\":\"RPC_ERROR\",\"httpStatus\":400,\"message\":\"%1\"}")
        .arg(message)
        .toUtf8();
}

OutcomeLine worded(const Answer &answer, Catalogue kind)
{
    return answer.request == Answer::Request::Summoner
        ? summonerOutcome(answer.reply, timeout)
        : lobbyOutcome(answer.reply, answer.askedQueue, catalogue(kind), timeout);
}

const char *toneName(Tone tone)
{
    switch (tone) {
    case Tone::Neutral:
        return "neutral";
    case Tone::Success:
        return "success";
    case Tone::Failure:
        break;
    }
    return "failure";
}

// Whether the text ends in a high surrogate, the first half of a pair.
bool endsInHalfAPair(const QString &text)
{
    return !text.isEmpty() && text.back().isHighSurrogate();
}

} // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Catalogue)
Q_DECLARE_METATYPE(OutcomeLine::Tone)

void TestOutcomeLine::wording_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Catalogue>("catalogue");
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<QString>("text");

    const auto fixed = Catalogue::FixedRows;
    const auto list = Catalogue::ClientList;

    // The summoner.
    QTest::newRow("summoner read")
        << summoner(200, "{\"displayName\":\"云顶小白\",\"summonerLevel\":147}") << fixed << Tone::Success
        << QStringLiteral("已读取召唤师：云顶小白（等级 147）");
    QTest::newRow("summoner read by Riot ID")
        << summoner(200, "{\"displayName\":\"\",\"gameName\":\"云顶小白\",\"tagLine\":\"48213\",\"summonerLevel\":30}")
        << fixed << Tone::Success << QStringLiteral("已读取召唤师：云顶小白#48213（等级 30）");
    QTest::newRow("summoner refused, with the client's message")
        << summoner(404, clientError(QStringLiteral("You are not logged in."))) << fixed << Tone::Failure
        << QStringLiteral("未能读取召唤师信息：客户端拒绝了请求（HTTP 404）：You are not logged in.");
    QTest::newRow("summoner refused, an error page")
        << summoner(500, "<html><body>Internal Server Error</body></html>") << fixed << Tone::Failure
        << QStringLiteral("未能读取召唤师信息：客户端拒绝了请求（HTTP 500）");
    QTest::newRow("summoner answer without a name")
        << summoner(200, "{\"summonerLevel\":147}") << fixed << Tone::Failure
        << QStringLiteral("未能读取召唤师信息：客户端的回答中没有召唤师的名字（HTTP 200）");

    // Lobbies made: named by what the client made.
    QTest::newRow("lobby, the client's name of the queue")
        << lobby(200, queueLobby(450), 450) << list << Tone::Success << QStringLiteral("已创建房间：嚎哭深渊大乱斗（450）");
    QTest::newRow("lobby, the fixed row's name without a list")
        << lobby(200, queueLobby(450), 450) << fixed << Tone::Success << QStringLiteral("已创建房间：极地大乱斗（450）");
    QTest::newRow("lobby of a queue only the client names")
        << lobby(200, queueLobby(2300), 2300) << list << Tone::Success << QStringLiteral("已创建房间：神木之门（2300）");
    QTest::newRow("lobby of a queue nothing names")
        << lobby(200, queueLobby(4242), 4242) << list << Tone::Success << QStringLiteral("已创建房间：队列 4242");
    QTest::newRow("lobby of another queue than asked")
        << lobby(200, queueLobby(420), 450) << list << Tone::Success << QStringLiteral("已创建房间：排位赛 单排/双排（420）");
    // A practice lobby starts on the live servers only with one person and
    // bots: its line says so.
    QTest::newRow("custom lobby, practice tool")
        << lobby(200, customLobby(QStringLiteral("Brenth Vantorel 5V5 PRACTICETOOL-1"), QStringLiteral("PRACTICETOOL")))
        << list << Tone::Success
        << QStringLiteral("已创建自定义房间：Brenth Vantorel 5V5 PRACTICETOOL-1（训练模式） ") + practiceLobbyBotsNote();
    QTest::newRow("custom lobby, classic")
        << lobby(200, customLobby(QStringLiteral("五排开黑"), QStringLiteral("CLASSIC"))) << fixed << Tone::Success
        << QStringLiteral("已创建自定义房间：五排开黑（经典模式）");
    QTest::newRow("custom lobby, ARAM")
        << lobby(200, customLobby(QStringLiteral("五排开黑"), QStringLiteral("ARAM"))) << fixed << Tone::Success
        << QStringLiteral("已创建自定义房间：五排开黑（极地大乱斗）");
    QTest::newRow("custom lobby, a mode by the client's name")
        << lobby(200, customLobby(QStringLiteral("五排开黑"), QStringLiteral("URF"))) << fixed << Tone::Success
        << QStringLiteral("已创建自定义房间：五排开黑（URF）");
    QTest::newRow("custom lobby without a mode")
        << lobby(200, customLobby(QStringLiteral("五排开黑"), QString())) << fixed << Tone::Success
        << QStringLiteral("已创建自定义房间：五排开黑");

    // Refused: the client's list tells why, whatever its message says.
    const QByteArray notAvailable = clientError(QStringLiteral("Queue is not available."));
    QTest::newRow("refused, switched off")
        << lobby(400, notAvailable, 900) << list << Tone::Failure
        << QStringLiteral("客户端拒绝创建房间（HTTP 400）：无限乱斗（900），该模式当前未开放");
    QTest::newRow("refused, switched off by the client's switch")
        << lobby(400, notAvailable, 1090) << list << Tone::Failure
        << QStringLiteral("客户端拒绝创建房间（HTTP 400）：云顶之弈（匹配）（1090），该模式当前未开放");
    QTest::newRow("refused, not allowed to the account")
        << lobby(400, notAvailable, 1100) << list << Tone::Failure
        << QStringLiteral("客户端拒绝创建房间（HTTP 400）：云顶之弈（排位）（1100），此账号不满足该模式的条件");
    QTest::newRow("refused, unlisted, the fixed row's name")
        << lobby(400, notAvailable, 1010) << list << Tone::Failure
        << QStringLiteral("客户端拒绝创建房间（HTTP 400）：冰雪无限火力（1010），客户端的队列列表中没有该模式");
    QTest::newRow("refused, unlisted, nothing names it")
        << lobby(400, notAvailable, 4242) << list << Tone::Failure
        << QStringLiteral("客户端拒绝创建房间（HTTP 400）：队列 4242，客户端的队列列表中没有该模式");
    // Otherwise the client's own message says why.
    QTest::newRow("refused, a queue the list offers")
        << lobby(400, notAvailable, 420) << list << Tone::Failure
        << QStringLiteral("客户端拒绝创建房间（HTTP 400）：Queue is not available.");
    QTest::newRow("refused, no list read")
        << lobby(400, notAvailable, 900) << fixed << Tone::Failure
        << QStringLiteral("客户端拒绝创建房间（HTTP 400）：Queue is not available.");
    QTest::newRow("refused, no queue asked for")
        << lobby(400, clientError(QStringLiteral("Failed to parse the request body as JSON"))) << list
        << Tone::Failure << QStringLiteral("客户端拒绝创建房间（HTTP 400）：Failed to parse the request body as JSON");
    QTest::newRow("refused, an error page")
        << lobby(500, "<html><body>Internal Server Error</body></html>", 450) << fixed << Tone::Failure
        << QStringLiteral("客户端拒绝创建房间（HTTP 500）");

    // Answers that are no lobby.
    QTest::newRow("not a lobby, text") << lobby(200, "OK", 450) << list << Tone::Failure
                                       << QStringLiteral("无法确认是否已创建房间：客户端的回答不是房间信息（HTTP 200）");
    QTest::newRow("not a lobby, empty") << lobby(204, QByteArray(), 450) << list << Tone::Failure
                                        << QStringLiteral("无法确认是否已创建房间：客户端的回答不是房间信息（HTTP 204）");
    QTest::newRow("not a lobby, a redirect") << lobby(302, queueLobby(450), 450) << list << Tone::Failure
                                             << QStringLiteral("无法确认是否已创建房间：客户端的回答不是房间信息（HTTP 302）");

    // No answer: what happened, as the result pane's note begins.
    const QList<QPair<QNetworkReply::NetworkError, QString>> failures = {
        {QNetworkReply::ConnectionRefusedError, QStringLiteral("未能连接到游戏客户端：连接被拒绝。")},
        {QNetworkReply::RemoteHostClosedError, QStringLiteral("游戏客户端在回复之前关闭了连接。")},
        {QNetworkReply::SslHandshakeFailedError, QStringLiteral("未能与游戏客户端建立加密连接（TLS 握手失败）。")},
        {QNetworkReply::OperationCanceledError,
         QStringLiteral("游戏客户端在 %1 秒内没有任何回应，请求已取消。").arg(timeout)},
        {QNetworkReply::UnknownNetworkError, QStringLiteral("请求未能完成，游戏客户端没有返回任何内容。")},
        {QNetworkReply::HostNotFoundError, QStringLiteral("请求未能完成，游戏客户端没有返回任何内容。")},
    };
    for (const auto &failure : failures) {
        const char *error = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(failure.first);
        QTest::addRow("summoner, no answer: %s", error)
            << noAnswer(Answer::Request::Summoner, failure.first) << fixed << Tone::Failure << failure.second;
        QTest::addRow("lobby, no answer: %s", error)
            << noAnswer(Answer::Request::Lobby, failure.first) << list << Tone::Failure << failure.second;
    }
}

void TestOutcomeLine::wording()
{
    QFETCH(Answer, answer);
    QFETCH(Catalogue, catalogue);
    QFETCH(Tone, tone);
    QFETCH(QString, text);

    const OutcomeLine line = worded(answer, catalogue);
    QCOMPARE(line.text, text);
    QCOMPARE(toneName(line.tone), toneName(tone));
}

// Nothing was sent: the line takes the first line of the box that said why.
void TestOutcomeLine::notSent_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    QTest::newRow("a box of two lines") << uxCommandLineDeniedText()
                                        << QStringLiteral("未发送请求：") + uxCommandLineDeniedText().section(QLatin1Char('\n'), 0, 0);
    QTest::newRow("a box of one line") << QStringLiteral("请先获取召唤师信息在进行创建！")
                                       << QStringLiteral("未发送请求：请先获取召唤师信息在进行创建！");
}

void TestOutcomeLine::notSent()
{
    QFETCH(QString, box);
    QFETCH(QString, text);

    QVERIFY(!text.contains(QLatin1Char('\n')));
    const OutcomeLine line = notSentLine(box);
    QCOMPARE(line.text, text);
    QCOMPARE(toneName(line.tone), toneName(Tone::Failure));
}

// A name of 300 characters, or a long message of the client's, is cut to
// the line's length with "…", and never between the halves of a pair.
void TestOutcomeLine::longTextIsCut_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("whole"); // the line's text were it not cut
    QTest::addColumn<int>("pairAt");    // where the pair's first half lies in it

    const QString pair = QStringLiteral("\U0001F600");
    // A name of 300 characters whose pair begins at `at` in the line that
    // `prefix` begins.
    const auto name = [&pair](const QString &prefix, int at) {
        const int before = at - prefix.size();
        return QString(before, QLatin1Char('a')) + pair + QString(300 - before - 2, QLatin1Char('b'));
    };
    const int cut = outcomeLineLimit - 1; // the characters kept before the "…"

    const QString summonerPrefix = QStringLiteral("已读取召唤师：");
    const QString summonerName = name(summonerPrefix, cut - 1);
    QTest::newRow("summoner's name, a pair across the cut")
        << summoner(200, QStringLiteral("{\"displayName\":\"%1\",\"summonerLevel\":30}").arg(summonerName).toUtf8())
        << summonerPrefix + summonerName + QStringLiteral("（等级 30）") << cut - 1;

    const QString lobbyPrefix = QStringLiteral("已创建自定义房间：");
    const QString lobbyName = name(lobbyPrefix, cut - 1);
    QTest::newRow("lobby's name, a pair across the cut")
        << lobby(200, customLobby(lobbyName, QStringLiteral("CLASSIC")))
        << lobbyPrefix + lobbyName + QStringLiteral("（经典模式）") << cut - 1;

    const QString lobbyNameKept = name(lobbyPrefix, cut - 2);
    QTest::newRow("lobby's name, a pair right before the cut")
        << lobby(200, customLobby(lobbyNameKept, QStringLiteral("CLASSIC")))
        << lobbyPrefix + lobbyNameKept + QStringLiteral("（经典模式）") << cut - 2;

    const QString refusedPrefix = QStringLiteral("客户端拒绝创建房间（HTTP 400）：");
    const QString message = name(refusedPrefix, cut - 1);
    QTest::newRow("the client's message, a pair across the cut")
        << lobby(400, clientError(message)) << refusedPrefix + message << cut - 1;
}

void TestOutcomeLine::longTextIsCut()
{
    QFETCH(Answer, answer);
    QFETCH(QString, whole);
    QFETCH(int, pairAt);
    // The fixture puts the pair where the row says.
    QVERIFY(whole.at(pairAt).isHighSurrogate() && whole.at(pairAt + 1).isLowSurrogate());
    QVERIFY(whole.size() > outcomeLineLimit);

    const QString text = worded(answer, Catalogue::ClientList).text;
    QVERIFY2(text.size() <= outcomeLineLimit, qPrintable(QString::number(text.size())));
    QVERIFY(text.endsWith(QChar(0x2026)));
    const QString kept = text.chopped(1);
    QVERIFY(!endsInHalfAPair(kept));
    QVERIFY(whole.startsWith(kept));
    // As much as fits: one character less only where a pair would be split.
    const bool pairAcrossTheCut = pairAt == outcomeLineLimit - 2;
    QCOMPARE(kept.size(), outcomeLineLimit - 1 - (pairAcrossTheCut ? 1 : 0));
}

// A practice lobby's long name gives way to the note, which stays whole.
void TestOutcomeLine::practiceLobbyKeepsItsNote()
{
    const QString prefix = QStringLiteral("已创建自定义房间：");
    const QString longName = QString(QStringLiteral("训练房间")).repeated(60);
    const QString text = worded(lobby(200, customLobby(longName, QStringLiteral("PRACTICETOOL"))), Catalogue::ClientList).text;
    QVERIFY2(text.size() <= outcomeLineLimit, qPrintable(QString::number(text.size())));
    QVERIFY(text.endsWith(QChar(0x2026) + QStringLiteral(" ") + practiceLobbyBotsNote()));
    QVERIFY(text.startsWith(prefix + QStringLiteral("训练房间")));
}

QTEST_GUILESS_MAIN(TestOutcomeLine)
#include "tst_outcomeline.moc"
