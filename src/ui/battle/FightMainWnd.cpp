/*
 * Runs the battle HUD: looks up its widgets once, takes pushed changes of weapons, experience,
 * strength and skills, and polls the rest once a second. Awake has to fill the references before
 * Start picks the mode's badge and starts the timer, whose passes go through RepeatingSecond.
 * Widgets are held as references that may turn up empty, so each use tests them and a missing
 * widget is left undrawn. The buff step is a coroutine that can still be waiting for icons when
 * the pass that started it has returned. The button handlers act on the local hero, the options
 * window or the network session.
 */
#include "src/ui/battle/FightMainWnd.h"

#include <charconv>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/net/NetworkService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Sprite.h"
#include "src/combat/Buff.h"
#include "src/combat/BuffManager.h"
#include "src/core/KestrumTools.h"
#include "src/net/NetworkManager.h"
#include "src/records/rows/BuffBase.h"
#include "src/records/rows/ItemBase.h"
#include "src/scene/GlobalScript.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/battle/HudText.h"
#include "src/ui/battle/LocalRank.h"
#include "src/ui/battle/MatchHooks.h"
#include "src/ui/battle/RollingControl.h"
#include "src/ui/battle/SkillControl.h"
#include "src/ui/framework/OptionsWnd.h"
#include "src/ui/framework/Window.h"
#include "src/units/SkillHooks.h"
#include "src/units/Unit.h"
#include "src/units/UnitManager.h"
#include "src/units/WeaponBase.h"

