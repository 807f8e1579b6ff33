/*
 * Runs the end of a match as a chain of steps. InitData waits, picks the local row and the awards,
 * fills the request and leaves the room; joining the lobby then sends the report, and a reply
 * without error starts the preview. The confirm button leads on to the scoreboard in InitTap.
 * Later steps read the rows and the request that InitData stored, so it has to come first. A
 * missing row, no room or a failed request brings up the end panel's close button instead. The
 * coroutines keep Refs across their waits because the window may close meanwhile.
 */
#include "src/ui/battle/FightResultWnd.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/core/KestrumTools.h"
#include "src/core/SceneHelper.h"
#include "src/data/PictureCatalogue.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/AccountRequests.h"
#include "src/scene/GlobalScript.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/battle/ResultHooks.h"
#include "src/ui/battle/Scoreboard.h"
#include "src/ui/framework/UIHelper.h"
#include "src/units/LocalPlayer.h"
#include "src/units/UnitManager.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<FightResultWnd>("FightResultWnd")
                      .Base<BaseWindow>()
                      .Method("OnClickButtonConfirm", &FightResultWnd::OnClickButtonConfirm);

void Show(const engine::Ref<engine::Transform>& target, bool value) {
    if (engine::Transform* t = target.Get()) t->gameObject().SetActive(value);
}

void SetText(engine::Transform& root, std::string_view path, const std::string& value) {
    if (auto* text = KestrumTools::GetComponent<engine::Text>(root, path)) text->text = value;
}

void ShowChild(engine::Transform& root, std::string_view path, bool value) {
    if (engine::Transform* child = root.Find(path)) child->gameObject().SetActive(value);
}

// Accepts null, so results of Find and AddAwardRow can be passed straight in.
void Replay(engine::Transform* target) {
    if (target) KestrumTools::DOReset(*target);
}

engine::net::RealtimeClient* Client() {
    auto* service = engine::World::Current().Find<engine::NetworkService>();
    return service ? &service->Client() : nullptr;
}

std::string AccountName() {
    std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib();
    return attrib ? attrib->Name : std::string();
}

// Without a local hero of type LocalPlayer the counts keep their defaults, so a report can still
// be filled.
LocalCounts CountsOfLocalHero() {
    LocalCounts counts;
    auto hero = std::dynamic_pointer_cast<LocalPlayer>(UnitManager::Instance().LocalPlayer());
    if (!hero) return counts;
    counts.Damage = hero->DamageStatistics();
    for (const auto& [kind, count] : hero->Drops()) counts.Drops[static_cast<int>(kind)] = count;
    for (const auto& [id, level] : hero->UpSkillCount()) counts.UpSkill[static_cast<int>(id)] = level;
    counts.UseSkillCount = hero->UseSkillCount();
    return counts;
}

// Selects the catalogue loader in LoadInto.
enum class Picture { Avatar, Flags };

// The listed picture into the image under root at path, once loaded; the row may be gone by then.
// Callers pass named strings: temporaries inside an awaited expression do not outlive it safely.
engine::Task<> LoadInto(engine::Ref<engine::Transform> root, const char* path, Picture kind,
                        std::string sprite) {
    std::shared_ptr<engine::Sprite> loaded;
    if (kind == Picture::Avatar)
        loaded = co_await PictureCatalogue::LoadAvatar(sprite);
    else
        loaded = co_await PictureCatalogue::LoadFlags(sprite);
    engine::Transform* target = root.Get();
    if (!target) co_return;
    // path is a bare pointer read after the load, so it must outlive the suspension, as the string
    // literals passed by the callers do.
    if (auto* image = KestrumTools::GetComponent<engine::Image>(*target, path)) image->sprite = loaded;
}

}  // namespace

// Leaves the end panel as the starting view. Derived windows call this before BindList, which
// searches under mTap.
void FightResultWnd::Awake() {
    engine::Transform& self = transform();
    mEnd = self.Find("End");
    mPreview = self.Find("Preview");
    mTap = self.Find("Tap");
    mImageBackground = self.Find("ImageBackground");
    Show(mPreview, false);
    Show(mTap, false);
    Show(mImageBackground, false);
    // Keeps this exit hidden while the report is under way; ShowWayBack turns it on when reporting
    // fails.
    if (engine::Transform* end = mEnd.Get()) ShowChild(*end, "ButtonClose", false);
}

void FightResultWnd::BindList(const char* content, engine::Ref<engine::Transform>& grid,
                              engine::Ref<engine::Transform>& itemControl) {
    engine::Transform* tap = mTap.Get();
    if (!tap) return;
    grid = tap->Find(content);
    // The row template sits directly under the content holder: for "A/Content" it is
    // "A/Content/ItemControl". It stays hidden and serves only as the source of copies.
    itemControl = tap->Find(std::string(content) + "/ItemControl");
    Show(itemControl, false);
}

