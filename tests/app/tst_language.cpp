// The window's language: the translation chosen for the system's display
// languages, and the real window as start-up shows it in each language,
// built offscreen with the translation installed as start-up installs it.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "api/botfill.h"
#include "app/aboutdialog.h"
#include "app/botfilloutcome.h"
#include "app/mainwindow.h"
#include "app/outcomeline.h"
#include "app/translation.h"
#include "discovery/clientdiscovery.h"
#include "modalanswerer.h"
#include "ownclientssource.h"
#include "ui/gameflowphase.h"
#include "ui/queuecatalogue.h"
#include "widgetlookup.h"

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void installing();
    void window_data();
    void window();
    void cleanup();
};

void TestLanguage::choice_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("translation");

    const QString none;
    const QString traditional = QStringLiteral("zh_TW");
    const QString english = QStringLiteral("en");
    // Simplified Chinese, and what says no language at all: the source texts.
    QTest::newRow("zh-CN") << QStringList{"zh-CN"} << none;
    QTest::newRow("zh-Hans") << QStringList{"zh-Hans"} << none;
    QTest::newRow("zh-Hans-CN") << QStringList{"zh-Hans-CN"} << none;
    QTest::newRow("zh-SG") << QStringList{"zh-SG"} << none;
    QTest::newRow("plain zh") << QStringList{"zh"} << none;
    QTest::newRow("Simplified script in Hong Kong") << QStringList{"zh-Hans-HK"} << none;
    QTest::newRow("empty list") << QStringList() << none;
    QTest::newRow("C") << QStringList{"C"} << none;
    QTest::newRow("POSIX") << QStringList{"POSIX"} << none;
    // Traditional Chinese, by script or by region; Qt's own lookup would
    // shorten zh-Hant-HK to zh, Simplified.
    QTest::newRow("zh-TW") << QStringList{"zh-TW"} << traditional;
    QTest::newRow("zh-HK") << QStringList{"zh-HK"} << traditional;
    QTest::newRow("zh-MO") << QStringList{"zh-MO"} << traditional;
    QTest::newRow("zh-Hant") << QStringList{"zh-Hant"} << traditional;
    QTest::newRow("zh-Hant-HK") << QStringList{"zh-Hant-HK"} << traditional;
    QTest::newRow("zh-Hant-TW") << QStringList{"zh-Hant-TW"} << traditional;
    QTest::newRow("Traditional script in mainland China") << QStringList{"zh-Hant-CN"} << traditional;
    // Linux's LANGUAGE and LANG: underscores, a code set, a modifier, any case.
    QTest::newRow("zh_TW.UTF-8") << QStringList{"zh_TW.UTF-8"} << traditional;
    QTest::newRow("zh_HK@stroke") << QStringList{"zh_HK@stroke"} << traditional;
    QTest::newRow("ZH_tw") << QStringList{"ZH_tw"} << traditional;
    QTest::newRow("zh_CN.GB18030") << QStringList{"zh_CN.GB18030"} << none;
    // Anything else: English.
    QTest::newRow("en-US") << QStringList{"en-US"} << english;
    QTest::newRow("en") << QStringList{"en"} << english;
    QTest::newRow("vi-VN") << QStringList{"vi-VN"} << english;
    QTest::newRow("fil-PH") << QStringList{"fil-PH"} << english;
    QTest::newRow("Cantonese") << QStringList{"yue-Hant-HK"} << english;
    // The first entry decides, whatever follows; blanks decide nothing.
    QTest::newRow("Traditional before English") << QStringList{"zh-Hant-HK", "en-US"} << traditional;
    QTest::newRow("English before Simplified") << QStringList{"en-US", "zh-CN"} << english;
    QTest::newRow("Simplified before Traditional") << QStringList{"zh-CN", "zh-TW"} << none;
    QTest::newRow("C before English") << QStringList{"C", "en"} << none;
    QTest::newRow("blank entries first") << QStringList{"", " ", "zh-TW"} << traditional;
}

void TestLanguage::choice()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, translation);
    QCOMPARE(translationFor(uiLanguages), translation);
}

// Each installation replaces the one before; a name the program carries no
// translation of installs nothing, and leaves the source texts.
void TestLanguage::installing()
{
    const QString simplified = practiceLobbyBotsNote();
    QVERIFY(installTranslation(QStringLiteral("en")));
    const QString english = practiceLobbyBotsNote();
    QVERIFY(english.startsWith(QStringLiteral("Note:")));
    QVERIFY(installTranslation(QStringLiteral("zh_TW")));
    QVERIFY(practiceLobbyBotsNote().contains(QStringLiteral("伺服器")));
    QVERIFY(installTranslation(QStringLiteral("en")));
    QCOMPARE(practiceLobbyBotsNote(), english);
    QVERIFY(!installTranslation(QStringLiteral("fr")));
    QCOMPARE(practiceLobbyBotsNote(), simplified);
    QVERIFY(installTranslation(QStringLiteral("zh_TW")));
    QVERIFY(installTranslation(QString()));
    QCOMPARE(practiceLobbyBotsNote(), simplified);
}

