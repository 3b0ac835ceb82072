/*
 * Checks the line of text and the tone that the app derives from the end of a bot fill, or from a
 * failed read of the difficulties. The helpers build results and client replies by hand, so no
 * client or network takes part. Data functions supply rows that pair an input with its exact
 * wording, and a short test function compares each row. The cut of an overlong message is tested
 * separately, in a loop over positions.
 */
#include "api/botfiller.h"
#include "app/botfilloutcome.h"
#include "app/failurenote.h"

#include <QtTest>

namespace {

// Goes both to the functions under test and to requestFailureSummary() in the expected texts, so
// the two sides speak of the same timeout.
constexpr int timeoutSeconds = 15;

using Outcome = BotFillResult::Outcome;
using Step = BotFillResult::Step;

// Builds the client's JSON error body. The status is filled in first and the message last, so a
// message such as "50% %1 %2" keeps its own markers. The message isn't escaped: a quote or
// backslash in it would make the JSON invalid.
QByteArray errorDocument(int status, const QString &message)
{
    return QStringLiteral(R"({"errorCode":"RPC_ERROR","httpStatus":%1,"implementationDetails":{},"message":"%2"})")
        .arg(status)
        .arg(message)
        .toUtf8();
}

// A result as BotFiller reports it: `teams` has the team of each bot that
// joined, in order.
BotFillResult result(Outcome outcome, Step step, const QString &difficulty, const QList<int> &teams = {},
                     int status = 200, const QByteArray &body = QByteArray(),
                     QNetworkReply::NetworkError error = QNetworkReply::NoError)
{
    BotFillResult result;
    result.outcome = outcome;
    result.step = step;
    result.difficulty = difficulty;
    // Gives the bots the ids 1, 2, 3 and so on, so that no two of them share a champion.
    int championId = 0;
    for (const int teamId : teams)
        result.added.append({++championId, QStringLiteral("英雄"), difficulty, teamId});
    result.reply.httpStatus = status;
    result.reply.body = body;
    result.reply.error = error;
    return result;
}

// The teams of bots that joined: `first` of them on team `firstTeam`, then
// `second` on the other.
QList<int> seats(int first, int second, int firstTeam = 100)
{
    // Team ids are 100 and 200, so 300 minus one gives the other. seats(4, 5) is four times 100
    // and then five times 200; seats(4, 5, 200) is the reverse.
    QList<int> teams;
    for (int i = 0; i < first + second; ++i)
        teams.append(i < first ? firstTeam : 300 - firstTeam);
    return teams;
}

} // namespace

// Lets QtTest carry these types in its data columns, which store values through the meta-type
// system.
Q_DECLARE_METATYPE(BotFillResult)
Q_DECLARE_METATYPE(ClientReply)
Q_DECLARE_METATYPE(OutcomeLine::Tone)

class TestBotFillOutcome : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a "_data" slot with the slot of the same name and runs the latter once for each
    // row.
    void fillIsWorded_data();
    void fillIsWorded();
    void longClientMessageIsCut();
    void difficultiesFailureIsWorded_data();
    void difficultiesFailureIsWorded();
};