engine::FireAndForget FightResultWnd::InitData() {
    if (mStarted) co_return;
    // Set before the first wait, so a second call during the delay is turned away too.
    mStarted = true;
    engine::Ref<FightResultWnd> self(this);
    Scoreboard::UpdateRankData();
    co_await engine::Delay(kEndWait);
    if (!self) co_return;
    const std::string account = AccountName();
    std::vector<RankData>& list = SceneHelper::RankDataList();
    const std::optional<std::size_t> local = BattleReport::FindRow(list, account);
    if (!local) {
        engine::Log::Warning("FightResultWnd: 记分板中没有本地玩家的行, 不上报");
        UIHelper::SetError(kNoReportError);
        ShowWayBack();
        co_return;
    }
    // Copies, not references into the list, so the preview and the team split keep these values if
    // the scoreboard changes later.
    mRankDataLocal = list[*local];
    const AwardPicks awards = BattleReport::PickAwards(list);
    mRankDataKiller = awards.Killer;
    mRankDataAssists = awards.Assists;
    mRankDataMvp = awards.Mvp;
    std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib();
    // MatchWon is asked here, so a derived window must have its result ready before the sequence
    // gets this far.
    mRequest =
        BattleReport::Fill(list, mRankDataLocal, awards, account, MatchWon(), SceneHelper::CurrentScene().ID,
                           attrib ? attrib->Role : 0, CountsOfLocalHero());
    NetworkManager* session = NetworkManager::Instance();
    engine::net::RealtimeClient* client = Client();
    // The report is sent from the lobby callback, so without a room to leave that callback would
    // have nothing to trigger it.
    if (!session || !client || !client->InRoom()) {
        engine::Log::Error("FightResultWnd: 不在房间中, 战绩无法上报");
        UIHelper::SetError(kNoReportError);
        ShowWayBack();
        co_return;
    }
    // Set before LeaveRoom, so the handler is in place when the lobby is joined. It holds a Ref
    // because the window may be closed by then.
    session->OnJoinLobby = [self] {
        if (FightResultWnd* window = self.Get()) window->SendReport();
    };
    client->LeaveRoom(true);
}

void FightResultWnd::SendReport() {
    GlobalScript::ShowLoadingStart();
    engine::Ref<FightResultWnd> self(this);
    Request(EOpCode::RequestBattleFinishedCmd, mRequest, [self](const std::string& error, const Response&) {
        // Ends the loading display before looking at the window, so it goes away even if the
        // window was closed while the request travelled.
        GlobalScript::ShowLoadingEnd();
        FightResultWnd* window = self.Get();
        if (!error.empty()) {
            UIHelper::SetError(error);
            if (window) window->ShowWayBack();
            return;
        }
        if (window) window->InitPreview();
    });
}

void FightResultWnd::ShowWayBack() {
    if (engine::Transform* end = mEnd.Get()) ShowChild(*end, "ButtonClose", true);
}

engine::FireAndForget FightResultWnd::InitPreview() {
    engine::Ref<FightResultWnd> self(this);
    // A local copy of the Ref, so the check after a wait does not need the window's own member.
    engine::Ref<engine::Transform> preview = mPreview;
    if (!preview) co_return;
    Show(mEnd, false);
    Show(mTap, false);
    Show(mPreview, true);
    Show(mImageBackground, true);
    ShowChild(*preview, "Grid/ItemControl", false);
    co_await engine::Delay(kPreviewStep);
    if (!self || !preview) co_return;

    engine::Transform* killer = preview->Find("ItemControlKiller");
    engine::Transform* assists = preview->Find("ItemControlAssists");
    // Not awaited: the avatars load on their own while the steps keep their pace.
    if (killer) InitItemControl(killer, mRankDataKiller);
    if (assists) InitItemControl(assists, mRankDataAssists);
    Replay(killer);
    Replay(assists);
    co_await engine::Delay(kPreviewStep);
    if (!self || !preview) co_return;

    engine::Transform* mvp = preview->Find("ItemControlMvp");
    if (mvp) InitItemControl(mvp, mRankDataMvp);
    Replay(mvp);
    co_await engine::Delay(kPreviewStep);
    if (!self || !preview) co_return;

    Replay(AddAwardRow(ResultRowFor(SceneHelper::CurrentScene())));
    co_await engine::Delay(kPreviewStep);
    if (!self || !preview) co_return;

    const LevelSetup& level = SceneHelper::CurrentScene();
    // Pairs each award flag of the request with its caption and reward list. A flag that is not
    // set costs neither a row nor a pause, so a player without awards goes straight on to the
    // confirm button.
    const std::pair<bool, std::pair<const char*, const std::vector<LevelSetup::Reward>*>> extras[] = {
        {mRequest.IsMvp, {"全场最佳", &level.MvpReward}},
        {mRequest.IsKiller, {"击杀最多", &level.KillerReward}},
        {mRequest.IsAssists, {"助攻最多", &level.AssistsReward}},
    };
    for (const auto& [shown, row] : extras) {
        if (!shown) continue;
        Replay(AddAwardRow(row.first, *row.second));
        co_await engine::Delay(kPreviewStep);
        if (!self || !preview) co_return;
    }
    Replay(preview->Find("ButtonConfirm"));
}

