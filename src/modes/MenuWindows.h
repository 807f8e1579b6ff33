#pragma once
// The first windows of the login and lobby scenes. The levels sit below the lobby interface, so the
// lobby interface hands them its openers once, when the client starts; a level whose opener is
// missing opens nothing there.
#include <functional>

#include "engine/core/Task.h"

namespace game {

struct MenuWindows {
    using Opener = std::function<engine::Task<>()>;
    Opener Notification;  // the server notice, first visit of the login scene in a run
    Opener Login;         // the login window, every later visit
    Opener MainMenu;      // the lobby's main menu
    Opener PlayerCard;    // the own player card, for an account without a name

    // Filled by static initialisers of the lobby interface and never changed after start-up.
    static MenuWindows& Registry();
};

}  // namespace game
