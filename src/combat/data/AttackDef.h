#pragma once
// Attack definitions: the part of an action that hurts. When its action reaches TriggerTime, a hit
// volume of the definition's shape takes a copy of it (Clone) and plays it out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/proto/Codec.h"
#include "src/combat/data/Vector3.h"

namespace game::Data {

enum class EHitDefnitionFrame : int32_t { Cube = 0, Sphere = 1 };
enum class EHitDefnitionAnchor : int32_t { Before = 0, Center = 1, After = 2, Top = 3, Down = 4 };
enum class EHitDefnitionPoint : int32_t { Weapon = 0, Self = 1 };
enum class ERace : int32_t { ENEMY = 0, FRIEND = 1, SELF = 2 };
enum class EHitResult : int32_t { NormalHurt = 0, Stun = 1 };

// The abstract shape of a hit volume.
struct AttackFrame {
    virtual ~AttackFrame() = default;
    virtual EHitDefnitionFrame Type() const = 0;
    virtual std::string ToString() const = 0;
    // Where the shape's centre sits relative to the volume's origin, in metres (z forward, y up).
    virtual engine::Vector3 CentreOffset(EHitDefnitionAnchor anchor) const = 0;
};

struct FrameCuboid : AttackFrame {
    int32_t Height = 0;  // cm
    int32_t Length = 0;
    int32_t Width = 0;

    EHitDefnitionFrame Type() const override { return EHitDefnitionFrame::Cube; }
    std::string ToString() const override { return "长方体攻击框"; }
    engine::Vector3 CentreOffset(EHitDefnitionAnchor anchor) const override;
    // The box size in metres: x across, y up, z forward.
    engine::Vector3 GetScale() const;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&FrameCuboid::Height>(1), Field<&FrameCuboid::Length>(2),
                      Field<&FrameCuboid::Width>(3));
    }
};

struct FramSphere : AttackFrame {
    int32_t Radius = 0;  // cm

    EHitDefnitionFrame Type() const override { return EHitDefnitionFrame::Sphere; }
    std::string ToString() const override { return "球体攻击框"; }
    engine::Vector3 CentreOffset(EHitDefnitionAnchor anchor) const override;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&FramSphere::Radius>(1));
    }
};

constexpr auto ProtoSubtypes(const AttackFrame*) {
    using engine::proto::Subtype;
    return engine::proto::Subtypes(Subtype<FrameCuboid>(1), Subtype<FramSphere>(2));
}

struct AttackDef {
    // One point of the volume's path, relative to its start pose; node 0 is the start.
    struct PathNode {
        int32_t Ratio = 0;    // sort key for the tools
        int32_t RotateX = 0;  // degrees
        int32_t X = 0;        // cm
        int32_t Y = 0;
        int32_t Z = 0;
        int32_t RotateY = 0;
        int32_t RotateZ = 0;

        engine::Vector3 GetPos() const;
        engine::Quaternion GetRot() const;
        PathNode Clone() const { return *this; }
        std::string ToString() const;
        static constexpr auto ProtoFields() {
            using namespace engine::proto;
            return Fields(Field<&PathNode::Ratio>(1), Field<&PathNode::RotateX>(2), Field<&PathNode::X>(3),
                          Field<&PathNode::Y>(4), Field<&PathNode::Z>(5), Field<&PathNode::RotateY>(3000),
                          Field<&PathNode::RotateZ>(3001));
        }
    };

    // A record of the format that no member refers to.
    struct HitResultData {
        Vector3 AttackeeLash;
        int32_t AttackeeStraightTime = 0;
        int32_t AttackeeTime = 0;
        bool Enabled = false;

        HitResultData Clone() const { return *this; }
        std::string ToString() const { return Enabled ? "启用" : ""; }
        static constexpr auto ProtoFields() {
            using namespace engine::proto;
            return Fields(Field<&HitResultData::AttackeeLash>(1),
                          Field<&HitResultData::AttackeeStraightTime>(2),
                          Field<&HitResultData::AttackeeTime>(3), Field<&HitResultData::Enabled>(4));
        }
    };