void TestBotFillOutcome::fillIsWorded_data()
{
    // The column types must match the QFETCH types, and each row streams its values in this order.
    QTest::addColumn<BotFillResult>("result");
    QTest::addColumn<OutcomeLine::Tone>("tone");
    QTest::addColumn<QString>("text");

    using Tone = OutcomeLine::Tone;
    const QString middle = QStringLiteral("RSINTERMEDIATE");
    QTest::newRow("a fresh 5v5 filled") << result(Outcome::Filled, Step::AddBot, middle, seats(4, 5), 204) << Tone::Success
                                        << QStringLiteral("已添加 9 个人机（一般）：己方 4 个，对方 5 个");
    // Four bots on team 200 and five on team 100, with the user on 200, must read the same as the
    // row above: the counts follow the user's side and not the team number.
    BotFillResult onTeam200 = result(Outcome::Filled, Step::AddBot, middle, seats(4, 5, 200), 204);
    onTeam200.userTeam = 200;
    QTest::newRow("the user on team 200") << onTeam200 << Tone::Success
                                          << QStringLiteral("已添加 9 个人机（一般）：己方 4 个，对方 5 个");
    // A side that gained no bot is left out of the text instead of being shown as zero.
    QTest::newRow("only the other team had seats")
        << result(Outcome::Filled, Step::AddBot, QStringLiteral("RSINTRO"), seats(0, 4), 204) << Tone::Success
        << QStringLiteral("已添加 4 个人机（入门）：对方 4 个");
    QTest::newRow("Tencent's EASY") << result(Outcome::Filled, Step::AddBot, QStringLiteral("EASY"), seats(4, 5), 204)
                                    << Tone::Success << QStringLiteral("已添加 9 个人机（新手）：己方 4 个，对方 5 个");
    // A difficulty without a translation appears under the client's own name.
    QTest::newRow("a difficulty of the client's own name")
        << result(Outcome::Filled, Step::AddBot, QStringLiteral("NIGHTMARE"), seats(1, 0), 204) << Tone::Success
        << QStringLiteral("已添加 1 个人机（NIGHTMARE）：己方 1 个");
    // Six bots joined and three seats stayed empty. That still counts as success, with the
    // shortfall added to the end of the line.
    BotFillResult fewer = result(Outcome::Filled, Step::AddBot, QStringLiteral("EASY"), seats(4, 2), 204);
    fewer.seatsLeft = 3;
    QTest::newRow("fewer bots than seats") << fewer << Tone::Success
                                           << QStringLiteral("已添加 6 个人机（新手）：己方 4 个，对方 2 个；还有 3 个空位：客户端没有更多该难度的人机");

    // The bot named in the failure is the one after those that joined: three joined, so the fourth
    // was refused. The line keeps the partial success in front.
    QTest::newRow("refused half way")
        << result(Outcome::Refused, Step::AddBot, middle, seats(3, 0), 500, errorDocument(500, QStringLiteral("Simulated failure")))
        << Tone::Failure << QStringLiteral("已添加 3 个人机（一般）：己方 3 个；添加第 4 个时客户端拒绝了请求（HTTP 500）：Simulated failure");
    // The tail comes from requestFailureSummary(), so this row checks how the sentence is joined
    // and not the summary's own wording.
    QTest::newRow("no answer half way")
        << result(Outcome::NoAnswer, Step::AddBot, middle, seats(4, 1), 0, QByteArray(), QNetworkReply::OperationCanceledError)
        << Tone::Failure
        << QStringLiteral("已添加 5 个人机（一般）：己方 4 个，对方 1 个；添加第 6 个时")
            + requestFailureSummary(QNetworkReply::OperationCanceledError, timeoutSeconds);
    QTest::newRow("the first bot refused")
        << result(Outcome::Refused, Step::AddBot, middle, {}, 400, errorDocument(400, QStringLiteral("Team 200 is full.")))
        << Tone::Failure << QStringLiteral("无法添加人机：添加第 1 个时客户端拒绝了请求（HTTP 400）：Team 200 is full.");
    QTest::newRow("the lobby read refused")
        << result(Outcome::Refused, Step::Lobby, middle, {}, 500, errorDocument(500, QStringLiteral("Internal error")))
        << Tone::Failure << QStringLiteral("无法添加人机：读取房间信息时客户端拒绝了请求（HTTP 500）：Internal error");
    // With an empty body there is no client message, and the line ends after the status without a
    // colon.
    QTest::newRow("refused with no document") << result(Outcome::Refused, Step::BotsEnabled, middle, {}, 404) << Tone::Failure
                                              << QStringLiteral("无法添加人机：询问能否添加人机时客户端拒绝了请求（HTTP 404）");
    // The client's text must survive the building of the line: if it went through a further arg()
    // call, its "%1" would be replaced.
    QTest::newRow("a message that looks like a placeholder")
        << result(Outcome::Refused, Step::AddBot, middle, seats(1, 0), 400, errorDocument(400, QStringLiteral("50% %1 %2")))
        << Tone::Failure << QStringLiteral("已添加 1 个人机（一般）：己方 1 个；添加第 2 个时客户端拒绝了请求（HTTP 400）：50% %1 %2");
    QTest::newRow("no answer to the lobby read")
        << result(Outcome::NoAnswer, Step::Lobby, middle, {}, 0, QByteArray(), QNetworkReply::ConnectionRefusedError)
        << Tone::Failure
        << QStringLiteral("无法添加人机：读取房间信息时") + requestFailureSummary(QNetworkReply::ConnectionRefusedError, timeoutSeconds);
    QTest::newRow("the list unreadable") << result(Outcome::Unreadable, Step::AvailableBots, middle) << Tone::Failure
                                         << QStringLiteral("无法添加人机：读取可选的人机时客户端的回答无法识别（HTTP 200）");

    // Has the same 404 status as the refusal above, but the outcome decides the wording, so no
    // HTTP status is shown.
    QTest::newRow("no lobby") << result(Outcome::NoLobby, Step::Lobby, middle, {}, 404) << Tone::Failure
                              << QStringLiteral("无法添加人机：当前不在房间中，请先创建自定义房间");
    QTest::newRow("a queue lobby") << result(Outcome::NotCustom, Step::Lobby, middle) << Tone::Failure
                                   << QStringLiteral("无法添加人机：当前房间不是自定义房间，只有自定义房间可以添加人机");
    QTest::newRow("bots not allowed") << result(Outcome::NotAllowed, Step::BotsEnabled, middle) << Tone::Failure
                                      << QStringLiteral("无法添加人机：客户端不允许在当前房间添加人机");
    QTest::newRow("full") << result(Outcome::LobbyFull, Step::Lobby, middle) << Tone::Failure
                          << QStringLiteral("无法添加人机：房间已满");
    // The client offers one difficulty, but not the one asked for. The text names the missing
    // difficulty and leaves out what was on offer.
    BotFillResult noneOfIt = result(Outcome::NoneAvailable, Step::AvailableBots, QStringLiteral("RSINTRO"));
    noneOfIt.offered = {{QStringLiteral("RSBEGINNER"), difficultyName(QStringLiteral("RSBEGINNER"))}};
    QTest::newRow("none of the difficulty") << noneOfIt << Tone::Failure
                                            << QStringLiteral("无法添加人机：客户端没有可用的“入门”难度人机");
    // No active bot at all: there was no difficulty to choose.
    QTest::newRow("no bot on offer") << result(Outcome::NoneAvailable, Step::AvailableBots, QString()) << Tone::Failure
                                     << QStringLiteral("无法添加人机：客户端没有提供可用的人机");
    // An interruption isn't worded as being unable to add bots. With no bot joined the line is
    // just the stop notice; the next row puts the count of joined bots before it.
    QTest::newRow("interrupted before any bot joined") << result(Outcome::Interrupted, Step::AvailableBots, middle)
                                                       << Tone::Failure
                                                       << QStringLiteral("已停止添加人机：房间已关闭或已更换");
    QTest::newRow("interrupted half way") << result(Outcome::Interrupted, Step::AddBot, middle, seats(2, 0), 204)
                                          << Tone::Failure
                                          << QStringLiteral("已添加 2 个人机（一般）：己方 2 个；已停止添加人机：房间已关闭或已更换");
}

