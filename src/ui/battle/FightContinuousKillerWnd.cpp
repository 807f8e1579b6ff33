/*
 * Queues kill-streak entries and shows them one at a time. The hook hands an entry to the open
 * window, AddMessage sends it over the network view, and RPCContinuousKiller decodes what arrives
 * and appends it. The front of mMessageList is the entry whose turn is running; it stays there
 * until NextMsgRun removes it and starts the next. An arriving entry therefore starts the display
 * only when it is alone in the queue.
 */
#include "src/ui/battle/FightContinuousKillerWnd.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"
#include "src/core/audio/AudioManager.h"
#include "src/ui/battle/RemoteRecord.h"
#include "src/ui/framework/PlayerText.h"
#include "src/ui/framework/Window.h"
#include "src/units/KillFeedHooks.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<FightContinuousKillerWnd>("FightContinuousKillerWnd")
                      .Base<BaseWindow>()
                      .Method("RPCContinuousKiller", &FightContinuousKillerWnd::RPCContinuousKiller);

constexpr std::size_t kMaxRecordBytes = 1024;

// Filled during static initialisation. While no banner window exists, an entry is dropped rather
// than kept for later.
const bool kStreak = KillFeedHooks::Streak().Fill([](const ContinuousKillerData& data) {
    if (FightContinuousKillerWnd* banner = Window<FightContinuousKillerWnd>::Instance())
        banner->AddMessage(data);
});

struct StreakRow {
    const char* Sound;
    const char* Text;  // {0}: the player on the streak
};
// Streaks of 2 to 8, then one row for 9 and more.
constexpr std::array<StreakRow, 8> kStreaks = {{
    {"KillingSpree", "<color=#F7523FFF>{0}</color>正在<color=#2DFD5DFF>大杀特杀</color>"},
    {"Dominating", "<color=#F7523FFF>{0}</color>已经<color=#8C35E9FF>主宰比赛</color>"},
    {"MegaKill", "<color=#F7523FFF>{0}</color>已经<color=#D8066CFF>杀人如麻</color>"},
    {"Unstoppable", "<color=#F7523FFF>{0}</color>已经<color=#E4863DFF>无人能挡</color>"},
    {"WhickedSick", "<color=#F7523FFF>{0}</color>已经<color=#D8066CFF>变态杀戮</color>"},
    {"MonsterKill", "<color=#F7523FFF>{0}</color>已经<color=#9D3194FF>妖怪般的杀戮</color>"},
    {"GodLike", "<color=#F7523FFF>{0}</color>已经<color=#F0B665FF>如同神一般</color>"},
    {"HolyShit",
     "<color=#F7523FFF>{0}</color>已经<color=#F7523FFF>超越神的杀戮</color>，拜托谁去杀了他吧！！"},
}};

}  // namespace

KillerBanner FightContinuousKillerWnd::BannerOf(const ContinuousKillerData& entry) {
    // Names are placed inside rich text, so they are escaped before the format call to keep their
    // characters from acting as tags.
    const std::string attacker = PlayerText::Escape(entry.AttackerName);
    switch (entry.Type) {
        case ContinuousKillerData::kStreak: {
            if (entry.Count <= 1) return {};
            // Count 2 reads row 0, 8 reads row 6, 9 reads row 7, and 20 is held at row 7. The
            // check above keeps the difference from going negative, which the unsigned cast would
            // turn into a huge number.
            const StreakRow& row = kStreaks[std::min<std::size_t>(static_cast<std::size_t>(entry.Count - 2),
                                                                  kStreaks.size() - 1)];
            // The format text is picked from the table at run time, so it needs the runtime
            // wrapper instead of a compile-time check.
            return {true, fmt::format(fmt::runtime(row.Text), attacker), row.Sound};
        }
        case ContinuousKillerData::kShutdown:
            return {true,
                    fmt::format("<color=#00B7FFFF>{0}</color>    <size=120%>终结了<size=100%>   "
                                "<color=#F7523FFF>{1}</color>",
                                attacker, PlayerText::Escape(entry.DeadName)),
                    "Shutdown"};
        default:
            return {true, std::nullopt, std::nullopt};
    }
}

void FightContinuousKillerWnd::Awake() {
    // The view's fixed id is set as soon as the window is made, so that no call finds it without.
    mNetworkView = gameObject().GetComponent<engine::NetworkView>();
    if (engine::NetworkView* view = mNetworkView.Get()) view->viewID(kViewId);
    mTextDesc = KestrumTools::GetComponent<engine::Text>(*this, "Root/TextDesc");
    if (engine::Text* text = mTextDesc.Get()) text->gameObject().SetActive(false);
}

void FightContinuousKillerWnd::AddMessage(const ContinuousKillerData& cmd) {
    SendRecord(mNetworkView.Get(), "RPCContinuousKiller", cmd);
}

void FightContinuousKillerWnd::RPCContinuousKiller(const engine::Variant& buffer) {
    std::string why;
    std::optional<ContinuousKillerData> entry =
        RemoteRecord<ContinuousKillerData>(buffer, kMaxRecordBytes, why);
    // A refused record is logged and leaves the queue and the running turn as they were.
    if (!entry) {
        engine::Log::Warning("FightContinuousKillerWnd: RPCContinuousKiller refused: {0}", why);
        return;
    }
    mMessageList.push_back(std::move(*entry));
    // Size 1 means the queue was empty and no turn is running. With more entries, the running turn
    // reaches this one by itself.
    if (mMessageList.size() == 1) MarqueesMsg();
}

void FightContinuousKillerWnd::MarqueesMsg() {
    // Started before the checks below, so that an entry that shows nothing still has its turn and
    // is removed. Without it the entry would stay in front and, as later arrivals find the queue
    // filled, nothing would start again.
    StartCoroutine(NextMsgRun());
    if (mMessageList.empty()) return;
    const KillerBanner banner = BannerOf(mMessageList.front());
    engine::Text* text = mTextDesc.Get();
    if (!banner.Show || !text) return;
    if (banner.Text) text->text = *banner.Text;
    if (banner.Sound)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayUI(*banner.Sound);
    text->gameObject().SetActive(true);
}

engine::Routine FightContinuousKillerWnd::NextMsgRun() {
    co_await engine::WaitForSeconds{kBannerSeconds};
    if (engine::Text* text = mTextDesc.Get()) text->gameObject().SetActive(false);
    // Removed only now, at the end of its turn; removing it earlier would let an arrival see an
    // empty queue and start a second turn over this one.
    if (!mMessageList.empty()) mMessageList.pop_front();
    // Each turn is a fresh coroutine: this one starts the next entry's and then ends.
    if (!mMessageList.empty()) MarqueesMsg();
}

}  // namespace game
