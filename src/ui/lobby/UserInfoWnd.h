#pragma once
// A player's card: profile, collections and PvE stars on four tabs. On the own card the name and
// description are edited, and the avatar and flag picked, and closing the card saves them on the
// game server. The own card always works on the account's cached record, whatever record the
// opener bound, so that what the pickers wrote and what the server took stay in the cache.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "src/net/RequestSender.h"
#include "src/records/PlayerData.h"
#include "src/records/rows/ShopGoods.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class UserInfoWnd : public BaseWindow, public RequestSender {
public:
    enum class EType {
        PlayerInfo = 0,
        GameInfo = 1,
        RankInfo = 2,
        PveInfo = 3,
    };
    static constexpr const char* kEmptyName = "昵称不能为空";
    static constexpr const char* kAvatarPoint = "AvatarPoint";
    static constexpr const char* kFlagsPoint = "FlagsPoint";

    // The GameInfo tab's counters.
    struct Collection {
        int Hero = 0, Skin = 0, Pet = 0, Cloak = 0;
    };
    // Every shop row whose item the bag holds counts once for its shop's collection; other shops
    // count nothing. Without a bag everything is 0.
    static Collection CountCollection(const std::vector<ShopGoods>& goods, const Package* bag);

    // Opens the card (no close handler) and binds the data once it is open.
    static engine::FireAndForget OpenCard(std::shared_ptr<PlayerData> playerData);

    void Bind(std::shared_ptr<PlayerData> playerData);
    bool IsSelf() const;
    // The record the card draws from: the cached account's on the own card.
    const std::shared_ptr<PlayerData>& Data() const { return mPlayerData; }
    EType Type() const { return mType; }
    void Init();

    void OnClickTogglePlayerInfo() { Switch(EType::PlayerInfo); }
    void OnClickToggleGameInfo() { Switch(EType::GameInfo); }
    void OnClickToggleRankInfo() { Switch(EType::RankInfo); }
    void OnClickTogglePveInfo() { Switch(EType::PveInfo); }
    void OnClickButtonRandom();
    void OnClickButtonAvatar();
    void OnClickButtonFlags();
    void OnWindowReset() override;
    void OnClickButtonClose() override;

    void Awake() override;
    void Start() override;

private:
    void Switch(EType type);
    void ApplyInputs();
    void ShowPanel(EType type);
    engine::FireAndForget InitPlayerInfo();
    void InitGameInfo();
    void InitPveInfo();
    void Save();

    EType mType = EType::PlayerInfo;
    engine::Ref<engine::Transform> mPlayerInfo, mGameInfo, mRankInfo, mPveInfo;
    engine::Ref<engine::GameObject> mButtonRandom;
    engine::Ref<engine::InputField> mInputFieldName, mInputFieldDesc;
    std::shared_ptr<PlayerData> mPlayerData;
    // What the opener bound, when the own card works on the cache instead: it gets the saved profile.
    std::shared_ptr<PlayerData> mBound;
    bool mStarted = false;
};

}  // namespace game
