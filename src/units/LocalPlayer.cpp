// The local hero's control loop: the joysticks become animation parameters (the animation's root
// motion moves the hero), the attack is accepted or refused, the aim indicators follow the sticks,
// the reload bar follows the weapon layer, and the physics step turns the body.
#include "src/units/LocalPlayer.h"

#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Camera.h"
#include "src/combat/AcrLine.h"
#include "src/combat/AcrMesh.h"
#include "src/combat/AcrSkill.h"
#include "src/combat/ActionStatus.h"
#include "src/core/ColorHelper.h"
#include "src/core/LayerMaskHelper.h"
#include "src/records/rows/ItemBase.h"
#include "src/units/CameraControl.h"
#include "src/units/HashHelper.h"
#include "src/units/InputHelper.h"
#include "src/units/LocalPlayerHooks.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"

namespace game {
namespace {

// The skill indicator's reach at a full drag, and its range circle.
constexpr float kSkillReach = 6;
constexpr float kSkillRange = 12;
// Sector and arc indicators.
constexpr int kAcrSector = 1;
constexpr int kAcrArc = 2;

// Degrees from the second axis toward the first, hence x before y in atan2: (0, 1) gives 0, (1, 0)
// gives 90, (0, -1) gives 180. Works for stick vectors and for ground vectors passed as x and z.
float YawOf(float x, float y) {
    return std::atan2(x, y) * 180 / std::numbers::pi_v<float>;
}
engine::Quaternion YawRotation(float degrees) {
    return engine::Quaternion::Euler(0, degrees, 0);
}
// Only x and z count, so a target on higher ground turns the indicator but does not tilt it.
engine::Quaternion Toward(engine::Vector3 from, engine::Vector3 to) {
    const engine::Vector3 d = to - from;
    return YawRotation(YawOf(d.x, d.z));
}

// A camera axis laid flat on the ground.
engine::Vector3 Flat(engine::Vector3 v) {
    // Dropping y shortens the axis of a pitched camera: looking 60 degrees down, forward keeps
    // half its length. Normalizing restores it, so stick up moves as fast as stick right.
    v.y = 0;
    return v.Normalized();
}

const ItemBase* RowOf(const WeaponBase* weapon) {
    return weapon ? weapon->ItemBase() : nullptr;
}

bool Loaded(const WeaponBase* weapon) {
    return weapon && weapon->Clip() >= 1;
}

engine::Color AcrColor(const ActionStatus& status) {
    return status.CanAttack() ? ColorHelper::AcrEnableColor : ColorHelper::AcrDisableColor;
}

}  // namespace

void LocalPlayer::OnCreated() {
    Player::OnCreated();
    // The instance id keeps this key apart from other heroes' keys; CheckAppeared kills and
    // restarts its timer by it.
    if (engine::Transform* transform = Transform())
        mTweenIDAppeared = std::to_string(transform->GetInstanceID()) + "Appeared";
}

// The order matters: the input vector and the mAttack and mMove flags are settled first, then
// handed to the animator, and the aim steps that read them come last.
void LocalPlayer::FrameStep(float deltaTime) {
    Player::FrameStep(deltaTime);
    game::ActionStatus* status = ActionStatus();
    engine::Animator* animator = Animator();
    // Leaving here keeps the animator parameters and the indicators as the last full frame set
    // them.
    if (Dead() || !status || !animator) return;

    // The move stick's up is the camera's forward on the ground; without a camera rig, world +z.
    const engine::Vector2 move = InputHelper::DeltaMove();
    engine::Vector3 forward = engine::Vector3::Forward();
    engine::Vector3 right = engine::Vector3::Right();
    if (CameraControl* rig = CameraControl::Instance()) {
        forward = Flat(rig->Transform().TransformDirection(engine::Vector3::Forward()));
        right = Flat(rig->Transform().TransformDirection(engine::Vector3::Right()));
    }
    // World space, not yet the hero's own. SetStrafe reads it later in the same frame, so it has
    // to be set before AimWeapon runs.
    mInputVector = right * move.x + forward * move.y;

    WeaponBase* weapon = CurrentWeapon();
    const ItemBase* row = RowOf(weapon);
    if (status->CanAttack() && (InputHelper::IsAttack() || InputHelper::IsPointerDownAttack())) {
        // During a roll, or with an empty clip, mAttack is neither set nor cleared: an attack
        // already running stays on and a new one does not start.
        const bool rolling = animator->GetCurrentAnimatorStateInfo(0).shortNameHash == HashHelper::Rolling;
        if (!rolling && Loaded(weapon)) {
            // Kinds 2 and 3 drop a pending reload to fire what is in the clip. For the others
            // mReload stays set beside mAttack, and the animator gets both.
            if (row && (row->Automatic == 2 || row->Automatic == 3)) mReload = false;
            mAttack = true;
        }
    } else {
        // A released single-shot or burst weapon ends its attack action where it stands.
        if (mAttack && Loaded(weapon) && row &&
            (row->Automatic == 1 || row->Automatic == 3 || row->Automatic == 4)) {
            status->CanAttack(false);
            status->CanRotate(false);
        }
        // Cleared only after the test above, which needs last frame's value. That way the status
        // flags are taken away once, on the frame the attack ends, and not on every idle frame.
        mAttack = false;
    }
    mMove = status->CanMove() && InputHelper::IsMove();

    animator->SetBool("Move", mMove);
    animator->SetBool("Attack", mAttack);
    animator->SetBool("Reload", mReload);
    // The speed attributes are stored in thousandths: 1500 plays the animation at 1.5.
    animator->SetFloat("AttackSpeed", static_cast<float>(GetAttrib(EPA::ATTACK_SPEED)) * 0.001f);
    animator->SetFloat("ReloadSpeed", static_cast<float>(GetAttrib(EPA::RELOAD_SPEED)) * 0.001f);
    animator->SetFloat("DrawSpeed", static_cast<float>(GetAttrib(EPA::DRAW_SPEED)) * 0.001f);
    animator->SetFloat("MoveSpeed", static_cast<float>(GetAttrib(EPA::MOVE_SPEED)) * 0.001f);

    // With a skill aimed at a found target the frame ends here, so the weapon indicators and the
    // reload bar keep their last state.
    if (!AimSkill()) return;
    AimWeapon();
    ShowReloadBar();
}

// A dragged skill stick aims by hand, a press without a drag picks the nearest enemy, and no touch
// clears the indicator. Only the press that finds an enemy returns false. Velocity keeps what the
// indicator returns for the throw shown.
bool LocalPlayer::AimSkill() {
    AcrSkill* acr = AcrSkill::Instance();
    if (!acr) return true;
    engine::Transform* transform = Transform();
    if (!transform) return true;
    const engine::Vector3 position = transform->position();
    if (InputHelper::IsSkill()) {
        const engine::Vector2 s = InputHelper::DeltaSkill();
        // The drag length sets the distance: half a drag gives 0.5 * 6 = 3. Under reversed
        // controls the vector is negated, which turns the yaw by 180 degrees and leaves the
        // distance alone.
        Velocity =
            acr->UpdateAcr(position, YawRotation(YawOf(s.x, s.y)), s.Magnitude() * kSkillReach, kSkillRange);
        acr->UpdateColor(ColorHelper::AcrEnableColor);
    } else if (InputHelper::IsPointerDownSkill()) {
        if (auto target = FindNearestTarget(kSkillReach)) {
            const engine::Vector3 at = target->Transform()->position();
            Velocity = acr->UpdateAcr(position, Toward(position, at), engine::Vector3::Distance(position, at),
                                      kSkillRange);
            acr->UpdateColor(ColorHelper::AcrEnableColor);
            return false;
        }
        // No enemy in reach: aim straight ahead at the full distance.
        Velocity = acr->UpdateAcr(position, transform->rotation(), kSkillReach, kSkillRange);
        acr->UpdateColor(ColorHelper::AcrEnableColor);
    } else {
        acr->ClearAcr();
    }
    return true;
}

// Feeds the blend with the movement as seen from the body, so a hero facing its enemy steps
// sideways or backward. With MOVE_SPEED 2000, k is 2 and a full sideways push gives VelocityX 0.5.
// A zero speed returns early, since k is the divisor.
void LocalPlayer::SetStrafe() {
    engine::Transform* transform = Transform();
    engine::Animator* animator = Animator();
    const float k = static_cast<float>(GetAttrib(EPA::MOVE_SPEED)) * 0.001f;
    if (!transform || !animator || k == 0) return;
    const engine::Vector3 v = transform->InverseTransformDirection(mInputVector);
    // A zero leaves the blend where it was, so strafing straight ahead keeps its last sideways value.
    if (v.x / k != 0) animator->SetFloat("VelocityX", v.x / k);
    if (v.z / k != 0) animator->SetFloat("VelocityZ", v.z / k);
}

// Works in the same three cases as the attack input: stick dragged, finger down without aiming, no
// touch. Each sets the movement blend before touching the indicators, so a hero without a weapon
// row still moves properly.
void LocalPlayer::AimWeapon() {
    engine::Transform* transform = Transform();
    engine::Animator* animator = Animator();
    game::UnitInfo* info = UnitInfo();
    game::ActionStatus* status = ActionStatus();
    if (!transform || !animator || !info || !status) return;
    engine::Transform* anchor = info->AcrTarget.Get();
    if (!anchor) anchor = transform;
    const ItemBase* row = RowOf(CurrentWeapon());
    const engine::Color color = AcrColor(*status);
    // Stored in hundredths: 500 is a range of 5.
    const float range = static_cast<float>(GetAttrib(EPA::RANGE_BONUS)) * 0.01f;
    AcrLine* arc = AcrLine::Instance();
    AcrMesh* sector = AcrMesh::Instance();

    if (InputHelper::IsAttack()) {
        SetStrafe();
        if (!row) return;
        const engine::Vector2 a = InputHelper::DeltaAttack();
        if (row->AcrType == kAcrArc && arc) {
            arc->AngleDegree = static_cast<float>(row->AcrAngle);
            // The arc lands as far as the stick is dragged: half a drag at range 5 gives 2.5. Its
            // direction is the anchor's, not the stick's.
            Velocity = arc->UpdateAcr(anchor->position(), anchor->rotation(), a.Magnitude() * range);
            arc->UpdateColor(color);
        } else if (row->AcrType == kAcrSector && sector) {
            sector->AngleDegree = static_cast<float>(row->AcrAngle);
            // Unlike the arc, the sector points where the stick points at once, before the body
            // has turned, and shows the full range however short the drag.
            sector->UpdateAcr(anchor->position(), YawRotation(YawOf(a.x, a.y)), range);
            sector->UpdateColor(color);
        }
    } else if (InputHelper::IsPointerDownAttack()) {
        // The target was picked by RotateTowardsMovementDir in an earlier physics step; this only
        // reads it.
        const bool targeted = mTargetUnit && mTargetUnit->UnitInfo() && mTargetUnit->Transform();
        if (targeted) {
            SetStrafe();
        } else {
            // Without a target the body turns toward the movement, so the plain forward run fits.
            animator->SetFloat("VelocityX", 0);
            animator->SetFloat("VelocityZ", 1);
        }
        if (!row) return;
        if (row->AcrType == kAcrArc && arc) {
            arc->AngleDegree = static_cast<float>(row->AcrAngle);
            if (targeted)
                Velocity = arc->UpdateAcr(
                    transform->position(), transform->rotation(),
                    engine::Vector3::Distance(transform->position(), mTargetUnit->Transform()->position()));
            else
                Velocity = arc->UpdateAcr(anchor->position(), anchor->rotation(), range);
            arc->UpdateColor(color);
        } else if (row->AcrType == kAcrSector && sector) {
            sector->AngleDegree = static_cast<float>(row->AcrAngle);
            sector->UpdateAcr(anchor->position(), transform->rotation(), range);
            sector->UpdateColor(color);
        }
    } else {
        // A hero barred from turning may move across its facing and needs the strafe blend; one
        // free to turn runs forward. Standing still leaves the blend untouched.
        if (!status->CanRotate()) {
            SetStrafe();
        } else if (mMove) {
            animator->SetFloat("VelocityX", 0);
            animator->SetFloat("VelocityZ", 1);
        }
        if (arc) arc->ClearAcr();
        if (sector) sector->ClearAcr();
    }
}

void LocalPlayer::ShowReloadBar() {
    engine::Animator* animator = Animator();
    if (!animator) return;
    // Layer 1 holds the weapon states, layer 0 the rolling one tested in FrameStep.
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(1);
    const int hash = state.shortNameHash;
    const bool reloading =
        hash == HashHelper::Draw || hash == HashHelper::Reload || hash == HashHelper::Insert;
    // The whole part of normalizedTime counts finished loops, so 2.25 shows as 0.25. -1 tells the
    // bar that no reload is running.
    LocalPlayerHooks::SetReload()(*this, reloading ? std::fmod(state.normalizedTime, 1.0f) : -1.0f);
}

void LocalPlayer::PhysicsStep(float deltaTime) {
    Player::PhysicsStep(deltaTime);
    game::ActionStatus* status = ActionStatus();
    if (!Dead() && status && status->CanRotate()) RotateTowardsMovementDir(deltaTime);
}

// Picks one facing by priority: the attack stick, then the nearest enemy while the finger is down,
// then the move stick. It also owns mTargetUnit, which AimWeapon reads.
void LocalPlayer::RotateTowardsMovementDir(float deltaTime) {
    engine::Transform* transform = Transform();
    engine::Rigidbody* body = Rigidbody();
    if (!transform || !body) return;
    float yaw = 0;
    float factor = 0;
    if (InputHelper::IsAttack()) {
        const engine::Vector2 a = InputHelper::DeltaAttack();
        yaw = YawOf(a.x, a.y);
        factor = 0.001f;
    } else {
        bool aimed = false;
        if (InputHelper::IsPointerDownAttack()) {
            // Forgotten before each search, so a press with no enemy in view range leaves no stale
            // target for AimWeapon.
            mTargetUnit = nullptr;
            if (const ItemBase* row = RowOf(CurrentWeapon()))
                if (auto target = FindNearestTarget(static_cast<float>(row->SelfViewRange))) {
                    mTargetUnit = target;
                    const engine::Vector3 d = target->Transform()->position() - transform->position();
                    yaw = YawOf(d.x, d.z);
                    // Twice the stick's factor, so the hero swings to a picked enemy faster.
                    factor = 0.002f;
                    aimed = true;
                }
        }
        if (!aimed) {
            // No input keeps the present facing; going on would turn the hero to yaw 0.
            if (!InputHelper::IsMove()) return;
            const engine::Vector2 m = InputHelper::DeltaMove();
            yaw = YawOf(m.x, m.y);
            factor = 0.001f;
        }
    }
    // The share of the remaining angle covered in this step: speed 10000 over 0.02 seconds gives
    // 0.2 for a stick and 0.4 for a picked enemy.
    const float t = static_cast<float>(GetAttrib(EPA::ROTATION_SPEED)) * factor * deltaTime;
    body->MoveRotation(engine::Quaternion::Slerp(transform->rotation(), YawRotation(yaw), t));
}

std::shared_ptr<Unit> LocalPlayer::FindNearestTarget(float radius) const {
    engine::Transform* transform = Transform();
    const game::UnitInfo* self = UnitInfo();
    if (!transform || !self) return nullptr;
    const engine::Vector3 p = transform->position();
    const auto colliders = engine::Physics::OverlapSphere(
        p, radius, engine::LayerMask(static_cast<std::uint32_t>(LayerMaskHelper::UnitLayerMask())));
    std::shared_ptr<Unit> best;
    int bestScore = 0;
    for (engine::Collider* collider : colliders) {
        // The search sphere is centred on the hero, so its own collider turns up too.
        if (&collider->transform() == transform) continue;
        auto* info = collider->gameObject().GetComponent<game::UnitInfo>();
        if (!info || !info->Unit || !info->AddUnitManager || info->UnitCamp == self->UnitCamp) continue;
        const auto& unit = info->Unit;
        if (unit->Dead() || unit->ContainsSkill(ESkillType::YinMiQianXing)) continue;
        // An enemy in grass can be picked only while someone close observes it or it has just
        // shown itself.
        if (unit->IsGrass && !unit->IsObserved && !unit->IsAppeared) continue;
        // Distances are rounded up to whole units: 3.2 and 3.9 both score 4, and the one the
        // physics query lists first wins the tie.
        const int score =
            static_cast<int>(std::ceil(engine::Vector3::Distance(collider->transform().position(), p)));
        if (!best || score < bestScore) {
            best = unit;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace game