void TestBotFillOutcome::fillIsWorded()
{
    QFETCH(BotFillResult, result);
    QFETCH(OutcomeLine::Tone, tone);
    QFETCH(QString, text);
    const OutcomeLine line = botFillOutcome(result, timeoutSeconds);
    QCOMPARE(line.text, text);
    QCOMPARE(line.tone, tone);
}

// The client's message is the part that can be of any length: the line
// keeps to its limit, and never cuts a surrogate pair in half.
void TestBotFillOutcome::longClientMessageIsCut()
{
    // The text before the message takes 48 UTF-16 units, so the emoji starts anywhere from 12
    // units before the limit to 57 after it. With pairAt at the limit minus 50, its first half
    // lands on the last unit before the ellipsis of a full line, the spot where a plain cut would
    // split it.
    for (int pairAt = outcomeLineLimit - 60; pairAt < outcomeLineLimit + 10; ++pairAt) {
        // The emoji is two UTF-16 units, a high and a low surrogate. The 300 letters after it make
        // the line exceed the limit at each position.
        const QString message = QString(pairAt, QLatin1Char('x')) + QStringLiteral("😀") + QString(300, QLatin1Char('y'));
        const OutcomeLine line = botFillOutcome(
            result(Outcome::Refused, Step::AddBot, QStringLiteral("EASY"), seats(2, 0), 400, errorDocument(400, message)),
            timeoutSeconds);
        // At most and not exactly the limit, as dropping a whole pair can leave the line a unit
        // shorter.
        QVERIFY(line.text.size() <= outcomeLineLimit);
        QVERIFY(line.text.startsWith(QStringLiteral("已添加 2 个人机（新手）：己方 2 个；添加第 3 个时客户端拒绝了请求（HTTP 400）：xxx")));
        QVERIFY(line.text.endsWith(QChar(0x2026)));
        // The last unit is the ellipsis, so the one before it is the last kept from the message. A
        // high surrogate there would have lost its other half.
        QVERIFY2(!line.text.at(line.text.size() - 2).isHighSurrogate(), qPrintable(QString::number(pairAt)));
    }
}