namespace game {
namespace {
// InvokeRepeating and the remote calls find their targets by these strings, so a method missing
// here cannot be reached by name.
const auto kFightMainWnd = engine::Reflect<FightMainWnd>("FightMainWnd")
                               .Base<BaseWindow>()
                               .Method("RepeatingSecond", &FightMainWnd::RepeatingSecond)
                               .Method("OnClickButtonWeaponMain", &FightMainWnd::OnClickButtonWeaponMain)
                               .Method("OnClickButtonWeaponSub", &FightMainWnd::OnClickButtonWeaponSub)
                               .Method("OnClickButtonOptions", &FightMainWnd::OnClickButtonOptions)
                               .Method("OnClickButtonQuit", &FightMainWnd::OnClickButtonQuit)
                               .Method("OnClickButtonEmo", &FightMainWnd::OnClickButtonEmo)
                               .Method("RPCClose", &FightMainWnd::RPCClose)
                               .Method("RPCCrystalTime", &FightMainWnd::RPCCrystalTime);

// The skills of type 2 the hero gains reach the open HUD's second skill button.
const bool kBindSkillB = SkillHooks::BindSkillB().Fill([](const SkillBase& skill) {
    // The window is tested for first, so a skill gained while no HUD is open is dropped here.
    if (Window<FightMainWnd>::Exist()) Window<FightMainWnd>::Instance()->BindSkillB(skill);
});

constexpr int kLobbyLevel = 3000;

engine::GameObject* ChildObject(engine::Component& owner, std::string_view path) {
    engine::Transform* child = owner.transform().Find(path);
    return child ? &child->gameObject() : nullptr;
}

// The pointer is empty while there is no local hero, so each caller tests it before use.
const std::shared_ptr<Unit>& Local() {
    return UnitManager::Instance().LocalPlayer();
}
}  // namespace

void FightMainWnd::Awake() {
    mNetworkView = gameObject().GetComponent<engine::NetworkView>();
    mTextInfo = KestrumTools::GetComponent<engine::Text>(*this, "Root/TextInfo");
    mTextExp = KestrumTools::GetComponent<engine::Text>(*this, "Root/TextExp");
    mImageTurbulence = ChildObject(*this, "Root/ImageTurbulence");
    mImageBounty = ChildObject(*this, "Root/ImageBounty");
    mImageCrystal = ChildObject(*this, "Root/ImageCrystal");
    mImageOccupied = ChildObject(*this, "Root/ImageOccupied");
    mImagePvE = ChildObject(*this, "Root/ImagePvE");
    mButtonQuit = ChildObject(*this, "Root/ButtonQuit");
    // The parts of a slot are children of its toggle, so one path gives all four: the main slot's
    // name label is at "Root/Weapons/WeaponMain/ToggleMain/TextName".
    auto bindSlot = [this](WeaponSlot& slot, const std::string& toggle) {
        slot.Toggle = KestrumTools::GetComponent<engine::Toggle>(*this, toggle);
        slot.Name = KestrumTools::GetComponent<engine::Text>(*this, toggle + "/TextName");
        slot.Clip = KestrumTools::GetComponent<engine::Text>(*this, toggle + "/TextClip");
        slot.Icon = KestrumTools::GetComponent<engine::Image>(*this, toggle + "/ImageIcon");
    };
    bindSlot(mMain, "Root/Weapons/WeaponMain/ToggleMain");
    bindSlot(mSub, "Root/Weapons/WeaponSub/ToggleSub");
    mSliderExp = KestrumTools::GetComponent<engine::Slider>(*this, "Root/SliderExp");
    mRank = ChildObject(*this, "Root/Rank");
    mGridRank = ChildObject(*this, "Root/Rank/GridRank");
    mGridBuff = ChildObject(*this, "Root/GridBuff");
    mBuffControl = ChildObject(*this, "Root/GridBuff/BuffControl");
    mRollingControl = KestrumTools::GetComponent<RollingControl>(*this, "Root/ImageRolling/ButtonRolling");
    mSkillAControl = KestrumTools::GetComponent<SkillControl>(*this, "Root/ImageSkillA/ButtonSkillA");
    mSkillBControl = KestrumTools::GetComponent<SkillControl>(*this, "Root/ImageSkillB/ButtonSkillB");
    // The buff item is a template that is only copied, and each skill button stays hidden until
    // BindSkillA or BindSkillB gives it a skill.
    if (engine::GameObject* buff = mBuffControl.Get()) buff->SetActive(false);
    if (SkillControl* a = mSkillAControl.Get()) a->gameObject().SetActive(false);
    if (SkillControl* b = mSkillBControl.Get()) b->gameObject().SetActive(false);
    // Looked up once here; CheckTime switches it on during the warm-up and off afterwards.
    mObstructAir = engine::GameObject::FindWithTag("Obstruct");
}

void FightMainWnd::Start() {
    if (engine::NetworkView* view = mNetworkView.Get(); view && view->viewID() != kViewId)
        view->viewID(kViewId);
    const EMatchMode mode = MatchHooks::Mode()();
    // In mode Other the badges and the quit button keep the state the window was made with.
    if (mode != EMatchMode::Other) {
        const std::pair<engine::GameObject*, EMatchMode> badges[] = {
            {mImageTurbulence.Get(), EMatchMode::Turbulence},
            {mImageBounty.Get(), EMatchMode::Bounty},
            {mImageCrystal.Get(), EMatchMode::Crystal},
            {mImageOccupied.Get(), EMatchMode::Carry},
            {mImagePvE.Get(), EMatchMode::PvE},
        };
        // Every badge is set, not just the matching one, so a badge left active in the layout is
        // switched off.
        for (const auto& [badge, kind] : badges)
            if (badge) badge->SetActive(kind == mode);
        if (engine::GameObject* quit = mButtonQuit.Get()) quit->SetActive(mode == EMatchMode::Turbulence);
    }
    // The first pass comes one second after Start, so the polled parts show their initial content
    // until then.
    InvokeRepeating("RepeatingSecond", 1, 1);
}

// CheckTime reads the team sums before CheckRankData has the scoreboard updated, so the clock
// works with the sums as they stood before this pass's update. Swapping the two would change which
// sums can end the match.
void FightMainWnd::RepeatingSecond() {
    CheckInfo();
    CheckTime();
    CheckRankData();
    CheckBuff();
}

void FightMainWnd::CheckInfo() {
    auto* service = engine::World::Current().Find<engine::NetworkService>();
    const int ping = service ? service->Client().Ping() : 0;
    // The counts stay at their defaults while there is no local hero or no rank entry for it, so
    // the line is still written with the ping.
    RankData rank;
    if (Local()) rank = LocalRank::Read().value_or(RankData{});
    if (engine::Text* info = mTextInfo.Get())
        info->text = HudText::Info(ping, rank.KillerCount, rank.DeadCount, rank.AssistsCount);
}

void FightMainWnd::BindWeaponInfo() {
    const auto& local = Local();
    if (!local) return;
    BindWeaponSlot(mMain, local->MainWeapon());
    BindWeaponSlot(mSub, local->SubWeapon());
}

void FightMainWnd::BindWeaponSlot(WeaponSlot& slot, WeaponBase* weapon) {
    engine::Toggle* toggle = slot.Toggle.Get();
    const ItemBase* item = weapon ? weapon->ItemBase() : nullptr;
    // A slot without a weapon or item row is hidden as a whole; its old texts and icon stay
    // underneath until the next weapon overwrites them.
    if (!item) {
        if (toggle) toggle->gameObject().SetActive(false);
        return;
    }
    if (engine::Text* name = slot.Name.Get()) name->text = item->Name;
    if (engine::Text* clip = slot.Clip.Get()) clip->text = HudText::Clip(weapon->Clip(), weapon->MaxClip());
    // The sprite is loaded only when its name differs from the item's icon, so binding the same
    // weapon again, for instance to refresh the clip, loads nothing. This relies on a sprite's
    // name being equal to the name it is loaded by.
    if (engine::Image* icon = slot.Icon.Get(); icon && (!icon->sprite || icon->sprite->name() != item->Icon))
        icon->sprite = engine::World::Current().Get<engine::Resources>().Load<engine::Sprite>(item->Icon);
    if (toggle) {
        toggle->gameObject().SetActive(true);
        toggle->isOn(weapon->IsSelect);
    }
}

void FightMainWnd::BindPlayerExp(int level, int curExp, int maxExp) {
    if (engine::Text* exp = mTextExp.Get()) exp->text = HudText::Exp(level, curExp, maxExp);
    // A maximum of 0 would divide by zero, so the slider then keeps its value. The casts matter
    // too: 30 of 120 gives 0.25, where integer division would give 0.
    if (engine::Slider* slider = mSliderExp.Get(); slider && maxExp > 0)
        slider->value(static_cast<float>(curExp) / static_cast<float>(maxExp));
}

void FightMainWnd::BindStrength(int strength) {
    if (RollingControl* rolling = mRollingControl.Get()) rolling->BindStrength(strength);
}

void FightMainWnd::BindSkillA(const SkillBase& skillBase) {
    if (SkillControl* a = mSkillAControl.Get()) {
        a->gameObject().SetActive(true);
        a->BindSkill(&skillBase);
    }
}

void FightMainWnd::BindSkillB(const SkillBase& skillBase) {
    if (SkillControl* b = mSkillBControl.Get()) {
        b->gameObject().SetActive(true);
        b->BindSkill(&skillBase);
    }
}

void FightMainWnd::SetPublicCD() {
    // Ending the running tween first keeps two cooldowns from writing different values to the same
    // buttons; a call halfway through starts again from 1.
    engine::Tweens::Kill(TweenID());
    // The tween holds references instead of this window, so a button destroyed before the 0.5 s
    // are over is skipped.
    engine::Ref<RollingControl> rolling = mRollingControl;
    engine::Ref<SkillControl> a = mSkillAControl, b = mSkillBControl;
    engine::Tweens::Float(1, 0, kPublicCD, [rolling, a, b](float value) {
        if (RollingControl* r = rolling.Get()) r->SetCD(value);
        if (SkillControl* s = a.Get()) s->SetCD(value);
        if (SkillControl* s = b.Get()) s->SetCD(value);
    })->SetId(TweenID());
}

// A pass walks a copy of the buff list: the live one may change while the pass waits for an icon, and
// an item whose buff went meanwhile is simply drawn by the next second's pass.
engine::FireAndForget FightMainWnd::CheckBuff() {
    const auto& local = Local();
    if (!local || !local->BuffManager()) co_return;
    engine::GameObject* grid = mGridBuff.Get();
    engine::GameObject* itemTemplate = mBuffControl.Get();
    if (!grid || !itemTemplate) co_return;
    struct Entry {
        int Id;
        const BuffBase* Row;
        float LeftTime;
    };
    std::vector<Entry> entries;
    // LeftTime is read here for all buffs, so an item drawn after several waits still shows the
    // time left at the start of the pass.
    for (const auto& [id, buff] : local->BuffManager()->BuffList())
        if (buff && buff->BuffBase()) entries.push_back({id, buff->BuffBase(), buff->LeftTime()});
    const std::vector<engine::Transform*> children = grid->transform().children();
    // Child 0 is taken to be the hidden template, so the walk starts at 1; the template has to
    // stay the grid's first child.
    for (std::size_t i = 1; i < children.size(); ++i) {
        int id = 0;
        const std::string& name = children[i]->gameObject().name();
        bool held = false;
        // Items are named after their buff's id, so "17" is matched against buff 17. A name that
        // does not start with a number fails to parse and its item is hidden.
        if (std::from_chars(name.data(), name.data() + name.size(), id).ec == std::errc{})
            for (const Entry& e : entries) held = held || e.Id == id;
        // Items of ended buffs are hidden, not destroyed, so the same buff finds its item again by
        // name when it returns.
        children[i]->gameObject().SetActive(held);
    }
    engine::Ref<engine::GameObject> gridRef(grid), templateRef(itemTemplate);
    engine::Ref<FightMainWnd> self(this);
    for (const Entry& e : entries) {
        if (e.Row->Show < 1) continue;
        grid = gridRef.Get();
        itemTemplate = templateRef.Get();
        // Tested on every round because the wait below gives up control, and the window or grid
        // may be gone when the loop goes on.
        if (!self.Get() || !grid || !itemTemplate) co_return;
        const std::string name = std::to_string(e.Id);
        engine::Transform* item = grid->transform().Find(name);
        if (!item) item = KestrumTools::AddChild(*itemTemplate, *grid);
        if (!item) continue;
        engine::Ref<engine::Transform> itemRef(item);
        // The name has to be set before the wait: a later pass may start meanwhile, and it would
        // add a second item for this buff if it could not find this one by name.
        item->gameObject().name(name);
        item->gameObject().SetActive(true);
        if (auto* text = KestrumTools::GetComponent<engine::Text>(*item, "TextName"))
            text->text = e.Row->Name;
        std::shared_ptr<engine::Sprite> sprite =
            co_await engine::World::Current().Get<engine::Resources>().LoadAsync<engine::Sprite>(e.Row->Icon);
        // The item may have been destroyed during the load, so it is fetched anew and only this
        // buff is skipped.
        item = itemRef.Get();
        if (!item) continue;
        if (auto* icon = KestrumTools::GetComponent<engine::Image>(*item, "ImageIcon")) icon->sprite = sprite;
        // The row's Time is in milliseconds and LeftTime in seconds, hence the factor 0.001. With
        // Time 8000 and 2 s left the fill is 1 - 2 / 8 = 0.75, so it grows as the buff runs out. A
        // Time of 0 or less would spoil the division and leaves the fill alone.
        if (auto* fill = KestrumTools::GetComponent<engine::Image>(*item, "ImageFill");
            fill && e.Row->Time > 0)
            fill->fillAmount(1.0f - e.LeftTime / (static_cast<float>(e.Row->Time) * 0.001f));
    }
}

void FightMainWnd::OnClickButtonWeapon(WeaponBase* weapon) {
    const auto& local = Local();
    if (!local || local->Dead() || !weapon || !weapon->ItemBase()) return;
    // A click on the weapon already in hand reloads it; a click on the other one switches to it.
    if (weapon->IsSelect)
        local->ReloadWeapon();
    else
        local->SetWeapon(weapon->ItemBase());
}

void FightMainWnd::OnClickButtonWeaponMain() {
    if (const auto& local = Local()) OnClickButtonWeapon(local->MainWeapon());
}

void FightMainWnd::OnClickButtonWeaponSub() {
    if (const auto& local = Local()) OnClickButtonWeapon(local->SubWeapon());
}

void FightMainWnd::OnClickButtonOptions() {
    engine::Ref<FightMainWnd> self(this);
    // The reference is a parameter, not a capture, because a coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object, which is gone at the end of this
    // statement.
    [](engine::Ref<FightMainWnd> self) -> engine::FireAndForget {
        co_await Window<OptionsWnd>::Open([self] {
            if (FightMainWnd* hud = self.Get()) hud->OnWindowReset();
        });
    }(self);
}

void FightMainWnd::OnClickButtonQuit() {
    NetworkManager* session = NetworkManager::Instance();
    GlobalScript::ShowLoadingStart();
    if (session) {
        // Set before LeaveRoom so that it is in place when the lobby is joined. It captures
        // nothing and asks for the session again, so it does not depend on this HUD still
        // existing. The loading screen shown above stays up until it runs.
        session->OnJoinLobby = [] {
            GlobalScript::ShowLoadingEnd();
            if (NetworkManager* s = NetworkManager::Instance()) s->LastRoomName({});
            LoadingHelper::LoadScene(kLobbyLevel);
        };
    }
    if (auto* service = engine::World::Current().Find<engine::NetworkService>())
        service->Client().LeaveRoom();
}

void FightMainWnd::OnClickButtonEmo() {
    const auto& local = Local();
    if (local && !local->Dead()) local->UseEmo(1, -1);
}

}  // namespace game
