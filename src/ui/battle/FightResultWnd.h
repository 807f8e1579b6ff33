#pragma once
// The family of match result windows (team modes and free-for-all): the end panel while the local
// player's report travels, the preview of the awards once the game server took it, then the full
// scoreboard. The members differ in the match result, the result row, the scoreboard title and
// how the rows are split into lists.
#include <optional>
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "src/net/RequestSender.h"
#include "src/records/MatchRequests.h"
#include "src/records/RoomRecords.h"
#include "src/ui/battle/BattleReport.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightResultWnd : public BaseWindow, public RequestSender {
public:
    static constexpr float kEndWait = 3.0f;
    static constexpr float kPreviewStep = 0.35f;
    static constexpr float kRowStep = 0.1f;
    static constexpr int kLobby = 3000;
    // Shown when nothing can be reported (no scoreboard row of this player, no room to leave).
    static constexpr const char* kNoReportError = "无法上报本场战绩, 请返回大厅";

    void Awake() override;

    // The result sequence: runs once per window.
    engine::FireAndForget InitData();
    engine::FireAndForget InitPreview();
    engine::FireAndForget InitItemControl(engine::Ref<engine::Transform> itemControl, RankData rankData);
    engine::FireAndForget InitTap();
    void OnClickButtonConfirm();
    void OnClickButtonPlayer(engine::GameObject& sender);
    // Loads the lobby; from a room the sequence never left, leaves it first.
    void OnClickButtonClose() override;

    const RequestBattleFinishedCmd& Report() const { return mRequest; }

protected:
    virtual bool MatchWon() const = 0;
    // The preview's result row, or none for a row with the template's own texts.
    virtual std::optional<ResultRow> ResultRowFor(const LevelSetup& level) const = 0;
    // The scoreboard's title, or none to keep the template's.
    virtual std::optional<std::string> Title() const = 0;
    // The list a scoreboard row goes into: its content holder and its row template.
    virtual void ListFor(const RankData& row, engine::Ref<engine::Transform>& grid,
                         engine::Ref<engine::Transform>& itemControl) const = 0;
    // Binds a list and hides its row template.
    void BindList(const char* content, engine::Ref<engine::Transform>& grid,
                  engine::Ref<engine::Transform>& itemControl);

    RankData mRankDataLocal;
    RankData mRankDataMvp, mRankDataKiller, mRankDataAssists;
    RequestBattleFinishedCmd mRequest;

private:
    void SendReport();
    // The end panel offers the way back to the lobby.
    void ShowWayBack();
    engine::Transform* AddAwardRow(const std::optional<ResultRow>& row);
    engine::Transform* AddAwardRow(const char* desc, const std::vector<LevelSetup::Reward>& rewards);

    engine::Ref<engine::Transform> mEnd, mPreview, mTap, mImageBackground;
    bool mStarted = false, mTapStarted = false;
};

}  // namespace game
