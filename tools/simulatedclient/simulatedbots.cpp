#include "tools/simulatedclient/simulatedbots.h"

#include <QJsonDocument>
#include <QStringList>

#include <cstddef>

namespace {

struct Champion
{
    int id;
    const char *name; // as a zh_CN client names it
    bool active;
    const char *difficulties; // blank-separated
};

// Made up to look like the live servers since the 2024 bot rework: most
// champions play at all three difficulties, some only at the two easier
// ones, and a few are listed but not active.
const Champion liveChampions[] = {
    {1, "黑暗之女", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {3, "正义巨像", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {10, "正义天使", true, "RSINTRO RSBEGINNER"},
    {11, "无极剑圣", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {12, "牛头酋长", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {13, "流浪法师", false, "RSINTRO RSBEGINNER"},
    {15, "战争女神", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {16, "众星之子", true, "RSINTRO RSBEGINNER"},
    {17, "迅捷斥候", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {18, "麦林炮手", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {19, "祖安怒兽", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {21, "赏金猎人", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {22, "寒冰射手", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {25, "堕落天使", true, "RSINTRO RSBEGINNER"},
    {26, "时光守护者", false, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {30, "死亡颂唱者", true, "RSINTRO RSBEGINNER"},
    {31, "虚空恐惧", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {32, "殇之木乃伊", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {33, "披甲龙龟", true, "RSINTRO RSBEGINNER"},
    {36, "祖安狂人", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {37, "琴瑟仙女", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {44, "瓦洛兰之盾", false, "RSINTRO"},
    {45, "邪恶小法师", true, "RSINTRO RSBEGINNER"},
    {51, "皮城女警", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {54, "熔岩巨兽", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {63, "复仇焰魂", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {86, "德玛西亚之力", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {89, "曙光女神", true, "RSINTRO RSBEGINNER"},
    {99, "光辉女郎", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {122, "诺克萨斯之手", true, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {222, "暴走萝莉", false, "RSINTRO RSBEGINNER RSINTERMEDIATE"},
    {555, "血港鬼影", true, "RSINTRO RSBEGINNER"},
};

// Tencent's servers were reported to offer the classic bots at EASY alone.
const Champion tencentChampions[] = {
    {1, "黑暗之女", true, "EASY"},
    {3, "正义巨像", true, "EASY"},
    {11, "无极剑圣", true, "EASY"},
    {12, "牛头酋长", true, "EASY"},
    {15, "战争女神", true, "EASY"},
    {17, "迅捷斥候", true, "EASY"},
    {18, "麦林炮手", true, "EASY"},
    {21, "赏金猎人", true, "EASY"},
    {22, "寒冰射手", true, "EASY"},
    {26, "时光守护者", false, "EASY"},
    {31, "虚空恐惧", true, "EASY"},
    {32, "殇之木乃伊", true, "EASY"},
    {36, "祖安狂人", true, "EASY"},
    {37, "琴瑟仙女", true, "EASY"},
    {51, "皮城女警", true, "EASY"},
    {54, "熔岩巨兽", true, "EASY"},
    {86, "德玛西亚之力", true, "EASY"},
    {99, "光辉女郎", false, "EASY"},
    {122, "诺克萨斯之手", true, "EASY"},
};

template<std::size_t count>
QJsonArray listOf(const Champion (&champions)[count])
{
    QJsonArray list;
    for (const Champion &champion : champions) {
        QJsonArray difficulties;
        for (const QString &difficulty : QString::fromLatin1(champion.difficulties).split(QLatin1Char(' ')))
            difficulties.append(difficulty);
        list.append(QJsonObject{
            {QStringLiteral("active"), champion.active},
            {QStringLiteral("botDifficulties"), difficulties},
            {QStringLiteral("id"), champion.id},
            {QStringLiteral("name"), QString::fromUtf8(champion.name)},
        });
    }
    return list;
}

} // namespace

SimulatedBots::SimulatedBots()
{
    setOffer(Offer::Default);
}

void SimulatedBots::setOffer(Offer offer)
{
    currentOffer = offer;
    switch (offer) {
    case Offer::Default:
        bots = listOf(liveChampions);
        break;
    case Offer::Tencent:
        bots = listOf(tencentChampions);
        break;
    case Offer::Disabled:
        bots = QJsonArray();
        break;
    }
}

bool SimulatedBots::takeAdd()
{
    if (addLimit >= 0 && added >= addLimit)
        return false;
    ++added;
    return true;
}

// A bare JSON boolean, as the client answers it: whether it offers bots
// in custom lobbies at all. Whether the lobby is one is for the lobby read
// to tell, and for an add to refuse.
HttpResponse SimulatedBots::enabledAnswer() const
{
    return HttpResponse::json(200, QByteArray(enabled() ? "true" : "false"));
}

// The list is the client's catalogue of bots, not the lobby's: it is
// answered as it is whatever the lobby, and also with none (what the real
// client answers then is not known; this lets a program show the
// difficulties before a lobby is made). Adding is what the lobby decides.
HttpResponse SimulatedBots::listAnswer() const
{
    return HttpResponse::json(200, QJsonDocument(bots).toJson(QJsonDocument::Compact));
}

QJsonObject SimulatedBots::bot(int championId) const
{
    for (const QJsonValue &entry : bots) {
        const QJsonObject bot = entry.toObject();
        if (bot.value(QStringLiteral("id")).toInt() == championId && bot.value(QStringLiteral("id")).isDouble())
            return bot;
    }
    return QJsonObject();
}
