#ifndef GAMEFLOWPHASE_H
#define GAMEFLOWPHASE_H

#include <QString>

// The words the window shows for the client's game-flow phase, as GET
// /lol-gameflow/v1/gameflow-phase and the data of its events name it
// ("Lobby", "ChampSelect", …), translated in the context "GameflowPhase".
// Nothing for "None" (and for no phase). A phase this program does not
// know, such as one a newer client adds, is shown by its own name, on one
// line and at most gameflowPhaseNameLimit characters long.
QString gameflowPhaseText(const QString &phase);

// The client's phases are at most 21 characters long.
constexpr int gameflowPhaseNameLimit = 32;

#endif