void TestBotFillOutcome::difficultiesFailureIsWorded_data()
{
    QTest::addColumn<ClientReply>("reply");
    QTest::addColumn<QString>("text");

    const QString failed = QStringLiteral("未能读取可选的人机：");
    // Tag, HTTP status, error, Qt's text of it, body.
    const ClientReply refused{{}, 0, QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused"), {}};
    QTest::newRow("no answer") << refused << failed + requestFailureSummary(QNetworkReply::ConnectionRefusedError, timeoutSeconds);
    // The status is 200 but the connection broke in the middle of the body, so the network error
    // decides the wording.
    const ClientReply cut{{}, 200, QNetworkReply::RemoteHostClosedError, QStringLiteral("closed"), "[{\"act"};
    QTest::newRow("cut off") << cut << failed + requestFailureSummary(QNetworkReply::RemoteHostClosedError, timeoutSeconds);
    // Qt reports a network error for an HTTP 500 as well. Here the client did answer, so the line
    // gives its status and message instead of a network summary.
    const ClientReply error{{}, 500, QNetworkReply::InternalServerError, {}, errorDocument(500, QStringLiteral("oops"))};
    QTest::newRow("refused") << error << failed + QStringLiteral("客户端拒绝了请求（HTTP 500）：oops");
    // Valid JSON and a successful status, but an object where a list is needed.
    const ClientReply garbage{{}, 200, QNetworkReply::NoError, {}, "{}"};
    QTest::newRow("not a list") << garbage << failed + QStringLiteral("客户端的回答不是人机列表（HTTP 200）");
}

void TestBotFillOutcome::difficultiesFailureIsWorded()
{
    QFETCH(ClientReply, reply);
    QFETCH(QString, text);
    const OutcomeLine line = botDifficultiesFailure(reply, timeoutSeconds);
    QCOMPARE(line.text, text);
    // Fixed here instead of being a data column, since each row describes a failure.
    QCOMPARE(line.tone, OutcomeLine::Tone::Failure);
}

QTEST_MAIN(TestBotFillOutcome)
#include "tst_botfilloutcome.moc"
