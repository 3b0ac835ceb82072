// The Windows program under wine on an English Windows: run-session.sh with
// en_US gives wine an English display language, and the driven copy's
// session must show the window in English from the about box on, the
// summoner's Chinese name drawn among the English texts. What the client
// received is the same whatever the language, and tst_windowsprogram checks
// it; this test checks the texts, and takes a picture of the screen.

#include "drivenrun.h"
#include "screenpicture.h"
#include "winesession.h"

#include <QCoreApplication>
#include <QImage>
#include <QtTest>

#include "api/summonerinfo.h"
#include "app/aboutdialog.h"
#include "app/outcomeline.h"
#include "app/translation.h"
#include "tools/simulatedclient/simulatedsummoner.h"
#include "ui/gameflowphase.h"
#include "ui/lobbypanel.h"

namespace {

// The texts the checks expect, in the language installed when they are made.
struct WindowTexts
{
    QString aboutTitle = ::aboutTitle();
    QString aboutText = ::aboutText();
    // The form's and the window's texts translate in its context.
    QString unknownName = QCoreApplication::translate("MainWindow", "未知");
    QString summonerButton = QCoreApplication::translate("MainWindow", "获取召唤师信息");
    QString lobbyTitle = LobbyPanel::titleText();
    QString lobbyPhase = gameflowPhaseText(QStringLiteral("Lobby"));
    // The simulated client's summoner, as the window decodes it.
    QString summonerLine = summonerReadLine(SummonerInfo::fromJsonObject(SimulatedSummoner().document())).text;

    QStringList all() const
    {
        return {aboutTitle, aboutText, unknownName, summonerButton, lobbyTitle, lobbyPhase, summonerLine};
    }
};

} // namespace

class TestWindowsEnglish : public QObject
{
    Q_OBJECT

private slots:
    void session();
};

void TestWindowsEnglish::session()
{
    // The source texts, then the English ones: each differs, or a window
    // left in Chinese could pass for an English one.
    const WindowTexts chinese;
    QVERIFY(installTranslation(QStringLiteral("en")));
    const WindowTexts english;
    for (int i = 0; i < english.all().size(); ++i)
        QVERIFY2(english.all().at(i) != chinese.all().at(i), qPrintable(english.all().at(i)));

    HeldSession session;
    runPreparedSession(QStringLiteral("screen-under-wine-english.png"), &session);
    if (QTest::currentTestFailed())
        return;
    const DrivenRun &run = session.run;
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> errors = run.with(QStringLiteral("error"));
    QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : QJsonDocument(errors.first()).toJson().constData());

    // Wine reports English as the display language, and the program chose
    // its English translation for it.
    const QJsonObject start = run.step(QStringLiteral("start"));
    QStringList uiLanguages;
    for (const QJsonValue &language : start.value(QStringLiteral("uiLanguages")).toArray())
        uiLanguages.append(language.toString());
    QVERIFY2(!uiLanguages.isEmpty() && uiLanguages.first().startsWith(QLatin1String("en")),
             qPrintable(uiLanguages.join(QLatin1String(", "))));
    QCOMPARE(translationFor(uiLanguages), QStringLiteral("en"));

    // The about box, before the window.
    const QList<QJsonObject> boxes = run.with(QStringLiteral("box"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(textOf(boxes.first(), "title"), english.aboutTitle);
    QCOMPARE(textOf(boxes.first(), "text"), english.aboutText);
    QVERIFY(!boxes.first().value(QStringLiteral("windowShown")).toBool());

    // The window as it starts, nobody read yet.
    QCOMPARE(textOf(start, "name"), english.unknownName);
    QCOMPARE(textOf(start, "summonerButton"), english.summonerButton);
    QCOMPARE(textOf(start, "lobbyTitle"), english.lobbyTitle);

    // The summoner read by the window itself: the Chinese name as it is,
    // the line around it in English.
    const QJsonObject summoner = run.step(QStringLiteral("summoner"));
    QCOMPARE(textOf(summoner, "name"), SimulatedSummoner().riotId());
    QCOMPARE(textOf(summoner, "outcome"), english.summonerLine);
    QCOMPARE(textOf(summoner, "outcomeTone"), QStringLiteral("success"));

    // The session went through in English: each press a success, the
    // practice lobby filled, its phase in English.
    for (const char *press : {"btn_createFromJson", "btn_createFromQueueId", "btn_create5V5Tutorial", "btn_fillBots"})
        QVERIFY2(textOf(run.step(QLatin1String(press)), "outcomeTone") == QLatin1String("success"), press);
    const QList<QJsonObject> filled = run.with(QStringLiteral("filledLobby"));
    QCOMPARE(filled.size(), 1);
    QVERIFY(filled.first().value(QStringLiteral("filledLobby")).toBool());
    QCOMPARE(textOf(filled.first(), "phase"), english.lobbyPhase);
    QCOMPARE(textOf(run.step(QStringLiteral("btn_fillBots")), "lobbyTitle"), english.lobbyTitle);

    // English texts are longer than Chinese ones: none is cut off, and the
    // window fits the screen.
    verifySessionFit(run);
    if (QTest::currentTestFailed())
        return;

    // Chinese among the English texts, where the font of an English Windows
    // has no Chinese characters: drawn with their strokes, not as boxes. The
    // first bot of team 200, named by its champion in Chinese characters.
    const QImage image(session.screen);
    QVERIFY(!image.isNull());
    const QJsonArray otherTeam = filled.first().value(QStringLiteral("lobby")).toArray().at(1).toArray();
    QVERIFY(!otherTeam.isEmpty());
    const QString bot = textOf(otherTeam.first().toObject(), "name");
    QVERIFY(!bot.isEmpty());
    for (const QChar character : bot)
        QVERIFY2(character.script() == QChar::Script_Han, qPrintable(bot));
    const int runs = mostTextRunsInARow(image, rectOf(session.widgets, "lbl_lobbyName_1_0", image));
    qInfo("at most %d runs of text in a row of %s; boxes for missing glyphs make %d", runs, qPrintable(bot),
          2 * int(bot.size()));
    QVERIFY2(runs > 2 * bot.size(), qPrintable(QStringLiteral("at most %1 runs of text in a row of %2").arg(runs).arg(bot)));
}

QTEST_GUILESS_MAIN(TestWindowsEnglish)
#include "tst_windowsenglish.moc"
