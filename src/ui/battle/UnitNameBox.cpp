/*
 * Drives the box over a unit's head: its place on screen, its bar and badges, and the combat texts
 * that rise from it. The unit pushes values through the setters, while LateUpdate pulls visibility
 * and position from the owner and its anchor each frame. Combat texts go from OnInfoPopup through
 * PopupText and AddText to a fade tween, whose end returns them to the idle stack; a text is
 * either in mFlying or in mInstances. ResetState breaks off whatever is still running, so the box
 * can pass to another owner.
 */
#include "src/ui/battle/UnitNameBox.h"

#include <cstdlib>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextStyleSheet.h"
#include "src/core/ColorHelper.h"
#include "src/core/KestrumTools.h"
#include "src/data/MixTables.h"
#include "src/ui/framework/WindowRoot.h"
#include "src/units/CameraControl.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {
const auto kUnitNameBox = engine::Reflect<UnitNameBox>("UnitNameBox")
                              .Base<engine::Behaviour>()
                              .Field("Target", &UnitNameBox::Target)
                              .Field("GameCamera", &UnitNameBox::GameCamera);

// The digits of damage, critical damage and healing, drawn by the art's styles.
constexpr const char* kDigitStyles = "UI/Battle/CombatDigits";

// Yields null for a missing child; Show then ignores the empty reference, so a prefab without some
// badge still works.
engine::GameObject* ChildObject(engine::Component& owner, std::string_view path) {
    engine::Transform* child = owner.transform().Find(path);
    return child ? &child->gameObject() : nullptr;
}
}  // namespace

// With 1000 points per segment a maximum of 3500 gives 3 and one of 600 gives 0, raised to 1. A
// segment size of zero or less also gives 1 and keeps the division from running.
int UnitNameBox::Segments(int max, int hpSegmented) {
    if (hpSegmented <= 0) return 1;
    return std::max(1,
                    static_cast<int>(std::floor(static_cast<float>(max) / static_cast<float>(hpSegmented))));
}

// Each digit gets a tag of its own: -120 as critical damage becomes
// "<style=Crit_1><style=Crit_2><style=Crit_0>". The sign is dropped, a zero amount gives an empty
// text, and the two worded kinds return before the amount matters.
std::string UnitNameBox::PopupText(EInfoPopupType type, int num) {
    const int n = std::abs(num);
    const char* pattern = nullptr;
    switch (type) {
        case EInfoPopupType::PLAYER_GOD:
            return "无敌";
        case EInfoPopupType::PLAYER_DODGE:
            return "闪避";
        case EInfoPopupType::PLAYER_DAMAGE:
            pattern = "<style={0}>";
            break;
        case EInfoPopupType::PLAYER_CRITDAMAGE:
            pattern = "<style=Crit_{0}>";
            break;
        case EInfoPopupType::PLAYER_RECOVERY:
            pattern = "<style=Add_{0}>";
            break;
        default:
            return {};
    }
    if (n == 0) return {};
    std::string text;
    for (char c : std::to_string(n)) text += engine::Log::Format(pattern, std::string(1, c));
    return text;
}

// Missing children leave their references empty, which the setters tolerate. The badges, the
// reload slider and the text template start hidden, each waiting for its setter or, for the
// template, for Spawn to copy it.
void UnitNameBox::Awake() {
    mRectTransform = GetComponent<engine::RectTransform>();
    mHUDRectTransform = KestrumTools::GetComponent<engine::RectTransform>(*this, "Root/Active/HUD");
    mRoot = ChildObject(*this, "Root");
    mActive = ChildObject(*this, "Root/Active");
    mTextName = KestrumTools::GetComponent<engine::Text>(*this, "Root/Active/TextName");
    mTextHUD = KestrumTools::GetComponent<engine::Text>(*this, "Root/Active/HUD/TextHUD");
    // The same object as mImageFill below: its image is the bar, and its children are the segment
    // marks that SetHP shows and SetUnitCamp colours.
    mGrid = ChildObject(*this, "Root/Active/Bar/ImageFill");
    mImageFill = KestrumTools::GetComponent<engine::Image>(*this, "Root/Active/Bar/ImageFill");
    mLevel = ChildObject(*this, "Root/Active/Level");
    mImageLevel = KestrumTools::GetComponent<engine::Image>(*this, "Root/Active/Level/ImageLevel");
    mSliderReload = KestrumTools::GetComponent<engine::Slider>(*this, "Root/Active/SliderReload");
    mEmo = ChildObject(*this, "Root/Emo");
    mTextEmo = KestrumTools::GetComponent<engine::Text>(*this, "Root/Emo/TextEmo");
    mImageEmo = KestrumTools::GetComponent<engine::Image>(*this, "Root/Emo/ImageEmo");
    mStar = ChildObject(*this, "Root/Active/ImageStar");
    mTextStar = KestrumTools::GetComponent<engine::Text>(*this, "Root/Active/ImageStar/TextStar");
    mCrystal = ChildObject(*this, "Root/Active/ImageCrystal");
    mTextCrystal = KestrumTools::GetComponent<engine::Text>(*this, "Root/Active/ImageCrystal/TextCrystal");
    mMvp = ChildObject(*this, "Root/Active/ImageMvp");
    if (engine::Text* hud = mTextHUD.Get()) {
        hud->styleSheet =
            engine::World::Current().Get<engine::Resources>().Load<engine::TextStyleSheet>(kDigitStyles);
        hud->gameObject().SetActive(false);
    }
    for (const auto* badge : {&mLevel, &mEmo, &mStar, &mCrystal, &mMvp}) Show(*badge, false);
    if (engine::Slider* reload = mSliderReload.Get()) reload->gameObject().SetActive(false);
}

