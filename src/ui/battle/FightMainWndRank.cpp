// The HUD's score panel step; filled by the score panel work.
#include "src/ui/battle/FightMainWnd.h"

namespace game {

void FightMainWnd::CheckRankData() {}

}  // namespace game
