#pragma once
// Stand-in: the private room window, as far as the session tests it: it only exists. The lobby replaces it
// with its own.
#include "src/ui/framework/BaseWindow.h"

namespace game {

class RoomWnd : public BaseWindow {};

}  // namespace game
