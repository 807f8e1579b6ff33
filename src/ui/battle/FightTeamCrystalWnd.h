#pragma once
// Stand-in: the crystal mode's result window, in the smallest form the team level drives. The
// battle interface replaces it with its own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightTeamCrystalWnd : public BaseWindow {
public:
    void Bind(bool isWin) { mIsWin = isWin; }
    bool IsWin() const { return mIsWin; }

private:
    bool mIsWin = false;
};

}  // namespace game
