#pragma once
// The hit volume the battle benches spread among their units: a sphere of 1.5 m that stands where
// it is bound and outlives the bench.
#include <memory>

#include "src/combat/data/AttackDef.h"

namespace tumbleroo::bench {

// hitCount: ticks over the volume's lifetime; 0 never checks, -1 checks 30 times a second.
inline game::Data::AttackDef StandingSphere(int hitCount) {
    game::Data::AttackDef def;
    def.FramType = game::Data::EHitDefnitionFrame::Sphere;
    auto shape = std::make_shared<game::Data::FramSphere>();
    shape->Radius = 150;
    def.AttackType = shape;
    def.Duration = 100000000;
    def.HitCount = hitCount;
    return def;
}

}  // namespace tumbleroo::bench
