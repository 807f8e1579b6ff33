#pragma once
// Units made from their real templates (with their real controllers) in a client world on the
// virtual clock, stepped in frames of 1/60 s. A test may put its own action data in place of a unit
// kind's before the content is mounted.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/proto/Codec.h"
#include "engine/proto/Json.h"
#include "src/combat/ActionStatus.h"
#include "src/combat/data/UnitActionInfo.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "tests/src/core/ClientFixture.h"

namespace tumbleroo::test {

class UnitFixture : public ClientFixture {
protected:
    UnitFixture() { world.Get<engine::Random>().Seed(7); }

    // Replaces the action data of that id, written as the action sources are.
    void WriteActions(int id, const std::string& json) {
        game::Data::UnitActionInfo info;
        std::string error;
        ASSERT_TRUE(engine::proto::FromJson(json, info, error)) << error;
        WriteBytes(id, engine::proto::Encode(info));
    }
    void WriteBytes(int id, const std::string& bytes) {
        Write("resources/Action_" + std::to_string(id) + ".bytes", bytes);
    }

    // The template's object at the origin; prepare runs before it wakes.
    engine::GameObject& Make(const std::string& name, engine::Vector3 position = {},
                             const std::function<void(engine::GameObject&)>& prepare = {}) {
        auto tmpl = world.Get<engine::Resources>().Load<engine::ObjectTemplate>(name);
        EXPECT_TRUE(tmpl) << name;
        return *engine::Instantiate(*tmpl, position, engine::Quaternion::Identity(), prepare);
    }

    static game::Unit& UnitOf(engine::GameObject& object) {
        return *object.GetComponent<game::UnitInfo>()->Unit;
    }
    static game::ActionStatus& StatusOf(engine::GameObject& object) { return *UnitOf(object).ActionStatus(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until that much game time has passed since the fixture started.
    void RunTo(double seconds) {
        while (world.Time().time < seconds) Frame();
    }
};

}  // namespace tumbleroo::test
