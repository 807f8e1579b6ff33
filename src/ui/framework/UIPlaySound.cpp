/*
 * Plays SoundName when the event chosen by Trigger arrives and ignores the other events. A click
 * also starts a coroutine that places a short-lived effect in the UI layer at the touched point.
 * That point is computed during the click and passed by value, so the coroutine does not depend on
 * the event data after it suspends.
 */
#include "src/ui/framework/UIPlaySound.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/core/audio/AudioManager.h"
#include "src/ui/framework/WindowRoot.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<UIPlaySound>("UIPlaySound")
                      .Base<engine::Behaviour>()
                      .Field("SoundName", &UIPlaySound::SoundName)
                      .Field("Trigger", &UIPlaySound::Trigger);

// Effects are kept in the "Fx" folder of the built-in resources.
std::shared_ptr<engine::ObjectTemplate> LoadEffect(const std::string& name) {
    // The folder is tried first, then the bare name: "Fx_UI_Press" is looked up as
    // "Fx/Fx_UI_Press" and, if that finds nothing, as "Fx_UI_Press".
    auto& resources = engine::World::Current().Get<engine::Resources>();
    if (auto found = resources.Load<engine::ObjectTemplate>("Fx/" + name)) return found;
    return resources.Load<engine::ObjectTemplate>(name);
}

}  // namespace

void UIPlaySound::Play() const {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUI(SoundName);
}

void UIPlaySound::OnEnable() {
    if (Trigger == ETrigger::OnEnable) Play();
}

void UIPlaySound::OnDisable() {
    if (Trigger == ETrigger::OnDisable) Play();
}

void UIPlaySound::OnPointerClick(engine::PointerEventData& eventData) {
    if (Trigger != ETrigger::OnClick) return;
    Play();
    engine::Transform* layer = WindowRoot::UI();
    engine::RectTransform* plane =
        layer ? layer->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // The sound has already been started here, so a missing layer or a failed conversion drops
    // just the effect.
    if (!plane) return;
    engine::Vector3 position;
    if (!engine::RectTransformUtility::ScreenToWorldPointInRectangle(*plane, eventData.position,
                                                                     eventData.pressEventCamera, position))
        return;
    ShowPressEffect(position);
}

engine::FireAndForget UIPlaySound::ShowPressEffect(engine::Vector3 position) {
    co_await engine::Yield();
    auto effect = LoadEffect(kPressEffect);
    if (!effect) throw std::runtime_error(std::string("找不到预设体[") + kPressEffect + "]");
    // The layer is looked up again because the UI root may have gone during the yield; the pointer
    // used in OnPointerClick must not be carried across it.
    engine::Transform* layer = WindowRoot::UI();
    if (!layer) throw std::runtime_error("the UI layer is gone");
    engine::GameObject* made = engine::Instantiate(*effect, position, engine::Quaternion::Identity(), layer);
    // Without this delayed destroy each click would leave another effect object in the UI layer.
    if (made) made->GetWorld().Destroy(made, kPressEffectLife);
}

}  // namespace game
