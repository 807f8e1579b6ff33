// The timed events of the action data, run on the unit that owns the action state. The action state
// runs on every client, so these run on every client too; the unit operations they call (removal,
// clip counting) act only where the unit is owned, and the camera shakes only for the own unit.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "src/combat/ActionStatus.h"
#include "src/combat/CombatUnit.h"
#include "src/combat/WeightedPick.h"
#include "src/core/KestrumTools.h"
#include "src/core/options/OptionsHelper.h"
#include "src/core/pools/PoolPrefabHelper.h"

namespace game {
namespace {

// Casts the event's detail data to the type its kind calls for. Absent data fails the cast just as
// a wrong type does, so both are logged and return null, and the callers then skip the event. The
// event keeps ownership, so the pointer is good only while the event lives.
template <class Payload>
const Payload* PayloadOf(const Data::Event& event) {
    auto* payload = dynamic_cast<const Payload*>(event.EventDetailData.get());
    // Data that names one kind and carries another cannot be played; the pipeline refuses it, so
    // this is downloaded data gone wrong.
    if (!payload)
        engine::Log::Error("ActionStatus: 事件数据与类型不符 EventType:{0}",
                           static_cast<int>(event.EventType));
    return payload;
}

// Lengths in the action data are centimetres.
engine::Vector3 Metres(const Data::Vector3& centimetres) {
    // An offset of 150 becomes 1.5 metres.
    return engine::Vector3(static_cast<float>(centimetres.X), static_cast<float>(centimetres.Y),
                           static_cast<float>(centimetres.Z)) *
           0.01f;
}

// Returns the world's own generator by reference, so effect and sound draws advance one shared
// sequence.
engine::Random& Draws() {
    return engine::World::Current().Get<engine::Random>();
}

// An effect in the world at the point's pose moved by the offset in the point's axes.
engine::Transform* SpawnAt(const std::string& name, const engine::Transform& point, engine::Vector3 offset) {
    // The offset is rotated before it is added: (0, 0, 1) lands one metre along the point's own z
    // axis, whichever way it faces. The pose is read once here, and no parent is handed over.
    return PoolPrefabHelper::SpawnPrefab(name, point.position() + point.rotation() * offset,
                                         point.rotation());
}

}  // namespace

// Picks the handler by kind, after checking that the payload matches it. The result is true for
// every event, including kinds without an effect here and events with mismatched data, so it does
// not tell whether something was played.
bool ActionStatus::TriggerEvent(const Data::Event& event) {
    switch (event.EventType) {
        case Data::EEvent::PlayEffect:
            if (auto* data = PayloadOf<Data::EventPlayEffect>(event)) PlayEffect(*data);
            break;
        case Data::EEvent::PlaySound:
            if (auto* data = PayloadOf<Data::EventPlaySound>(event)) PlaySound(*data);
            break;
        case Data::EEvent::StatusOn:
            if (auto* data = PayloadOf<Data::EventStatusOn>(event)) SetStatus(data->Status, true);
            break;
        case Data::EEvent::StatusOff:
            if (auto* data = PayloadOf<Data::EventStatusOff>(event)) SetStatus(data->Status, false);
            break;
        case Data::EEvent::SetActive:
            if (auto* data = PayloadOf<Data::EventSetActive>(event)) mOwner.ShowHandWeapons(data->Active);
            break;
        case Data::EEvent::RemoveMyself:
            if (auto* data = PayloadOf<Data::EventRemoveMyselft>(event)) RemoveMyself(*data);
            break;
        case Data::EEvent::SetColor:
            if (auto* data = PayloadOf<Data::EventSetColor>(event)) SetColor(*data);
            break;
        case Data::EEvent::Shake:
            if (auto* data = PayloadOf<Data::EventShake>(event)) Shake(*data);
            break;
        case Data::EEvent::Clip:
            if (auto* data = PayloadOf<Data::EventClipType>(event)) Clip(*data);
            break;
        default:
            // AddForce, the target kinds, ActionLevel, Chat and Blur have no effect of their own.
            break;
    }
    return true;
}

// Each status is a plain flag, not a count: after two StatusOn events a single StatusOff clears
// it. A value outside the enum changes nothing.
void ActionStatus::SetStatus(Data::EStatusName status, bool value) {
    switch (status) {
        case Data::EStatusName::CanMove:
            mCanMove = value;
            break;
        case Data::EStatusName::CanRotate:
            mCanRotate = value;
            break;
        case Data::EStatusName::CanHurt:
            mCanHurt = value;
            break;
        case Data::EStatusName::CanAttack:
            mCanAttack = value;
            break;
    }
}

void ActionStatus::PlayEffect(const Data::EventPlayEffect& data) {
    if (data.EffectName.empty()) return;
    // A probability of 30 plays on a draw of 29 and not on 30. From 100 upwards the effect plays
    // without using up a draw.
    if (data.Probability < 100 && Draws().Range(0, 100) >= data.Probability) return;
    engine::Transform* unit = mOwner.Transform();
    if (!unit) return;
    const engine::Vector3 offset = Metres(data.Offset);
    // Stays null when a bone or weapon point is missing, the unit is out of view or the mode is
    // unknown; then nothing is spawned and nothing needs a despawn.
    engine::Transform* placed = nullptr;
    switch (data.BindMode) {
        case Data::EEffectBindMode::PARENT:
            placed = SpawnAt(data.EffectName, *unit, offset);
            break;
        // The SUB modes hand over the transform itself with the offset unrotated, because here the
        // offset is local to it. The PARENT modes pass a finished world pose instead.
        case Data::EEffectBindMode::SUB:
            placed =
                PoolPrefabHelper::SpawnPrefab(data.EffectName, offset, engine::Quaternion::Identity(), *unit);
            break;
        // BonePath is looked up below the unit's transform, and a path that does not resolve skips
        // the effect silently.
        case Data::EEffectBindMode::BONE_PARENT:
            if (engine::Transform* bone = unit->Find(data.BonePath))
                placed = SpawnAt(data.EffectName, *bone, offset);
            break;
        case Data::EEffectBindMode::BONE_SUB:
            if (engine::Transform* bone = unit->Find(data.BonePath))
                placed = PoolPrefabHelper::SpawnPrefab(data.EffectName, offset,
                                                       engine::Quaternion::Identity(), *bone);
            break;
        case Data::EEffectBindMode::WEAPON_SHOOT:
            if (!mOwner.InView()) break;
            if (engine::Transform* muzzle = mOwner.WeaponShootPoint())
                placed = SpawnAt(data.EffectName, *muzzle, offset);
            break;
        case Data::EEffectBindMode::WEAPON_CASING:
            // Spent casings are physics objects: the lowest quality does without them.
            if (!mOwner.InView() || OptionsHelper::Quality() == 0) break;
            if (engine::Transform* ejection = mOwner.WeaponCasingPoint())
                placed = SpawnAt(data.EffectName, *ejection, offset);
            break;
        default:
            break;
    }
    // EffectTime is in milliseconds, so 1500 returns the effect to the pool after 1.5 seconds.
    // With other stop modes no despawn is scheduled here.
    if (placed && data.StopMode == Data::EEffectStopMode::TIME)
        PoolPrefabHelper::DespawnPrefab(*placed, static_cast<float>(data.EffectTime) * 0.001f);
}

void ActionStatus::PlaySound(const Data::EventPlaySound& data) {
    const auto& list = data.SoundList;
    if (list.empty()) return;
    // A lone sound plays whatever its Probability says, and without a draw.
    if (list.size() == 1) {
        mOwner.PlayAudio(list.front().SoundName);
        return;
    }
    std::vector<int> weights;
    weights.reserve(list.size());
    // Built in list order, so the picked index can be used on the sound list directly.
    for (const auto& entry : list) weights.push_back(entry.Probability);
    const int index = WeightedPick::Index(weights, Draws().Range(0, WeightedPick::DrawRange(weights)));
    // A negative index means that no entry was picked, and nothing plays.
    if (index >= 0) mOwner.PlayAudio(list[static_cast<std::size_t>(index)].SoundName);
}

// Removes the unit through the network, at once for a delay of zero or less, otherwise after Delay
// milliseconds: 2500 waits 2.5 seconds.
void ActionStatus::RemoveMyself(const Data::EventRemoveMyselft& data) {
    if (data.Delay <= 0) {
        mOwner.DestroyOnNetwork();
        return;
    }
    // Real time, whatever the time scale. The call holds only a handle: a unit freed or gone from
    // the scene before the delay ends is not removed twice, nor read after it was freed.
    std::weak_ptr<CombatUnit> handle = mOwner.Handle();
    engine::Tweens::DelayedCall(
        static_cast<float>(data.Delay) * 0.001f,
        [handle] {
            // The locked pointer keeps the unit alive until the callback returns.
            std::shared_ptr<CombatUnit> unit = handle.lock();
            if (unit && unit->SceneObject()) unit->DestroyOnNetwork();
        },
        true);
}

// Flashes the unit: each material jumps to the tint with opacity 0, then fades back to white and
// opacity 1 over ColorTime milliseconds. Renderers that are not active and enabled at this moment
// are left out.
void ActionStatus::SetColor(const Data::EventSetColor& data) {
    engine::GameObject* object = mOwner.SceneObject();
    if (!object) return;
    const engine::Color tint(data.ColorRed, data.ColorGreen, data.ColorBlue, data.ColorAlpha);
    const float seconds = static_cast<float>(data.ColorTime) * 0.001f;
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>()) {
        if (!renderer->isActiveAndEnabled()) continue;
        for (const auto& material : renderer->materials()) {
            // Without a duration the materials go straight to the end state of the fade, so such
            // an event serves as a reset and its tint is not used.
            if (seconds <= 0) {
                material->SetColor("_Color", engine::Color::White());
                material->SetFloat("_MainTexOpacity", 1);
                continue;
            }
            // The start values must be written before the tweens are made, because the tweens are
            // given only the end values.
            material->SetColor("_Color", tint);
            material->SetFloat("_MainTexOpacity", 0);
            // InSine starts slowly, so the tint stays strong at first and fades faster towards the
            // end.
            engine::Tweens::MaterialColor(material, "_Color", engine::Color::White(), seconds)
                ->SetEase(engine::Ease::InSine);
            engine::Tweens::MaterialFloat(material, "_MainTexOpacity", 1, seconds)
                ->SetEase(engine::Ease::InSine);
        }
    }
}

