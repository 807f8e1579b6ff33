/*
 * Spends level-up points one pick at a time. The first point fills the grid, further points only
 * raise the count, and an accepted click spends one and then refills or hides the grid. Each
 * filled item carries its skill row as user data, which is how the click handler learns what was
 * picked.
 */
#include "src/ui/battle/FightRandomSkillWnd.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/core/KestrumTools.h"
#include "src/core/MathUtility.h"
#include "src/records/rows/SkillBase.h"
#include "src/ui/framework/UIHelper.h"
#include "src/units/Unit.h"
#include "src/units/UnitManager.h"

namespace game {
namespace {
const auto kFightRandomSkillWnd = engine::Reflect<FightRandomSkillWnd>("FightRandomSkillWnd")
                                      .Base<BaseWindow>()
                                      .Method("OnClickButtonSkill", &FightRandomSkillWnd::OnClickButtonSkill);
}  // namespace

void FightRandomSkillWnd::Awake() {
    if (engine::Transform* grid = transform().Find("Root/Grid")) mGrid = &grid->gameObject();
}

void FightRandomSkillWnd::Start() {
    HideGrid();
}

void FightRandomSkillWnd::HideGrid() {
    if (engine::GameObject* grid = mGrid.Get()) {
        KestrumTools::SetAlpha(*grid, 0);
        grid->SetActive(false);
    }
}

void FightRandomSkillWnd::AddSkillPoint() {
    // Only the step from 0 to 1 draws offers. A second point earned meanwhile makes the count 2
    // and leaves the offers on screen alone.
    if (++mSkillPoint == 1) SetRandomSkillItem();
}

engine::FireAndForget FightRandomSkillWnd::SetRandomSkillItem() {
    const auto local = UnitManager::Instance().LocalPlayer();
    engine::GameObject* grid = mGrid.Get();
    if (!local || !grid) co_return;
    grid->SetActive(true);
    const auto offers = MathUtility::GetRandomSkillBase(local.get());
    if (!offers) co_return;
    // Held as Refs because the loop suspends on icon loads, during which an item may be destroyed.
    std::vector<engine::Ref<engine::Transform>> items;
    for (engine::Transform* item : grid->transform().children()) items.emplace_back(item);
    for (std::size_t i = 0; i < offers->size() && i < items.size(); ++i) {
        const SkillBase* offer = (*offers)[i];
        engine::Transform* item = items[i].Get();
        if (!offer || !item) continue;
        KestrumTools::SetUserData(*item, offer);
        if (auto* name = KestrumTools::GetComponent<engine::Text>(*item, "TextName"))
            name->text = offer->Name;
        std::shared_ptr<engine::Sprite> sprite =
            co_await engine::World::Current().Get<engine::Resources>().LoadAsync<engine::Sprite>(offer->Icon);
        // The pointer from before the load may be stale, so the item is resolved again.
        item = items[i].Get();
        if (!item) continue;
        if (auto* icon = KestrumTools::GetComponent<engine::Image>(*item, "ImageIcon")) icon->sprite = sprite;
        KestrumTools::DOReset(*item);
    }
}

engine::FireAndForget FightRandomSkillWnd::OnClickButtonSkill(engine::Ref<engine::GameObject> sender) {
    engine::GameObject* item = sender.Get();
    const SkillBase* const* picked = item ? KestrumTools::GetUserData<const SkillBase*>(*item) : nullptr;
    const auto local = UnitManager::Instance().LocalPlayer();
    if (!picked || !*picked || mDelayClick || !local) co_return;
    // Bound to the row itself, so the tip below still describes the picked skill after a refill
    // has replaced the item's user data.
    const SkillBase& skill = **picked;
    local->AddSkillItem(skill.ID, true);
    if (--mSkillPoint <= 0)
        HideGrid();
    else
        SetRandomSkillItem();
    UIHelper::SetFightTip(skill.Desc);
    // Blocks clicks for kClickDelay, so a quick double tap cannot spend a second point on the new
    // offers.
    mDelayClick = true;
    engine::Ref<FightRandomSkillWnd> self(this);
    co_await engine::Delay(kClickDelay);
    if (FightRandomSkillWnd* wnd = self.Get()) wnd->mDelayClick = false;
}

}  // namespace game
