#pragma once
// Stand-in: the kill feed, in the smallest form the battle levels drive. The battle interface
// replaces it with its own.
#include <string>

#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightKillerWnd : public BaseWindow {
public:
    // Announces the player's join line to the room.
    void AddJoinPlayer(const std::string& name);
};

}  // namespace game
