#pragma once
// The chat service's view of the game accounts: a chat connection shows its account's session token,
// checked with the game server's key, and every message it sends names that account and its
// current player name, whatever the client wrote into it.
#include "server/chat/ChatServer.h"
#include "server/game/GameServer.h"

namespace tumbleroo::server {

// The game server must outlive the chat service that holds the result.
::tumbleroo::server::chat::ChatAuth ChatAuthOf(const GameServer& accounts);

}  // namespace tumbleroo::server