void TestLanguage::window_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("summonerButton");
    QTest::addColumn<QString>("firstGroup");
    QTest::addColumn<QString>("firstQueue");
    QTest::addColumn<QString>("aboutTitle");
    QTest::addColumn<QString>("aboutHeading");
    QTest::addColumn<QString>("aboutButton");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("lobbyTitle");
    QTest::addColumn<QString>("unknownName");
    QTest::addColumn<QString>("champSelect");
    QTest::addColumn<QString>("intermediate");

    // No translation is installed while the rows are made: the product's
    // own texts, Simplified Chinese.
    const QueueCatalogue::Group regular = QueueCatalogue::fixedGroups().first();
    QTest::newRow("zh_CN, no translation")
        << QString() << QStringLiteral("获取召唤师信息") << regular.title << regular.queues.first().name
        << QStringLiteral("声明") << QStringLiteral(" 英雄联盟自定义房间工具") << QStringLiteral("OK")
        << noClientLine().text << QStringLiteral("房间") << QStringLiteral("未知") << QStringLiteral("英雄选择中")
        << QStringLiteral("一般");
    // Qt's own "OK" is Traditional where the build found Qt's translation.
    const QString traditionalOk = QFile::exists(QStringLiteral(":/translations/qtbase_zh_TW.qm"))
        ? QStringLiteral("確定")
        : QStringLiteral("OK");
    QTest::newRow("zh_TW")
        << QStringLiteral("zh_TW") << QStringLiteral("取得召喚師資訊") << QStringLiteral("一般模式")
        << QStringLiteral("一般 輪選") << QStringLiteral("聲明") << QStringLiteral(" 英雄聯盟自訂房間工具")
        << traditionalOk << QStringLiteral("找不到正在執行的遊戲用戶端：遊戲啟動後將自動讀取召喚師資訊。")
        << QStringLiteral("房間") << QStringLiteral("未知") << QStringLiteral("英雄選擇中") << QStringLiteral("中等");
    QTest::newRow("en")
        << QStringLiteral("en") << QStringLiteral("Get Summoner Info") << QStringLiteral("Standard Modes")
        << QStringLiteral("Normal Draft") << QStringLiteral("Notice") << QStringLiteral(" League of Legends Custom Lobby Tool")
        << QStringLiteral("OK")
        << QStringLiteral("No game client is running: the summoner will be read once the game starts.")
        << QStringLiteral("Lobby") << QStringLiteral("Unknown") << QStringLiteral("Champ Select")
        << QStringLiteral("Intermediate");
}

void TestLanguage::window()
{
    QFETCH(QString, translation);
    QFETCH(QString, summonerButton);
    QFETCH(QString, firstGroup);
    QFETCH(QString, firstQueue);
    QFETCH(QString, aboutTitle);
    QFETCH(QString, aboutHeading);
    QFETCH(QString, aboutButton);
    QFETCH(QString, line);
    QFETCH(QString, lobbyTitle);
    QFETCH(QString, unknownName);
    QFETCH(QString, champSelect);
    QFETCH(QString, intermediate);

    QVERIFY(installTranslation(translation));
    // No clients on this machine, whatever else runs on it.
    setProcessSourceFactory([] { return std::make_unique<OwnClientsSource>(QStringList()); });

    // The about box comes before the window: its text, and Qt's own button.
    ModalAnswerer answerer;
    QString okText;
    connect(&answerer, &ModalAnswerer::boxSeen, this, [&okText] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            okText = box->button(QMessageBox::Ok)->text();
    });
    MainWindow window;
    QCOMPARE(answerer.count(), 1);
    const SeenBox about = answerer.boxes().first();
    QCOMPARE(about.title, aboutTitle);
    QCOMPARE(about.text, aboutText());
    QVERIFY2(about.text.contains(QStringLiteral(">%1<").arg(aboutHeading)), qPrintable(about.text));
    QCOMPARE(okText, aboutButton);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(child<QPushButton>(&window, "btn_getSummonerInfo")->text(), summonerButton);
    QStringList labels;
    for (const QLabel *label : window.findChildren<QLabel *>())
        labels.append(label->text());
    QVERIFY2(labels.contains(firstGroup), qPrintable(labels.join(QLatin1Char('|'))));
    QVERIFY2(labels.contains(firstQueue), qPrintable(labels.join(QLatin1Char('|'))));
    QCOMPARE(child<QLabel>(&window, "lbl_lobbyTitle")->text(), lobbyTitle);
    QCOMPARE(child<QLabel>(&window, "lbl_name")->text(), unknownName);
    // Texts from tables, translated where they are shown.
    QCOMPARE(gameflowPhaseText(QStringLiteral("ChampSelect")), champSelect);
    QCOMPARE(difficultyName(QStringLiteral("RSINTERMEDIATE")), intermediate);

    // The first look finds no client, and the line says so.
    auto *outcome = child<QLabel>(&window, "lbl_outcome");
    QVERIFY(QTest::qWaitFor([&] { return !outcome->text().isEmpty(); }, 5000));
    QCOMPARE(outcome->text(), line);
}

void TestLanguage::cleanup()
{
    setProcessSourceFactory({});
    installTranslation(QString());
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
