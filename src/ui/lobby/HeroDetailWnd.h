#pragma once
// Stand-in: the hero detail window, as far as the session refreshes it: it has nothing to redraw.
// The lobby replaces it with its own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class HeroDetailWnd : public BaseWindow {
public:
    void Init() {}
};

}  // namespace game
