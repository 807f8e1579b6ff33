#pragma once
// The common bases of the game server's records. Both are empty markers: the codec encodes a record
// through its own field table, never through a base, so a request is always written as its concrete
// type. Neither has a virtual member on purpose: records stay plain values, held and copied by type,
// never owned or deleted through a base pointer.

namespace game {

// Marks a record of the game-server protocol (requests, replies, the account and its inventory).
struct ICommand {};

// Base of every request record and of the reply records that answer a request directly.
struct RequestCmd : ICommand {};

}  // namespace game
