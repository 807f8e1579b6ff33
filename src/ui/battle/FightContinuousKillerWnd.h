#pragma once
#include <deque>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Variant.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Text.h"
#include "src/records/KillFeedRecords.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// What one queued entry does with the banner during its turn.
struct KillerBanner {
    bool Show = false;                // false: the banner stays hidden
    std::optional<std::string> Text;  // none: the banner keeps the text it has
    std::optional<std::string> Sound;
};

// The kill-streak banner: one centred line at a time, 4.5 s each, in arrival order, with a voice
// named after the streak. Sent like the kill feed to every client of the room, on view 400.
class FightContinuousKillerWnd : public BaseWindow {
public:
    static constexpr std::int32_t kViewId = 400;
    static constexpr float kBannerSeconds = 4.5f;

    void Awake() override;

    void AddMessage(const ContinuousKillerData& cmd);
    void RPCContinuousKiller(const engine::Variant& buffer);

    // A streak of 0 or 1 holds its turn with nothing shown; an entry of no known type shows the
    // banner as it is, silently.
    static KillerBanner BannerOf(const ContinuousKillerData& entry);

private:
    void MarqueesMsg();
    engine::Routine NextMsgRun();

    engine::Ref<engine::NetworkView> mNetworkView;
    engine::Ref<engine::Text> mTextDesc;
    std::deque<ContinuousKillerData> mMessageList;
};

}  // namespace game