void UnitNameBox::Start() {
    if (engine::RectTransform* rect = mRectTransform.Get())
        mIDShowTime = std::to_string(rect->GetInstanceID()) + "ShowTime";
    // A camera assigned beforehand is kept; the shared camera control is only the fallback.
    if (!GameCamera.Get())
        if (CameraControl* control = CameraControl::Instance()) GameCamera = control->Camera();
}

// Only the box's content depends on the owner being alive. A dead but visible owner still has its
// box placed, so combat texts, which hang on the box itself, keep following the unit.
void UnitNameBox::LateUpdate() {
    std::shared_ptr<Unit> owner = Owner.lock();
    engine::Transform* target = Target.Get();
    engine::Camera* camera = GameCamera.Get();
    if (!target || !camera || !owner || !owner->UnitInfo()) return;
    Show(mActive, owner->IsVisible && !owner->Dead());
    // A hidden owner needs no projection, so the box stays where it was until the unit is seen
    // again.
    if (!owner->IsVisible) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(target->position());
    // Only the box's place changes: its plane is the HUD layer's, so nothing needs laying out.
    if (engine::RectTransformUtility::ScreenToWorldPointInPlane(transform(), {screen.x, screen.y}, UICamera(),
                                                                mPos))
        transform().position(mPos);
}

// The canvas search up the hierarchy is repeated only when the parent differs from the remembered
// one, since LateUpdate asks for the camera every frame. Without a canvas the window root's camera
// is used.
engine::Camera* UnitNameBox::UICamera() {
    const engine::Transform* parent = transform().parent();
    if (parent != mCanvasParent) {
        mCanvasParent = parent;
        engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
        mRootCanvas = canvas ? &canvas->rootCanvas() : nullptr;
    }
    // Through the camera the HUD layer is seen by: none for an overlay canvas, where the UI root's
    // camera would project the point a second time.
    engine::Canvas* root = mRootCanvas.Get();
    return root ? root->EventCamera() : WindowRoot::UICamera();
}

void UnitNameBox::Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* go = object.Get()) go->SetActive(value);
}

bool UnitNameBox::OwnerVisible() const {
    std::shared_ptr<Unit> owner = Owner.lock();
    return owner && owner->IsVisible;
}

void UnitNameBox::SetName(const std::string& text) {
    if (engine::Text* name = mTextName.Get()) name->text = text;
}

// The fill is the plain ratio, 250 of 1000 giving 0.25, and a maximum of zero shows an empty bar
// instead of dividing.
void UnitNameBox::SetHP(int min, int max) {
    engine::Image* fill = mImageFill.Get();
    if (!fill) return;
    fill->fillAmount(max != 0 ? static_cast<float>(min) / static_cast<float>(max) : 0.0f);
    // The segment size comes from the first row of the mix table; with no rows it counts as 0,
    // which Segments turns into a single mark.
    const MixBase* mix = MixBaseManager::Instance().GetAllItem().empty()
                             ? nullptr
                             : &MixBaseManager::Instance().GetAllItem().front();
    const int segments = Segments(max, mix ? mix->HPSegmented : 0);
    const std::vector<engine::Transform*>& marks = fill->transform().children();
    // Marks are switched on from the front: 3 segments on a bar with 8 marks show the first three.
    // A count beyond the marks present simply shows all of them.
    for (std::size_t i = 0; i < marks.size(); ++i)
        marks[i]->gameObject().SetActive(static_cast<int>(i) < segments);
}

