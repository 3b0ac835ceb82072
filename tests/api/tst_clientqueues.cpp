// The decoder of the client's queue list: real answers, and entries that a
// client, an older one or a broken one, may send.

#include "api/clientqueues.h"
#include "tools/simulatedclient/simulatedqueues.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <optional>

namespace {

// The real answer of 2023: 13 verbatim objects, without isVisible and
// isEnabled, which clients have sent since 2024.
QJsonArray realAnswer()
{
    QFile file(QStringLiteral(QUEUE_SAMPLES "/queues-answer_2023-10_na.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing %s", qPrintable(file.fileName()));
    return QJsonDocument::fromJson(file.readAll()).array();
}

QJsonObject realQueue(int id)
{
    for (const QJsonValue &queue : realAnswer()) {
        if (queue.toObject().value(QStringLiteral("id")).toInt() == id)
            return queue.toObject();
    }
    qFatal("no queue %d in the sample", id);
}

QJsonObject with(QJsonObject queue, const char *key, const QJsonValue &value)
{
    if (value.isUndefined())
        queue.remove(QLatin1String(key));
    else
        queue.insert(QLatin1String(key), value);
    return queue;
}

QByteArray listOf(const QJsonArray &entries)
{
    return QJsonDocument(entries).toJson(QJsonDocument::Compact);
}

// A decoded queue as one line, so that a failed comparison shows it whole.
QString line(const ClientQueue &queue)
{
    static const char *const availabilities[] = {"Available", "PlatformDisabled", "DoesntMeetRequirements",
                                                 "Unrecognised"};
    return QStringLiteral("%1|%2|%3|%4%5%6")
        .arg(queue.id)
        .arg(queue.name, queue.description, QLatin1String(availabilities[int(queue.availability)]),
             queue.isVisible ? QString() : QStringLiteral("|hidden"),
             queue.isEnabled ? QString() : QStringLiteral("|disabled"));
}

} // namespace

using Decoded = std::optional<QStringList>;
Q_DECLARE_METATYPE(Decoded)

class TestClientQueues : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void offeredNeedsAvailableAndBothSwitches_data();
    void offeredNeedsAvailableAndBothSwitches();
    void todaysChineseClient();
    void thousandsOfEntriesAndLongNames();
};

