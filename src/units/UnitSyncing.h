#pragma once
// The unit's state stream: the client that owns a unit writes a short record at every
// serialisation tick and every other client replays it on its copy. Three layouts, picked by the
// template's flags on both sides: an animated prop (its layer-0 state only), a monster, a hero.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkService.h"

namespace game {

class UnitInfo;

class UnitSyncing : public engine::Behaviour, public engine::INetworkObserved {
public:
    bool IsMonster = false;
    bool IsOrgan = false;

    // Finds the unit component and has the view observe the transform sync, then this.
    void Awake() override;
    void OnSerializeView(engine::net::StateStream& stream, const engine::NetworkMessageInfo& info) override;

private:
    void Write(engine::net::StateStream& stream);
    void Read(engine::net::StateStream& stream);

    engine::Ref<game::UnitInfo> mUnitInfo;
};

}  // namespace game