// Any camp other than friend or enemy leaves the marks in the colour they had.
void UnitNameBox::SetUnitCamp(EUnitCamp unitCamp) {
    engine::GameObject* grid = mGrid.Get();
    if (!grid || (unitCamp != EUnitCamp::FRIEND && unitCamp != EUnitCamp::ENEMY)) return;
    const engine::Color color =
        unitCamp == EUnitCamp::FRIEND ? ColorHelper::ImageFriendColor : ColorHelper::ImageEnemyColor;
    for (engine::Transform* mark : grid->transform().children())
        if (auto* image = mark->gameObject().GetComponent<engine::Image>()) image->color = color;
}

// A negative time means the box is permanently shown. Zero or more hides it until UpdateShowTime
// brings it up for that long.
void UnitNameBox::SetShowTime(int showTime) {
    mShowTime = showTime;
    Show(mRoot, showTime < 0);
}

// Shows the box and restarts its countdown. With a show time of 3, calls at 0 and 2 hide it at 5,
// because the second call kills the hide due at 3. A negative time schedules no hide.
void UnitNameBox::UpdateShowTime() {
    Show(mRoot, true);
    if (mShowTime < 0) return;
    engine::Tweens::Kill(mIDShowTime);
    // Only the root is captured, so a hide that comes due after the box is destroyed finds an
    // empty reference.
    engine::Ref<engine::GameObject> root = mRoot;
    engine::Tweens::DelayedCall(
        static_cast<float>(mShowTime),
        [root] {
            if (engine::GameObject* go = root.Get()) go->SetActive(false);
        },
        true)
        ->SetId(mIDShowTime);
}

void UnitNameBox::SetActive(bool value) {
    Show(mRoot, value);
}

// The badge appears at once and its sprite follows when loaded. Levels above 16 share the last
// sprite, so 20 loads "Level_16".
engine::FireAndForget UnitNameBox::SetLevel(int level) {
    Show(mLevel, true);
    // Copied into the coroutine so that nothing after the await goes through the box, which may be
    // gone by then.
    engine::Ref<engine::Image> image = mImageLevel;
    std::shared_ptr<engine::Sprite> sprite =
        co_await engine::World::Current().Get<engine::Resources>().LoadAsync<engine::Sprite>(
            "Level_" + std::to_string(std::min(level, kMaxLevelSprite)));
    if (engine::Image* badge = image.Get()) badge->sprite = sprite;
}

// Zero or less hides the slider and leaves its value alone; anything above shows it and writes the
// value.
void UnitNameBox::SetReload(float normalizedTime) {
    engine::Slider* reload = mSliderReload.Get();
    if (!reload) return;
    reload->gameObject().SetActive(normalizedTime > 0);
    if (normalizedTime > 0) reload->value(normalizedTime);
}

// A hidden owner's emote is dropped, not kept for later, and one still on show is taken down.
void UnitNameBox::SetEmo(const std::string& text) {
    if (!OwnerVisible()) {
        Show(mEmo, false);
        return;
    }
    StartCoroutine(ShowEmo(text));
}

// The text is taken by value because the coroutine goes on after the caller's string may have
// ended.
engine::Routine UnitNameBox::ShowEmo(std::string text) {
    Show(mEmo, true);
    if (engine::Text* label = mTextEmo.Get()) label->text = text;
    // The bubble is sized from the label's preferred size, so the new text is given until the end
    // of the frame first.
    co_await engine::WaitForEndOfFrame{};
    // Looked up again, since either object may have gone during the wait. The bubble gets 40 more
    // than the label's width: 160 makes it 200 wide.
    engine::Text* label = mTextEmo.Get();
    engine::Image* bubble = mImageEmo.Get();
    if (label && bubble)
        if (auto* rect = bubble->GetComponent<engine::RectTransform>())
            rect->sizeDelta({label->preferredWidth() + 40, label->preferredHeight()});
    if (engine::GameObject* emo = mEmo.Get()) KestrumTools::DOReset(*emo);
}

// The badge is shown before the comparison, because it may be hidden while the count is unchanged;
// only the text write is skipped.
void UnitNameBox::SetStar(int count) {
    Show(mStar, true);
    if (count == mStarCount) return;
    mStarCount = count;
    if (engine::Text* text = mTextStar.Get()) text->text = engine::Log::Format("x{0}", count);
}

// Works as SetStar does, with a remembered count of its own.
void UnitNameBox::SetCrystal(int count) {
    Show(mCrystal, true);
    if (count == mCrystalCount) return;
    mCrystalCount = count;
    if (engine::Text* text = mTextCrystal.Get()) text->text = engine::Log::Format("x{0}", count);
}

void UnitNameBox::SetMvp(bool state) {
    Show(mMvp, state);
}

