#include "ui/queuespanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QWidget>

#include "ui/queuelabel.h"

namespace {

// The headers share the push buttons' face colour so that they read as
// captions against the window background the rows take from the theme.
QLabel *newHeader(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background-color: rgb(76,76,76);"));
    return label;
}

// Puts a group's header in `row` and its records in the rows after it;
// returns the first row after the group.
int addGroup(QGridLayout *grid, int row, const QString &title, const QList<QueuesInfo> &queues)
{
    grid->addWidget(newHeader(title), row, 0);
    grid->addWidget(newHeader(QStringLiteral("ID")), row, 1);
    for (const QueuesInfo &queue : queues) {
        ++row;
        grid->addWidget(new QueueLabel(queue.name, queue.id), row, 0);
        grid->addWidget(new QueueLabel(QString::number(queue.id, 10), queue.id), row, 1);
    }
    return row + 1;
}

} // namespace

void populateQueuesPanel(QWidget *container)
{
    container->setFixedWidth(200);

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

    // Built without a parent: setLayout below hands the grid and every
    // label in it to the container.
    auto *grid = new QGridLayout;
    const int next = addGroup(grid, 0, QStringLiteral("普通模式"), regularQueues);
    addGroup(grid, next, QStringLiteral("轮换游戏模式"), rotatingQueues);
    container->setLayout(grid);
}