void TestClientQueues::decodes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Decoded>("decoded"); // none: not a list

    const QJsonObject draft = realQueue(400);
    const QStringList draftOnly{QStringLiteral("400|Normal|Draft Pick|Available")};
    const QStringList nothing;
    const auto alone = [](const QJsonObject &queue) { return listOf(QJsonArray{queue}); };

    QTest::newRow("the real answer of 2023")
        << listOf(realAnswer())
        << Decoded(QStringList{
               "400|Normal|Draft Pick|Available", "420|Ranked Solo/Duo|Ranked Solo/Duo|Available",
               "430|Normal|Blind Pick|Available", "440|Ranked Flex|Ranked Flex|Available", "450|ARAM|ARAM|Available",
               "700|Clash|Clash|Available", "830|Intro|Intro|Available",
               "900|AR Ultra Rapid Fire|AR Ultra Rapid Fire|PlatformDisabled",
               "1020|One For All|One For All|PlatformDisabled", "1300|Nexus Blitz|Blind Pick|PlatformDisabled",
               "1400|Ultimate Spellbook|Ultimate Spellbook|PlatformDisabled", "1700|Arena|Arena|PlatformDisabled",
               "1900|Ultra Rapid Fire|Ultra Rapid Fire|PlatformDisabled"});
    QTest::newRow("empty list") << QByteArray("[]") << Decoded(nothing);

    // Names as clients send them.
    QTest::newRow("trailing space, as 2400 in Chinese")
        << alone(with(with(draft, "name", QStringLiteral("海克斯大乱斗 ")), "description", QStringLiteral(" 海克斯大乱斗 ")))
        << Decoded(QStringList{QStringLiteral("400|海克斯大乱斗|海克斯大乱斗|Available")});
    QTest::newRow("tab at the end, as 1111 in 2023; line break inside")
        << alone(with(with(draft, "name", QStringLiteral("TFT Simulation\t")), "description", QStringLiteral("Simu\nlation")))
        << Decoded(QStringList{QStringLiteral("400|TFT Simulation|Simu lation|Available")});
    QTest::newRow("empty name, as some disabled queues")
        << alone(with(with(draft, "name", QString()), "description", QString()))
        << Decoded(QStringList{QStringLiteral("400|||Available")});
    QTest::newRow("one name for two queues, ids repeated")
        << listOf({draft, realQueue(430), draft})
        << Decoded(QStringList{"400|Normal|Draft Pick|Available", "430|Normal|Blind Pick|Available",
                               "400|Normal|Draft Pick|Available"});

    // The switches of today's clients.
    QTest::newRow("both switches on") << alone(with(with(draft, "isVisible", true), "isEnabled", true)) << Decoded(draftOnly);
    QTest::newRow("hidden") << alone(with(draft, "isVisible", false))
                            << Decoded(QStringList{QStringLiteral("400|Normal|Draft Pick|Available|hidden")});
    QTest::newRow("disabled") << alone(with(draft, "isEnabled", false))
                              << Decoded(QStringList{QStringLiteral("400|Normal|Draft Pick|Available|disabled")});
    QTest::newRow("closed to the account") << alone(with(draft, "queueAvailability", QStringLiteral("DoesntMeetRequirements")))
                                           << Decoded(QStringList{QStringLiteral("400|Normal|Draft Pick|DoesntMeetRequirements")});
    QTest::newRow("a state of a later client") << alone(with(draft, "queueAvailability", QStringLiteral("Maintenance")))
                                               << Decoded(QStringList{QStringLiteral("400|Normal|Draft Pick|Unrecognised")});

    // Entries skipped, beside one that is kept.
    const auto skipped = [&](const QJsonValue &entry) { return listOf(QJsonArray{entry, draft}); };
    QTest::newRow("id missing") << skipped(with(draft, "id", QJsonValue::Undefined)) << Decoded(draftOnly);
    QTest::newRow("id as text") << skipped(with(draft, "id", QStringLiteral("420"))) << Decoded(draftOnly);
    QTest::newRow("id with a fraction") << skipped(with(draft, "id", 420.5)) << Decoded(draftOnly);
    QTest::newRow("id beyond 32 bits") << skipped(with(draft, "id", 4294967716.0)) << Decoded(draftOnly);
    QTest::newRow("id null") << skipped(with(draft, "id", QJsonValue::Null)) << Decoded(draftOnly);
    QTest::newRow("name missing") << skipped(with(draft, "name", QJsonValue::Undefined)) << Decoded(draftOnly);
    QTest::newRow("name a number") << skipped(with(draft, "name", 5)) << Decoded(draftOnly);
    QTest::newRow("name null") << skipped(with(draft, "name", QJsonValue::Null)) << Decoded(draftOnly);
    QTest::newRow("description missing") << skipped(with(draft, "description", QJsonValue::Undefined)) << Decoded(draftOnly);
    QTest::newRow("description an object") << skipped(with(draft, "description", QJsonObject())) << Decoded(draftOnly);
    QTest::newRow("availability missing") << skipped(with(draft, "queueAvailability", QJsonValue::Undefined)) << Decoded(draftOnly);
    QTest::newRow("availability true") << skipped(with(draft, "queueAvailability", true)) << Decoded(draftOnly);
    QTest::newRow("isVisible as text") << skipped(with(draft, "isVisible", QStringLiteral("false"))) << Decoded(draftOnly);
    QTest::newRow("isEnabled null") << skipped(with(draft, "isEnabled", QJsonValue::Null)) << Decoded(draftOnly);
    QTest::newRow("isEnabled 0") << skipped(with(draft, "isEnabled", 0)) << Decoded(draftOnly);
    QTest::newRow("entry a number") << skipped(400) << Decoded(draftOnly);
    QTest::newRow("entry an array") << skipped(QJsonArray{400}) << Decoded(draftOnly);
    QTest::newRow("entry null") << skipped(QJsonValue::Null) << Decoded(draftOnly);
    QTest::newRow("every entry skipped") << listOf({QJsonObject(), 1, QStringLiteral("x")}) << Decoded(nothing);

    // Not a list at all.
    QTest::newRow("an object") << QJsonDocument(draft).toJson() << Decoded();
    QTest::newRow("the client's error document")
        << QByteArray(R"({"errorCode":"RESOURCE_NOT_FOUND","httpStatus":404,"implementationDetails":{},"message":"x"})")
        << Decoded();
    QTest::newRow("empty body") << QByteArray() << Decoded();
    QTest::newRow("null") << QByteArray("null") << Decoded();
    QTest::newRow("text") << QByteArray("\"[]\"") << Decoded();
    QTest::newRow("cut in the middle") << listOf(realAnswer()).left(5000) << Decoded();
    QTest::newRow("an HTML page") << QByteArray("<html><body>502 Bad Gateway</body></html>") << Decoded();
}

