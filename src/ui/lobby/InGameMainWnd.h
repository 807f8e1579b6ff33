#pragma once
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "engine/net/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/net/RequestSender.h"
#include "src/net/chat/ChatPushManager.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class ModelViewControl;

// The lobby's home screen: the account, its hero on the main stage, the red dots, the players per
// mode, the ranked mode's opening time, the last chat line, and the ways into matchmaking.
class InGameMainWnd : public BaseWindow, public RequestSender {
public:
    static constexpr int kLootBoxGold = 100;
    static constexpr float kRefreshPeriod = 2;
    static constexpr const char* kInRoomTip = "正在<color=#FF0000FF>匹配</color>中，请先退出匹配";
    static constexpr const char* kRankedClosedTip = "排位赛还<color=#FF0000FF>未开始</color>";
    static constexpr const char* kMatching = "匹配中...";
    static constexpr const char* kPlayersFormat = "游玩人数{0}个";

    void OnWindowResources() override;
    void Init();
    void InitModel();
    void RepeatingSecond();

    void OnClickButtonOnlineTurbulence();
    void OnClickButtonOnlineTeam();
    void OnClickButtonUserInfo();
    void OnClickButtonOptions();
    void OnClickButtonCorps();
    void OnClickButtonFriends();
    void OnClickButtonMail();
    void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                       const std::vector<engine::net::Bytes>& messages);

    bool TeamIsOpen() const { return mTeamIsOpen; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::FireAndForget LoadAvatar(std::string path);
    engine::FireAndForget BindModel();
    engine::FireAndForget ChooseHero(bool team);
    void CountRooms();

    // The name, gold and gem labels are the base's own: this window has no resources bar.
    engine::Ref<engine::Text> mTextTurbulenceCount, mTextTeamCount, mTextPvECount, mTextChat;
    engine::Ref<engine::Image> mImageAvatar, mImageTaskPoint, mImageLootBoxPoint, mImageRewardPoint;
    engine::Ref<ModelViewControl> mModelViewMainControl;
    bool mTeamIsOpen = false;
    int mTotalSeconds = 0;  // whole minutes, as the name does not say
    int mCountTurbulence = 0, mCountTeam = 0, mCountPvE = 0;
    ChatPushManager::Handle mChatHandle = 0;
};

}  // namespace game
