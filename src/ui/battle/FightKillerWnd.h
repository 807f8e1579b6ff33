#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"
#include "engine/net/NetworkView.h"
#include "src/records/KillFeedRecords.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The kill feed: a column of short lines, each naming a killer and a victim or a player who joined,
// each gone 3.5 s after it came. The client that sees the event sends it to every client of the
// room, itself included, on the window's view 300; each client's window shows what arrives.
class FightKillerWnd : public BaseWindow {
public:
    static constexpr std::int32_t kViewId = 300;
    static constexpr float kLineSeconds = 3.5f;
    // The killer a death in an air raid is announced with.
    static constexpr const char* kAirRaid = "<color=#FF0000>轰炸区</color>";

    void Awake() override;

    void AddKillerMessage(const KillerData& data);
    void AddJoinPlayer(const std::string& name);

    void RPCKiller(const engine::Variant& buffer);
    void RPCJoinPlayer(const engine::Variant& name);

    // The line's text of a kill and of a join; names are shown as typed, the air raid's label as
    // its colour.
    static std::string KillerText(const KillerData& data);
    static std::string JoinText(const std::string& name);

private:
    void AddLine(const std::string& text);

    engine::Ref<engine::NetworkView> mNetworkView;
    engine::Ref<engine::GameObject> mGrid, mItemControl;
};

}  // namespace game
