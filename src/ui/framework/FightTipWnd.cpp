/*
 * Keeps the battle tip's text for Desc() and restarts the window's tween animations on each Bind.
 */
#include "src/ui/framework/FightTipWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"

namespace game {
namespace {
const auto kFightTip = engine::Reflect<FightTipWnd>("FightTipWnd").Base<BaseWindow>();
}  // namespace

void FightTipWnd::Bind(const std::string& desc) {
    mDesc = desc;
    KestrumTools::DOReset(*this);
}

}  // namespace game
