/*
 * Sends kill and join events to the room and draws those that arrive as short-lived lines.
 * AddKillerMessage and AddJoinPlayer draw nothing themselves; the sender's own line comes back
 * through the same RPC handlers as everyone else's. The handlers check the payload, format it and
 * pass it to AddLine, which needs the grid and the template item that Awake looked up.
 */
#include "src/ui/battle/FightKillerWnd.h"

#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "src/core/KestrumTools.h"
#include "src/ui/battle/RemoteRecord.h"
#include "src/ui/framework/PlayerText.h"
#include "src/ui/framework/Window.h"
#include "src/units/KillFeedHooks.h"

namespace game {
namespace {

// The two method names are the strings the senders pass to the view, so a handler and its string
// have to be renamed together.
const auto kReg = engine::Reflect<FightKillerWnd>("FightKillerWnd")
                      .Base<BaseWindow>()
                      .Method("RPCKiller", &FightKillerWnd::RPCKiller)
                      .Method("RPCJoinPlayer", &FightKillerWnd::RPCJoinPlayer);

// A kill feed event is two names; a larger record is no honest one.
constexpr std::size_t kMaxRecordBytes = 1024;

// A kill reported while there is no window instance is dropped, so this client sends nothing for
// it.
const bool kKiller = KillFeedHooks::Killer().Fill([](const KillerData& data) {
    if (FightKillerWnd* feed = Window<FightKillerWnd>::Instance()) feed->AddKillerMessage(data);
});

// The air raid label is itself markup and keeps its colour tags only on an exact match; other
// names are escaped so that tags typed in them do not act.
std::string Killer(const std::string& name) {
    return name == FightKillerWnd::kAirRaid ? name : PlayerText::Escape(name);
}

}  // namespace

std::string FightKillerWnd::KillerText(const KillerData& data) {
    return fmt::format(
        "<color=#00B7FFFF>{0}</color>    <size=120%>击杀<size=100%>   <color=#F7523FFF>{1}</color>",
        Killer(data.AttackerName), PlayerText::Escape(data.DeadName));
}

std::string FightKillerWnd::JoinText(const std::string& name) {
    return fmt::format("<size=120%><color=#00B7FFFF>{0}</color><size=100%> 加入房间",
                       PlayerText::Escape(name));
}

void FightKillerWnd::Awake() {
    // The view's fixed id is set as soon as the window is made, so that no call finds it without.
    mNetworkView = gameObject().GetComponent<engine::NetworkView>();
    if (engine::NetworkView* view = mNetworkView.Get()) view->viewID(kViewId);
    if (engine::Transform* grid = transform().Find("Root/Grid")) mGrid = &grid->gameObject();
    if (engine::Transform* item = transform().Find("Root/Grid/ItemControl")) {
        mItemControl = &item->gameObject();
        // The item is only a template: it stays hidden and AddLine shows copies of it.
        item->gameObject().SetActive(false);
    }
}

void FightKillerWnd::AddKillerMessage(const KillerData& data) {
    SendRecord(mNetworkView.Get(), "RPCKiller", data);
}

void FightKillerWnd::AddJoinPlayer(const std::string& name) {
    if (engine::NetworkView* view = mNetworkView.Get())
        view->RPC("RPCJoinPlayer", engine::net::RpcTarget::All, {name});
}

void FightKillerWnd::RPCKiller(const engine::Variant& buffer) {
    std::string why;
    if (std::optional<KillerData> data = RemoteRecord<KillerData>(buffer, kMaxRecordBytes, why))
        AddLine(KillerText(*data));
    else
        engine::Log::Warning("FightKillerWnd: RPCKiller refused: {0}", why);
}

void FightKillerWnd::RPCJoinPlayer(const engine::Variant& name) {
    const auto* text = name.Get<std::string>();
    // Get gives null when the variant holds another type, so nothing but a string reaches the
    // formatter.
    if (!text) {
        engine::Log::Warning("FightKillerWnd: RPCJoinPlayer refused: the name is not a string");
        return;
    }
    AddLine(JoinText(*text));
}

void FightKillerWnd::AddLine(const std::string& text) {
    engine::GameObject* grid = mGrid.Get();
    engine::GameObject* item = mItemControl.Get();
    if (!grid || !item) return;
    engine::Transform* line = KestrumTools::AddChild(*item, *grid);
    if (!line) return;
    line->gameObject().SetActive(true);
    if (auto* desc = KestrumTools::GetComponent<engine::Text>(line->gameObject(), "TextDesc"))
        desc->text = text;
    // Each line carries its own delayed destruction, so no list of live lines has to be kept.
    GetWorld().Destroy(&line->gameObject(), kLineSeconds);
}

}  // namespace game