void TestClientQueues::decodes()
{
    QFETCH(QByteArray, body);
    QFETCH(Decoded, decoded);

    const std::optional<QList<ClientQueue>> queues = decodeQueues(body);
    QCOMPARE(queues.has_value(), decoded.has_value());
    if (!queues)
        return;
    QStringList lines;
    for (const ClientQueue &queue : *queues)
        lines.append(line(queue));
    QCOMPARE(lines, *decoded);
}

void TestClientQueues::offeredNeedsAvailableAndBothSwitches_data()
{
    QTest::addColumn<QString>("availability");
    QTest::addColumn<QJsonValue>("isVisible");
    QTest::addColumn<QJsonValue>("isEnabled");
    QTest::addColumn<bool>("offered");

    const QJsonValue unsent(QJsonValue::Undefined);
    QTest::newRow("available, switches unsent") << "Available" << unsent << unsent << true;
    QTest::newRow("available, switches on") << "Available" << QJsonValue(true) << QJsonValue(true) << true;
    QTest::newRow("available, hidden") << "Available" << QJsonValue(false) << QJsonValue(true) << false;
    QTest::newRow("available, disabled") << "Available" << QJsonValue(true) << QJsonValue(false) << false;
    QTest::newRow("platform disabled") << "PlatformDisabled" << QJsonValue(true) << QJsonValue(true) << false;
    QTest::newRow("requirements") << "DoesntMeetRequirements" << unsent << unsent << false;
    QTest::newRow("unknown state") << "Maintenance" << unsent << unsent << false;
    QTest::newRow("lower case") << "available" << unsent << unsent << false;
}

void TestClientQueues::offeredNeedsAvailableAndBothSwitches()
{
    QFETCH(QString, availability);
    QFETCH(QJsonValue, isVisible);
    QFETCH(QJsonValue, isEnabled);
    QFETCH(bool, offered);
    const QJsonObject queue = with(with(with(realQueue(450), "queueAvailability", availability), "isVisible", isVisible),
                                   "isEnabled", isEnabled);
    const std::optional<QList<ClientQueue>> queues = decodeQueues(listOf({queue}));
    QVERIFY(queues && queues->size() == 1);
    QCOMPARE(queues->first().offered(), offered);
}

// The simulated client's list, in the shape of 16.14: every entry is read.
void TestClientQueues::todaysChineseClient()
{
    const QByteArray body = SimulatedQueues().answer().body;
    const std::optional<QList<ClientQueue>> queues = decodeQueues(body);
    QVERIFY(queues);
    QCOMPARE(queues->size(), QJsonDocument::fromJson(body).array().size());
    QMap<int, QString> byId;
    for (const ClientQueue &queue : *queues)
        byId.insert(queue.id, line(queue));
    QCOMPARE(byId.value(400), QStringLiteral("400|匹配模式|征召模式|Available"));
    QCOMPARE(byId.value(490), QStringLiteral("490|快速匹配|快速匹配|Available|hidden"));
    QCOMPARE(byId.value(1100), QStringLiteral("1100|云顶之弈（排位）|排位赛|DoesntMeetRequirements"));
    QCOMPARE(byId.value(2400), QStringLiteral("2400|海克斯大乱斗|海克斯大乱斗|Available"));
}

void TestClientQueues::thousandsOfEntriesAndLongNames()
{
    QJsonArray entries;
    const QJsonObject aram = realQueue(450);
    const QString longName = QString(100000, QChar(0x961F)); // 队
    for (int id = 0; id < 5000; ++id)
        entries.append(with(with(aram, "id", id), "name", id % 1000 == 1 ? longName : QStringLiteral("极地大乱斗")));
    const std::optional<QList<ClientQueue>> queues = decodeQueues(listOf(entries));
    QVERIFY(queues);
    QCOMPARE(queues->size(), 5000);
    QCOMPARE(queues->at(4999).id, 4999);
    QCOMPARE(queues->at(1).name, longName);
}

QTEST_GUILESS_MAIN(TestClientQueues)
#include "tst_clientqueues.moc"
