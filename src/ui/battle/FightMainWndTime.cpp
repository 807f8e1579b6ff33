// The HUD's match clock step; filled by the end-of-match work.
#include "src/ui/battle/FightMainWnd.h"

namespace game {

void FightMainWnd::CheckTime() {}

}  // namespace game
