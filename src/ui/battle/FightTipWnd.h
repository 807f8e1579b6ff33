#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The short in-battle tip (a picked-up buff, a skill's notice, the random-skill pick), reached
// through UIHelper's SetFightTip. A new tip replaces the one on show and replays the item's
// appearing and fading, which are the tween animations of its template.
class FightTipWnd : public BaseWindow {
public:
    void Awake() override;
    void Bind(const std::string& desc);

private:
    engine::Ref<engine::Text> mTextDesc;
    engine::Ref<engine::GameObject> mItemControl;
};

}  // namespace game
