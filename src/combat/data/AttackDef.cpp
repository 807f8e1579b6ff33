/*
 * Turns the numbers of an attack definition into what the engine works with: sizes, centre
 * offsets, path positions and rotations. Vectors go through KestrumVector3, while the sphere's
 * radius is scaled here. The rest copies a definition, puts its path in order and formats text.
 * Only SortPath changes the object it is called on.
 */
#include "src/combat/data/AttackDef.h"

#include <algorithm>

#include <fmt/format.h>

namespace game::Data {

// Width, height and length become x, y and z, the axes that CentreOffset relies on.
engine::Vector3 FrameCuboid::GetScale() const {
    return Vector3(Width, Height, Length).KestrumVector3();
}

// Moves the centre by half the size so that the anchor point lies on the named face. For Before
// and a converted length of 4 the centre shifts to z -2, which puts the front face at 0. Center
// gives no shift.
engine::Vector3 FrameCuboid::CentreOffset(EHitDefnitionAnchor anchor) const {
    const engine::Vector3 size = GetScale();
    switch (anchor) {
        case EHitDefnitionAnchor::Before:
            return {0, 0, -size.z / 2};
        case EHitDefnitionAnchor::After:
            return {0, 0, size.z / 2};
        case EHitDefnitionAnchor::Top:
            return {0, -size.y / 2, 0};
        case EHitDefnitionAnchor::Down:
            return {0, size.y / 2, 0};
        case EHitDefnitionAnchor::Center:
            break;
    }
    return {};
}

engine::Vector3 FramSphere::CentreOffset(EHitDefnitionAnchor anchor) const {
    // Hundredths become units: a radius of 150 gives 1.5. The shift is the whole radius, which
    // equals half the sphere's size.
    const float r = static_cast<float>(Radius) * 0.01f;
    switch (anchor) {
        case EHitDefnitionAnchor::Before:
            return {0, 0, -r};
        case EHitDefnitionAnchor::After:
            return {0, 0, r};
        case EHitDefnitionAnchor::Top:
            return {0, -r, 0};
        case EHitDefnitionAnchor::Down:
            return {0, r, 0};
        case EHitDefnitionAnchor::Center:
            break;
    }
    return {};
}

engine::Vector3 AttackDef::PathNode::GetPos() const {
    return Vector3(X, Y, Z).KestrumVector3();
}

// The angles are passed on unscaled, unlike the position.
engine::Quaternion AttackDef::PathNode::GetRot() const {
    return engine::Quaternion::Euler(static_cast<float>(RotateX), static_cast<float>(RotateY),
                                     static_cast<float>(RotateZ));
}

std::string AttackDef::PathNode::ToString() const {
    return fmt::format("Ratio:{} Pos:<{},{},{}> Rot:<{},{},{}>", Ratio, X, Y, Z, RotateX, RotateY, RotateZ);
}

AttackDef AttackDef::Clone() const {
    // A deep copy, so changing the path of the clone leaves this definition alone.
    return engine::proto::DeepCopy(*this);
}

// Sorts in place by rising Ratio. Nodes with equal ratios may end up in either order, since
// std::sort is not stable.
void AttackDef::SortPath() {
    std::sort(Path.begin(), Path.end(),
              [](const PathNode& a, const PathNode& b) { return a.Ratio < b.Ratio; });
}

std::string AttackDef::ToString() const {
    // An ID of 0 or less counts as no skill, and the text then leaves out both skill ID and level.
    if (SkillBaseID <= 0)
        return fmt::format("触发时间: [{}] 持续时间: [{}] 攻击频率: [{}]", TriggerTime, Duration, HitCount);
    return fmt::format("技能ID: [{}] 技能等级: [{}] 触发时间: [{}] 持续时间: [{}] 攻击频率: [{}]",
                       SkillBaseID, SkillLevel, TriggerTime, Duration, HitCount);
}

}  // namespace game::Data
