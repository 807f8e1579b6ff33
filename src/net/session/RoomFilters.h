#pragma once
// The lobby filters of the matchmaking entries. The service parses a filter as an expression over
// the rooms' lobby-visible properties; these build the expressions, and quote every value that
// came from the player so that it stays one literal.
#include <cstdint>
#include <string>
#include <string_view>

namespace game::RoomFilters {

// text as one single-quoted string literal of the filter language (a quote inside is doubled;
// nothing else is special in it).
std::string Quote(std::string_view text);

// "C1 is later than since", wrap-safe: the rooms whose stamp lies in the half of the 32-bit circle
// that follows since. Written as the two integer comparisons the service can evaluate.
std::string StampAfter(std::uint32_t since);

// A free-for-all room with more than 60 s of its match left: created less than
// limitTimeSeconds - 60 s before now.
std::string Turbulence(std::uint32_t now, std::int32_t limitTimeSeconds);
// A team room that still waits for players.
std::string Team();
// Any co-op PvE room that waits and lets random join find it.
std::string Coop();
// The private co-op room with that code, whatever the code holds.
std::string Code(std::string_view code);

}  // namespace game::RoomFilters
