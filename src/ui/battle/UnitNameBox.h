#pragma once
// The overhead box a hero or monster borrows from UnitNameBoxPoolManager while it lives: a UI object
// of the HUD layer that places itself each frame over its unit's anchor and shows the name, the
// segmented hit-point bar, the level, reload, emote, star, crystal and MVP badges and the floating
// combat texts. "Root" follows the show time (a monster's box shows for a while after each hit),
// "Root/Active" the owner's visibility and life. Floating texts are children of the box object
// itself, so hiding "Root" leaves those in flight alone; each box keeps its own stack of idle ones.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/combat/ECombatResult.h"
#include "src/combat/EInfoPopupType.h"
#include "src/units/EUnitCamp.h"
#include "src/units/OverheadBox.h"

namespace game {

class Unit;

class UnitNameBox : public OverheadBox {
public:
    static constexpr int kMaxLevelSprite = 16;
    static constexpr float kTextWait = 0.5f;
    static constexpr float kTextFade = 0.3f;
    static constexpr float kTextSpread = 10;

    engine::Ref<engine::Transform> Target;  // the unit's anchor child "UnitNameBox"
    engine::Ref<engine::Camera> GameCamera;
    std::weak_ptr<Unit> Owner;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SetName(const std::string& text) override;
    void SetHP(int min, int max) override;
    void SetUnitCamp(EUnitCamp unitCamp) override;
    void SetShowTime(int showTime) override;
    void UpdateShowTime() override;
    void SetActive(bool value) override;
    engine::FireAndForget SetLevel(int level) override;
    void SetReload(float normalizedTime) override;
    void SetEmo(const std::string& text) override;
    void SetStar(int count) override;
    void SetCrystal(int count) override;
    void SetMvp(bool state) override;
    void OnInfoPopup(ECombatResult result, int num) override;
    void OnInfoPopup(EInfoPopupType type, int num) override;

    // Back to the state of a new box: nothing of the last owner stays (badges, name, texts in
    // flight, a pending hide).
    void ResetState();

    // The floating text of a kind: digits become the renderer's style tags ("<style=Crit_1>" ...).
    static std::string PopupText(EInfoPopupType type, int num);
    // Segment marks shown for a maximum (at least one).
    static int Segments(int max, int hpSegmented);

    int ShowTime() const { return mShowTime; }
    const std::string& IDShowTime() const { return mIDShowTime; }

private:
    void AddText(const std::string& text);
    engine::Text* Spawn();
    void Despawn(engine::Text& text);
    engine::Routine ShowEmo(std::string text);
    bool OwnerVisible() const;
    // The camera the box's layer is seen through, from the canvas found under the box's parent.
    engine::Camera* UICamera();
    void Show(const engine::Ref<engine::GameObject>& object, bool value);

    engine::Ref<engine::RectTransform> mRectTransform, mHUDRectTransform;
    const engine::Transform* mCanvasParent = nullptr;
    engine::Ref<engine::Canvas> mRootCanvas;
    engine::Ref<engine::GameObject> mRoot, mActive;
    engine::Ref<engine::Text> mTextName, mTextHUD;
    engine::Ref<engine::GameObject> mGrid;
    engine::Ref<engine::Image> mImageFill;
    engine::Ref<engine::GameObject> mLevel;
    engine::Ref<engine::Image> mImageLevel;
    engine::Ref<engine::Slider> mSliderReload;
    engine::Ref<engine::GameObject> mEmo;
    engine::Ref<engine::Text> mTextEmo;
    engine::Ref<engine::Image> mImageEmo;
    engine::Ref<engine::GameObject> mStar;
    engine::Ref<engine::Text> mTextStar;
    engine::Ref<engine::GameObject> mCrystal;
    engine::Ref<engine::Text> mTextCrystal;
    engine::Ref<engine::GameObject> mMvp;
    std::vector<engine::Ref<engine::Text>> mInstances;  // idle floating texts
    std::vector<engine::Ref<engine::Text>> mFlying;
    int mShowTime = -1;
    // The counts the badges show, so that an unchanged one is not written again (-1 none yet).
    int mStarCount = -1, mCrystalCount = -1;
    engine::Vector3 mPos;
    std::string mIDShowTime;
};

}  // namespace game
