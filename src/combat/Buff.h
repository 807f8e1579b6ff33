#pragma once
// One timed effect on a unit, made from a BuffBase row: it may change one attribute, heal or hurt,
// make the unit invincible or grant a skill, and plays the row's effects. Buff objects are pooled,
// so Reset sets every field from the row.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "src/combat/EBuffType.h"
#include "src/combat/EPA.h"
#include "src/combat/data/EventData.h"

namespace engine {
class Transform;
}

namespace game {

class BuffManager;
struct BuffBase;

class Buff {
public:
    const game::BuffBase* BuffBase() const { return mBuffBase; }
    // Seconds left; negative for a row whose Time is negative (it stays until removed).
    float LeftTime() const { return mLeftTime; }
    // Which start of the manager this is: tells a buff apart from a later use of the same object.
    uint64_t Serial() const { return mSerial; }

    void Reset(BuffManager& manager, const game::BuffBase& row, uint64_t serial);
    // True: the buff stays (Keep and Delta); a Once buff has done everything here.
    bool OnStart();
    // True when its time has run out; the manager then removes it.
    bool FrameStep(float deltaTime);
    // Keep and Delta take their change back: an attribute change as often as it was applied,
    // hit points never (a heal over time does not hurt at its end).
    void OnEnd();

private:
    void Apply(bool end);
    engine::Transform* PlayEffect(const std::string& name, Data::EEffectBindMode mode);

    BuffManager* mBuffManager = nullptr;
    const game::BuffBase* mBuffBase = nullptr;
    Data::EBuffType mBuffType = Data::EBuffType::Once;
    EPA mAttrib = EPA::MAX;
    float mCheckTime = 0;
    float mLeftTime = 0;
    float mDeltaTime = 0;
    int mMultipy = 0;
    int mAdded = 0;
    int mTicks = 0;  // the applications in force: one for Keep, one per tick for Delta
    uint64_t mSerial = 0;
    engine::Ref<engine::Transform> mStartEffect;
    engine::Ref<engine::Transform> mKeepEffect;
};

}  // namespace game
