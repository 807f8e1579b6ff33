/*
 * Shows the account's data, hero model, notices and player counts on the main menu and leads from
 * there into the two online modes. Awake collects the widgets, Start fills them, subscribes to
 * chat and starts a repeating refresh that recounts the rooms and decides whether the team mode is
 * open. The team button relies on the result of the latest refresh. A mode button opens the hero
 * choice and hands it a ConfirmAction, which joins a room once the server has accepted the hero.
 * Work that finishes later reaches the window through checked references, as it may have been
 * closed by then.
 */
#include "src/ui/lobby/InGameMainWnd.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/proto/Codec.h"
#include "engine/ui/Sprite.h"
#include "src/core/KestrumTools.h"
#include "src/core/TimeHelper.h"
#include "src/data/MixTables.h"
#include "src/data/PictureCatalogue.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/net/chat/ChatManager.h"
#include "src/net/session/RoomKeys.h"
#include "src/records/ChatData.h"
#include "src/records/MatchRequests.h"
#include "src/records/PlayerData.h"
#include "src/records/Replies.h"
#include "src/records/UserAttrib.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/framework/OptionsWnd.h"
#include "src/ui/framework/PlayerText.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/ChildWindow.h"
#include "src/ui/lobby/HeroChooseWnd.h"
#include "src/ui/lobby/MatchWnd.h"
#include "src/ui/lobby/ModelViewControl.h"
#include "src/ui/lobby/RankedHours.h"
#include "src/ui/lobby/RoomMaster.h"
#include "src/ui/lobby/UserInfoWnd.h"