engine::Transform* FightResultWnd::AddAwardRow(const std::optional<ResultRow>& row) {
    engine::Transform* preview = mPreview.Get();
    engine::Transform* grid = preview ? preview->Find("Grid") : nullptr;
    engine::Transform* rowTemplate = preview ? preview->Find("Grid/ItemControl") : nullptr;
    if (!grid || !rowTemplate) return nullptr;
    // The amount is settled before the template is copied, so a rejected row leaves no half-filled
    // copy in the grid.
    std::optional<int> amount;
    if (row && row->Rewards) {
        amount = BattleReport::FirstAmount(*row->Rewards);
        // An empty reward list is bad data: the row goes, the rest of the preview still comes.
        if (!amount) {
            engine::Log::Error("FightResultWnd: 关卡 {0} 的奖励为空: {1}", SceneHelper::CurrentScene().ID,
                               row->Desc);
            return nullptr;
        }
    }
    engine::Transform* copy = KestrumTools::AddChild(*rowTemplate, *grid);
    // The template was hidden by InitPreview, so its copy is switched on explicitly.
    copy->gameObject().SetActive(true);
    // Without a row the copy keeps the texts of the template.
    if (row) {
        SetText(*copy, "TextDesc", row->Desc);
        SetText(*copy, "TextMoney", std::to_string(*amount));
    }
    return copy;
}

engine::Transform* FightResultWnd::AddAwardRow(const char* desc,
                                               const std::vector<LevelSetup::Reward>& rewards) {
    // The row only points at rewards, which is enough because the other overload is done with it
    // before it returns.
    return AddAwardRow(ResultRow{desc, &rewards});
}

// Takes rankData by value, so it lives in the coroutine through the avatar load. Name and counts
// show at once, the picture follows.
engine::FireAndForget FightResultWnd::InitItemControl(engine::Ref<engine::Transform> itemControl,
                                                      RankData rankData) {
    engine::Transform* card = itemControl.Get();
    if (!card) co_return;
    SetText(*card, "TextName", rankData.Name);
    SetText(*card, "TextInfo",
            engine::Log::Format("击杀:{0} 助攻:{1}", rankData.KillerCount, rankData.AssistsCount));
    co_await LoadInto(itemControl, "ImageAvatar", Picture::Avatar, rankData.Avatar);
}

void FightResultWnd::OnClickButtonConfirm() {
    InitTap();
}

