#pragma once
// The main battle screen, open from the level's start to the match's end: the mode badge, both
// weapon slots with their clips, experience, the roll and skill buttons with their shared public
// cooldown, the active buffs, the ping and kill counts and the score panel. It owns the battle
// screen's once-a-second refresh: the info line, the clock (CheckTime), the score panel
// (CheckRankData), the buffs. The local player pushes its changes in after testing that it exists.
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

struct SkillBase;
class RollingControl;
class SkillControl;
class WeaponBase;

class FightMainWnd : public BaseWindow {
public:
    static constexpr int kViewId = 500;
    static constexpr float kPublicCD = 0.5f;

    void Awake() override;
    void Start() override;

    void BindWeaponInfo();
    void BindPlayerExp(int level, int curExp, int maxExp);
    void BindStrength(int strength);
    void BindSkillA(const SkillBase& skillBase);
    void BindSkillB(const SkillBase& skillBase);
    // Restarts the 0.5 s public cooldown on the roll button and both skill buttons.
    void SetPublicCD();

    // The once-a-second refresh, in this order.
    void RepeatingSecond();
    void CheckInfo();
    void CheckTime();
    void CheckRankData();
    engine::FireAndForget CheckBuff();

    // The match-wide calls on the view, obeyed only from the room's master client.
    void RPCClose(const engine::Variant& team, const engine::Variant& sender);
    void RPCCrystalTime(const engine::Variant& time, const engine::Variant& sender);
    // The crystal countdown as this client last stepped or received it.
    int CrystalTime() const { return mCrystalTime; }

    void OnClickButtonWeaponMain();
    void OnClickButtonWeaponSub();
    void OnClickButtonOptions();
    void OnClickButtonQuit();
    void OnClickButtonEmo();

private:
    struct WeaponSlot {
        engine::Ref<engine::Toggle> Toggle;
        engine::Ref<engine::Text> Name, Clip;
        engine::Ref<engine::Image> Icon;
    };
    void BindWeaponSlot(WeaponSlot& slot, WeaponBase* weapon);
    void OnClickButtonWeapon(WeaponBase* weapon);

    engine::Ref<engine::NetworkView> mNetworkView;
    engine::Ref<engine::Text> mTextInfo, mTextExp;
    engine::Ref<engine::GameObject> mImageTurbulence, mImageBounty, mImageCrystal, mImageOccupied, mImagePvE;
    engine::Ref<engine::GameObject> mButtonQuit;
    WeaponSlot mMain, mSub;
    engine::Ref<engine::Slider> mSliderExp;
    engine::Ref<engine::GameObject> mRank, mGridRank;
    engine::Ref<engine::GameObject> mGridBuff, mBuffControl;
    engine::Ref<RollingControl> mRollingControl;
    engine::Ref<SkillControl> mSkillAControl, mSkillBControl;
    int mCrystalTime = 0;
    engine::Ref<engine::GameObject> mObstructAir;
};

}  // namespace game