namespace game {
namespace {

// InvokeRepeating in Start finds RepeatingSecond by this name, so a rename has to change both
// places.
const auto kReg = engine::Reflect<InGameMainWnd>("InGameMainWnd")
                      .Base<BaseWindow>()
                      .Method("RepeatingSecond", &InGameMainWnd::RepeatingSecond)
                      .Method("OnClickButtonOnlineTurbulence", &InGameMainWnd::OnClickButtonOnlineTurbulence)
                      .Method("OnClickButtonOnlineTeam", &InGameMainWnd::OnClickButtonOnlineTeam)
                      .Method("OnClickButtonOptions", &InGameMainWnd::OnClickButtonOptions)
                      .Method("OnClickButtonUserInfo", &InGameMainWnd::OnClickButtonUserInfo)
                      .Method("OnClickButtonCorps", &InGameMainWnd::OnClickButtonCorps)
                      .Method("OnClickButtonFriends", &InGameMainWnd::OnClickButtonFriends)
                      .Method("OnClickButtonMail", &InGameMainWnd::OnClickButtonMail);

// Wraps the lookup in a checked reference. SetText and Show test it on each use, so a widget
// missing from the layout is skipped rather than dereferenced.
template <class C>
engine::Ref<C> At(InGameMainWnd& window, const char* path) {
    return engine::Ref<C>(KestrumTools::GetComponent<C>(window, path));
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

void Show(const engine::Ref<engine::Image>& image, bool value) {
    if (engine::Image* i = image.Get()) i->gameObject().SetActive(value);
}

// The waiting window opens over the main menu; closing the hero choice then brings the main menu
// back behind it.
engine::FireAndForget OpenMatchWnd() {
    co_await Window<MatchWnd>::Open();
    Window<HeroChooseWnd>::Close();
}

// Lets a plain button handler open a window without being a coroutine itself; nobody waits for the
// result.
template <class T>
engine::FireAndForget OpenOnTop() {
    co_await Window<T>::Open();
}

// Seconds since midnight: 13:05:09 gives 46800 + 300 + 9 = 47109.
int SecondsOfDay(const DateTime& t) {
    return t.Hour * 3600 + t.Minute * 60 + t.Second;
}

}  // namespace

void InGameMainWnd::Awake() {
    mTextName = At<engine::Text>(*this, "Root/ButtonUserInfo/TextName");
    mTextGold = At<engine::Text>(*this, "Root/GridResources/ButtonGold/TextGold");
    mTextGem = At<engine::Text>(*this, "Root/GridResources/ButtonGem/TextGem");
    mTextTurbulenceCount = At<engine::Text>(*this, "Root/ButtonOnlineTurbulence/TextCount");
    mTextTeamCount = At<engine::Text>(*this, "Root/ButtonOnlineTeam/TextCount");
    mTextPvECount = At<engine::Text>(*this, "Root/ButtonOnlinePvE/TextCount");
    mTextChat = At<engine::Text>(*this, "Root/ButtonChat/TextChat");
    mImageAvatar = At<engine::Image>(*this, "Root/ButtonUserInfo/ImageAvatar");
    mImageTaskPoint = At<engine::Image>(*this, "Root/GridButton/ButtonTask/ImageTaskPoint");
    mImageLootBoxPoint = At<engine::Image>(*this, "Root/GridButton/ButtonLootBox/ImageLootBoxPoint");
    mImageRewardPoint = At<engine::Image>(*this, "Root/GridButton/ButtonReward/ImageRewardPoint");
    mModelViewMainControl = engine::Ref<ModelViewControl>(ModelViewControl::Find());
}

void InGameMainWnd::Start() {
    OnWindowResources();
    Init();
    InitModel();
    // The first refresh is due without delay, the next ones every kRefreshPeriod, which is two
    // seconds and not one as the method's name suggests.
    InvokeRepeating("RepeatingSecond", 0, kRefreshPeriod);
    if (ChatManager* chat = ChatManager::Instance()) {
        engine::Ref<InGameMainWnd> self(this);
        // The handle is kept so that OnDestroy can remove exactly this subscription.
        mChatHandle =
            chat->PushManager.Add([self](const std::string& channel, const std::vector<std::string>& senders,
                                         const std::vector<engine::net::Bytes>& messages) {
                if (InGameMainWnd* window = self.Get()) window->OnGetMessages(channel, senders, messages);
            });
    }
}

void InGameMainWnd::OnDestroy() {
    // A handle of 0 means that Start did not subscribe, so there is nothing to remove. The chat
    // manager is looked up again because it may be gone by now.
    if (ChatManager* chat = ChatManager::Instance(); chat && mChatHandle)
        chat->PushManager.Remove(mChatHandle);
}

// Can run again whenever the account changes. Without account data it returns early and the labels
// keep their present text.
void InGameMainWnd::OnWindowResources() {
    std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib();
    if (!attrib) return;
    SetText(mTextName, attrib->Name);
    SetText(mTextGold, std::to_string(attrib->Gold));
    SetText(mTextGem, std::to_string(attrib->Gem));
    LoadAvatar(attrib->Avatar);
}

// The path is taken by value because the coroutine outlives the caller's string. The window is
// tested after the wait, before any member is touched.
engine::FireAndForget InGameMainWnd::LoadAvatar(std::string path) {
    engine::Ref<InGameMainWnd> self(this);
    std::shared_ptr<engine::Sprite> sprite = co_await PictureCatalogue::LoadAvatar(std::move(path));
    if (!self) co_return;
    if (engine::Image* image = mImageAvatar.Get()) image->sprite = sprite;
}

void InGameMainWnd::Init() {
    std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib();
    // This dot is decided locally from the gold: 100 shows it, 99 does not, and neither does a
    // missing account.
    Show(mImageLootBoxPoint, attrib && attrib->Gold >= kLootBoxGold);
    // The other two dots depend on the server. They start hidden and stay so if the request fails
    // or its reply cannot be parsed.
    Show(mImageTaskPoint, false);
    Show(mImageRewardPoint, false);
    engine::Ref<InGameMainWnd> self(this);
    Request(EOpCode::RequestRedPointCmd, RequestRedPointCmd{},
            [self](const std::string& error, const Response& response) {
                InGameMainWnd* window = self.Get();
                if (!window || !error.empty()) return;
                std::shared_ptr<ReturnRedPoint> points = response.Parse<ReturnRedPoint>();
                if (!points) return;
                Show(window->mImageTaskPoint, points->TaskPoint);
                // One dot stands for two rewards, so either of them is enough to show it.
                Show(window->mImageRewardPoint, points->LoginBonusPoint || points->LoginCumulativePoint);
            });
}

void InGameMainWnd::InitModel() {
    BindModel();
}

// The shared pointer stays in the coroutine's frame, which keeps the player data alive until the
// stage has finished binding it.
engine::FireAndForget InGameMainWnd::BindModel() {
    ModelViewControl* stage = mModelViewMainControl.Get();
    std::shared_ptr<PlayerData> data = PlayerDataManager::Instance().Data();
    if (!stage || !data) co_return;
    co_await stage->BindPlayerData(data);
}

// Recounts from zero each time, so players of rooms that have vanished drop out. Two team rooms
// with 3 and 1 players give mCountTeam 4. Without a network service all three counts are 0.
void InGameMainWnd::CountRooms() {
    mCountTurbulence = mCountTeam = mCountPvE = 0;
    auto* network = GetWorld().Find<engine::NetworkService>();
    if (!network) return;
    for (const engine::net::RoomInfo& room : network->Client().RoomList()) {
        auto it = room.properties.find(RoomKeys::Mode);
        const std::int32_t* mode = it == room.properties.end() ? nullptr : it->second.Get<std::int32_t>();
        // A room whose mode property is absent or not a 32-bit integer is left out of the counts.
        if (!mode) continue;
        // Modes other than these three fall through the switch uncounted.
        switch (static_cast<EChannelType>(*mode)) {
            case EChannelType::OnlineTurbulence:
                mCountTurbulence += room.playerCount;
                break;
            case EChannelType::OnlineTeam:
                mCountTeam += room.playerCount;
                break;
            case EChannelType::OnlinePvE:
                mCountPvE += room.playerCount;
                break;
        }
    }
}

void InGameMainWnd::RepeatingSecond() {
    CountRooms();
    // Only the first row of the table is used; an empty table gives null, and then neither time is
    // set.
    const MixBase* mix = MixBaseManager::Instance().GetAllItem().empty()
                             ? nullptr
                             : &MixBaseManager::Instance().GetAllItem().front();
    std::optional<int> start = mix ? RankedHours::TimeOfDay(mix->StartTime) : std::nullopt;
    std::optional<int> stop = mix ? RankedHours::TimeOfDay(mix->StopTime) : std::nullopt;
    RankedHours::State ranked;
    // The server's clock decides, so a wrong clock on the device does not change the opening
    // hours. If either time is missing, ranked keeps its default state.
    if (start && stop) ranked = RankedHours::At(SecondsOfDay(TimeHelper::ServerDateTime()), *start, *stop);
    // Stored before the room check below, so the state stays current while the player waits in a
    // room and the early return is taken.
    mTeamIsOpen = ranked.Open;
    mTotalSeconds = ranked.Minutes;
    // While the player is in a room, all three modes show the matching text in place of their
    // counts.
    if (NetworkManager::IsInRoom()) {
        for (auto* label : {&mTextTurbulenceCount, &mTextTeamCount, &mTextPvECount})
            SetText(*label, kMatching);
        return;
    }
    SetText(mTextTurbulenceCount, engine::Log::Format(kPlayersFormat, mCountTurbulence));
    // The team label doubles as the timetable: the player count while the mode is open, otherwise
    // a line made from the minutes in mTotalSeconds.
    SetText(mTextTeamCount, mTeamIsOpen ? engine::Log::Format(kPlayersFormat, mCountTeam)
                                        : RankedHours::ClosedLine(mTotalSeconds));
    SetText(mTextPvECount, engine::Log::Format(kPlayersFormat, mCountPvE));
}

void InGameMainWnd::OnClickButtonOnlineTurbulence() {
    // A player already in a room must leave it first, so no hero choice is opened and no second
    // join can start from here.
    if (NetworkManager::IsInRoom()) {
        UIHelper::SetTip(kInRoomTip);
        return;
    }
    ChooseHero(false);
}

void InGameMainWnd::OnClickButtonOnlineTeam() {
    if (NetworkManager::IsInRoom()) {
        UIHelper::SetTip(kInRoomTip);
        return;
    }
    // Uses the value of the last refresh, so around opening or closing time it can lag by about
    // one refresh period. The room check comes first, so its tip wins when both apply.
    if (!mTeamIsOpen) {
        UIHelper::SetTip(kRankedClosedTip);
        return;
    }
    ChooseHero(true);
}

// The hero window replaces this one, so nothing after the wait uses this window. The actions
// capture nothing and look the session up when they run, which lets them work after the menu is
// gone.
engine::FireAndForget InGameMainWnd::ChooseHero(bool team) {
    HeroChooseWnd* choose = co_await OpenReplacing<HeroChooseWnd>(*this);
    if (!choose) co_return;
    if (team) {
        // The flag has to be set before the player picks a hero, because the hero window copies it
        // into the start request.
        choose->BindTeam();
        choose->ConfirmAction = [] {
            if (NetworkManager* session = NetworkManager::Instance())
                session->JointRandomOnlineTeam([] { OpenMatchWnd(); });
        };
        co_return;
    }
    // Unlike the team mode, this one has no waiting window: once the room is joined, its map is
    // loaded directly. If the room has no map property, no scene is loaded.
    choose->ConfirmAction = [] {
        if (NetworkManager* session = NetworkManager::Instance())
            session->JointRandomOnlineTurbulence([] {
                if (std::optional<std::int32_t> map = RoomMaster::RoomInt(RoomKeys::Map))
                    LoadingHelper::LoadScene(*map);
            });
    };
}

// On top of the menu, which stays shown; the card's save refreshes the menu's resources.
void InGameMainWnd::OnClickButtonUserInfo() {
    UserInfoWnd::OpenCard(PlayerDataManager::Instance().Data());
}

void InGameMainWnd::OnClickButtonOptions() {
    OpenOnTop<OptionsWnd>();
}

// Corps, friends and mail have no window to open here; each handler only shows a tip that the
// feature is not open yet.
void InGameMainWnd::OnClickButtonCorps() {
    UIHelper::SetTip("<color=#FF0000FF>战队</color>暂未开放");
}
void InGameMainWnd::OnClickButtonFriends() {
    UIHelper::SetTip("<color=#FF0000FF>好友</color>暂未开放");
}
void InGameMainWnd::OnClickButtonMail() {
    UIHelper::SetTip("<color=#FF0000FF>邮件</color>暂未开放");
}

// Channel and senders are ignored, so messages of all subscribed channels share one label. Each
// decoded message overwrites the one before: of three in a batch, the last readable one remains.
void InGameMainWnd::OnGetMessages(const std::string&, const std::vector<std::string>&,
                                  const std::vector<engine::net::Bytes>& messages) {
    for (const engine::net::Bytes& bytes : messages) {
        ChatData chat;
        auto decoded = engine::proto::Decode(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), chat);
        // A message that does not decode is skipped, and the rest of the batch is still handled.
        if (!decoded) continue;
        // Name and text are written by players, so both are escaped before they enter the label's
        // text.
        SetText(mTextChat, engine::Log::Format("[{0}]:{1}", PlayerText::Escape(chat.Name),
                                               PlayerText::Escape(chat.Message)));
    }
}

}  // namespace game
