#include "src/ui/battle/FightMainWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FightMainWnd>("FightMainWnd")
                      .Base<BaseWindow>()
                      .Method("RepeatingSecond", &FightMainWnd::RepeatingSecond)
                      .Method("RPCClose", &FightMainWnd::RPCClose)
                      .Method("RPCCrystalTime", &FightMainWnd::RPCCrystalTime);

engine::GameObject* Child(engine::Component& window, const char* path) {
    engine::Transform* found = window.transform().Find(path);
    return found ? &found->gameObject() : nullptr;
}
}  // namespace

void FightMainWnd::Awake() {
    // The view's fixed id is set as soon as the window is made, so that no call finds it without.
    mNetworkView = gameObject().GetComponent<engine::NetworkView>();
    if (engine::NetworkView* view = mNetworkView.Get()) view->viewID(kViewId);
    mImageTurbulence = Child(*this, "Root/ImageTurbulence");
    mImageBounty = Child(*this, "Root/ImageBounty");
    mImageCrystal = Child(*this, "Root/ImageCrystal");
    mImageOccupied = Child(*this, "Root/ImageOccupied");
    mImagePvE = Child(*this, "Root/ImagePvE");
    mRank = Child(*this, "Root/Rank");
    mGridRank = Child(*this, "Root/Rank/GridRank");
    mObstructAir = engine::GameObject::FindWithTag("Obstruct");
}

void FightMainWnd::Start() {
    InvokeRepeating("RepeatingSecond", 1, 1);
}

void FightMainWnd::RepeatingSecond() {
    CheckTime();
    CheckRankData();
}

}  // namespace game
