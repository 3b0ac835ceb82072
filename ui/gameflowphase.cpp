#include "ui/gameflowphase.h"

#include <QCoreApplication>

#include "ui/cuttofit.h"

namespace {

struct PhaseText
{
    const char *phase;
    const char *text;
};

// The phases of LolGameflowGameflowPhase, but "CheckedIntoTournament",
// which is shown by its name, and "None", which shows nothing.
const PhaseText phaseTexts[] = {
    {"Lobby", QT_TRANSLATE_NOOP("GameflowPhase", "房间中")},
    {"Matchmaking", QT_TRANSLATE_NOOP("GameflowPhase", "正在匹配")},
    {"ReadyCheck", QT_TRANSLATE_NOOP("GameflowPhase", "等待接受对局")},
    {"ChampSelect", QT_TRANSLATE_NOOP("GameflowPhase", "英雄选择中")},
    {"GameStart", QT_TRANSLATE_NOOP("GameflowPhase", "游戏启动中")},
    {"InProgress", QT_TRANSLATE_NOOP("GameflowPhase", "游戏中")},
    {"Reconnect", QT_TRANSLATE_NOOP("GameflowPhase", "等待重新连接")},
    {"WaitingForStats", QT_TRANSLATE_NOOP("GameflowPhase", "对局结束")},
    {"PreEndOfGame", QT_TRANSLATE_NOOP("GameflowPhase", "对局结束")},
    {"EndOfGame", QT_TRANSLATE_NOOP("GameflowPhase", "对局结束")},
    {"FailedToLaunch", QT_TRANSLATE_NOOP("GameflowPhase", "游戏异常结束")},
    {"TerminatedInError", QT_TRANSLATE_NOOP("GameflowPhase", "游戏异常结束")},
};

} // namespace

QString gameflowPhaseText(const QString &phase)
{
    if (phase.isEmpty() || phase == QLatin1String("None"))
        return QString();
    for (const PhaseText &entry : phaseTexts) {
        if (phase == QLatin1String(entry.phase))
            return QCoreApplication::translate("GameflowPhase", entry.text);
    }
    // The client's text: one line, and no longer than a phase's name.
    return cutToFit(phase, gameflowPhaseNameLimit);
}
