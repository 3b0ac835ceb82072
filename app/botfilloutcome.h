#ifndef BOTFILLOUTCOME_H
#define BOTFILLOUTCOME_H

#include "app/outcomeline.h"

struct BotFillResult;
struct ClientReply;

// What the practice lobby's line adds: such a lobby starts on the live
// servers only with one person and bots.
QString practiceLobbyBotsNote();

// Sent, and waiting for the client.
OutcomeLine fillingBotsLine();

// What came of a fill: how many bots joined which team at which
// difficulty, or why none could. A request is given up after
// `timeoutSeconds` without a byte moving.
OutcomeLine botFillOutcome(const BotFillResult &result, int timeoutSeconds);

// Why the difficulties on offer could not be read.
OutcomeLine botDifficultiesFailure(const ClientReply &reply, int timeoutSeconds);

#endif
