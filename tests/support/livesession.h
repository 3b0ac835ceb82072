#ifndef LIVESESSION_H
#define LIVESESSION_H

#include "app/clientsession.h"

// The session follows its client live: the event stream is open, and the
// lobby and the game's phase it follows have been read once. Header-only:
// the benchmarks wait for the same, without the tests' library.
inline bool isLive(const ClientSession &session)
{
    return session.isStreamOpen() && session.lobbyState() != ClientSession::LobbyState::Unknown
        && !session.gameflowPhase().isEmpty();
}

#endif
