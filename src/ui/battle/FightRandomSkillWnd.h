#pragma once
// The level-up skill pick, open for the whole match: each level-up earns a point, and while points
// are left the grid offers three random skills; a tap on one adds it to the hero.
#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightRandomSkillWnd : public BaseWindow {
public:
    static constexpr float kClickDelay = 0.5f;

    void Awake() override;
    void Start() override;

    void AddSkillPoint();
    engine::FireAndForget SetRandomSkillItem();
    // Bound to each offer's click with the offer's own object.
    engine::FireAndForget OnClickButtonSkill(engine::Ref<engine::GameObject> sender);

    int SkillPoint() const { return mSkillPoint; }

private:
    void HideGrid();

    engine::Ref<engine::GameObject> mGrid;
    int mSkillPoint = 0;
    bool mDelayClick = false;
};

}  // namespace game
