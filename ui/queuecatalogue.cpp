#include "ui/queuecatalogue.h"

#include <algorithm>
#include <iterator>

namespace {

// A fixed row: the queue's name, the source text of its translations, and
// its number.
struct FixedRow
{
    const char *name;
    int id;
};

const FixedRow regularRows[] = {
    {QT_TRANSLATE_NOOP("QueueCatalogue", "匹配模式 征召"), 400},
    // The game numbers normal blind pick 430 and ranked solo/duo 420.
    {QT_TRANSLATE_NOOP("QueueCatalogue", "匹配模式 自选"), 430},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "排位赛 单排/双排"), 420},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "排位赛 灵活排位"), 440},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "极地大乱斗"), 450},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "冠军杯赛 征召"), 700},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "人机 入门"), 830},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "人机 新手"), 840},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "人机 一般"), 850},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "云顶之弈 匹配"), 1090},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "云顶之弈 排位"), 1100},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "云顶之弈 教学"), 1110},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "新手教程 一"), 2000},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "新手教程 二"), 2010},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "新手教程 三"), 2020},
};

const FixedRow rotatingRows[] = {
    {QT_TRANSLATE_NOOP("QueueCatalogue", "红月决"), 600},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "暗星"), 610},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "极地大乱斗 人机"), 860},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "无限火力"), 900},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "飞升争夺战"), 910},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "魄罗大乱斗"), 920},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "极地大乱斗 召唤师峡谷"), 930},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "怪兽入侵 狂袭"), 990},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "超频行动"), 1000},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "冰雪无限火力"), 1010},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "克隆大乱斗"), 1020},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "奥德赛:淬炼 入门|一星"), 1030},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "奥德赛:淬炼 学员|二星"), 1040},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "奥德赛:淬炼 组员|三星"), 1050},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "奥德赛:淬炼 船长|四星"), 1060},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "奥德赛:淬炼 狂袭|五星"), 1070},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "极限闪击"), 1200},
};

struct FixedGroup
{
    const char *title;
    const FixedRow *begin;
    const FixedRow *end;
};

const FixedGroup fixedGroupRows[] = {
    {QT_TRANSLATE_NOOP("QueueCatalogue", "普通模式"), std::begin(regularRows), std::end(regularRows)},
    {QT_TRANSLATE_NOOP("QueueCatalogue", "轮换游戏模式"), std::begin(rotatingRows), std::end(rotatingRows)},
};

const FixedRow *findFixed(int id)
{
    for (const FixedGroup &group : fixedGroupRows) {
        const FixedRow *row = std::find_if(group.begin, group.end, [id](const FixedRow &row) { return row.id == id; });
        if (row != group.end)
            return row;
    }
    return nullptr;
}

bool isFixed(int id)
{
    return findFixed(id) != nullptr;
}

} // namespace

QList<QueueCatalogue::Group> QueueCatalogue::fixedGroups()
{
    QList<Group> groups;
    for (const FixedGroup &fixed : fixedGroupRows) {
        Group group{tr(fixed.title), {}};
        for (const FixedRow *row = fixed.begin; row != fixed.end; ++row)
            group.queues.append({tr(row->name), row->id});
        groups.append(group);
    }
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
    const FixedRow *fixed = findFixed(id);
    return fixed ? tr(fixed->name) : QString();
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