    int32_t AttackLevel = 10;                 // pushes a target whose action level is not above it
    std::shared_ptr<AttackFrame> AttackType;  // the shape; its subtype matches FramType
    Vector3 AttackeeLash;                     // knock-back of a hit unit, hundredths of a force unit
    int32_t AttackeeStraightTime = 0;
    int32_t AttackeeTime = 0;  // ms of the hit unit's knock-back
    Vector3 AttackerLash;      // push of the attacker when the volume starts
    int32_t AttackerStraightTime = 0;
    int32_t AttackerTime = 0;  // ms
    int32_t BuffID = 0;
    int32_t Delay = 0;  // ms until the volume is active
    std::string Desc;
    int32_t Duration = 0;  // ms; 0 or less takes the attacker's FIRE_RATE
    Vector3 Force;         // launch velocity of a physical volume, cm/s in the attacker's axes
    bool ForceLash = false;
    EHitDefnitionFrame FramType = EHitDefnitionFrame::Cube;
    bool HitCollider = false;  // ends at the first scenery collider
    std::string HitColliderEffect;
    int32_t HitCount = 0;  // hit ticks over the lifetime; below 0: 30 a second
    EHitResult HitResult = EHitResult::NormalHurt;
    std::string HitedEffect;
    int32_t HitedEffectDelayTime = 3000;
    std::string HitedSound;
    bool MaxCountOuteDate = true;
    int32_t MaxHitCount = -1;
    int32_t Modulus = 1000;  // per mille of the attacker's damage
    int32_t PassNum = -1;    // most hits on one unit
    std::vector<PathNode> Path;
    int32_t PathType = 0;  // 0 straight segments, 1 Catmull-Rom
    bool Physical = false;
    ERace Race = ERace::ENEMY;
    bool RelativePosition = false;
    bool RelativeRotation = false;
    bool RotateOnHit = false;
    std::string SelfEffect;
    int32_t SelfEffectDelayTime = 3000;
    Vector3 SelfEffectOffset;
    int32_t SelfEffectStopMode = 0;
    int32_t SelfEffectTriggerTime = 0;
    std::string SelfSound;
    int32_t SkillBaseID = 0;
    int32_t SkillLevel = -1;
    int32_t SoundTriggerTime = 0;
    std::vector<AttackDef> TriggerAttackDefs;  // started where this volume ends
    int32_t TriggerTime = 0;                   // hundredths of the action state's normalised time
    EHitDefnitionAnchor AnchorType = EHitDefnitionAnchor::Center;
    EHitDefnitionPoint PointType = EHitDefnitionPoint::Weapon;
    int32_t Trajectory = 0;  // spread in degrees
    std::string StartEffect;
    int32_t FixedDamage = 0;
    bool IgnoreScale = false;

    // A copy the hit volume may change without touching the cached definition.
    AttackDef Clone() const;
    // By Ratio, ascending.
    void SortPath();
    std::string ToString() const;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        using T = AttackDef;
        // AnchorType is left out only when Center, the value a reader assumes, so that Before (0)
        // survives the file and every Clone.
        return Fields(
            Field<&T::AttackLevel>(1).Omit(10), Field<&T::AttackType>(2), Field<&T::AttackeeLash>(3),
            Field<&T::AttackeeStraightTime>(4), Field<&T::AttackeeTime>(5), Field<&T::AttackerLash>(6),
            Field<&T::AttackerStraightTime>(7), Field<&T::AttackerTime>(8), Field<&T::BuffID>(9),
            Field<&T::Delay>(10), Field<&T::Desc>(11), Field<&T::Duration>(12), Field<&T::Force>(13),
            Field<&T::ForceLash>(14), Field<&T::FramType>(15), Field<&T::HitCollider>(16),
            Field<&T::HitColliderEffect>(17), Field<&T::HitCount>(18), Field<&T::HitResult>(19),
            Field<&T::HitedEffect>(20), Field<&T::HitedEffectDelayTime>(21).Omit(3000),
            Field<&T::HitedSound>(22), Field<&T::MaxCountOuteDate>(23).Omit(true),
            Field<&T::MaxHitCount>(24).Omit(-1), Field<&T::Modulus>(25).Omit(1000),
            Field<&T::PassNum>(26).Omit(-1), Field<&T::Path>(27), Field<&T::PathType>(28),
            Field<&T::Physical>(29), Field<&T::Race>(30), Field<&T::RelativePosition>(31),
            Field<&T::RelativeRotation>(32), Field<&T::RotateOnHit>(33), Field<&T::SelfEffect>(34),
            Field<&T::SelfEffectDelayTime>(35).Omit(3000), Field<&T::SelfEffectOffset>(36),
            Field<&T::SelfEffectStopMode>(37), Field<&T::SelfEffectTriggerTime>(38), Field<&T::SelfSound>(39),
            Field<&T::SkillBaseID>(40), Field<&T::SkillLevel>(41).Omit(-1), Field<&T::SoundTriggerTime>(42),
            Field<&T::TriggerAttackDefs>(43), Field<&T::TriggerTime>(44),
            Field<&T::AnchorType>(3002).Omit(EHitDefnitionAnchor::Center), Field<&T::PointType>(3003),
            Field<&T::Trajectory>(7000), Field<&T::StartEffect>(8000), Field<&T::FixedDamage>(9000),
            Field<&T::IgnoreScale>(10000));
    }
};

}  // namespace game::Data
