#include "ui/queuecatalogue.h"

#include <QSet>

#include <algorithm>

namespace {

QList<QueueCatalogue::Group> makeFixedGroups()
{
    const QList<QueuesInfo> regularQueues = {
        {QStringLiteral("匹配模式 征召"), 400},
        // The game numbers normal blind pick 430 and ranked solo/duo 420.
        {QStringLiteral("匹配模式 自选"), 430},
        {QStringLiteral("排位赛 单排/双排"), 420},
        {QStringLiteral("排位赛 灵活排位"), 440},
        {QStringLiteral("极地大乱斗"), 450},
        {QStringLiteral("冠军杯赛 征召"), 700},
        {QStringLiteral("人机 入门"), 830},
        {QStringLiteral("人机 新手"), 840},
        {QStringLiteral("人机 一般"), 850},
        {QStringLiteral("云顶之弈 匹配"), 1090},
        {QStringLiteral("云顶之弈 排位"), 1100},
        {QStringLiteral("云顶之弈 教学"), 1110},
        {QStringLiteral("新手教程 一"), 2000},
        {QStringLiteral("新手教程 二"), 2010},
        {QStringLiteral("新手教程 三"), 2020},
    };
    const QList<QueuesInfo> rotatingQueues = {
        {QStringLiteral("红月决"), 600},
        {QStringLiteral("暗星"), 610},
        {QStringLiteral("极地大乱斗 人机"), 860},
        {QStringLiteral("无限火力"), 900},
        {QStringLiteral("飞升争夺战"), 910},
        {QStringLiteral("魄罗大乱斗"), 920},
        {QStringLiteral("极地大乱斗 召唤师峡谷"), 930},
        {QStringLiteral("怪兽入侵 狂袭"), 990},
        {QStringLiteral("超频行动"), 1000},
        {QStringLiteral("冰雪无限火力"), 1010},
        {QStringLiteral("克隆大乱斗"), 1020},
        {QStringLiteral("奥德赛:淬炼 入门|一星"), 1030},
        {QStringLiteral("奥德赛:淬炼 学员|二星"), 1040},
        {QStringLiteral("奥德赛:淬炼 组员|三星"), 1050},
        {QStringLiteral("奥德赛:淬炼 船长|四星"), 1060},
        {QStringLiteral("奥德赛:淬炼 狂袭|五星"), 1070},
        {QStringLiteral("极限闪击"), 1200},
    };
    return {{QStringLiteral("普通模式"), regularQueues}, {QStringLiteral("轮换游戏模式"), rotatingQueues}};
}

bool isFixed(int id)
{
    static const QSet<int> ids = [] {
        QSet<int> fixed;
        for (const QueueCatalogue::Group &group : QueueCatalogue::fixedGroups()) {
            for (const QueuesInfo &queue : group.queues)
                fixed.insert(queue.id);
        }
        return fixed;
    }();
    return ids.contains(id);
}

} // namespace

const QList<QueueCatalogue::Group> &QueueCatalogue::fixedGroups()
{
    static const QList<Group> groups = makeFixedGroups();
    return groups;
}

void QueueCatalogue::setClientQueues(const QList<ClientQueue> &queues)
{
    forgetClient();
    listRead = true;
    clientQueues.reserve(queues.size());
    for (const ClientQueue &queue : queues) {
        if (indexById.contains(queue.id))
            continue;
        indexById.insert(queue.id, clientQueues.size());
        clientQueues.append(queue);
        if (!queue.name.isEmpty())
            ++nameCounts[queue.name];
    }
}

void QueueCatalogue::setClientFailure(const QString &reason)
{
    forgetClient();
    failureReason = reason;
}

void QueueCatalogue::forgetClient()
{
    clientQueues.clear();
    indexById.clear();
    nameCounts.clear();
    listRead = false;
    failureReason.clear();
}

QueueCatalogue::Mark QueueCatalogue::mark(int id) const
{
    if (!listRead)
        return Mark::NoList;
    const auto index = indexById.constFind(id);
    if (index == indexById.constEnd())
        return Mark::Unlisted;
    const ClientQueue &queue = clientQueues.at(*index);
    if (queue.offered())
        return Mark::Offered;
    if (queue.availability == ClientQueue::Availability::DoesntMeetRequirements)
        return Mark::NotAllowed;
    return Mark::SwitchedOff;
}

QString QueueCatalogue::clientName(int id) const
{
    const auto index = indexById.constFind(id);
    return index == indexById.constEnd() ? QString() : nameOf(clientQueues.at(*index));
}

QString QueueCatalogue::queueName(int id) const
{
    const QString fromClient = clientName(id);
    if (!fromClient.isEmpty())
        return fromClient;
    for (const Group &group : fixedGroups()) {
        for (const QueuesInfo &queue : group.queues) {
            if (queue.id == id)
                return queue.name;
        }
    }
    return QString();
}

QString QueueCatalogue::nameOf(const ClientQueue &queue) const
{
    if (queue.name.isEmpty())
        return queue.description;
    // "匹配模式" is both draft pick and blind pick: their descriptions,
    // "征召模式" and "自选模式", tell them apart.
    if (nameCounts.value(queue.name) > 1 && !queue.description.isEmpty() && queue.description != queue.name)
        return queue.name + QLatin1Char(' ') + queue.description;
    return queue.name;
}

QList<QueuesInfo> QueueCatalogue::clientOffers(int highestId) const
{
    QList<QueuesInfo> offers;
    for (const ClientQueue &queue : clientQueues) {
        if (queue.offered() && queue.id >= 0 && queue.id <= highestId && !isFixed(queue.id))
            offers.append({nameOf(queue), queue.id});
    }
    std::sort(offers.begin(), offers.end(), [](const QueuesInfo &a, const QueuesInfo &b) { return a.id < b.id; });
    return offers;
}