engine::FireAndForget FightResultWnd::InitTap() {
    // A second tap on confirm would otherwise append all the rows again.
    if (mTapStarted) co_return;
    mTapStarted = true;
    engine::Ref<FightResultWnd> self(this);
    engine::Ref<engine::Transform> tap = mTap;
    if (!tap) co_return;
    Show(mEnd, false);
    Show(mPreview, false);
    Show(mTap, true);
    if (std::optional<std::string> title = Title()) SetText(*tap, "TextSceneName", *title);

    std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib();
    const std::string account = attrib ? attrib->Name : std::string();
    const std::string avatar = attrib ? attrib->Avatar : std::string();
    const std::string flags = attrib ? attrib->Flags : std::string();
    // Both pictures are awaited in turn, so the texts of the player's own card appear after them.
    co_await LoadInto(tap, "Image/ItemControl/ImageAvatar", Picture::Avatar, avatar);
    co_await LoadInto(tap, "Image/ItemControl/ImageFlags", Picture::Flags, flags);
    if (!self || !tap) co_return;
    SetText(*tap, "Image/ItemControl/TextRank", std::to_string(mRequest.Rank));
    SetText(*tap, "Image/ItemControl/TextName", mRequest.Name);
    SetText(*tap, "Image/ItemControl/TextFraction", engine::Log::Format("积分: {0}", mRequest.Fraction));
    SetText(*tap, "Image/ItemControl/TextKiller", engine::Log::Format("击杀: {0}", mRequest.KillerCount));
    SetText(*tap, "Image/ItemControl/TextDead", engine::Log::Format("死亡: {0}", mRequest.DeadCount));
    SetText(*tap, "Image/ItemControl/TextAssists", engine::Log::Format("助攻: {0}", mRequest.AssistsCount));

    // Goes by index, reads the size again on each pass and copies the row, because the body
    // suspends and a reference or iterator into the shared list could go stale.
    for (std::size_t i = 0; i < SceneHelper::RankDataList().size(); ++i) {
        const RankData row = SceneHelper::RankDataList()[i];
        engine::Ref<engine::Transform> grid, itemControl;
        ListFor(row, grid, itemControl);
        // A row without a list is left out, but the ranks of the rows after it do not move up.
        if (!grid || !itemControl) continue;
        engine::Transform* copy = KestrumTools::AddChild(*itemControl, *grid);
        copy->gameObject().SetActive(true);
        // The object's name carries the account, which OnClickButtonPlayer reads back to ask for
        // that player's data.
        KestrumTools::SetName(*copy, row.Account);
        // The rank is the place in the whole list, not in the team's part: rows at indices 0 and 3
        // show 1 and 4 even when they stand next to each other.
        SetText(*copy, "TextRank", std::to_string(i + 1));
        SetText(*copy, "TextName", row.Name);
        SetText(*copy, "TextFraction", engine::Log::Format("积分: {0}", row.Fraction));
        SetText(*copy, "TextKiller", engine::Log::Format("击杀: {0}", row.KillerCount));
        SetText(*copy, "TextDead", engine::Log::Format("死亡: {0}", row.DeadCount));
        SetText(*copy, "TextAssists", engine::Log::Format("助攻: {0}", row.AssistsCount));
        if (engine::Transform* button = copy->Find("ButtonPlayer")) {
            // The local player's own row gets no button.
            button->gameObject().SetActive(row.Name != account);
            // The listener can fire long after this pass, so it holds Refs to the row and the
            // window and does nothing once either is gone.
            engine::Ref<engine::GameObject> rowObject(&copy->gameObject());
            if (auto* click = button->gameObject().GetComponent<engine::Button>())
                click->onClick.AddListener([self, rowObject] {
                    if (self && rowObject) self->OnClickButtonPlayer(*rowObject);
                });
        }
        engine::Ref<engine::Transform> made(copy);
        // Waiting for both pictures and then kRowStep makes the rows appear one after another,
        // each at least 0.1 s after the one before.
        co_await LoadInto(made, "ImageAvatar", Picture::Avatar, row.Avatar);
        co_await LoadInto(made, "ImageFlags", Picture::Flags, row.Flags);
        co_await engine::Delay(kRowStep);
        if (!self || !tap) co_return;
    }
    Replay(tap->Find("ButtonClose"));
}

// sender is the scoreboard row, not the button inside it, since the row is the object named after
// the account.
void FightResultWnd::OnClickButtonPlayer(engine::GameObject& sender) {
    NetworkManager* session = NetworkManager::Instance();
    if (!session) return;
    GlobalScript::ShowLoadingStart();
    session->Request(EOpCode::RequestPlayerDataCmd, RequestPlayerDataCmd(sender.name()),
                     [](const std::string& error, const Response& response) {
                         GlobalScript::ShowLoadingEnd();
                         if (!error.empty()) {
                             UIHelper::SetError(error);
                             return;
                         }
                         std::shared_ptr<PlayerData> data = response.Parse<PlayerData>();
                         if (!data) {
                             engine::Log::Error("FightResultWnd: 玩家资料无法解析");
                             return;
                         }
                         ResultHooks::OpenPlayerCard()(std::move(data));
                     });
}

void FightResultWnd::OnClickButtonClose() {
    // The code after this call uses no members of the window, only the session, the client and a
    // constant.
    BaseWindow::OnClickButtonClose();
    NetworkManager* session = NetworkManager::Instance();
    engine::net::RealtimeClient* client = Client();
    if (session && client && client->InRoom()) {
        // Replaces the handler InitData may have set, so joining the lobby now loads the lobby
        // scene instead of sending the report.
        session->OnJoinLobby = [] { LoadingHelper::LoadScene(kLobby); };
        if (client->LeaveRoom(true)) return;
        // The leave did not start, so the handler is dropped, or a later lobby join would load the
        // scene again; the lobby is loaded directly below.
        session->OnJoinLobby = nullptr;
    }
    LoadingHelper::LoadScene(kLobby);
}

}  // namespace game