void ActionStatus::Shake(const Data::EventShake& data) {
    // An option value of 1 switches shaking off; any other value leaves it on. A time of zero or
    // less does nothing.
    if (!mOwner.IsMine() || OptionsHelper::Shake() == 1 || data.Time <= 0) return;
    engine::Camera* camera = mOwner.BattleCamera();
    if (!camera) return;
    // Time is converted from milliseconds and the strength from centimetres per axis: Time 300
    // with 20 on X shakes for 0.3 seconds with a strength of 0.2.
    engine::Tweens::ShakePosition(camera->transform(), static_cast<float>(data.Time) * 0.001f,
                                  Metres(data.ShakePosition), 10, 90, false, true);
}

// Turns the clip events of the animation into calls on the unit, which does the counting itself. A
// clip type outside the three cases has no effect.
void ActionStatus::Clip(const Data::EventClipType& data) {
    switch (data.ClipType) {
        case Data::EClipType::Fire:
            mOwner.ReceiveFire();
            break;
        case Data::EClipType::Reload:
            // Passes -1 in place of a number of rounds, which sets it apart from ReloadOne with
            // its count of 1.
            mOwner.Reload(-1);
            break;
        case Data::EClipType::ReloadOne:
            mOwner.Reload(1);
            break;
    }
}

}  // namespace game
