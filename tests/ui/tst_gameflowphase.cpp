// The words for the client's game-flow phase: each phase of the client's
// LolGameflowGameflowPhase, one it does not know yet, and a translation.

#include "markingtranslator.h"
#include "ui/gameflowphase.h"

#include <QtTest>

class TestGameflowPhase : public QObject
{
    Q_OBJECT

private slots:
    void phaseText_data();
    void phaseText();
    void phaseTextIsTranslated();
};

void TestGameflowPhase::phaseText_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("text");

    QTest::newRow("Lobby") << "Lobby" << "房间中";
    QTest::newRow("Matchmaking") << "Matchmaking" << "正在匹配";
    QTest::newRow("ReadyCheck") << "ReadyCheck" << "等待接受对局";
    QTest::newRow("ChampSelect") << "ChampSelect" << "英雄选择中";
    QTest::newRow("GameStart") << "GameStart" << "游戏启动中";
    QTest::newRow("InProgress") << "InProgress" << "游戏中";
    QTest::newRow("Reconnect") << "Reconnect" << "等待重新连接";
    QTest::newRow("WaitingForStats") << "WaitingForStats" << "对局结束";
    QTest::newRow("PreEndOfGame") << "PreEndOfGame" << "对局结束";
    QTest::newRow("EndOfGame") << "EndOfGame" << "对局结束";
    QTest::newRow("FailedToLaunch") << "FailedToLaunch" << "游戏异常结束";
    QTest::newRow("TerminatedInError") << "TerminatedInError" << "游戏异常结束";
    QTest::newRow("None") << "None" << "";
    QTest::newRow("no phase") << "" << "";
    // A phase this program has no words for is shown by its name.
    QTest::newRow("CheckedIntoTournament") << "CheckedIntoTournament" << "CheckedIntoTournament";
    QTest::newRow("a phase of a newer client") << "PostGameLobby" << "PostGameLobby";
    QTest::newRow("case matters") << "lobby" << "lobby";
    // On one line, and no longer than a phase's name can be.
    QTest::newRow("with line breaks") << "Post\nGame\tLobby " << "Post Game Lobby";
    QTest::newRow("longer than a name")
        << QString(QLatin1Char('x')).repeated(1000) << QString(QLatin1Char('x')).repeated(gameflowPhaseNameLimit - 1) + "…";
    QTest::newRow("no half a surrogate pair")
        << QString(QLatin1Char('x')).repeated(gameflowPhaseNameLimit - 2) + QString::fromUtf8("😀😀")
        << QString(QLatin1Char('x')).repeated(gameflowPhaseNameLimit - 2) + "…";
}

void TestGameflowPhase::phaseText()
{
    QFETCH(QString, phase);
    QFETCH(QString, text);
    QCOMPARE(gameflowPhaseText(phase), text);
    QVERIFY(gameflowPhaseText(phase).size() <= gameflowPhaseNameLimit);
}

// The words go through the application's translator, in their own context;
// a name the client sends does not.
void TestGameflowPhase::phaseTextIsTranslated()
{
    MarkingTranslator translator("GameflowPhase");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString lobby = gameflowPhaseText(QStringLiteral("Lobby"));
    const QString ended = gameflowPhaseText(QStringLiteral("EndOfGame"));
    const QString unknown = gameflowPhaseText(QStringLiteral("CheckedIntoTournament"));
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(lobby, MarkingTranslator::marked(QStringLiteral("房间中")));
    QCOMPARE(ended, MarkingTranslator::marked(QStringLiteral("对局结束")));
    QCOMPARE(unknown, QStringLiteral("CheckedIntoTournament"));
}

QTEST_MAIN(TestGameflowPhase)
#include "tst_gameflowphase.moc"
