#pragma once
#include <cstdint>

#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Text.h"
#include "src/records/rows/LevelSetup.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The ranked team mode's waiting window. It counts the wait, shows how full the room is, keeps the
// teams balanced and, on the room's master client, starts the match once the room is full: "C1"
// (the start stamp) and then "C2" = 1 in two property updates, and "LoadSceneAll" on view 100 to
// every client, each of which shows its "match found" panel and loads the level 3 s later.
//
// A member whose window had not registered view 100 when the call came loses it (the service drops
// calls for unknown views), so the master sends the start again at every tick until it leaves the
// scene; each window starts once. Only the current master's start is obeyed.
class MatchWnd : public BaseWindow {
public:
    static constexpr int kViewId = 100;
    static constexpr float kLoadDelay = 3.0f;
    static constexpr const char* kWaitingFormat =
        "正在匹配...<color=#FF0000FF>{0:02} : {1:02}</color> ({2}/{3})";

    void RepeatingUpdate();
    // The remote call's target: runs MatchComplet once, when sent by the room's master.
    void LoadSceneAll(std::int64_t sender);
    void OnClickButtonClose() override;

    int LeftTime() const { return mLeftTime; }
    bool Started() const { return mInit; }
    bool Completing() const { return mComplete; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // "正在匹配..." with mm : ss of the wait (minutes wrap at 60, no hours) and the room's fill.
    static std::string WaitingLine(int leftTime, int playerCount, int maxPlayer);

private:
    engine::FireAndForget MatchComplet();
    void SendStart();

    engine::Ref<engine::Transform> mTransform;
    engine::Ref<engine::Text> mTextContent;
    engine::Ref<engine::GameObject> mMatch, mMatchComplet;
    engine::Ref<engine::NetworkView> mNetworkView;
    LevelSetup mLevelSetup;
    bool mInit = false;
    bool mComplete = false;
    int mLeftTime = 0;
};

}  // namespace game
