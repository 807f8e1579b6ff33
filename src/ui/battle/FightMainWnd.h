#pragma once
// Stand-in: the main battle screen, as far as its once-a-second clock and score panel steps and the
// match-wide remote calls on its view 500 need it.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"
#include "engine/net/NetworkView.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightMainWnd : public BaseWindow {
public:
    static constexpr std::int32_t kViewId = 500;

    void Awake() override;
    void Start() override;
    void RepeatingSecond();
    void CheckTime();
    void CheckRankData();

    // From the room's master client only (anyone else is refused with a log line).
    void RPCClose(const engine::Variant& team, const engine::Variant& sender);
    void RPCCrystalTime(const engine::Variant& time, const engine::Variant& sender);

    std::int32_t CrystalTime() const { return mCrystalTime; }

private:
    engine::Ref<engine::NetworkView> mNetworkView;
    engine::Ref<engine::GameObject> mImageTurbulence, mImageBounty, mImageCrystal, mImageOccupied, mImagePvE;
    engine::Ref<engine::GameObject> mRank, mGridRank;
    engine::Ref<engine::GameObject> mObstructAir;
    std::int32_t mCrystalTime = 0;
};

}  // namespace game
