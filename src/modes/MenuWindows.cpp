/*
 * Holds the one set of window openers, built on the first call so that static initialisers in
 * other files can fill it in whatever order they run.
 */
#include "src/modes/MenuWindows.h"

namespace game {

MenuWindows& MenuWindows::Registry() {
    static MenuWindows registry;
    return registry;
}

}  // namespace game