// Translates a combat result into the popup kind that has its style; the overload below does the
// showing.
void UnitNameBox::OnInfoPopup(ECombatResult result, int num) {
    switch (result) {
        case ECombatResult::NORMAL:
            return OnInfoPopup(EInfoPopupType::PLAYER_DAMAGE, num);
        case ECombatResult::CRITICAL:
            return OnInfoPopup(EInfoPopupType::PLAYER_CRITDAMAGE, num);
        case ECombatResult::GOD:
            return OnInfoPopup(EInfoPopupType::PLAYER_GOD, num);
        case ECombatResult::DODGE:
            return OnInfoPopup(EInfoPopupType::PLAYER_DODGE, num);
    }
}

// Popups of an unseen owner are dropped here, so they cannot give its place away; an empty text,
// as for zero damage, takes nothing from the stack.
void UnitNameBox::OnInfoPopup(EInfoPopupType type, int num) {
    if (!OwnerVisible()) return;
    const std::string text = PopupText(type, num);
    if (!text.empty()) AddText(text);
}

// Reuses the text that became idle last and discards stacked references whose object is gone. Only
// an empty stack leads to a new copy, so the number of copies follows the most texts in flight at
// once. Null means there is no template to copy.
engine::Text* UnitNameBox::Spawn() {
    while (!mInstances.empty()) {
        engine::Ref<engine::Text> idle = mInstances.back();
        mInstances.pop_back();
        if (engine::Text* text = idle.Get()) {
            text->gameObject().SetActive(true);
            return text;
        }
    }
    engine::Text* templateText = mTextHUD.Get();
    if (!templateText) return nullptr;
    engine::Transform* copy = KestrumTools::AddChild(*templateText, *this);
    if (!copy) return nullptr;
    // The template was switched off in Awake, so its copy has to be switched on.
    copy->gameObject().SetActive(true);
    auto* text = copy->gameObject().GetComponent<engine::Text>();
    if (text) text->styleSheet = templateText->styleSheet;
    return text;
}

// Must run once per flight: a second call would stack the same text twice and let two later popups
// share it.
void UnitNameBox::Despawn(engine::Text& text) {
    text.gameObject().SetActive(false);
    // References to texts already destroyed are swept out along with this one.
    std::erase_if(mFlying, [&](const engine::Ref<engine::Text>& t) { return t.Get() == &text || !t.Get(); });
    mInstances.emplace_back(&text);
}

void UnitNameBox::AddText(const std::string& value) {
    engine::Text* text = Spawn();
    if (!text) return;
    text->text = value;
    // A text taken from the stack was left transparent by its last fade.
    text->color.a = 1;
    const engine::Vector3 spread = engine::World::Current().Get<engine::Random>().InsideUnitSphere();
    engine::Vector3 base = transform().position();
    if (engine::RectTransform* hud = mHUDRectTransform.Get()) base = hud->transform().position();
    // The scatter keeps successive numbers from covering each other: up to 10 either way in x and
    // y, with the depth left unchanged.
    text->transform().position(base + engine::Vector3{spread.x * kTextSpread, spread.y * kTextSpread, 0});
    // Listed as flying before the tween starts, so that ResetState can find and stop it.
    mFlying.emplace_back(text);
    engine::Ref<UnitNameBox> self(this);
    engine::Ref<engine::Text> ref(text);
    // Stays opaque for 0.5, then fades over 0.3, so a text returns to the stack after 0.8. The
    // callback holds references, and a box or text destroyed meanwhile makes it do nothing.
    engine::Tweens::Fade(*text, 0, kTextFade)
        ->SetEase(engine::Ease::InOutQuad)
        .SetDelay(kTextWait)
        .OnComplete([self, ref] {
            UnitNameBox* box = self.Get();
            engine::Text* t = ref.Get();
            if (box && t) box->Despawn(*t);
        });
}

void UnitNameBox::ResetState() {
    engine::Tweens::Kill(mIDShowTime);
    // Walks a copy, because Despawn erases from mFlying while the loop runs.
    for (const engine::Ref<engine::Text>& flying : std::vector<engine::Ref<engine::Text>>(mFlying)) {
        if (engine::Text* text = flying.Get()) {
            // Killed before the text is stacked; a fade left running would go on to change a text
            // that the next popup may be using.
            engine::Tweens::Kill(*text);
            Despawn(*text);
        }
    }
    // Clears the references whose text no longer exists, which the loop passes over.
    mFlying.clear();
    SetName({});
    for (const auto* badge : {&mLevel, &mEmo, &mStar, &mCrystal, &mMvp}) Show(*badge, false);
    if (engine::Slider* reload = mSliderReload.Get()) reload->gameObject().SetActive(false);
    mShowTime = -1;
    // No count equals -1 in normal use, so the next owner's first star or crystal count is written
    // even if it matches the last owner's.
    mStarCount = mCrystalCount = -1;
    // Goes with the show time of -1 above: a box without a time limit has its root shown.
    Show(mRoot, true);
    Show(mActive, true);
}

}  // namespace game
